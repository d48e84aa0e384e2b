#include "transfer/MeetTransfer.h"

#include "platform/Columns.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "shell/ResultRule.h"
#include "transfer/TransferKeys.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <span>

namespace {

const QString kCopiedEntryColumns[] = {QStringLiteral("CodAtl"),          QStringLiteral("CodSoc"),
                                       QStringLiteral("CategoriaGara"),   QStringLiteral("Categoria"),
                                       QStringLiteral("AnnoGara"),        QStringLiteral("Gara"),
                                       QStringLiteral("SessoGara"),       QStringLiteral("LivelloGara"),
                                       QStringLiteral("TempoIscrizione"), QStringLiteral("TempoIscrizioneForm"),
                                       QStringLiteral("Concentramento"),  QStringLiteral("CodAtl1"),
                                       QStringLiteral("CodAtl2"),         QStringLiteral("CodAtl3"),
                                       QStringLiteral("FlagStaffetta"),   QStringLiteral("ProgrStaf"),
                                       QStringLiteral("CodGaraKTL"),      QStringLiteral("numerocartellino")};

// A relay team's legs' names go with it, added or updated.
const TransferKeys::EntryColumns& copiedEntryColumns()
{
    static const TransferKeys::EntryColumns columns(kCopiedEntryColumns);
    return columns;
}

const QString kCopiedProgrammeColumns[] = {QStringLiteral("ProgressivoGara"), QStringLiteral("OraGara"),
                                           QStringLiteral("DataGara"),        QStringLiteral("Gara"),
                                           QStringLiteral("CodGaraKTL"),      QStringLiteral("SessoGara"),
                                           QStringLiteral("CategoriaGara"),   QStringLiteral("AnnoGara"),
                                           QStringLiteral("LivelloGara"),     QStringLiteral("TipoGara"),
                                           QStringLiteral("DurataGara")};

const QString kCopiedClubColumns[] = {QStringLiteral("CodSoc"), QStringLiteral("Societa"), QStringLiteral("Regione")};

const QString kCopiedAthleteColumns[] = {QStringLiteral("CodAtl"), QStringLiteral("Cognome"), QStringLiteral("Nome"),
                                         QStringLiteral("Sesso"),  QStringLiteral("Anno"),    QStringLiteral("CodSoc")};

// Writes text into a fixed field from a 1-based column, cut to `width` and to the field's end.
void writeAt(QString& field, int column, const QString& text, int width = -1)
{
    const QString t = width < 0 ? text : text.left(width);
    for (int i = 0; i < t.size() && column - 1 + i < field.size(); ++i)
        field[column - 1 + i] = t[i];
}

// An entry keeps a result when it has a time or a status, read as every reader of results reads
// them: a remark alone is no result.
bool hasResult(const Recordset& r)
{
    return ResultRule::hasResult(r.value(QStringLiteral("TempoConseguito")), r.value(QStringLiteral("Note")));
}

} // namespace

QString MeetTransfer::campoAtleta(const QString& codAtl, const QString& cognome, const QString& nome)
{
    QString f(50, u' ');
    writeAt(f, 1, QStringLiteral("Atleta"));
    writeAt(f, 12, codAtl);
    writeAt(f, 22, cognome.left(25) + u' ' + nome);
    return f;
}

QString MeetTransfer::campoIscrizione(const QString& codAtl, const QString& gara)
{
    QString f(50, u' ');
    writeAt(f, 1, QStringLiteral("Iscrizione"));
    writeAt(f, 12, codAtl, 10);
    writeAt(f, 22, gara, 25);
    return f;
}

QString MeetTransfer::rigaSocieta(const QString& codSoc, const QString& nome)
{
    return QStringLiteral("Società    ") + codSoc + u' ' + Columns::fixed(nome, 20);
}

bool MeetTransfer::fail()
{
    m_error = m_c.lastError();
    return false;
}

MeetTransfer::Club MeetTransfer::copiaSocieta(const QString& tempCodSoc)
{
    QVariantList params;
    const QString where = TransferKeys::clubCode(QStringLiteral("CodSoc"), tempCodSoc, params);
    Recordset club(QString(), &m_c);
    if (!club.open(QStringLiteral("SELECT * FROM ") + of(QStringLiteral("Societa")) + QStringLiteral(" WHERE ") +
                       where + QStringLiteral(" ORDER BY ID"),
                   params)) {
        fail();
        return Club::Failed;
    }
    if (club.recordCount() == 0) {
        m_log.ko.append(QStringLiteral("Società    ") + tempCodSoc + QStringLiteral(" non trovata"));
        return Club::Missing;
    }
    club.moveFirst();
    const QString code = club.text(QStringLiteral("CodSoc"));
    const QString name = club.text(QStringLiteral("Societa"));

    QVariantList thereParams;
    Recordset there(QString(), &m_c);
    if (!there.open(QStringLiteral("SELECT CodSoc FROM ") + in(QStringLiteral("Societa")) + QStringLiteral(" WHERE ") +
                        TransferKeys::equal(QStringLiteral("CodSoc"), code, thereParams) +
                        QStringLiteral(" ORDER BY ID"),
                    thereParams)) {
        fail();
        return Club::Failed;
    }
    if (there.recordCount() > 0) {
        there.moveFirst();
        m_log.ko.append(rigaSocieta(there.text(QStringLiteral("CodSoc")), name) +
                        QStringLiteral("          già presente "));
        return Club::Copied;
    }
    if (!TransferKeys::insertRow(m_c, in(QStringLiteral("Societa")),
                                 m_shared.held(QStringLiteral("Societa"), kCopiedClubColumns), club)) {
        fail();
        return Club::Failed;
    }
    m_log.ok.append(rigaSocieta(code, name) + QStringLiteral("     inserita"));
    return Club::Copied;
}

bool MeetTransfer::copiaAtleti(const QString& tempCodSoc)
{
    QVariantList params;
    const QString where = TransferKeys::clubCode(QStringLiteral("CodSoc"), tempCodSoc, params);
    Recordset athletes(QString(), &m_c);
    if (!athletes.open(QStringLiteral("SELECT * FROM ") + of(QStringLiteral("Atleti")) + QStringLiteral(" WHERE ") +
                           where + QStringLiteral(" ORDER BY ID"),
                       params))
        return fail();
    for (athletes.moveFirst(); !athletes.eof(); athletes.moveNext()) {
        const QString code = athletes.text(QStringLiteral("CodAtl"));
        const QString field =
            campoAtleta(code, athletes.text(QStringLiteral("Cognome")), athletes.text(QStringLiteral("Nome")));
        // The same number with other leading zeros there is the same swimmer: no second row.
        const auto there = heldThere(code);
        if (!there)
            return fail();
        // A number held there in two forms is not guessed: named, and no third row added.
        if (there->verdict == AthleteQueries::HeldCode::Verdict::Ambiguous) {
            m_log.ko.append(field + QStringLiteral(" non inserito: ") + AthleteQueries::heldTwiceText(code));
            continue;
        }
        if (there->verdict != AthleteQueries::HeldCode::Verdict::None) {
            m_log.ko.append(field + QStringLiteral(" già presente"));
            continue;
        }
        if (!TransferKeys::insertRow(m_c, in(QStringLiteral("Atleti")),
                                     m_shared.held(QStringLiteral("Atleti"), kCopiedAthleteColumns), athletes))
            return fail();
        m_codesThere->add(code);
        m_log.ok.append(field + QStringLiteral("  inserito"));
    }
    m_log.ok.append(QString());
    m_log.ko.append(QString());
    return true;
}

std::optional<AthleteQueries::HeldCode> MeetTransfer::heldThere(const QString& codAtl)
{
    if (!m_codesThere) {
        AthleteQueries::HeldCodes codes;
        if (!codes.read(m_c, QStringLiteral("SELECT CodAtl FROM ") + in(QStringLiteral("Atleti")) +
                                 QStringLiteral(" ORDER BY ID")))
            return std::nullopt;
        m_codesThere = std::move(codes);
    }
    return m_codesThere->find(codAtl);
}

bool MeetTransfer::copiaIscrizioni(bool tempSpostamento, const QString& tempCodSoc, const QString& concentramento)
{
    QVariantList params;
    QString sql = QStringLiteral("SELECT * FROM ") + of(QStringLiteral("Iscrizioni")) + QStringLiteral(" WHERE ") +
                  TransferKeys::clubCode(QStringLiteral("CodSoc"), tempCodSoc, params);
    if (!concentramento.isEmpty())
        sql += QStringLiteral(" AND ") +
               TransferKeys::gatheringCode(QStringLiteral("Concentramento"), concentramento, params);
    Recordset entries(QString(), &m_c);
    if (!entries.open(sql + QStringLiteral(" ORDER BY ID"), params))
        return fail();
    const QString target = in(QStringLiteral("Iscrizioni"));
    for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
        // A second visit of the entry in one job would find no row of its own and add it again.
        const qint64 source = entries.value(QStringLiteral("ID")).toLongLong();
        if (m_written.contains(source))
            continue;
        m_written.insert(source);
        const QString field =
            campoIscrizione(entries.text(QStringLiteral("CodAtl")), entries.text(QStringLiteral("Gara")));
        // The entry names its swimmers as the other meet holds them; a number held there in two
        // forms keeps the code it has here.
        for (const QString& column : {QStringLiteral("CodAtl"), QStringLiteral("CodAtl1"), QStringLiteral("CodAtl2"),
                                      QStringLiteral("CodAtl3")}) {
            if (!entries.hasField(column))
                continue;
            const auto held = heldThere(entries.text(column));
            if (!held)
                return fail();
            if (held->verdict == AthleteQueries::HeldCode::Verdict::Held && held->code != entries.text(column))
                entries.showValue(entries.position(), column, held->code);
        }
        const std::optional<qint64> there = m_entries.find(entries);
        if (!there)
            return fail();
        const bool update = *there > 0;
        QVector<QString> columns = m_shared.held(QStringLiteral("Iscrizioni"), copiedEntryColumns().of(entries));
        QString word = update ? QStringLiteral(" aggiornata") : m_entries.insertedWord();
        bool swumThere = false;
        QVector<QString> kept;
        if (update) {
            const std::optional<bool> other = othersSwamThere(entries, *there, columns, kept);
            if (!other)
                return fail();
            if (*other) {
                // The result there stays with who swam it: everything else is carried.
                swumThere = true;
                columns = kept;
                word += entries.text(QStringLiteral("FlagStaffetta")) == QLatin1String("A")
                            ? QStringLiteral(", società non cambiata: ha un risultato")
                            : QStringLiteral(", frazionisti non cambiati: ha un risultato");
            }
            if (!TransferKeys::updateRow(m_c, target, columns, entries, *there))
                return fail();
        } else {
            const std::optional<qint64> added = TransferKeys::insertRow(m_c, target, columns, entries);
            if (!added)
                return fail();
            m_entries.take(*added);
        }
        m_log.ok.append(field + word);
        if (!tempSpostamento)
            continue;
        // Moving never takes a result away from the meet where it was swum.
        if (hasResult(entries)) {
            m_log.ko.append(field + QStringLiteral(" non spostata: ha un risultato"));
            continue;
        }
        // Nor the swimmers or club of the entry here, which the other meet's result did not take.
        if (swumThere) {
            m_log.ko.append(field + QStringLiteral(" non spostata: ha un risultato nell'altra manifestazione"));
            continue;
        }
        if (m_c.execute(QStringLiteral("DELETE FROM ") + of(QStringLiteral("Iscrizioni")) +
                            QStringLiteral(" WHERE ID = ?"),
                        {entries.value(QStringLiteral("ID"))}) < 0)
            return fail();
    }
    return true;
}

bool MeetTransfer::compareColumns(TransferLists::Target kind)
{
    using TransferLists::Target;
    using Lacks = SharedColumns::SourceLacks;
    auto compare = [this](const QString& table, std::span<const QString> carried, Lacks lacks) {
        if (m_shared.compare(table, carried, lacks, m_log.ko))
            return true;
        m_error = m_shared.error();
        return false;
    };
    // The programme is replaced whole: a column the open meet lacks would be emptied there.
    if (kind == Target::Programma)
        return compare(QStringLiteral("Programma"), kCopiedProgrammeColumns, Lacks::Refuse);
    return compare(QStringLiteral("Societa"), kCopiedClubColumns, Lacks::LeaveOut) &&
           (kind == Target::Societa || compare(QStringLiteral("Atleti"), kCopiedAthleteColumns, Lacks::LeaveOut)) &&
           (kind != Target::Iscrizioni ||
            compare(QStringLiteral("Iscrizioni"), copiedEntryColumns().all(), Lacks::LeaveOut));
}

std::optional<bool> MeetTransfer::othersSwamThere(const Recordset& entry, qint64 id,
                                                  std::span<const QString> columns, QVector<QString>& kept)
{
    // Every column, so that a column the other file lacks is never named here.
    Recordset row(QString(), &m_c);
    if (!row.open(QStringLiteral("SELECT * FROM ") + in(QStringLiteral("Iscrizioni")) +
                      QStringLiteral(" WHERE ID = ?"),
                  {id}) ||
        row.recordCount() != 1)
        return std::nullopt;
    row.moveFirst();
    kept.clear();
    if (!hasResult(row))
        return false;
    bool others = false;
    for (const QString& col : columns) {
        if (!TransferKeys::namesWhoSwam(col)) {
            kept << col;
            continue;
        }
        others = others || row.text(col) != entry.text(col);
    }
    return others;
}

bool MeetTransfer::copiaProgrammaGare()
{
    Recordset programme(QString(), &m_c);
    if (!programme.open(QStringLiteral("SELECT * FROM ") + of(QStringLiteral("Programma")) +
                        QStringLiteral(" ORDER BY ProgressivoGara")))
        return fail();
    if (m_c.execute(QStringLiteral("DELETE FROM ") + in(QStringLiteral("Programma"))) < 0)
        return fail();
    for (programme.moveFirst(); !programme.eof(); programme.moveNext())
        if (!TransferKeys::insertRow(m_c, in(QStringLiteral("Programma")), kCopiedProgrammeColumns, programme))
            return fail();
    return true;
}

namespace {

// A meet file attached to a connection, under a fixed schema name, for as long as the guard lives.
class AttachedMeet
{
public:
    AttachedMeet(Connection& c, const QString& path, const QString& schema) : m_c(c), m_schema(schema)
    {
        // The file name is bound like any value; the schema name is one of the fixed ones below.
        m_ok = c.execute(QStringLiteral("ATTACH DATABASE ? AS ") + schema, {path}) >= 0;
    }
    ~AttachedMeet()
    {
        if (m_ok)
            m_c.execute(QStringLiteral("DETACH DATABASE ") + m_schema);
    }
    AttachedMeet(const AttachedMeet&) = delete;
    AttachedMeet& operator=(const AttachedMeet&) = delete;

    bool ok() const { return m_ok; }

private:
    Connection& m_c;
    QString m_schema;
    bool m_ok = false;
};

// A meet file the job may not write: its connection opened it read-only, or it has been marked
// read-only since (no write permission for its owner). The system would let some users write such
// a file anyway; the program never does.
bool markedReadOnly(Connection& c, const QString& path)
{
    return c.isReadOnly() || !(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

} // namespace

TransferOutcome runTransfer(Connection& open, Connection& other, const TransferRequest& request)
{
    using TransferLists::Target;
    TransferOutcome out;
    const QString openPath = Paths::resolve(open.dataSource());
    const QString otherPath = Paths::resolve(other.dataSource());
    for (Connection* c : {&open, &other})
        if (!c->isOpen() || !QFileInfo(Paths::resolve(c->dataSource())).isFile()) {
            out.error = QStringLiteral("Impossibile aprire il file ") + c->dataSource();
            return out;
        }
    const bool move = request.kind == Target::Iscrizioni && request.spostamento;
    // Refused before anything is written, naming the file that cannot be written.
    if (markedReadOnly(other, otherPath)) {
        out.error = other.readOnlyText();
        return out;
    }
    if (move && markedReadOnly(open, openPath)) {
        out.error = open.readOnlyText();
        return out;
    }
    // An attached file takes its connection's access mode: a copy runs where the other meet is
    // the main file, so the open meet is only read; a move writes both and runs on the open meet.
    // In rollback-journal mode SQLite commits a transaction over attached files in every file or
    // in none, even when the program dies halfway through the commit.
    Connection& c = move ? open : other;
    const QString attachedSchema = move ? QStringLiteral("altra") : QStringLiteral("aperta");
    const AttachedMeet attached(c, move ? otherPath : openPath, attachedSchema);
    if (!attached.ok()) {
        out.error = c.lastError();
        return out;
    }
    Transaction tx(c);
    if (!tx.isActive()) {
        out.error = c.lastError();
        return out;
    }

    const QString mainSchema = QStringLiteral("main");
    MeetTransfer job(c, move ? mainSchema : attachedSchema, move ? attachedSchema : mainSchema);
    // A column the job carries that either file lacks is settled before anything is written.
    if (!job.compareColumns(request.kind)) {
        out.error = job.error();
        return out;
    }
    bool ok = true;
    if (request.kind == Target::Programma) {
        ok = job.copiaProgrammaGare();
    } else {
        // A code that two ticked items carry (two club rows of one code) is handled once.
        QSet<QString> handled;
        for (const TransferRequest::Choice& item : request.items) {
            if (request.visiting)
                request.visiting(item.text);
            if (!item.ticked || handled.contains(item.code.trimmed()))
                continue;
            handled.insert(item.code.trimmed());
            const MeetTransfer::Club club = job.copiaSocieta(item.code);
            if (club == MeetTransfer::Club::Failed) {
                ok = false;
                break;
            }
            if (club == MeetTransfer::Club::Missing)
                continue;
            if (request.kind != Target::Societa && !job.copiaAtleti(item.code)) {
                ok = false;
                break;
            }
            if (request.kind == Target::Iscrizioni && !job.copiaIscrizioni(move, item.code, request.concentramento)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        out.error = job.error();
        return out;
    }
    if (request.beforeCommit && !request.beforeCommit()) {
        out.error = QStringLiteral("Trasferimento interrotto");
        return out;
    }
    if (!tx.commit()) {
        out.error = c.lastError();
        return out;
    }
    out.log = job.log();
    out.ok = true;
    return out;
}
