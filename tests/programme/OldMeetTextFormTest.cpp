// A meet written before the one text rule, holding twin events ("Élite" composed and decomposed)
// and a disqualification note led by a zero-width blank: it opens, its indexes stay sound, each
// event keeps its own entries (nothing stored is rewritten), and the results file counts the
// disqualified swimmer.

#include "ProgrammeFixture.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "resultfiles/ResultsFileWriter.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "support/ConnectionProbe.h"
#include "support/MeetIndexes.h"

#include <QFileInfo>
#include <sqlite3.h>

TEST_F(ProgrammeTest, AnOldMeetWithTwinEventsAndAMarkedNoteOpensSoundAndKeepsEveryEvent)
{
    const QString path = ts.meetsFolder() + QStringLiteral("QX-TEST.mdb");
    // Closes the program's connection so the file can be written by a plain SQLite connection with
    // no letter rule.
    deOrvex::Manifestazione().close();
    const QString composed = QString::fromUtf16(u"\u00C9lite");
    const QString decomposed = QString::fromUtf16(u"E\u0301lite");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // Resetting user_version to 0 makes the file look as if it was written before the
        // program's rebuild.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* entry = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                     "LivelloGara, FlagStaffetta, TempoIscrizione, TempoConseguito, temposqual, Note, "
                                     "DataGara, OraGara) VALUES (?, '000001', 'SL50', 'M', ?, '', '', 'A', '00.40.00', "
                                     "?, ?, ?, '15/03/2026', '10.00')",
                                     -1, &entry, nullptr),
                  SQLITE_OK);
        // Three entries use the composed category and two the decomposed one, which makes twin
        // events. Entry 0000002 has the result 99.99.99, a disqualification time and a note that
        // starts with a zero-width space.
        const struct
        {
            const char* code;
            QString categoria;
            const char* result;
            const char* squal;
            QString note;
        } rows[] = {
            {"0000001", composed, "00.35.00", nullptr, QString()},
            {"0000002", composed, "99.99.99", "00.34.00", QString::fromUtf16(u"\u200BSqual. V")},
            {"0000003", composed, "00.36.00", nullptr, QString()},
            {"0000004", decomposed, "00.37.00", nullptr, QString()},
            {"0000005", decomposed, "00.38.00", nullptr, QString()},
        };
        for (const auto& r : rows) {
            // These UTF-8 copies only live for one pass, which is why both bindings use
            // SQLITE_TRANSIENT.
            const QByteArray categoria = r.categoria.toUtf8();
            const QByteArray note = r.note.toUtf8();
            sqlite3_bind_text(entry, 1, r.code, -1, SQLITE_STATIC);
            sqlite3_bind_text(entry, 2, categoria.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(entry, 3, r.result, -1, SQLITE_STATIC);
            if (r.squal)
                sqlite3_bind_text(entry, 4, r.squal, -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(entry, 4);
            sqlite3_bind_text(entry, 5, note.constData(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(entry), SQLITE_DONE);
            sqlite3_reset(entry);
            // Each entry needs an athlete row with the same code and club 000001, matched by the
            // club row inserted below, for the results file to list it.
            const QByteArray athlete = QByteArrayLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, "
                                                         "CodSoc) VALUES ('") +
                                       r.code + "', 'ROSSI', 'Mario', 'M', 2009, '000001')";
            ASSERT_EQ(sqlite3_exec(db, athlete.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_finalize(entry);
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO Societa (CodSoc, Societa) VALUES ('000001', 'NUOTO')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    // Opening the meet through the program is the step that may rebuild its indexes; the checks
    // below run right after it.
    Startup::apriManifestazione(QFileInfo(path).fileName());
    Connection& db = deOrvex::Manifestazione();
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(integrityCheck(ConnectionProbe::handle(db)), QStringLiteral("ok"));
    EXPECT_EQ(eventLookupsOffIndex(ConnectionProbe::handle(db)), QStringList());
    // Each event keeps its entries, as stored.
    const QString byKey = QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE Gara = 'SL50' AND SessoGara = 'M' "
                                         "AND CategoriaGara = ? COLLATE NOCASE");
    // The NOCASE comparison does not merge composed and decomposed forms, so each twin still
    // counts only its own 3 and 2 entries.
    EXPECT_EQ(db.scalar(byKey, {composed}).toInt(), 3);
    EXPECT_EQ(db.scalar(byKey, {decomposed}).toInt(), 2);

    // The results file holds the disqualified swimmer with the status and reason its note shows.
    NoProgress progress;
    const QString file = ts.meetsFolder() + QStringLiteral("Risultati_TEST.csv");
    // Writes the results file with fixed meet fields; all five entries must come out as results.
    const ResultsFileWriter::Outcome out =
        ResultsFileWriter::write(db, file, {QStringLiteral("Gara"), QStringLiteral("15/03/26"), QStringLiteral("Roma"),
                                            QStringLiteral("25"), QStringLiteral("A")},
                                 progress);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.results, 5);
    const AnsiText::ReadResult read = AnsiText::readLines(file);
    ASSERT_TRUE(read.ok);
    bool disqualified = false;
    for (const QString& l : read.lines)
        disqualified = disqualified || (l.split(u';').value(17) == u"S" && l.split(u';').value(18) == u"V");
    EXPECT_TRUE(disqualified) << read.lines.join(u'\n').toStdString();
    // Nothing stored is rewritten.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Note FROM Iscrizioni WHERE CodAtl = '0000002'")).toString(),
              QString::fromUtf16(u"\u200BSqual. V"));
    EXPECT_EQ(integrityCheck(ConnectionProbe::handle(db)), QStringLiteral("ok"));
}
