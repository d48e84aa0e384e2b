/*
 * Tests the two ways frmProgrammaGare rebuilds the event programme: from the stored entries
 * through cmdCaricaGare, and from a portal CSV chosen in frmFile through cmdImportProgramma. The
 * fixture seeds entries directly and writes portal files to disk. It also scripts the picker
 * through dlg.onModal; each test answers the confirmation box with dlg.answer before the click
 * that shows it. Checks compare the whole Programma table, read by programme() as pipe-joined rows
 * in progressive order, and the message texts dlg recorded. A cancelled, unreadable or malformed
 * import must leave the previous programme unchanged.
 */
#include "ProgrammeFixture.h"

#include "platform/Database.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmFile.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

class ProgrammeBuild : public ProgrammeTest
{
protected:
    // Inserts one entry holding only the event-key fields and the date, with AnnoGara and
    // LivelloGara empty. The tests pass both an empty and a null data as the two kinds of undated
    // entry.
    void addEntry(const QString& gara, const QString& ktl, const QString& sesso, const QString& categoria,
                  const QString& data)
    {
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Iscrizioni (Gara, CodGaraKTL, SessoGara, CategoriaGara, AnnoGara, "
                                     "LivelloGara, DataGara) VALUES (?, ?, ?, ?, '', '', ?)"),
                      {gara, ktl, sesso, categoria, data}),
                  1);
    }
    // Lists each programme row as pipe-joined fields ordered by progressive. An empty field shows
    // as nothing between two pipes, e.g. 20|SL100|01|M|Ragazzi||01/07/2025||E1.
    QStringList programme()
    {
        return rows(QStringLiteral("SELECT ProgressivoGara, Gara, CodGaraKTL, SessoGara, CategoriaGara, AnnoGara, "
                                   "DataGara, OraGara, TipoGara FROM Programma ORDER BY ProgressivoGara"));
    }
    // The picker confirms `path`, or is cancelled when it is empty.
    void pick(const QString& path)
    {
        // The callback runs when the picker opens modally. An empty path cancels through the
        // form's own handler. Otherwise the path is stored in the global fileScelto before the
        // picker is hidden.
        dlg.onModal([path](QWidget* picker) {
            if (path.isEmpty())
                static_cast<frmFile*>(picker)->cmdAnnulla_Click();
            else {
                fileScelto = TextOrNumber(path);
                picker->hide();
            }
        });
    }
    // Writes a header and three data lines with the given line ending. The second line has only
    // eleven fields and is expected to be skipped. The other two produce programme rows 1 and 3,
    // so progressives follow the data line number and leave a gap at 2.
    QString portalFile(const QByteArray& eol)
    {
        const QString path = ts.file(QStringLiteral("programma.csv"));
        QFile f(path);
        // Uses EXPECT_TRUE because ASSERT_TRUE can only be used in a function returning void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray lines[] = {"NumGara;Sesso;Cat;Anno;a;b;c;d;Data;Ora;e;f",
                                    "30;F;EB;2012;a;b;c;d;20250705;1015;e;f", "21;M;R;2010;a;b;c;d;2025;9;e",
                                    "30;M;A20;____;a;b;c;d;20250706;0930;e;f"};
        for (const QByteArray& l : lines)
            f.write(l + eol);
        return path;
    }
};

} // namespace

TEST_F(ProgrammeBuild, FromTheEntriesOneRowPerEventAndDateInDateOrder)
{
    addEntry(QStringLiteral("SL100"), QStringLiteral("01"), QStringLiteral("M"), QStringLiteral("RAGAZZI"),
             QStringLiteral("01/07/2025"));
    addEntry(QStringLiteral("SL100"), QStringLiteral("01"), QStringLiteral("M"), QStringLiteral("Ragazzi"),
             QStringLiteral("01/07/2025"));
    addEntry(QStringLiteral("DO50"), QStringLiteral("20"), QStringLiteral("F"), QStringLiteral("CADETTI"),
             QStringLiteral("01/07/2025"));
    addEntry(QStringLiteral("PSpom"), QString(), QStringLiteral("M"), QString(), QStringLiteral("30/06/2025"));
    addEvent(500, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();

    // Cancels first and clicks the real button, so the question is checked and event 500 must
    // survive the refusal.
    dlg.answer(Dialogs::Answer::Cancel);
    QTest::mouseClick(w.cmdCaricaGare, Qt::LeftButton);
    const Dialogs::Message asked = dlg.records().last().message;
    EXPECT_EQ(asked.text, QStringLiteral("Confermi cancellazione attuale programma gare e caricamento programma gare "
                                         "da iscrizioni?"));
    EXPECT_EQ(asked.icon, Dialogs::Icon::Question);
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_EQ(listed(), (QStringList{"500"}));

    dlg.answer(Dialogs::Answer::OK);
    w.cmdCaricaGare_Click();
    EXPECT_EQ(programme(), (QStringList{"10|PSpom|???|M|||30/06/2025||E1", "20|SL100|01|M|Ragazzi||01/07/2025||E1",
                                        "30|DO50|20|F|Cadetti||01/07/2025||E1"}));
    EXPECT_EQ(listed(), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
    // The progressive filter ends at the highest new progressive, 30.
    EXPECT_EQ(filtroAProgressivo.toText(), QStringLiteral("30"));
    // The reload counted the entries of each new row.
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroIscrizioni FROM Programma WHERE Gara = 'SL100'")), (QStringList{"2"}));
}

TEST_F(ProgrammeBuild, EntriesWithoutADateJoinTheirEventsRow)
{
    // The meet date has a two-digit year, but the rows below store 04/07/2025.
    dataManifestazione = TextOrNumber(QStringLiteral("04/07/25"));
    // Imported entries carry their date; entries typed by hand carry none (empty or missing).
    addEntry("SL100", "01", "F", "Ragazzi", "05/07/2025");
    addEntry("SL100", "01", "F", "Ragazzi", "05/07/2025");
    addEntry("SL100", "01", "F", "RAGAZZI", "");
    addEntry("SL100", "01", "F", "Ragazzi", QString());
    // Dated entries on two days: an undated one swims on the meet's day.
    addEntry("DO50", "20", "M", "Cadetti", "05/07/2025");
    addEntry("DO50", "20", "M", "Cadetti", "06/07/2025");
    addEntry("DO50", "20", "M", "Cadetti", "");
    // No dated entry at all: the meet's day.
    addEntry("RA50", "30", "M", "Cadetti", "");
    frmProgrammaGare& w = open();
    dlg.answer(Dialogs::Answer::OK);
    w.cmdCaricaGare_Click();
    // One row per event: DO50 on its first day, its days named.
    EXPECT_EQ(programme(), (QStringList{"10|DO50|20|M|Cadetti||04/07/2025||E1", "20|RA50|30|M|Cadetti||04/07/2025||E1",
                                        "30|SL100|01|F|Ragazzi||05/07/2025||E1"}));
    // SL100 counts all four entries: dated, empty, null and upper-case. DO50 counts its three over
    // two days plus the meet day.
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroIscrizioni FROM Programma WHERE Gara = 'SL100'")), (QStringList{"4"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroIscrizioni FROM Programma WHERE Gara = 'DO50'")), (QStringList{"3"}));
    // The question and the word on the days: no database error.
    ASSERT_EQ(dlg.messageTexts().size(), 2);
    EXPECT_TRUE(dlg.messageTexts().last().endsWith(QStringLiteral("Cadetti: 04/07/2025, 05/07/2025, 06/07/2025")))
        << dlg.messageTexts().last().toStdString();
}

// An event whose entries carry two days has one row, on the first day, counting all its entries;
// the seeding calls each entry once, on that day, and the operator is told which events moved.
TEST_F(ProgrammeBuild, AnEventOnTwoDaysHasOneRowAndCallsEachEntryOnce)
{
    // Five SL50 entries alternate between two days, three on 14/03 and two on 15/03.
    for (const char* day : {"14/03/2026", "15/03/2026", "14/03/2026", "15/03/2026", "14/03/2026"})
        addEntry("SL50", "08", "M", "Ragazzi", QString::fromUtf8(day));
    addEntry("DO50", "20", "M", "Ragazzi", "14/03/2026");
    frmProgrammaGare& w = open();
    dlg.answer(Dialogs::Answer::OK);
    w.cmdCaricaGare_Click();
    // SL50 gets one row on its first day, 14/03, counting all 5 entries. The single-day DO50
    // follows it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Gara, DataGara, NumeroIscrizioni FROM Programma ORDER BY ProgressivoGara")),
              (QStringList{"SL50|14/03/2026|5", "DO50|14/03/2026|1"}));
    ASSERT_EQ(dlg.messageTexts().size(), 2);
    EXPECT_EQ(dlg.messageTexts().last(),
              QStringLiteral("Gare in più giorni: nel programma hanno una sola riga, con il primo giorno, e il calcolo "
                             "delle batterie porta tutte le iscrizioni a quel giorno.\n") +
                  QStringLiteral("50 m Stile libero Maschi Ragazzi: 14/03/2026, 15/03/2026"));
    // Seeded: each entry once, in the row's session.
    dlg.answer(Dialogs::Answer::OK);
    w.cmdRicalcolaBatterie_Click();
    // Five entries with five distinct Progr values, all dated 14/03 afterwards: each entry is
    // called once, and the ones from the 15th are moved to the first day.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Progr), MIN(DataGara), MAX(DataGara) FROM "
                                  "Iscrizioni WHERE Gara = 'SL50'")),
              (QStringList{"5|5|14/03/2026|14/03/2026"}));

    // The word comes only when an event has more than one day.
    dlg.clear();
    // Puts every entry on one day, so the reload shows only the confirmation.
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET DataGara = '14/03/2026'"));
    dlg.answer(Dialogs::Answer::OK);
    w.cmdCaricaGare_Click();
    EXPECT_EQ(dlg.messageTexts().size(), 1);
}

// A portal programme that leaves an event with entries out names it with its entries; an event the
// file gives on two lines keeps its first and is named too.
TEST_F(ProgrammeBuild, APortalProgrammeNamesTheEventsItLeavesOut)
{
    // Four DO50 entries that the portal file will not list; the RA50 entry below matches the
    // file's line.
    for (int i = 0; i < 4; ++i)
        addEntry("DO50", "20", "M", "Ragazzi", "05/07/2025");
    ASSERT_EQ(deOrvex::Manifestazione().execute(
                  QStringLiteral("INSERT INTO Iscrizioni (Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara) "
                                 "VALUES ('RA50', 'F', 'ESORDIENTI B', '2012', '')")),
              1);
    frmProgrammaGare& w = open();
    const QString path = ts.file(QStringLiteral("programma.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The same event appears on two lines with different dates; the first line, 05/07 at 10:15, is
    // the one kept.
    f.write("NumGara;Sesso;Cat;Anno;a;b;c;d;Data;Ora;e;f\n30;F;EB;2012;a;b;c;d;20250705;1015;e;f\n"
            "30;F;EB;2012;a;b;c;d;20250706;1015;e;f\n");
    f.close();
    dlg.answer(Dialogs::Answer::OK);
    pick(path);
    w.cmdImportProgramma_Click();
    // Only one row is kept. Code 30 becomes RA50 with KTL code 30, EB becomes Esordienti B,
    // 20250705 becomes 05/07/2025 and 1015 becomes 10:15.
    EXPECT_EQ(programme(), (QStringList{"1|RA50|30|F|Esordienti B|2012|05/07/2025|10:15|E1"}));
    ASSERT_EQ(dlg.messageTexts().size(), 2);
    // Both notices share one box, separated by a blank line: first the event on two days, then the
    // left-out DO50 with its 4 entries.
    EXPECT_EQ(dlg.messageTexts().last(),
              QStringLiteral("Gare in più giorni: nel programma hanno una sola riga, con il primo giorno, e il calcolo "
                             "delle batterie porta tutte le iscrizioni a quel giorno.\n"
                             "50 m Rana Femmine Esordienti B 2012: 05/07/2025, 06/07/2025\n\n"
                             "Gare con iscrizioni che non sono nel programma caricato (non compaiono in nessuna "
                             "lista):\n50 m Dorso Maschi Ragazzi: 4 iscrizioni"));
}

TEST_F(ProgrammeBuild, FromThePortalFileOneRowPerLongEnoughLine)
{
    addEvent(500, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();
    const QStringList expected{"1|RA50|30|F|Esordienti B|2012|05/07/2025|10:15|E1",
                               "3|RA50|30|M|Amatori 20||06/07/2025|09:30|E1"};
    // Imports once with LF and once with CRLF. Both must replace event 500 with the same two rows,
    // so the line ending is not kept in any field.
    for (const QByteArray eol : {QByteArray("\n"), QByteArray("\r\n")}) {
        const QString path = portalFile(eol);
        dlg.answer(Dialogs::Answer::OK);
        pick(path);
        QTest::mouseClick(w.cmdImportProgramma, Qt::LeftButton);
        EXPECT_EQ(programme(), expected);
        EXPECT_EQ(listed(), (QStringList{"1", "3"}));
    }
    // With flagSalvamento set, the same file gives TR50 for every row. The flag is cleared
    // afterwards so the later imports use the usual mapping.
    flagSalvamento = true;
    dlg.answer(Dialogs::Answer::OK);
    pick(portalFile("\n"));
    w.cmdImportProgramma_Click();
    flagSalvamento = false;
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Gara FROM Programma")), (QStringList{"TR50"}));

    // A cancelled picker or a file gone since it was chosen changes nothing.
    dlg.answer(Dialogs::Answer::OK);
    // The TR50 import also left two rows, so size 2 shows the cancelled import kept them.
    pick(QString());
    w.cmdImportProgramma_Click();
    EXPECT_EQ(programme().size(), 2);
    dlg.answer(Dialogs::Answer::OK);
    // The path names a file that was never written, so opening it fails with the message checked
    // below.
    pick(ts.file(QStringLiteral("sparito.csv")));
    w.cmdImportProgramma_Click();
    EXPECT_EQ(programme().size(), 2);
    EXPECT_EQ(dlg.records().last().message.text,
              QStringLiteral("Impossibile aprire il file ") + ts.file(QStringLiteral("sparito.csv")));
}

TEST_F(ProgrammeBuild, PortalFileIsCheckedWholeBeforeTheProgrammeIsReplaced)
{
    addEvent(500, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();
    const QStringList before = programme();
    const QString header = QStringLiteral("NumGara;Sesso;Cat;Anno;a;b;c;d;Data;Ora;e;f");
    const QString good = QStringLiteral("30;F;EB;2012;a;b;c;d;20250705;1015;e;f");
    // Builds a data line that differs from good only in its date and time fields.
    auto line = [](const QString& data, const QString& ora) {
        return QStringLiteral("30;F;EB;2012;a;b;c;d;%1;%2;e;f").arg(data, ora);
    };
    // Every refusal starts with this CRLF-separated prefix, followed by the reason.
    const QString stop = QStringLiteral("Caricamento interrotto.\r\n\r\n");
    const struct
    {
        QStringList lines;
        QString message;
    } cases[] = {
        // An entries file: its ninth field is a name.
        {{QStringLiteral("Codice_gara;Categoria;Sesso;Anno;Anno;Livello;Codice_atleta;Cognome;Nome;Codice_societa;"
                         "Societa;Tempo"),
          QStringLiteral("21;J;M;2008;2008;D;54321;BIANCHI;Mario;000456;AQUA SPORT;010487")},
         stop + QStringLiteral("Campo 9 - Data gara [ Mario ]  non corretta alla riga  1")},
        {{header, good, line(QStringLiteral("20250631"), QStringLiteral("0930"))},
         stop + QStringLiteral("Campo 9 - Data gara [ 20250631 ]  non corretta alla riga  2")},
        {{header, good, good, line(QStringLiteral("2025075"), QStringLiteral("0930"))},
         stop + QStringLiteral("Campo 9 - Data gara [ 2025075 ]  non corretta alla riga  3")},
        {{header, line(QStringLiteral("05/07/2025"), QStringLiteral("0930"))},
         stop + QStringLiteral("Campo 9 - Data gara [ 05/07/2025 ]  non corretta alla riga  1")},
        {{header, line(QStringLiteral("20250705"), QStringLiteral("09:30"))},
         stop + QStringLiteral("Campo 10 - Ora gara [ 09:30 ]  non corretta alla riga  1")},
        {{header, good, line(QStringLiteral("20250705"), QStringLiteral("2460"))},
         stop + QStringLiteral("Campo 10 - Ora gara [ 2460 ]  non corretta alla riga  2")},
        {{header, line(QStringLiteral("20250705"), QStringLiteral("930"))},
         stop + QStringLiteral("Campo 10 - Ora gara [ 930 ]  non corretta alla riga  1")},
        // The header lost: line 1 is an event, never dropped without a word.
        {{good, line(QStringLiteral("20250706"), QStringLiteral("0930"))},
         stop + QStringLiteral("Manca la riga di intestazione: la riga  1 è una riga di dati")},
        {{header}, stop + QStringLiteral("Il file non contiene righe di programma")},
        {{header, QStringLiteral("30;F;EB;2012")}, stop + QStringLiteral("Il file non contiene righe di programma")},
        {{}, stop + QStringLiteral("Il file non contiene righe di programma")},
    };
    for (const auto& c : cases) {
        const QString path = ts.file(QStringLiteral("programma.csv"));
        QFile f(path);
        // Truncate makes each case start from an empty file, not the previous case's tail.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : c.lines)
            f.write(l.toUtf8() + "\n");
        f.close();
        dlg.answer(Dialogs::Answer::OK);
        pick(path);
        w.cmdImportProgramma_Click();
        EXPECT_EQ(dlg.records().last().message.text, c.message) << c.lines.join(u'|').toStdString();
        // The programme must match its state before the import, so nothing is replaced until the
        // whole file has passed the checks.
        EXPECT_EQ(programme(), before) << c.lines.join(u'|').toStdString();
    }
}

// A portal file holding control bytes (a NUL where the sex stands, a UTF-16 file) is no text: it is
// refused with a box and the programme stays; each field of a text file is read in the form it shows.
TEST_F(ProgrammeBuild, APortalFileOfControlBytesIsRefusedAndItsFieldsReadAsTheyShow)
{
    addEvent(500, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();
    const QStringList before = programme();
    const QString path = ts.file(QStringLiteral("programma.csv"));
    const QByteArray header = "NumGara;Sesso;Cat;Anno;a;b;c;d;Data;Ora;e;f\r\n";
    const QString text = QString::fromLatin1(header) + QStringLiteral("30;F;EB;2012;a;b;c;d;20250705;1015;e;f\r\n");
    // The UTF-16 variant is the FF FE byte-order mark followed by the QString's raw 16-bit code
    // units.
    QByteArray utf16("\xFF\xFE");
    utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // The explicit length 40 keeps the embedded NUL; without it the literal would end at the NUL.
    for (const QByteArray& bytes : {header + QByteArray("30;\0;EB;2012;a;b;c;d;20250705;1015;e;f\r\n", 40), utf16}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        dlg.answer(Dialogs::Answer::OK);
        pick(path);
        w.cmdImportProgramma_Click();
        EXPECT_EQ(dlg.records().last().message.text, QStringLiteral("Il file non è un file di testo: ") + path);
        EXPECT_EQ(programme(), before);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A UTF-8 byte-order mark, a zero-width space after F, a left-to-right mark after 2012 and a
    // trailing 0x1A byte. The file is still accepted, and the fields are read as plain F and 2012.
    f.write("\xEF\xBB\xBF" + header +
            QString::fromUtf16(u"30;F\u200B;EB;2012\u200E;a;b;c;d;20250705;1015;e;f\r\n").toUtf8() + "\x1A");
    f.close();
    dlg.answer(Dialogs::Answer::OK);
    pick(path);
    w.cmdImportProgramma_Click();
    EXPECT_EQ(programme(), QStringList{"1|RA50|30|F|Esordienti B|2012|05/07/2025|10:15|E1"});
}
