#include "ResultPrintFixture.h"
#include "support/SourceScan.h"

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "standings/ClubStandings.h"
#include "startlists/EntryPrints.h"
#include "startlists/StartLists.h"
#include "support/DocumentFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMap>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <optional>

// Every list a meet prints, typed with the shipped template, keeps each line on one line of the
// template's page.

namespace {

const QString kTemplate = sourceDir() + QStringLiteral("/data/Standard.dotx");

// A time of `hundredths` as the lists store it: "mm.ss.hh".
QString tempo(int hundredths)
{
    return QStringLiteral("%1.%2.%3")
        .arg(hundredths / 6000, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// All thirty splits, every 50 m in `lap` hundredths, and the final time after the last lap.
QVariantMap splits(int lap, int laps)
{
    QVariantMap m;
    for (int k = 1; k <= 30; ++k)
        m.insert(QStringLiteral("Passaggio%1").arg(k), k <= laps ? tempo(lap * k + k % 7) : QString());
    m.insert(QStringLiteral("TempoConseguito"), tempo(lap * laps + 37));
    m.insert(QStringLiteral("TempoIscrizione"), tempo(lap * laps + 151));
    return m;
}

class PageFit : public ResultPrintTest
{
protected:
    void SetUp() override
    {
        ResultPrintTest::SetUp();
        numeroCorsie = 10;
        // The longest club names and swimmers' names a meet gives; the lists cut them.
        addClub(QStringLiteral("000101"), QStringLiteral("POLISPORTIVA NUOTO CITTA DI MONTEBELLUNA A.S.D."));
        addClub(QStringLiteral("000102"), QStringLiteral("SOCIETA SPORTIVA DILETTANTISTICA ACQUAVIVA"));
        int athlete = 0;
        const QStringList clubs{QStringLiteral("000101"), QStringLiteral("000102")};
        const auto newAthlete = [&](int anno) {
            const QString code = QStringLiteral("7%1").arg(++athlete, 6, 10, QLatin1Char('0'));
            addAthlete(code, QStringLiteral("DELL'ACQUA BIANCOSPINO %1").arg(athlete),
                       QStringLiteral("MARIA ANTONIETTA"), anno, clubs[athlete % 2]);
            return code;
        };
        // Individual events of 50 m to 1500 m, two heats of ten lanes each, points and splits.
        const struct
        {
            const char* gara;
            int laps;
            const char* ktl;
        } events[] = {{"SL50", 1, "11"},  {"DO100", 2, "22"},  {"RA200", 4, "33"},   {"FA50", 1, "41"},
                      {"MI400", 8, "55"}, {"SL800", 16, "16"}, {"SL1500", 30, "17"}, {"MI200", 4, "54"}};
        int progressivo = 0;
        for (const auto& e : events) {
            const QString key = QString::fromLatin1(e.gara) + QStringLiteral("|F|Esordienti A|2011|Finali");
            addProgramme(
                progressivo += 10, key, QStringLiteral("B "),
                {{"NumeroBatterie", 2}, {"OraGara", "10.30"}, {"CodGaraKTL", e.ktl}, {"DataGara", "03/11/2024"}});
            for (int i = 0; i < 13; ++i) {
                QVariantMap v = splits(3000 + 97 * i, e.laps);
                v.insert(QStringLiteral("CodAtl"), newAthlete(2008 + i % 5));
                v.insert(QStringLiteral("CodSoc"), clubs[i % 2]);
                v.insert(QStringLiteral("Batteria"), 1 + i / 10);
                v.insert(QStringLiteral("Corsia"), 1 + i % 10);
                v.insert(QStringLiteral("Punteggio"), punti(i));
                unplaced(v, i, 3000 * e.laps);
                addEntry(key, v);
            }
        }
        // Relays of four legs, in two heats and as lists.
        for (const char* gara : {"SL4X50", "MI4X100", "SL4X200"}) {
            const QString key = QString::fromLatin1(gara) + QStringLiteral("|X|Assoluti||");
            addProgramme(progressivo += 10, key, QStringLiteral("S "), {{"NumeroBatterie", 2}, {"OraGara", "16.45"}});
            for (int i = 0; i < 14; ++i) {
                QVariantMap v = splits(2900 + 61 * i, 8);
                v.insert(QStringLiteral("CodAtl"), newAthlete(2005));
                v.insert(QStringLiteral("CodAtl1"), newAthlete(2006));
                v.insert(QStringLiteral("CodAtl2"), newAthlete(2007));
                v.insert(QStringLiteral("CodAtl3"), newAthlete(2009));
                v.insert(QStringLiteral("CodSoc"), clubs[i % 2]);
                v.insert(QStringLiteral("Batteria"), 1 + i / 10);
                v.insert(QStringLiteral("Corsia"), 1 + i % 10);
                v.insert(QStringLiteral("Punteggio"), punti(i));
                unplaced(v, i, 2900 * 8);
                addEntry(key, v);
            }
        }
        options.passaggi = true;
        options.passaggiStaf = true;
        options.stampaPunteggi = true;
        // The points print as stored: up to five characters, as the shared points of a tie give.
        options.aggPunteggi = false;
    }

    // 12.75, 12.25 ... 6.75: points of four and five characters on every scored line.
    static double punti(int i) { return 12.75 - 0.5 * i; }

    // Swimmer 8 of every event is disqualified, swimmer 10 (in lane 10) did not start: both
    // print the longest notes of the note list in place of the time.
    static void unplaced(QVariantMap& v, int i, int squalificato)
    {
        if (i == 7 || i == 9)
            v.insert(QStringLiteral("Punteggio"), 0);
        if (i == 7) {
            v.insert(QStringLiteral("TempoConseguito"), QStringLiteral("99.99.99"));
            v.insert(QStringLiteral("Note"), QStringLiteral("Squal. R"));
            v.insert(QStringLiteral("temposqual"), tempo(squalificato));
        } else if (i == 9) {
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it.key().startsWith(QLatin1String("Passaggio"), Qt::CaseInsensitive))
                    it.value() = QString();
            v.insert(QStringLiteral("TempoConseguito"), QString());
            v.insert(QStringLiteral("Note"), QStringLiteral("Non part."));
        }
    }

    std::unique_ptr<Document> typed(const std::function<void(Document&)>& type)
    {
        QString err;
        auto d = Document::fromTemplate(kTemplate, &err);
        EXPECT_TRUE(d) << err.toStdString();
        if (d)
            type(*d);
        return d;
    }

    bool programmePrint(Document& d, const QString& tipoIndividuali, const QString& tipoStaffette)
    {
        deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Programma SET TipoGara = ? WHERE Gara NOT LIKE '%X%'"),
                                          {tipoIndividuali});
        deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Programma SET TipoGara = ? WHERE Gara LIKE '%X%'"),
                                          {tipoStaffette});
        Recordset programme(QString(), &deOrvex::Manifestazione());
        EXPECT_TRUE(programme.open(QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara")));
        programme.moveFirst();
        StartListOptions o;
        o.oraGara = true;
        o.numeroSerie = true;
        StartLists::typeMeetHeading(d, QStringLiteral("MEETING INTERNAZIONALE CITTA DI MONTEBELLUNA 2024"));
        return StartLists::stampaGare(d, deOrvex::Manifestazione(), programme, true, o, &error);
    }

    bool results(Document& d, bool perBatterie, bool ktl)
    {
        options.ordinamentoKTL = ktl;
        Recordset programme(QString(), &deOrvex::Manifestazione());
        EXPECT_TRUE(programme.open(QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara")));
        programme.moveFirst();
        return ResultLists::stampaRisultatiGara(d, deOrvex::Manifestazione(), programme, true, perBatterie, options,
                                                nullptr, &error);
    }
};

// How many lines the pages of a .pdf show: words whose baselines agree stand on one line. A
// Courier word's box is 1.133 of its size high, 0.300 of the size below the baseline.
int pdfLines(const QVector<DocumentFiles::PdfWord>& words)
{
    QMap<int, QVector<double>> baselines;
    for (const DocumentFiles::PdfWord& w : words)
        baselines[w.page] << w.box.bottom() - w.box.height() * 0.3003 / 1.1328;
    int lines = 0;
    for (QVector<double>& page : baselines) {
        std::sort(page.begin(), page.end());
        for (int i = 0; i < page.size(); ++i)
            lines += i == 0 || page[i] - page[i - 1] > 1;
    }
    return lines;
}

// How wide each typed line is, in points, with the fonts and sizes it is typed in.
double lineWidth(const DocumentParagraph& p, QPaintDevice& device)
{
    double width = 0;
    for (const DocumentRun& r : p.runs) {
        if (r.kind != DocumentRun::Kind::Text)
            continue;
        QFont f(r.font.isEmpty() ? QStringLiteral("Times New Roman") : r.font);
        f.setPointSizeF(r.size > 0 ? r.size : 12);
        f.setBold(r.bold);
        f.setItalic(r.italic);
        width += QFontMetricsF(f, &device).horizontalAdvance(r.text) * 72.0 / device.logicalDpiX();
    }
    return width;
}

} // namespace

TEST_F(PageFit, EveryListKeepsEachLineWithinTheTemplatesTextWidth)
{
    QFont courier(QStringLiteral("Courier New"));
    ASSERT_TRUE(QFontInfo(courier).fixedPitch()) << QFontInfo(courier).family().toStdString();

    const std::pair<const char*, std::function<bool(Document&)>> kinds[] = {
        {"elenco gare", [&](Document& d) { return programmePrint(d, QStringLiteral("E1"), QStringLiteral("E2")); }},
        {"batterie", [&](Document& d) { return programmePrint(d, QStringLiteral("B "), QStringLiteral("B ")); }},
        {"serie", [&](Document& d) { return programmePrint(d, QStringLiteral("S "), QStringLiteral("S ")); }},
        {"risultati completi", [&](Document& d) { return results(d, false, false); }},
        {"risultati KTL", [&](Document& d) { return results(d, false, true); }},
        {"risultati per batteria", [&](Document& d) { return results(d, true, false); }},
        {"prova tecnica",
         [&](Document& d) {
             RandomOrder random(7);
             return EntryPrints::stampaElencoAtleti(
                 d, deOrvex::Manifestazione(), {{QStringLiteral("F"), 2008}, {QStringLiteral("F"), 2011}},
                 QStringLiteral("MEETING INTERNAZIONALE CITTA DI MONTEBELLUNA"), random, &error);
         }},
        {"società iscritte",
         [&](Document& d) {
             return EntryPrints::stampaElencoSocieta(d, deOrvex::Manifestazione(), QStringLiteral("MEETING"), &error) &&
                    EntryPrints::stampaSintesiIscrizioni(d, deOrvex::Manifestazione(), QStringLiteral("MEETING"),
                                                         &error);
         }},
        {"classifica società",
         [&](Document& d) {
             ClubStandings::Filtri f;
             f.categoria = QStringLiteral("Esordienti A");
             f.sesso = QStringLiteral("Femmine");
             const auto totali = ClubStandings::totaliPerNome(deOrvex::Manifestazione(), f, &error);
             if (!totali)
                 return false;
             ClubStandings::scriviClassificaManifestazione(d, f, *totali);
             ClubStandings::scriviClassificaAggregata(
                 d,
                 {{QStringLiteral("MONTEBELLUNA24"), QStringLiteral("MEETING INTERNAZIONALE CITTA DI MONTEBELLUNA")}},
                 f, *totali);
             return true;
         }},
    };

    QBuffer sink;
    ASSERT_TRUE(sink.open(QIODevice::WriteOnly));
    QPdfWriter device(&sink);
    for (const auto& [name, type] : kinds) {
        error.clear();
        bool ok = false;
        const auto d = typed([&, &type = type](Document& doc) { ok = type(doc); });
        ASSERT_TRUE(d && ok) << name << ": " << error.toStdString();
        device.setPageLayout(d->pageLayout());
        const double textWidth = d->pageLayout().paintRect(QPageLayout::Point).width();

        int lines = 0;
        double widest = 0;
        QStringList tooWide;
        for (int i = d->templateParagraphCount(); i < d->paragraphs().size(); ++i) {
            const DocumentParagraph& p = d->paragraphs()[i];
            const double w = lineWidth(p, device);
            widest = std::max(widest, w);
            lines += !p.text().isEmpty();
            if (w > textWidth)
                tooWide << QStringLiteral("%1 pt: %2").arg(w, 0, 'f', 1).arg(p.text());
        }
        EXPECT_GT(lines, 5) << name;
        EXPECT_TRUE(tooWide.isEmpty()) << name << " (text width " << textWidth << " pt):\n"
                                       << tooWide.mid(0, 50).join(u'\n').toStdString();

        // The same lines laid out on the template's page as the .pdf and the printer draw them.
        QTextDocument page;
        d->layOut(page, device);
        int wrapped = 0;
        for (QTextBlock b = page.begin(); b.isValid(); b = b.next())
            wrapped += b.layout() && b.layout()->lineCount() > 1;
        EXPECT_EQ(wrapped, 0) << name << ", widest line " << widest << " pt";

        // And on the pages of the saved .pdf: one line of print for every line that shows text.
        QTemporaryDir dir;
        const auto words = DocumentFiles::savePdfAndReadWords(*d, dir.filePath(QStringLiteral("lista.pdf")));
        if (!words)
            continue;
        int shown = 0;
        for (int i = d->templateParagraphCount(); i < d->paragraphs().size(); ++i)
            shown += !d->paragraphs()[i].text().trimmed().isEmpty();
        EXPECT_EQ(pdfLines(*words), shown) << name << ": lines on the pages against lines typed";
    }
}

TEST_F(PageFit, SavedResultsHaveTheTemplatesPageAndNoWrappedLine)
{
    auto d = typed([&](Document& doc) { EXPECT_TRUE(results(doc, false, false)) << error.toStdString(); });
    ASSERT_TRUE(d);
    QTemporaryDir dir;
    const auto words = DocumentFiles::savePdfAndReadWords(*d, dir.filePath(QStringLiteral("risultati.pdf")));
    if (!words)
        GTEST_SKIP() << "poppler-utils are not installed";
    const QPageLayout layout = d->pageLayout();
    // No word stands in a margin: the text keeps to the template's text area.
    const QRectF text = layout.paintRect(QPageLayout::Point);
    ASSERT_FALSE(words->isEmpty());
    double left = 1e9, right = 0;
    for (const DocumentFiles::PdfWord& w : *words) {
        left = std::min(left, w.box.left());
        right = std::max(right, w.box.right());
    }
    EXPECT_GE(left, text.left() - 0.5);
    EXPECT_LE(right, text.right() + 0.5);
    // A line that wrapped would put its time or points at the left margin, where no list begins
    // a line with a figure.
    static const QRegularExpression figure(QStringLiteral("^[0-9.()]+$"));
    int figures = 0;
    for (const DocumentFiles::PdfWord& w : *words) {
        if (!figure.match(w.text).hasMatch())
            continue;
        ++figures;
        EXPECT_GT(w.box.left(), text.left() + 1) << w.text.toStdString() << " on page " << w.page;
    }
    EXPECT_GT(figures, 1000);
}

namespace {

// The number of pages pdfinfo gives for a .pdf, nothing without the tool.
std::optional<int> pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression re(QStringLiteral("Pages:\\s+([0-9]+)"));
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
}

} // namespace

// The complete programme and the result lists fill as many pages in the word processor, from
// the saved .docx, as in the program's own .pdf: empty lines are as high in both.
TEST_F(PageFit, TheWordProcessorPagesTheListsAsThePdfDoes)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const std::pair<const char*, std::function<bool(Document&)>> kinds[] = {
        {"programma completo",
         [&](Document& d) { return programmePrint(d, QStringLiteral("B "), QStringLiteral("B ")); }},
        {"programma serie", [&](Document& d) { return programmePrint(d, QStringLiteral("S "), QStringLiteral("S ")); }},
        {"risultati completi", [&](Document& d) { return results(d, false, false); }},
        {"risultati per batteria", [&](Document& d) { return results(d, true, false); }},
    };
    QTemporaryDir dir;
    QStringList docx;
    QMap<QString, int> ours;
    for (const auto& [name, type] : kinds) {
        bool ok = false;
        const auto d = typed([&, &type = type](Document& doc) { ok = type(doc); });
        ASSERT_TRUE(d && ok) << name << ": " << error.toStdString();
        const QString base = QString::fromUtf8(name).replace(u' ', u'_');
        const QString pdf = dir.filePath(base + QStringLiteral(".pdf"));
        ASSERT_TRUE(d->savePdf(pdf));
        const auto pages = pdfPages(pdf);
        if (!pages)
            GTEST_SKIP() << "poppler-utils are not installed";
        ours.insert(base, *pages);
        docx << dir.filePath(base + QStringLiteral(".docx"));
        ASSERT_TRUE(d->saveDocx(docx.last()));
    }
    // One conversion for all, with a profile of its own so that parallel conversions do not meet.
    const QString out = dir.filePath(QStringLiteral("libreoffice"));
    QProcess p;
    p.start(soffice,
            QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profilo")),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                        QStringLiteral("--outdir"), out} +
                docx);
    ASSERT_TRUE(p.waitForFinished(300000));
    for (auto it = ours.cbegin(); it != ours.cend(); ++it) {
        const auto theirs = pdfPages(QDir(out).filePath(it.key() + QStringLiteral(".pdf")));
        ASSERT_TRUE(theirs) << it.key().toStdString() << ": " << p.readAllStandardError().toStdString();
        EXPECT_EQ(*theirs, it.value()) << it.key().toStdString();
    }
}
