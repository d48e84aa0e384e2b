/*
 * Copies into the open meet's database the clubs, athletes and entries with results that another
 * meet holds and the open meet lacks, reading the other meet through m_other and writing only
 * through m_open. runImport drives one MeetImport inside a transaction on the open connection: the
 * column comparison, then clubs, athletes and entries, stopping at the first failure before
 * commit. Each row already present gets a line in the ko log and each row added a line in the ok
 * log. The open meet's athlete codes are read once into m_codesHere by heldHere and grow as
 * copiaAtleti inserts, so copiaRisultati sees the athletes just added.
 */
#include "transfer/MeetImport.h"

#include "platform/Columns.h"
#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "transfer/TransferKeys.h"

namespace {

// Unlike kCopiedEntryColumns in MeetTransfer.cpp, this list carries TempoConseguito, Note and the
// Passaggio split columns, so results travel with the entries.
const QString kImportedEntryColumns[] = {QStringLiteral("CodAtl"),
                                         QStringLiteral("CodSoc"),
                                         QStringLiteral("CategoriaGara"),
                                         QStringLiteral("Categoria"),
                                         QStringLiteral("AnnoGara"),
                                         QStringLiteral("Gara"),
                                         QStringLiteral("SessoGara"),
                                         QStringLiteral("LivelloGara"),
                                         QStringLiteral("TempoIscrizione"),
                                         QStringLiteral("TempoConseguito"),
                                         QStringLiteral("TempoIscrizioneForm"),
                                         QStringLiteral("Concentramento"),
                                         QStringLiteral("CodAtl1"),
                                         QStringLiteral("CodAtl2"),
                                         QStringLiteral("CodAtl3"),
                                         QStringLiteral("Corsia"),
                                         QStringLiteral("Batteria"),
                                         QStringLiteral("CorsiaForm"),
                                         QStringLiteral("BatteriaForm"),
                                         QStringLiteral("FlagStaffetta"),
                                         QStringLiteral("ProgrStaf"),
                                         QStringLiteral("Note"),
                                         QStringLiteral("Passaggio1"),
                                         QStringLiteral("Passaggio2"),
                                         QStringLiteral("Passaggio3"),
                                         QStringLiteral("Passaggio4"),
                                         QStringLiteral("Passaggio5"),
                                         QStringLiteral("Passaggio6"),
                                         QStringLiteral("Passaggio7"),
                                         QStringLiteral("Passaggio8"),
                                         QStringLiteral("Passaggio9"),
                                         QStringLiteral("Passaggio10"),
                                         QStringLiteral("Passaggio11"),
                                         QStringLiteral("Passaggio12"),
                                         QStringLiteral("Passaggio13"),
                                         QStringLiteral("Passaggio14"),
                                         QStringLiteral("Passaggio15"),
                                         QStringLiteral("Passaggio16"),
                                         QStringLiteral("Passaggio17"),
                                         QStringLiteral("Passaggio18"),
                                         QStringLiteral("Passaggio19"),
                                         QStringLiteral("Passaggio20"),
                                         QStringLiteral("Passaggio21"),
                                         QStringLiteral("Passaggio22"),
                                         QStringLiteral("Passaggio23"),
                                         QStringLiteral("Passaggio24"),
                                         QStringLiteral("Passaggio25"),
                                         QStringLiteral("Passaggio26"),
                                         QStringLiteral("Passaggio27"),
                                         QStringLiteral("Passaggio28"),
                                         QStringLiteral("Passaggio29"),
                                         QStringLiteral("passaggio30")};

const TransferKeys::EntryColumns& importedEntryColumns()
{
    // A function-local static: built on the first call, then the same object is returned each
    // time.
    static const TransferKeys::EntryColumns columns(kImportedEntryColumns);
    return columns;
}

const QString kImportedAthleteColumns[] = {QStringLiteral("CodAtl"), QStringLiteral("Cognome"),
                                           QStringLiteral("Nome"),   QStringLiteral("Sesso"),
                                           QStringLiteral("Anno"),   QStringLiteral("CodSoc")};

const QString kImportedClubColumns[] = {QStringLiteral("CodSoc"), QStringLiteral("Societa"), QStringLiteral("Regione")};

} // namespace

QString MeetImport::testoIscrizione(const QString& gara, const QString& societa, bool individual,
                                    const QString& cognome, const QString& nome)
{
    // A name is shown only when the entry is individual and both surname and given name are
    // present; otherwise 20 blanks keep the following text in the same place as on named lines.
    const bool named = individual && !cognome.isEmpty() && !nome.isEmpty();
    return Columns::fixed(gara, 9) + Columns::fixed(societa, 15) + u' ' +
           (named ? Columns::fixed(cognome + u' ' + nome, 20) : QString(20, u' '));
}

void MeetImport::rigaVuota()
{
    // Both boxes get the empty line together, so ok and ko stay in step at each step's boundary.
    m_log.ok.append(QString());
    m_log.ko.append(QString());
}

bool MeetImport::fail(Connection& c)
{
    // Keeps the error of the connection whose read or write failed, so error() names that
    // database; returning false lets callers write `return fail(...)`.
    m_error = c.lastError();
    return false;
}

bool MeetImport::compareColumns()
{
    using Lacks = SharedColumns::SourceLacks;
    // The tables are compared in order and && stops at the first refusal; with LeaveOut a column
    // one file lacks is left out of what is carried (m_shared.held later gives what remains), and
    // m_log.ko receives the comparison's messages.
    const bool ok =
        m_shared.compare(QStringLiteral("Societa"), kImportedClubColumns, Lacks::LeaveOut, m_log.ko) &&
        m_shared.compare(QStringLiteral("Atleti"), kImportedAthleteColumns, Lacks::LeaveOut, m_log.ko) &&
        m_shared.compare(QStringLiteral("Iscrizioni"), importedEntryColumns().all(), Lacks::LeaveOut, m_log.ko);
    if (!ok)
        m_error = m_shared.error();
    return ok;
}

bool MeetImport::copiaSocieta()
{
    Recordset clubs(QString(), &m_other);
    // Ordered by name, so the log lists clubs alphabetically.
    if (!clubs.open(QStringLiteral("SELECT * FROM Societa ORDER BY Societa")))
        return fail(m_other);
    for (clubs.moveFirst(); !clubs.eof(); clubs.moveNext()) {
        const QString code = clubs.text(QStringLiteral("CodSoc"));
        QVariantList params;
        Recordset here(QString(), &m_open);
        // TransferKeys::equal builds the CodSoc condition and appends its bound value to params;
        // this lookup runs on the open meet.
        if (!here.open(QStringLiteral("SELECT Societa FROM Societa WHERE ") +
                           TransferKeys::equal(QStringLiteral("CodSoc"), code, params) + QStringLiteral(" ORDER BY ID"),
                       params))
            return fail(m_open);
        const QString start = QStringLiteral("Società    ") + code + u' ';
        // A club code the open meet already has is never overwritten: the log shows the open
        // meet's own name for it and the loop moves on.
        if (here.recordCount() > 0) {
            here.moveFirst();
            m_log.ko.append(start + Columns::fixed(here.text(QStringLiteral("Societa")), 20) +
                            QStringLiteral("  già presente "));
            continue;
        }
        // Only the club columns both meets hold are inserted, taken from the other meet's current
        // row.
        if (!TransferKeys::insertRow(m_open, QStringLiteral("Societa"),
                                     m_shared.held(QStringLiteral("Societa"), kImportedClubColumns), clubs))
            return fail(m_open);
        m_log.ok.append(start + Columns::fixed(clubs.text(QStringLiteral("Societa")), 20) +
                        QStringLiteral(" inserita"));
    }
    return true;
}

bool MeetImport::copiaAtleti()
{
    Recordset athletes(QString(), &m_other);
    if (!athletes.open(QStringLiteral("SELECT * FROM Atleti ORDER BY Cognome, Nome")))
        return fail(m_other);
    for (athletes.moveFirst(); !athletes.eof(); athletes.moveNext()) {
        const QString code = athletes.text(QStringLiteral("CodAtl"));
        const QString line =
            QStringLiteral("Atleta ") + code + u' ' +
            Columns::fixed(athletes.text(QStringLiteral("Cognome")) + u' ' + athletes.text(QStringLiteral("Nome")), 20);
        // The same number with other leading zeros here is the same swimmer: no second row.
        const auto here = heldHere(code);
        // A failed read of the open meet's codes ends the whole step with that connection's error.
        if (!here)
            return fail(m_open);
        // A number held here in two forms is not guessed: named, and no third row added.
        if (here->verdict == AthleteQueries::HeldCode::Verdict::Ambiguous) {
            m_log.ko.append(line + QStringLiteral(" non inserito: ") + AthleteQueries::heldTwiceText(code));
            continue;
        }
        // Held means the number is already here, possibly with other leading zeros, so no row is
        // added.
        if (here->verdict != AthleteQueries::HeldCode::Verdict::None) {
            m_log.ko.append(line + QStringLiteral(" già presente"));
            continue;
        }
        if (!TransferKeys::insertRow(m_open, QStringLiteral("Atleti"),
                                     m_shared.held(QStringLiteral("Atleti"), kImportedAthleteColumns), athletes))
            return fail(m_open);
        // The cache learns the new code, so a later row of the other meet with the same number
        // written with other zeros is found Held instead of being inserted twice.
        m_codesHere->add(code);
        m_log.ok.append(line + QStringLiteral("  inserito"));
    }
    return true;
}

std::optional<AthleteQueries::HeldCode> MeetImport::heldHere(const QString& codAtl)
{
    // The first call reads every CodAtl of the open meet; later calls reuse it. On a read error
    // m_codesHere stays unset and the next call reads again.
    if (!m_codesHere) {
        AthleteQueries::HeldCodes codes;
        if (!codes.read(m_open, QStringLiteral("SELECT CodAtl FROM Atleti ORDER BY ID")))
            return std::nullopt;
        m_codesHere = std::move(codes);
    }
    return m_codesHere->find(codAtl);
}

bool MeetImport::copiaRisultati()
{
    // The rows the window's grid shows: entries with their athlete's names and club name.
    Recordset entries(QString(), &m_other);
    // The query text is the named command "trasfIscrizioni"; the lower-case "societa" and "nome"
    // fields below are read as that query names them.
    if (!entries.open(deOrvex::command(QStringLiteral("trasfIscrizioni")).text))
        return fail(m_other);
    // Each entry of the other meet finds a row of its own here, or is added as one.
    TransferKeys::EntryMatcher here(m_open, QStringLiteral("Iscrizioni"));
    for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
        // FlagStaffetta equal to "A" is passed as `individual`, so other entries are logged
        // without a swimmer's name.
        const QString text =
            testoIscrizione(entries.text(QStringLiteral("Gara")), entries.text(QStringLiteral("societa")),
                            entries.text(QStringLiteral("FlagStaffetta")) == QLatin1String("A"),
                            entries.text(QStringLiteral("Cognome")), entries.text(QStringLiteral("nome")));
        // The entry names its swimmers as the open meet holds them; a number held here in two
        // forms keeps the other meet's code.
        for (const QString& column : {QStringLiteral("CodAtl"), QStringLiteral("CodAtl1"), QStringLiteral("CodAtl2"),
                                      QStringLiteral("CodAtl3")}) {
            // Columns the query row lacks are skipped rather than looked up.
            if (!entries.hasField(column))
                continue;
            const auto held = heldHere(entries.text(column));
            if (!held)
                return fail(m_open);
            // Only a Held verdict with another spelling rewrites the value in the recordset's
            // current row; None and Ambiguous keep the other meet's code. Example: other meet
            // "123", open meet "00123", so matching and insertion use "00123".
            if (held->verdict == AthleteQueries::HeldCode::Verdict::Held && held->code != entries.text(column))
                entries.showValue(entries.position(), column, held->code);
        }
        // Matching runs on the rewritten codes; nullopt is a read error and a positive ID is an
        // existing row.
        const std::optional<qint64> found = here.find(entries);
        if (!found)
            return fail(m_open);
        // An entry already here is left as it is, results included, and only logged.
        if (*found > 0) {
            m_log.ko.append(text + QStringLiteral(" già presente"));
            continue;
        }
        const std::optional<qint64> added =
            TransferKeys::insertRow(m_open, QStringLiteral("Iscrizioni"),
                                    m_shared.held(QStringLiteral("Iscrizioni"), importedEntryColumns().of(entries)), entries);
        // The columns written are those the query row has, narrowed to what both meets hold.
        if (!added)
            return fail(m_open);
        // The matcher is given the new row's ID before insertedWord is read for the log line.
        here.take(*added);
        m_log.ok.append(text + here.insertedWord());
    }
    return true;
}

ImportOutcome runImport(Connection& open, Connection& other)
{
    ImportOutcome out;
    // Only the open meet is written, so only its connection holds the transaction; the other meet
    // is only read.
    Transaction tx(open);
    if (!tx.isActive()) {
        out.error = open.lastError();
        return out;
    }
    MeetImport job(open, other);
    // A column the import carries that either file lacks is settled before anything is written.
    bool ok = job.compareColumns() && job.copiaSocieta();
    // The empty line is added only when the previous step succeeded; a failed comparison skips
    // every copy.
    if (ok) {
        job.rigaVuota();
        ok = job.copiaAtleti();
    }
    if (ok) {
        job.rigaVuota();
        ok = job.copiaRisultati();
    }
    // On failure nothing is committed and out.log stays empty, so only the error is handed back.
    if (!ok) {
        out.error = job.error();
        return out;
    }
    // A failed commit reports the open meet's error and likewise returns no log.
    if (!tx.commit()) {
        out.error = open.lastError();
        return out;
    }
    out.ok = true;
    out.log = job.log();
    return out;
}
