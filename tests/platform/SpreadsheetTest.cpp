/*
 * Checks that Spreadsheet writes .xlsx files whose cells keep their kind, whose NULL cells stay
 * empty, and whose column number format, selection and sheet name survive a reread with readXlsx.
 * It also checks how a bad sheet name is mended and that an unwritable path gives an error text.
 * CLocale switches the C library's locale for one scope, and pointsSheet builds the same
 * fractional sheet each time. Together they show that a save under a decimal-comma locale gives
 * the same worksheet bytes as under C, and that LibreOffice, where it is installed, reads those
 * numbers back.
 */
#include "platform/Spreadsheet.h"
#include "support/DocumentFiles.h"
#include "support/XlsxFiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// Sets the C library's whole locale for the scope, as a desktop dialog's library may, and puts
// back the one before.
class CLocale
{
public:
    // The current locale's name is copied into a QByteArray before the second setlocale call,
    // because C allows that call to overwrite the string the first one returned.
    explicit CLocale(const char* name)
        : m_before(std::setlocale(LC_ALL, nullptr))
    {
        // m_ok stays false when the machine lacks the locale; the destructor puts the previous
        // locale back either way.
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLocale() { std::setlocale(LC_ALL, m_before.constData()); }
    bool ok() const { return m_ok; }

private:
    QByteArray m_before;
    bool m_ok = false;
};

// A locale whose decimal point is a comma, as the check of localeconv inside the test expects.
const char* const kCommaLocale = "it_IT.UTF-8";

// A sheet with fractional numbers, as points and standings totals are.
Spreadsheet pointsSheet()
{
    // Column A is set with setNumber and column B with setValue. Every value but the header has a
    // fraction, and 1234.5 also gets the thousands format, so any comma written in place of the
    // point would show.
    Spreadsheet x(QStringLiteral("Punti"));
    x.setText(QStringLiteral("A1"), QStringLiteral("Punteggio"));
    x.setNumber(QStringLiteral("A2"), 9.25);
    x.setNumber(QStringLiteral("A3"), 0.5);
    x.setValue(QStringLiteral("B2"), 21.75);
    x.setValue(QStringLiteral("B3"), 1234.5);
    x.setColumnNumberFormat(QStringLiteral("B"), QStringLiteral("#,##0.00"));
    return x;
}

} // namespace

TEST(Spreadsheet, ValuesKeepTheirKindAndNullLeavesTheCellEmpty)
{
    QTemporaryDir dir;
    Spreadsheet x(QStringLiteral("Cadetti-Maschi"));
    // The leading zeros of "000123" survive because a text value stays text, and the lowercase
    // "b1" is accepted as B1.
    x.setValue(QStringLiteral("A1"), QStringLiteral("000123"));
    x.setValue(QStringLiteral("b1"), 40.5);
    x.setValue(QStringLiteral("C1"), QVariant());
    x.setValue(QStringLiteral("D1"), qint64(2010));
    x.setColumnNumberFormat(QStringLiteral("B"), QStringLiteral("#,##0.00"));
    x.select(QStringLiteral("D1"));
    const QString path = dir.filePath(QStringLiteral("x.xlsx"));
    ASSERT_TRUE(x.save(path));
    const XlsxSheet r = readXlsx(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.name, QStringLiteral("Cadetti-Maschi"));
    EXPECT_EQ(r.value("A1"), QVariant(QStringLiteral("000123")));
    EXPECT_EQ(r.value("B1"), QVariant(40.5));
    // The integer 2010 reads back as the double 2010.0, and C1, set to NULL, has no value at all.
    EXPECT_EQ(r.value("D1"), QVariant(2010.0));
    EXPECT_FALSE(r.values.contains("C1"));
    EXPECT_EQ(r.numFmts.value("B1"), QStringLiteral("#,##0.00"));
    EXPECT_EQ(r.selection, QStringLiteral("D1"));
}

TEST(Spreadsheet, SheetNamesTheSpreadsheetRefusesAreMended)
{
    // Slash and colon become underscores, an empty name becomes "Foglio1", and a 40-character name
    // is cut to 31.
    EXPECT_EQ(Spreadsheet::validSheetName(QStringLiteral("A/B:C")), QStringLiteral("A_B_C"));
    EXPECT_EQ(Spreadsheet::validSheetName(QString()), QStringLiteral("Foglio1"));
    EXPECT_EQ(Spreadsheet::validSheetName(QString(40, u'x')).size(), 31);
}

TEST(Spreadsheet, UnwritablePathFailsWithAReason)
{
    Spreadsheet x(QStringLiteral("S"));
    x.setText(QStringLiteral("A1"), QStringLiteral("a"));
    QString error;
    // The folder does not exist, so the save fails and fills in the reason.
    EXPECT_FALSE(x.save(QStringLiteral("/nonexistent-folder/x.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Under a decimal-comma locale the sheet's numbers and column widths keep their point: the
// sheet is the same as under C, and reads back as the same numbers.
TEST(Spreadsheet, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("c.xlsx"));
    const QString comma = dir.filePath(QStringLiteral("it.xlsx"));
    {
        // The inner scope ends before the comma locale is set, so the C save is done and its
        // locale undone first.
        CLocale c("C");
        ASSERT_TRUE(pointsSheet().save(plain));
    }
    {
        CLocale it(kCommaLocale);
        ASSERT_TRUE(it.ok()) << kCommaLocale << " is not on this machine (./test makes it)";
        ASSERT_TRUE(pointsSheet().save(comma));
        // The locale the caller had stays in force after the save.
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
    // The worksheet XML is read straight out of the saved package so its raw number text can be
    // checked.
    const auto sheet = DocumentFiles::zipPart(comma, QStringLiteral("xl/worksheets/sheet1.xml"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->contains("<v>9.25</v>")) << sheet->constData();
    EXPECT_TRUE(sheet->contains("<v>1234.5</v>"));
    EXPECT_FALSE(sheet->contains("9,25"));
    // No column width may be written with a decimal comma either.
    EXPECT_FALSE(QString::fromUtf8(*sheet).contains(QRegularExpression(QStringLiteral("width=\"[0-9]+,"))));
    // The comma-locale worksheet must be byte for byte the one saved under C.
    EXPECT_EQ(sheet, DocumentFiles::zipPart(plain, QStringLiteral("xl/worksheets/sheet1.xml")));
    for (const QString& path : {plain, comma}) {
        const XlsxSheet r = readXlsx(path);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.value("A2"), QVariant(9.25)) << path.toStdString();
        EXPECT_EQ(r.value("A3"), QVariant(0.5));
        EXPECT_EQ(r.value("B2"), QVariant(21.75));
        EXPECT_EQ(r.value("B3"), QVariant(1234.5));
    }
}

// The spreadsheet program reads the numbers of a sheet written under a decimal-comma locale as
// they were set, where the machine has one.
TEST(Spreadsheet, TheSpreadsheetProgramReadsTheNumbersWrittenUnderADecimalCommaLocale)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QString comma = dir.filePath(QStringLiteral("it.xlsx"));
    {
        CLocale it(kCommaLocale);
        ASSERT_TRUE(it.ok()) << kCommaLocale << " is not on this machine (./test makes it)";
        ASSERT_TRUE(pointsSheet().save(comma));
    }
    // The conversion gets its own user profile inside the temporary folder.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profilo"));
    QProcess p;
    // Its text export in its English forms, whatever locale this test runs under.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                      QStringLiteral("--outdir"), dir.filePath(QStringLiteral("csv")), comma});
    // The conversion may take up to two minutes.
    ASSERT_TRUE(p.waitForFinished(120000));
    // The converter names its output after the input, it.csv, in the csv folder given as --outdir.
    QFile csv(dir.filePath(QStringLiteral("csv/it.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("9.25"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("21.75"))) << text.toStdString();
}
