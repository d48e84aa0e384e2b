/*
 * Tests transfers and imports between two meet databases whose tables differ by one column, as
 * happens when another build made one of them. The fixture fills the open meet with club 000789
 * and two athletes. Each case drops a column from a table of either meet with ALTER TABLE, runs
 * the job through runTransfer or runImport, then adds the column back. The cases check that a
 * column the open meet lacks leaves the other meet's value and is logged once, or refuses a
 * programme copy. A column the other meet lacks refuses the job with both files byte for byte
 * unchanged.
 */
#include "TransferFixture.h"

#include "transfer/MeetImport.h"
#include "transfer/MeetTransfer.h"
#include "transfer/TransferLists.h"

#include <QDir>

using TransferLists::Target;

namespace {

// A meet another build made: its table lacks the column, or holds it again (added last, empty).
class OtherBuildMeets : public TransferTest
{
protected:
    // The club and both athletes go into the open meet, because every entry built by `entry`
    // points at them.
    void SetUp() override
    {
        // The base SetUp runs first, so gara1() and gara1Path exist before anything is added.
        TransferTest::SetUp();
        addClub(gara1(), QStringLiteral("000789"), QStringLiteral("NUOTO CLUB LATINA"), QStringLiteral("LAZ"));
        addAthlete(gara1(), QStringLiteral("0012341"), QStringLiteral("ROSSI"), QStringLiteral("Mario"),
                   QStringLiteral("000789"));
        addAthlete(gara1(), QStringLiteral("0012342"), QStringLiteral("VERDI"), QStringLiteral("Ugo"),
                   QStringLiteral("000789"));
    }

    // The table and column go into the statement unquoted, so they must be plain identifiers such
    // as the ones the tests pass.
    void drop(Connection& c, const QString& table, const QString& column)
    {
        exec(c, QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + column);
    }
    // The column comes back as TEXT, last in the table and empty in every row. Each case calls
    // this after its job, so the next one starts with the whole table again.
    void putBack(Connection& c, const QString& table, const QString& column)
    {
        exec(c, QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + column + QStringLiteral(" TEXT"));
    }

    // SL50 M Ragazzi of the athlete (a relay team of the club when `relay`), federation code and
    // card number as given.
    static QVariantMap entry(const QString& athlete, const QString& ktl, const QString& card, bool relay = false)
    {
        // The keys are Iscrizioni column names handed to insertRow through addEntry; `ktl` and
        // `card` fill CodGaraKTL and numerocartellino, the two columns the first test drops.
        QVariantMap m{{QStringLiteral("CodAtl"), athlete},
                      {QStringLiteral("CodSoc"), QStringLiteral("000789")},
                      {QStringLiteral("FlagStaffetta"), relay ? QStringLiteral("S") : QStringLiteral("A")},
                      {QStringLiteral("Gara"), relay ? QStringLiteral("SL4X50") : QStringLiteral("SL50")},
                      {QStringLiteral("SessoGara"), QStringLiteral("M")},
                      {QStringLiteral("CategoriaGara"), QStringLiteral("Ragazzi")},
                      {QStringLiteral("Categoria"), QStringLiteral("RAGAZZI")},
                      {QStringLiteral("TempoIscrizione"), QStringLiteral("00.31.20")},
                      {QStringLiteral("TempoIscrizioneForm"), QStringLiteral("31\"20")},
                      {QStringLiteral("CodGaraKTL"), ktl},
                      {QStringLiteral("numerocartellino"), card}};
        // Only a relay gets an order number and swimmers. Staff1 is read by kEntryRow, so single
        // entries show <null> there.
        if (relay)
            m.insert({{QStringLiteral("ProgrStaf"), QStringLiteral("1")},
                      {QStringLiteral("Staff1"), QStringLiteral("ROSSI M.")},
                      {QStringLiteral("Staff2"), QStringLiteral("VERDI U.")}});
        return m;
    }

    // Every job runs from the open meet (gara1) to gara2; `move` sets spostamento.
    TransferOutcome copy(Target kind = Target::Iscrizioni, bool move = false)
    {
        TransferRequest r;
        r.kind = kind;
        r.spostamento = move;
        // Entries and athletes name club 000789 as their one ticked item; a programme job carries
        // no item.
        if (kind != Target::Programma)
            r.items.append({QStringLiteral("000789 - club"), QStringLiteral("000789"), true});
        return runTransfer(gara1(), gara2(), r);
    }

    // The expected log line is the column text from Connection with ": colonna non copiata" added,
    // and its first letter raised to upper case.
    static QString lacks(const QString& table, const QString& file, const QString& column)
    {
        QString line = Connection::lacksColumnText(table, file, column) + QStringLiteral(": colonna non copiata");
        line[0] = line[0].toUpper();
        return line;
    }
};

// One column for each column the EachCarriedColumn cases drop. ORDER BY ID keeps the rows in the
// order they were added.
const QString kEntryRow = QStringLiteral("SELECT CodAtl, Categoria, TempoIscrizioneForm, CodGaraKTL, numerocartellino, "
                                         "Staff1 FROM Iscrizioni ORDER BY ID");

} // namespace

// The open meet lacks the federation code and the card number: the entry the other meet holds is
// updated and keeps both, an entry added there has none, and the log names each column once.
TEST_F(OtherBuildMeets, ACopyFromAMeetLackingColumnsKeepsTheOtherMeetsValues)
{
    // Both athletes have entries in the open meet with code 99 and cards 5 and 6. The other meet
    // holds only ROSSI's, with code 81 and card 12.
    addEntry(gara1(), entry(QStringLiteral("0012341"), QStringLiteral("99"), QStringLiteral("5")));
    addEntry(gara1(), entry(QStringLiteral("0012342"), QStringLiteral("99"), QStringLiteral("6")));
    addEntry(gara2(), entry(QStringLiteral("0012341"), QStringLiteral("81"), QStringLiteral("12")));
    // The columns are dropped only after the entries are added, since addEntry writes both of
    // them.
    drop(gara1(), QStringLiteral("Iscrizioni"), QStringLiteral("CodGaraKTL"));
    drop(gara1(), QStringLiteral("Iscrizioni"), QStringLiteral("numerocartellino"));
    const TransferOutcome out = copy();
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // The filter keeps only the entry lines. ROSSI's, already in gara2, is updated, while VERDI's
    // is inserted; the two spaces are part of the expected text.
    EXPECT_EQ(out.log.ok.filter(QStringLiteral("Iscrizione")),
              (QStringList{MeetTransfer::campoIscrizione(QStringLiteral("0012341"), QStringLiteral("SL50")) +
                               QStringLiteral(" aggiornata"),
                           MeetTransfer::campoIscrizione(QStringLiteral("0012342"), QStringLiteral("SL50")) +
                               QStringLiteral("  inserita")}));
    // There is one line per missing column, each naming the open meet's file.
    EXPECT_EQ(out.log.ko.filter(QStringLiteral("colonna")),
              (QStringList{lacks(QStringLiteral("Iscrizioni"), gara1Path, QStringLiteral("CodGaraKTL")),
                           lacks(QStringLiteral("Iscrizioni"), gara1Path, QStringLiteral("numerocartellino"))}));
    // ROSSI keeps 81|12 from gara2 rather than 99|5. VERDI's new row gets <null> for both, while
    // TempoIscrizione still arrives.
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl, CodGaraKTL, numerocartellino, TempoIscrizione FROM "
                                           "Iscrizioni ORDER BY ID")),
              (QStringList{QStringLiteral("0012341|81|12|00.31.20"), QStringLiteral("0012342|<null>|<null>|00.31.20")}));
}

// Each carried column the open meet lacks in turn, by a copy and by a move: the other meet's value
// stays, every other column travels.
TEST_F(OtherBuildMeets, EachCarriedColumnTheOpenMeetLacksIsLeftAsItWasThere)
{
    // Each case gives the column dropped from the open meet, whether the entry is a relay, and the
    // row gara2 must hold afterwards.
    const struct
    {
        const char* column;
        bool relay;
        // The column under test keeps gara2's value, ESORDIENTI or "old"; every other column
        // matches what both meets held.
        const char* there; // the other meet's row after the job
    } cases[] = {
        {"Categoria", false, "0012341|ESORDIENTI|31\"20|01|7|<null>"},
        {"TempoIscrizioneForm", false, "0012341|RAGAZZI|old|01|7|<null>"},
        {"CodGaraKTL", false, "0012341|RAGAZZI|31\"20|old|7|<null>"},
        {"numerocartellino", false, "0012341|RAGAZZI|31\"20|01|old|<null>"},
        {"Staff1", true, "0012341|RAGAZZI|31\"20|01|7|old"},
    };
    for (const auto& c : cases)
        for (const bool move : {false, true}) {
            const QString column = QString::fromLatin1(c.column);
            SCOPED_TRACE(c.column + std::string(move ? ", moved" : ", copied"));
            // Both tables are emptied so that every round, copy or move, starts with exactly one
            // entry on each side.
            exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
            exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
            addEntry(gara1(), entry(QStringLiteral("0012341"), QStringLiteral("01"), QStringLiteral("7"), c.relay));
            QVariantMap old = entry(QStringLiteral("0012341"), QStringLiteral("01"), QStringLiteral("7"), c.relay);
            // Only gara2's row differs, in this column, so the row read afterwards shows which
            // side's value stayed.
            old.insert(column, column == QLatin1String("Categoria") ? QStringLiteral("ESORDIENTI")
                                                                    : QStringLiteral("old"));
            addEntry(gara2(), old);
            // The column is dropped after addEntry, which writes it.
            drop(gara1(), QStringLiteral("Iscrizioni"), column);
            const TransferOutcome out = copy(Target::Iscrizioni, move);
            // It is put back before the assertions, because the next round's addEntry writes this
            // column into gara1.
            putBack(gara1(), QStringLiteral("Iscrizioni"), column);
            ASSERT_TRUE(out.ok) << out.error.toStdString();
            EXPECT_EQ(out.log.ko.filter(QStringLiteral("colonna")),
                      QStringList{lacks(QStringLiteral("Iscrizioni"), gara1Path, column)});
            // For Categoria, for example, gara1 had RAGAZZI and gara2 ESORDIENTI; the column is
            // missing in gara1, so ESORDIENTI stays.
            EXPECT_EQ(rows(gara2(), kEntryRow), QStringList{QString::fromLatin1(c.there)});
        }
}

// The programme copy replaces the other meet's programme whole: with a column the open meet lacks
// it would empty it there, so it is refused and the other programme stays.
TEST_F(OtherBuildMeets, TheProgrammeOfAMeetLackingACarriedColumnIsNotCopied)
{
    // The other meet's programme differs in event, code, time and type, so any overwrite would
    // show in `before`.
    addProgramme(gara1(), 1, QStringLiteral("SL50"));
    addProgramme(gara2(), 1, QStringLiteral("RA200"));
    exec(gara2(), QStringLiteral("UPDATE Programma SET CodGaraKTL = '81', OraGara = '09.30', TipoGara = 'B '"));
    const QString programme = QStringLiteral("SELECT ProgressivoGara, Gara, CodGaraKTL, OraGara, TipoGara FROM "
                                             "Programma ORDER BY ID");
    // This snapshot is compared after each refused copy.
    const QStringList before = rows(gara2(), programme);
    // Each programme column is dropped from the open meet in turn and put back before the next.
    for (const char* name : {"CodGaraKTL", "OraGara", "DataGara", "TipoGara", "DurataGara"}) {
        const QString column = QString::fromLatin1(name);
        SCOPED_TRACE(name);
        drop(gara1(), QStringLiteral("Programma"), column);
        const TransferOutcome out = copy(Target::Programma);
        putBack(gara1(), QStringLiteral("Programma"), column);
        EXPECT_FALSE(out.ok);
        // The refusal names the open meet's file, the one lacking the column.
        EXPECT_EQ(out.error, Connection::lacksColumnRefusal(QStringLiteral("Programma"), gara1Path, column));
        EXPECT_EQ(rows(gara2(), programme), before);
    }
    // Whole again, it is copied.
    ASSERT_TRUE(copy(Target::Programma).ok);
    // Once the column is back the copy replaces gara2's programme whole: RA200 is gone and only
    // SL50 remains.
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT Gara FROM Programma")), QStringList{QStringLiteral("SL50")});
}

// The other meet lacks a column the job writes, each in turn: refused before anything is written,
// naming that file, table and column in the words of the opening check.
TEST_F(OtherBuildMeets, ACopyIntoAMeetLackingACarriedColumnIsRefusedNamingIt)
{
    // The open meet holds one entry and one programme row, so every kind of job has something to
    // write.
    addEntry(gara1(), entry(QStringLiteral("0012341"), QStringLiteral("81"), QStringLiteral("12")));
    addProgramme(gara1(), 1, QStringLiteral("SL50"));
    // The table is in gara2. An Iscrizioni job is refused for Atleti.Nome too, because entries
    // bring their athletes with them.
    const struct
    {
        Target kind;
        const char* table;
        const char* column;
    } cases[] = {
        {Target::Iscrizioni, "Iscrizioni", "numerocartellino"}, {Target::Iscrizioni, "Iscrizioni", "CodGaraKTL"},
        {Target::Iscrizioni, "Iscrizioni", "Staff3"},           {Target::Iscrizioni, "Iscrizioni", "TempoIscrizioneForm"},
        {Target::Iscrizioni, "Atleti", "Nome"},                 {Target::Atleti, "Atleti", "Anno"},
        {Target::Atleti, "Atleti", "Sesso"},                    {Target::Programma, "Programma", "CodGaraKTL"},
        {Target::Programma, "Programma", "DurataGara"},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // The checksums are taken after the drop, so they measure only what the job does.
        drop(gara2(), table, column);
        const QString sum = checksum(gara2Path);
        const QString openSum = checksum(gara1Path);
        const TransferOutcome out = copy(c.kind);
        EXPECT_FALSE(out.ok);
        // The refusal names gara2's file, the one lacking the column.
        EXPECT_EQ(out.error, Connection::lacksColumnRefusal(table, gara2Path, column));
        // Neither file changed at all, not even the open meet a move would empty.
        EXPECT_EQ(checksum(gara2Path), sum);
        EXPECT_EQ(checksum(gara1Path), openSum);
        // The column is put back after the checks, so the next case starts with every table whole.
        putBack(gara2(), table, column);
    }
    // With every column in place, the entry copy goes through and carries both values.
    ASSERT_TRUE(copy().ok);
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl, CodGaraKTL, numerocartellino FROM Iscrizioni")),
              QStringList{QStringLiteral("0012341|81|12")});
}

// The import reads the other meet: a column it lacks is named once and the entry added without it;
// a column the open meet lacks refuses the import naming the open meet's file.
TEST_F(OtherBuildMeets, TheImportCarriesOnlyWhatBothMeetsHold)
{
    // The open meet's athletes and clubs are emptied, so the import must bring them from gara2.
    exec(gara1(), QStringLiteral("DELETE FROM Atleti"));
    exec(gara1(), QStringLiteral("DELETE FROM Societa"));
    addClub(gara2(), QStringLiteral("000789"), QStringLiteral("NUOTO CLUB LATINA"), QStringLiteral("LAZ"));
    addAthlete(gara2(), QStringLiteral("0012341"), QStringLiteral("ROSSI"), QStringLiteral("Mario"),
               QStringLiteral("000789"));
    // The entry carries a swim result, so Passaggio1 holds a value that could be carried.
    QVariantMap swum = entry(QStringLiteral("0012341"), QStringLiteral("81"), QStringLiteral("12"));
    swum.insert(QStringLiteral("TempoConseguito"), QStringLiteral("00.30.10"));
    swum.insert(QStringLiteral("Passaggio1"), QStringLiteral("00.30.10"));
    addEntry(gara2(), swum);

    // First the open meet lacks Passaggio1: the import is refused and its file is left byte for
    // byte.
    drop(gara1(), QStringLiteral("Iscrizioni"), QStringLiteral("Passaggio1"));
    const QString openSum = checksum(gara1Path);
    ImportOutcome in = runImport(gara1(), gara2());
    EXPECT_FALSE(in.ok);
    EXPECT_EQ(in.error, Connection::lacksColumnRefusal(QStringLiteral("Iscrizioni"), gara1Path,
                                                       QStringLiteral("Passaggio1")));
    EXPECT_EQ(checksum(gara1Path), openSum);
    putBack(gara1(), QStringLiteral("Iscrizioni"), QStringLiteral("Passaggio1"));

    // Then gara2 lacks Passaggio1 and Atleti.Sesso. The import goes on, logs each column once with
    // the athletes' line first, and leaves both values <null>.
    drop(gara2(), QStringLiteral("Iscrizioni"), QStringLiteral("Passaggio1"));
    drop(gara2(), QStringLiteral("Atleti"), QStringLiteral("Sesso"));
    in = runImport(gara1(), gara2());
    ASSERT_TRUE(in.ok) << in.error.toStdString();
    EXPECT_EQ(in.log.ko.filter(QStringLiteral("colonna")),
              (QStringList{lacks(QStringLiteral("Atleti"), gara2Path, QStringLiteral("Sesso")),
                           lacks(QStringLiteral("Iscrizioni"), gara2Path, QStringLiteral("Passaggio1"))}));
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodAtl, Cognome, Sesso FROM Atleti")),
              QStringList{QStringLiteral("0012341|ROSSI|<null>")});
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodAtl, TempoConseguito, Passaggio1 FROM Iscrizioni")),
              QStringList{QStringLiteral("0012341|00.30.10|<null>")});
}
