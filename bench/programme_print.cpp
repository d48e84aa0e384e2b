// Times "Programma Gare Completo" on a full meet: every event of the programme with its start
// list typed into a document from the plain template, then saved as .docx.
//
//   build/bench/programme_print [events] [entries]      (default 200 events, 5,000 entries)

#include "BenchMeet.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/DocumentWindow.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/deOrvex.h"
#include "startlists/StartLists.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Besides creating the meet, it sets the meet name that main types as the heading and a lane count
// of 8, which matches the lanes fillMeet seeds.
bool makeMeet(const QString& folder)
{
    if (!createBenchMeet(folder))
        return false;
    nomeManifestazione = TextOrNumber(QStringLiteral("Trofeo di prova"));
    numeroCorsie = 8;
    return true;
}

// Clubs, athletes, a programme of individual and relay events of every type, and the entries
// seeded into heats of eight lanes (list events numbered in entry-time order).
bool fillMeet(int events, int entries)
{
    // Writes through the shared meet connection that main later hands to the printing code.
    Connection& c = deOrvex::Manifestazione();
    Transaction t(c);
    const char* strokes[] = {"SL", "DO", "RA", "FA", "MI"};
    const char* distances[] = {"50", "100", "200"};
    const char* categories[] = {"Ragazzi", "Juniores", "Cadetti", "Seniores"};
    // Chosen by e % 5, so events 3 and 4 of every five get a type starting with 'E'. Those are the
    // list events.
    const char* types[] = {"S ", "B ", "S ", "E1", "E2"};
    // Forty clubs coded "000001" to "000040", followed by 1,500 athletes spread over those clubs.
    for (int i = 0; i < 40; ++i)
        c.execute(
            QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"),
            {QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("SOCIETA NUOTO %1").arg(i + 1)});
    for (int i = 0; i < 1500; ++i)
        c.execute(
            QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) VALUES (?,?,?,?,?,?)"),
            {QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')), QStringLiteral("COGNOME%1").arg(i),
             QStringLiteral("Nome%1").arg(i), i % 2 ? QStringLiteral("M") : QStringLiteral("F"), 2005 + i % 8,
             QStringLiteral("%1").arg(i % 40 + 1, 6, 10, QLatin1Char('0'))});
    // Entries per event: 5000 / 200 = 25. It is never less than 1.
    const int perEvent = std::max(1, entries / events);
    int made = 0;
    for (int e = 0; e < events; ++e) {
        // Every tenth event is an SL4X50 relay. The others combine stroke e % 5 with distance (e /
        // 5) % 3, so e = 7 gives "RA100".
        const bool relay = e % 10 == 9;
        const QString gara = relay ? QStringLiteral("SL4X50")
                                   : QString::fromLatin1(strokes[e % 5]) + QString::fromLatin1(distances[(e / 5) % 3]);
        const QString sesso = e % 2 ? QStringLiteral("M") : QStringLiteral("F");
        // The category changes every 15 events.
        const QString categoria = QString::fromLatin1(categories[(e / 15) % 4]);
        // Each event a key of its own.
        const QString anno = QString::number(1800 + e);
        const QString tipo = QString::fromLatin1(types[e % 5]);
        c.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                 "LivelloGara, TipoGara, NumeroBatterie) VALUES (?,?,?,?,?,?,?,?)"),
                  {(e + 1) * 10, gara, sesso, categoria, anno, QString(), tipo, (perEvent + 7) / 8});
        // The last event takes what is left, so the total is exactly entries: 5000 − 199·25 = 25.
        // When events exceed entries, made already reaches entries and the last event gets none.
        const int count = e == events - 1 ? entries - made : perEvent;
        for (int k = 0; k < count; ++k, ++made) {
            // List events get Batteria and Corsia 0. The others are seeded eight to a heat, so k =
            // 9 goes to heat 2, lane 2.
            const bool listed = tipo.startsWith(QLatin1Char('E'));
            // Athletes are staggered by seven per event, wrapping at 1,500.
            const int a = (e * 7 + k) % 1500;
            c.execute(
                QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodAtl1, CodAtl2, CodAtl3, CodSoc, "
                               "FlagStaffetta, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
                               "TempoIscrizione, Batteria, Corsia, Progr) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {QStringLiteral("%1").arg(a + 1, 7, 10, QLatin1Char('0')),
                 relay ? QStringLiteral("%1").arg((a + 1) % 1500 + 1, 7, 10, QLatin1Char('0')) : QString(),
                 relay ? QStringLiteral("%1").arg((a + 2) % 1500 + 1, 7, 10, QLatin1Char('0')) : QString(),
                 relay ? QStringLiteral("%1").arg((a + 3) % 1500 + 1, 7, 10, QLatin1Char('0')) : QString(),
                 QStringLiteral("%1").arg(a % 40 + 1, 6, 10, QLatin1Char('0')),
                 relay ? QStringLiteral("S") : QStringLiteral("A"), gara, sesso, categoria, anno, QString(),
                 k % 13 == 0 ? QString()
                             : QStringLiteral("00.%1.%2").arg(30 + k % 29).arg(k % 100, 2, 10, QLatin1Char('0')),
                 listed ? 0 : k / 8 + 1, listed ? 0 : k % 8 + 1, k + 1});
        }
    }
    // Only the commit result is reported. The individual inserts above are not checked.
    return t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenByDefault();
    QApplication app(argc, argv);
    const int events = benchArgument(argc, argv, 1, 200);
    const int entries = benchArgument(argc, argv, 2, 5000);

    QTemporaryDir dir;
    // The temporary folder becomes the working folder for the whole run.
    QDir::setCurrent(dir.path());
    if (!makeMeet(dir.path() + QDir::separator()) || !fillMeet(events, entries)) {
        std::fprintf(stderr, "meet not made: %s\n", qPrintable(deOrvex::Manifestazione().lastError()));
        return 1;
    }

    // The timer covers loading the template, typing the programme and saving the file. It does not
    // cover filling the meet.
    QElapsedTimer t;
    t.start();
    QString error;
    auto d = Document::fromTemplate(QStringLiteral(ORVEX_DATA_DIR "/Standard.dotx"), &error);
    if (!d) {
        std::fprintf(stderr, "template: %s\n", qPrintable(error));
        return 1;
    }
    Recordset programme(QString(), &deOrvex::Manifestazione());
    // Rows are read in ProgressivoGara order, the running numbers 10, 20, 30 and so on given by
    // fillMeet.
    programme.open(QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara"));
    StartLists::typeMeetHeading(*d, nomeManifestazione.toText());
    if (!StartLists::stampaGare(*d, deOrvex::Manifestazione(), programme, true, {}, &error)) {
        std::fprintf(stderr, "print: %s\n", qPrintable(error));
        return 1;
    }
    // typed marks the end of typing. The save time is reported as total − typed.
    const qint64 typed = t.elapsed();
    const QString file = dir.filePath(QStringLiteral("programma.docx"));
    if (!d->saveDocx(file, &error)) {
        std::fprintf(stderr, "save: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 total = t.elapsed();
    // Every entry (a relay team once) is on a line that names its club.
    const qint64 printed = d->lines().filter(QStringLiteral("SOCIETA NUOTO")).size();
    std::printf("Programma Gare Completo: %d gare, %d iscrizioni (%lld stampate), %lld paragrafi\n", events, entries,
                printed, qint64(d->paragraphs().size()));
    // The file size is shown in whole KB (integer division). The suffix reports whether the total
    // stayed under one second.
    std::printf("  scritto in %lld ms, salvato .docx (%lld KB) in %lld ms, totale %lld ms  %s\n", typed,
                QFileInfo(file).size() / 1024, total - typed, total, total < 1000 ? "(entro 1 s)" : "(OLTRE 1 s)");
    // Not part of the figure: drawing the document in its window, as the operator sees it.
    QElapsedTimer shown;
    shown.start();
    // present takes shared ownership, so the unique pointer d is moved out and not used again.
    std::shared_ptr<Document> doc = std::move(d);
    DocumentWindow::present(doc);
    std::printf("  (mostrato nella finestra del documento in %lld ms)\n", shown.elapsed());
    // Exits 2 when typing plus saving took a second or more. The window drawing is not counted.
    return total < 1000 ? 0 : 2;
}
