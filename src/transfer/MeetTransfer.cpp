#include "transfer/MeetTransfer.h"

#include "platform/Columns.h"
#include "platform/Database.h"
#include "transfer/TransferKeys.h"

#include <optional>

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

const QString kCopiedProgrammeColumns[] = {QStringLiteral("ProgressivoGara"), QStringLiteral("OraGara"),
                                           QStringLiteral("DataGara"),        QStringLiteral("Gara"),
                                           QStringLiteral("CodGaraKTL"),      QStringLiteral("SessoGara"),
                                           QStringLiteral("CategoriaGara"),   QStringLiteral("AnnoGara"),
                                           QStringLiteral("LivelloGara"),     QStringLiteral("TipoGara"),
                                           QStringLiteral("DurataGara")};

const QString kCopiedAthleteColumns[] = {QStringLiteral("CodAtl"), QStringLiteral("Cognome"), QStringLiteral("Nome"),
                                         QStringLiteral("Sesso"),  QStringLiteral("Anno"),    QStringLiteral("CodSoc")};

// Writes text into a fixed field from a 1-based column, cut to `width` and to the field's end.
void writeAt(QString& field, int column, const QString& text, int width = -1)
{
    const QString t = width < 0 ? text : text.left(width);
    for (int i = 0; i < t.size() && column - 1 + i < field.size(); ++i)
        field[column - 1 + i] = t[i];
}

// An entry keeps a result when it has a time or a note (did not start, disqualified).
bool hasResult(const Recordset& r)
{
    const QString time = r.text(QStringLiteral("TempoConseguito")).trimmed();
    const bool timed = !time.isEmpty() && time != QLatin1String("99.99.99");
    return timed || !r.text(QStringLiteral("Note")).trimmed().isEmpty();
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

bool MeetTransfer::fail(Connection& c)
{
    m_error = c.lastError();
    return false;
}

MeetTransfer::Club MeetTransfer::copiaSocieta(const QString& tempCodSoc)
{
    Recordset club(QString(), &m_open);
    if (!club.open(QStringLiteral("SELECT * FROM Societa WHERE TRIM(IFNULL(CodSoc, '')) = ? ORDER BY ID"),
                   {tempCodSoc.trimmed()})) {
        fail(m_open);
        return Club::Failed;
    }
    if (club.recordCount() == 0) {
        m_log.ko.append(QStringLiteral("Società    ") + tempCodSoc + QStringLiteral(" non trovata"));
        return Club::Missing;
    }
    club.moveFirst();
    const QString code = club.text(QStringLiteral("CodSoc"));
    const QString name = club.text(QStringLiteral("Societa"));

    Recordset there(QString(), &m_other);
    if (!there.open(QStringLiteral("SELECT CodSoc FROM Societa WHERE IFNULL(CodSoc, '') = ? ORDER BY ID"), {code})) {
        fail(m_other);
        return Club::Failed;
    }
    if (there.recordCount() > 0) {
        there.moveFirst();
        m_log.ko.append(rigaSocieta(there.text(QStringLiteral("CodSoc")), name) +
                        QStringLiteral("          già presente "));
        return Club::Copied;
    }
    if (m_other.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, ?)"),
                        {club.value(QStringLiteral("CodSoc")), club.value(QStringLiteral("Societa")),
                         club.value(QStringLiteral("Regione"))}) != 1) {
        fail(m_other);
        return Club::Failed;
    }
    m_log.ok.append(rigaSocieta(code, name) + QStringLiteral("     inserita"));
    return Club::Copied;
}

bool MeetTransfer::copiaAtleti(const QString& tempCodSoc)
{
    Recordset athletes(QString(), &m_open);
    if (!athletes.open(QStringLiteral("SELECT * FROM Atleti WHERE TRIM(IFNULL(CodSoc, '')) = ? ORDER BY ID"),
                       {tempCodSoc.trimmed()}))
        return fail(m_open);
    for (athletes.moveFirst(); !athletes.eof(); athletes.moveNext()) {
        const QString code = athletes.text(QStringLiteral("CodAtl"));
        const QString field =
            campoAtleta(code, athletes.text(QStringLiteral("Cognome")), athletes.text(QStringLiteral("Nome")));
        const int found =
            TransferKeys::count(m_other, QStringLiteral("Atleti"), QStringLiteral("IFNULL(CodAtl, '') = ?"), {code});
        if (found < 0)
            return fail(m_other);
        if (found > 0) {
            m_log.ko.append(field + QStringLiteral(" già presente"));
            continue;
        }
        if (!TransferKeys::insertRow(m_other, QStringLiteral("Atleti"), kCopiedAthleteColumns, athletes))
            return fail(m_other);
        m_log.ok.append(field + QStringLiteral("  inserito"));
    }
    m_log.ok.append(QString());
    m_log.ko.append(QString());
    return true;
}

bool MeetTransfer::copiaIscrizioni(bool tempSpostamento, const QString& tempCodSoc, const QString& concentramento)
{
    QString sql = QStringLiteral("SELECT * FROM Iscrizioni WHERE TRIM(IFNULL(CodSoc, '')) = ?");
    QVariantList params{tempCodSoc.trimmed()};
    if (!concentramento.isEmpty()) {
        sql += QStringLiteral(" AND Concentramento = ?");
        params.append(concentramento);
    }
    Recordset entries(QString(), &m_open);
    if (!entries.open(sql + QStringLiteral(" ORDER BY ID"), params))
        return fail(m_open);
    for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
        const QString field =
            campoIscrizione(entries.text(QStringLiteral("CodAtl")), entries.text(QStringLiteral("Gara")));
        const std::optional<qint64> there = TransferKeys::findEntry(m_other, entries);
        if (!there)
            return fail(m_other);
        const bool update = *there > 0;
        const bool written =
            update
                ? TransferKeys::updateRow(m_other, QStringLiteral("Iscrizioni"), kCopiedEntryColumns, entries, *there)
                : TransferKeys::insertRow(m_other, QStringLiteral("Iscrizioni"), kCopiedEntryColumns, entries);
        if (!written)
            return fail(m_other);
        m_log.ok.append(field + (update ? QStringLiteral(" aggiornata") : QStringLiteral("  inserita")));
        if (!tempSpostamento)
            continue;
        // Moving never takes a result away from the meet where it was swum.
        if (hasResult(entries)) {
            m_log.ko.append(field + QStringLiteral(" non spostata: ha un risultato"));
            continue;
        }
        if (m_open.execute(QStringLiteral("DELETE FROM Iscrizioni WHERE ID = ?"),
                           {entries.value(QStringLiteral("ID"))}) < 0)
            return fail(m_open);
    }
    return true;
}

bool MeetTransfer::copiaProgrammaGare()
{
    Recordset programme(QString(), &m_open);
    if (!programme.open(QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara")))
        return fail(m_open);
    if (m_other.execute(QStringLiteral("DELETE FROM Programma")) < 0)
        return fail(m_other);
    for (programme.moveFirst(); !programme.eof(); programme.moveNext())
        if (!TransferKeys::insertRow(m_other, QStringLiteral("Programma"), kCopiedProgrammeColumns, programme))
            return fail(m_other);
    return true;
}

TransferOutcome runTransfer(Connection& open, Connection& other, const TransferRequest& request)
{
    using TransferLists::Target;
    TransferOutcome out;
    Transaction otherTx(other);
    if (!otherTx.isActive()) {
        out.error = other.lastError();
        return out;
    }
    const bool moving = request.kind == Target::Iscrizioni && request.spostamento;
    std::optional<Transaction> openTx;
    if (moving) {
        openTx.emplace(open);
        if (!openTx->isActive()) {
            out.error = open.lastError();
            return out;
        }
    }

    MeetTransfer job(open, other);
    bool ok = true;
    if (request.kind == Target::Programma) {
        ok = job.copiaProgrammaGare();
    } else {
        for (const TransferRequest::Choice& item : request.items) {
            if (request.visiting)
                request.visiting(item.text);
            if (!item.ticked)
                continue;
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
            if (request.kind == Target::Iscrizioni &&
                !job.copiaIscrizioni(request.spostamento, item.code, request.concentramento)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        out.error = job.error();
        return out;
    }
    if (!otherTx.commit()) {
        out.error = other.lastError();
        return out;
    }
    out.log = job.log();
    if (openTx && !openTx->commit()) {
        out.copiedNotRemoved = true;
        out.error = open.lastError();
        return out;
    }
    out.ok = true;
    return out;
}
