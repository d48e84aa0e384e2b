/*
 * Exercises BandedReport against a small club/athlete table in a SQLite file inside a temporary
 * folder. Data reaches a report either grouped by club through setData or as plain rows through
 * setRows; layout() then places bands on pages, and each page's lines() lists the band texts in
 * order, with the fields of a band joined by " | ". The tests check band order, page breaks and
 * page numbering, the group options, captions set by name, the show() hook and modeless preview,
 * painted PDFs read back with pdftotext when it is present, a single embedded image for a repeated
 * picture, progress reporting, and the preview's size within the screen room.
 */
#include "platform/BandedReport.h"
#include "platform/PrintJob.h"
#include "platform/Progress.h"
#include "platform/ScreenRoom.h"
#include "support/DocumentFiles.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A small club/entry table in a database file of its own.
class BandedReportTest : public ::testing::Test
{
protected:
    // An empty file is created before openFile, so the connection opens an existing file.
    // synchronous=OFF spares a disk sync on each insert, and the one table t holds club, athlete
    // and event count.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("r.db"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_TRUE(db.openFile(path));
        ASSERT_TRUE(db.executeScript(
            QStringLiteral("PRAGMA synchronous=OFF; CREATE TABLE t (Club TEXT, Atleta TEXT, Gare INTEGER)")));
    }
    // Parameters are bound rather than pasted into the SQL; the result of the insert is not
    // checked.
    void add(const QString& club, const QString& athlete, int events)
    {
        db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), {club, athlete, events});
    }
    GroupedResult grouped()
    {
        // The ORDER BY gives the order the expected lines rely on, for example BIANCHI before
        // ROSSI within DELFINI.
        return runGrouped(db, QStringLiteral("SELECT Club, Atleta, Gare FROM t ORDER BY Club, Atleta"),
                          {QStringLiteral("Club")});
    }
    // Title, club header, one line per athlete, the club's total, page numbers.
    BandedReport clubReport()
    {
        // Band heights use the same units as printableSize and layout's page size: report header
        // 12, page header 6, group header 7, detail 5, group footer 6, page footer 6. The summed
        // Gare field totals its group (DELFINI 2+3 gives "Totale | 5"). In the footer, %p and %P
        // become the page number and the page count, and the blanks around them are kept exactly.
        BandedReport r;
        r.caption = QStringLiteral("Prova");
        r.reportHeader.height = 12;
        r.reportHeader.items << ReportItem::label(QStringLiteral("lblTitolo"), QStringLiteral("Titolo"), {0, 0, 100, 8})
                             << ReportItem::rule({0, 10, 190, 0});
        r.pageHeader.height = 6;
        r.pageHeader.items << ReportItem::label(QStringLiteral("lblTesta"), QStringLiteral("Atleti"), {0, 0, 50, 5});
        r.groupHeader.height = 7;
        r.groupHeader.items << ReportItem::field({QStringLiteral("Club")}, {0, 0, 80, 6});
        r.detail.height = 5;
        r.detail.items << ReportItem::field({QStringLiteral("Atleta")}, {5, 0, 60, 5})
                       << ReportItem::field({QStringLiteral("Gare")}, {70, 0, 20, 5});
        ReportItem total = ReportItem::field({QStringLiteral("Gare")}, {70, 0, 20, 5});
        total.sum = true;
        r.groupFooter.height = 6;
        r.groupFooter.items << ReportItem::label(QStringLiteral("lblTot"), QStringLiteral("Totale"), {5, 0, 60, 5})
                            << total;
        r.pageFooter.height = 6;
        r.pageFooter.items << ReportItem::label(QStringLiteral("lblPag"), QStringLiteral("pag .  %p  di   %P"),
                                                {150, 0, 40, 5});
        return r;
    }

    QTemporaryDir dir;
    Connection db{QStringLiteral("report")};
};

} // namespace

TEST_F(BandedReportTest, GroupsShowHeaderRowsAndSummedFooter)
{
    add(QStringLiteral("DELFINI"), QStringLiteral("ROSSI"), 2);
    add(QStringLiteral("DELFINI"), QStringLiteral("BIANCHI"), 3);
    add(QStringLiteral("SQUALI"), QStringLiteral("VERDI"), 1);
    BandedReport r = clubReport();
    r.setData(grouped());
    const ReportLayout l = r.layout();
    ASSERT_EQ(l.pages.size(), 1);
    // On page 1 the page header "Atleti" comes before the report header "Titolo", and each group
    // closes with its total before the next group's header.
    EXPECT_EQ(l.pages[0].lines(), (QStringList{"Atleti", "Titolo", "DELFINI", "BIANCHI | 3", "ROSSI | 2", "Totale | 5",
                                               "SQUALI", "VERDI | 1", "Totale | 1", "pag .  1  di   1"}));
}

TEST_F(BandedReportTest, NoBandIsSplitAndEveryPageIsNumberedOfTheCount)
{
    // 120 athletes in twelve clubs of ten: i/10 padded to two digits gives CLUB00 to CLUB11.
    for (int i = 0; i < 120; ++i)
        add(QStringLiteral("CLUB%1").arg(i / 10, 2, 10, QChar(u'0')),
            QStringLiteral("ATL%1").arg(i, 3, 10, QChar(u'0')), 1);
    BandedReport r = clubReport();
    r.setData(grouped());
    const ReportLayout l = r.layout();
    const qreal height = r.printableSize().height();
    ASSERT_GE(l.pages.size(), 3);
    int details = 0;
    for (int p = 0; p < l.pages.size(); ++p) {
        const auto& bands = l.pages[p].bands;
        EXPECT_EQ(bands.first().kind, PlacedBand::Kind::PageHeader);
        EXPECT_EQ(bands.last().kind, PlacedBand::Kind::PageFooter);
        EXPECT_EQ(bands.last().line(), QStringLiteral("pag .  %1  di   %2").arg(p + 1).arg(l.pages.size()));
        const qreal footerTop = bands.last().top;
        // Every band but the footer must end at or above the footer's top, with 1e-9 allowed for
        // floating point. The report header may only be the second band of page 1. Details are
        // counted so that each of the 120 rows is placed exactly once.
        for (int b = 0; b + 1 < bands.size(); ++b) {
            EXPECT_LE(bands[b].top + r.band(bands[b].kind).height, footerTop + 1e-9);
            EXPECT_EQ(bands[b].kind == PlacedBand::Kind::ReportHeader, p == 0 && b == 1);
            details += bands[b].kind == PlacedBand::Kind::Detail;
        }
        EXPECT_LE(footerTop + r.pageFooter.height, height + 1e-9);
    }
    EXPECT_EQ(details, 120);
    // The band just before the last footer is the last club's total: ten rows of 1 give 10.
    EXPECT_EQ(l.pages.last().bands[l.pages.last().bands.size() - 2].line(), "Totale | 10");
}

TEST_F(BandedReportTest, CaptionsAreSetByNameBeforeShowing)
{
    BandedReport r = clubReport();
    // The label is found by its name, and false comes back for an unknown name.
    EXPECT_TRUE(r.setCaption(QStringLiteral("lblTitolo"), QStringLiteral("MEETING DI PRIMAVERA")));
    EXPECT_FALSE(r.setCaption(QStringLiteral("lblNessuno"), QStringLiteral("x")));
    EXPECT_EQ(r.captionOf(QStringLiteral("lblTitolo")), "MEETING DI PRIMAVERA");
    r.setRows({QStringLiteral("Atleta"), QStringLiteral("Gare")}, {{QStringLiteral("ROSSI"), 4}});
    // Plain rows have no group bands.
    EXPECT_EQ(r.layout().pages[0].lines(),
              (QStringList{"Atleti", "MEETING DI PRIMAVERA", "ROSSI | 4", "pag .  1  di   1"}));
}

TEST_F(BandedReportTest, NoRowsGiveOnePageOfHeadings)
{
    // With no rows there are no group or detail bands, yet one page still carries the headings and
    // the footer "1 di 1".
    BandedReport r = clubReport();
    r.setData(grouped());
    const ReportLayout l = r.layout();
    ASSERT_EQ(l.pages.size(), 1);
    EXPECT_EQ(l.pages[0].lines(), (QStringList{"Atleti", "Titolo", "pag .  1  di   1"}));
}

TEST_F(BandedReportTest, ShowHandsTheLayoutToTheHookAndAModelessPreviewToTheService)
{
    add(QStringLiteral("DELFINI"), QStringLiteral("ROSSI"), 2);
    ScriptedDialogs dialogs;
    QStringList seen;
    // The hook receives the report and its layout when show() runs. It is cleared right after the
    // call because it captures seen by reference, and seen goes out of scope when the test ends.
    BandedReport::setHook([&seen](const BandedReport& report, const ReportLayout& l) {
        seen << report.caption << l.pages.value(0).lines();
    });
    BandedReport r = clubReport();
    r.setData(grouped());
    r.show();
    BandedReport::setHook({});
    EXPECT_EQ(seen,
              (QStringList{"Prova", "Atleti", "Titolo", "DELFINI", "ROSSI | 2", "Totale | 2", "pag .  1  di   1"}));
    ASSERT_EQ(dialogs.modelessWindows().size(), 1);
    EXPECT_EQ(dialogs.modelessWindows()[0].className, "QPrintPreviewDialog");
    EXPECT_EQ(dialogs.modelessWindows()[0].title, "Prova");
    // Runs any deleteLater requests posted during show(), so those objects are deleted inside this
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BandedReportTest, PaintedPagesCarryTheBandTexts)
{
    add(QStringLiteral("DELFINI"), QStringLiteral("ROSSI"), 2);
    BandedReport r = clubReport();
    r.setData(grouped());
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    r.paint(printer, r.layout());
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    // pdftotext with -layout writes the text to standard output. The test is skipped when the tool
    // does not finish within 20 s or exits with an error.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is not available";
    // The text tool squeezes runs of blanks.
    const QString out = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char* t : {"Titolo", "DELFINI", "ROSSI", "Totale", "pag . 1 di 1"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(t))) << t << "\n" << out.toStdString();
}

TEST_F(BandedReportTest, GroupsCanStartAPageEachAndRepeatTheirHeaderOverABreak)
{
    add(QStringLiteral("DELFINI"), QStringLiteral("ROSSI"), 2);
    for (int i = 0; i < 9; ++i)
        add(QStringLiteral("SQUALI"), QStringLiteral("ATL%1").arg(i), 1);
    add(QStringLiteral("TRITONI"), QStringLiteral("VERDI"), 1);
    BandedReport r = clubReport();
    // Page size 6+7+8*5+6 = 59 fits the page header, the group header, eight details and the page
    // footer. SQUALI's nine rows leave a ninth row and the total for page 3, under the repeated
    // "SQUALI" header. TRITONI starts page 4 because each group starts a page. Page 1 still fits
    // the 12-high report header: 6+12+7+5+6+6 = 42.
    r.groupStartsPage = true;
    r.repeatGroupHeader = true;
    r.setData(grouped());
    // Room for the headings and eight rows: SQUALI runs over a break.
    const ReportLayout l = r.layout(QSizeF(190, 6 + 7 + 8 * 5 + 6));
    QStringList pages;
    for (const ReportPage& p : l.pages)
        pages.append(p.lines().join(QStringLiteral(" / ")));
    const QStringList expected{
        "Atleti / Titolo / DELFINI / ROSSI | 2 / Totale | 2 / pag .  1  di   4",
        "Atleti / SQUALI / ATL0 | 1 / ATL1 | 1 / ATL2 | 1 / ATL3 | 1 / ATL4 | 1 / ATL5 | 1 / ATL6 | 1 / ATL7 | 1 / "
        "pag .  2  di   4",
        "Atleti / SQUALI / ATL8 | 1 / Totale | 9 / pag .  3  di   4",
        "Atleti / TRITONI / VERDI | 1 / Totale | 1 / pag .  4  di   4"};
    // Compared as std::string so that a failure prints both listings in full.
    EXPECT_EQ(pages.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    // Off (the default), groups follow one another on the page.
    r.groupStartsPage = false;
    r.repeatGroupHeader = false;
    EXPECT_EQ(r.layout().pages.size(), 1);
}

TEST_F(BandedReportTest, ALongTextIsShortenedAtAWholeLetterAndNeverRunsIntoTheNextField)
{
    BandedReport r;
    r.detail.height = 6;
    // The club text is longer than its 30-wide field and is followed directly by another field at
    // x 40.
    const QString club = QStringLiteral("CANOTTIERI FIRENZE NUOTO ASSOCIAZIONE");
    r.detail.items << ReportItem::field({QStringLiteral("Club")}, {10, 0, 30, 5})
                   << ReportItem::field({QStringLiteral("Atleta")}, {40, 0, 40, 5});
    r.setRows({QStringLiteral("Club"), QStringLiteral("Atleta")}, {{club, QStringLiteral("NEXT")}});
    const QString pdf = dir.filePath(QStringLiteral("fit.pdf"));
    DocumentFiles::printReportPdf(r, pdf);
    const auto words = DocumentFiles::pdfWords(pdf);
    if (!words)
        GTEST_SKIP() << "pdftotext is not available";
    // 72/25.4 points per millimetre; clubRight is 50 mm, taken as the club field's right edge,
    // with half a point of slack. Every word other than NEXT must end there, and together they
    // must form a prefix of the club of at least ten letters but shorter than the whole.
    const qreal mm = 72 / 25.4, clubRight = (10 + 10 + 30) * mm;
    QStringList clubWords;
    bool next = false;
    for (const auto& w : *words) {
        if (w.text == QLatin1String("NEXT")) {
            next = true;
            continue;
        }
        clubWords.append(w.text);
        EXPECT_LE(w.box.right(), clubRight + 0.5) << w.text.toStdString();
    }
    EXPECT_TRUE(next);
    const QString shown = clubWords.join(u' ');
    EXPECT_TRUE(club.startsWith(shown)) << shown.toStdString();
    EXPECT_GE(shown.size(), 10) << shown.toStdString();
    EXPECT_LT(shown.size(), club.size());
}

namespace {

class RecordedProgress : public Progress
{
public:
    // Records each caption and each percentage it is given, in order.
    void setCaption(const QString& c) override { captions.append(c); }
    void setValue(int percent) override { values.append(percent); }
    QStringList captions;
    QList<int> values;
};

// A card a row, each with the same picture in its corner, as the race cards are.
BandedReport cardReport(const QString& picture, int cards)
{
    // Each card is a 40-high detail with the picture in a 14 by 14 corner and the athlete's name
    // beside it.
    BandedReport r;
    r.caption = QStringLiteral("Cartellini");
    r.detail.height = 40;
    r.detail.items << ReportItem::picture(picture, {0, 0, 14, 14})
                   << ReportItem::field({QStringLiteral("Atleta")}, {20, 0, 60, 5});
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < cards; ++i)
        rows.append({QStringLiteral("ATLETA%1").arg(i)});
    r.setRows({QStringLiteral("Atleta")}, rows);
    return r;
}

} // namespace

// The picture of a report is read once and every card paints that one image: the PDF of the
// cards holds it once, whatever the number of cards.
TEST_F(BandedReportTest, ThePictureOfEveryCardIsOneImageInThePdf)
{
    // Built with 1 and with 40 cards: the PDF must hold exactly one "/Subtype /Image" either way,
    // and 40 cards must need more than one page.
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    QImage logo(60, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(picture));
    for (const int cards : {1, 40}) {
        const BandedReport r = cardReport(picture, cards);
        const QString pdf = dir.filePath(QStringLiteral("cartellini%1.pdf").arg(cards));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(PrintJob::print(printer, [&r](QPagedPaintDevice& device) { r.paint(device, r.layout()); }));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(bytes.count("/Subtype /Image"), 1) << cards << " cards";
        EXPECT_GT(r.layout().pages.size(), cards > 1 ? 1 : 0);
    }
}

// The preview's pages of a long report are made with the progress window open, named after the
// report, up to the end.
TEST_F(BandedReportTest, ThePreviewsPagesAreMadeWithTheProgressWindowOpen)
{
    RecordedProgress progress;
    int opened = 0, closed = 0;
    // The open function counts the windows opened and hands back the recording progress; the close
    // function counts the closes, and equal counts mean every window opened was closed.
    JobInProgress::setWindow(
        [&](QWidget*) -> Progress& {
            ++opened;
            return progress;
        },
        [&] { ++closed; });
    ScriptedDialogs dialogs;
    bool made = false;
    // Forces the preview to make its pages while it is open, and records whether it produced more
    // than one page.
    dialogs.onEveryModeless([&](QWidget* w) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
        auto* pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
        if (!pages)
            return;
        pages->updatePreview();
        made = pages->pageCount() > 1;
    });
    // nessuna.png is never created, so the report shows with a missing picture file.
    cardReport(dir.filePath(QStringLiteral("nessuna.png")), 30).show();
    dialogs.onEveryModeless({});
    JobInProgress::setWindow({}, {});
    EXPECT_TRUE(made);
    EXPECT_GE(opened, 1);
    EXPECT_EQ(opened, closed);
    EXPECT_TRUE(progress.captions.contains(QStringLiteral("Cartellini")));
    ASSERT_FALSE(progress.values.isEmpty());
    // The last value must be 100, reported with more than two values in all.
    EXPECT_EQ(progress.values.last(), 100);
    EXPECT_GT(progress.values.size(), 2) << "told page by page";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The preview, a window of its own, opens whole in the room the screen leaves to windows.
TEST_F(BandedReportTest, ThePreviewOpensWholeInTheScreensRoom)
{
    // Sets the room the screen leaves to windows; it is reset with nullopt once the preview is
    // shown.
    const QRect room(0, 0, 1280, 672);
    ScreenRoom::setRoom(room);
    ScriptedDialogs dialogs;
    QSize shown;
    dialogs.onEveryModeless([&](QWidget* w) { shown = w->size(); });
    cardReport(dir.filePath(QStringLiteral("nessuna.png")), 1).show();
    dialogs.onEveryModeless({});
    ScreenRoom::setRoom(std::nullopt);
    ASSERT_TRUE(shown.isValid());
    // The preview's height plus a title bar must fit the room's 672, and its width must fit 1280.
    EXPECT_LE(shown.height() + QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), room.height());
    EXPECT_LE(shown.width(), room.width());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
