#include "platform/Spreadsheet.h"
#include "support/XlsxFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Spreadsheet, ValuesKeepTheirKindAndNullLeavesTheCellEmpty)
{
    QTemporaryDir dir;
    Spreadsheet x(QStringLiteral("Cadetti-Maschi"));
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
    EXPECT_EQ(r.value("D1"), QVariant(2010.0));
    EXPECT_FALSE(r.values.contains("C1"));
    EXPECT_EQ(r.numFmts.value("B1"), QStringLiteral("#,##0.00"));
    EXPECT_EQ(r.selection, QStringLiteral("D1"));
}

TEST(Spreadsheet, SheetNamesTheSpreadsheetRefusesAreMended)
{
    EXPECT_EQ(Spreadsheet::validSheetName(QStringLiteral("A/B:C")), QStringLiteral("A_B_C"));
    EXPECT_EQ(Spreadsheet::validSheetName(QString()), QStringLiteral("Foglio1"));
    EXPECT_EQ(Spreadsheet::validSheetName(QString(40, u'x')).size(), 31);
}

TEST(Spreadsheet, UnwritablePathFailsWithAReason)
{
    Spreadsheet x(QStringLiteral("S"));
    x.setText(QStringLiteral("A1"), QStringLiteral("a"));
    QString error;
    EXPECT_FALSE(x.save(QStringLiteral("/nonexistent-folder/x.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
}
