#include "entryfiles/EntriesSaver.h"

#include "entryfiles/RelayLegs.h"
#include "entryfiles/WorkTable.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "registry/AthleteQueries.h"
#include "shell/ResultRule.h"

#include <QSet>
#include <QVariantList>

#include <algorithm>

namespace {

QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QVariant optionalText(const std::optional<QString>& s)
{
    return s ? text(*s) : QVariant();
}

// The birth year kept with an athlete: the date's first four characters when they are digits;
// anything else leaves the year without a value rather than a wrong number.
QVariant birthYear(const QString& fourChars)
{
    if (fourChars.size() != 4)
        return QVariant();
    for (QChar c : fourChars)
        if (c < u'0' || c > u'9')
            return QVariant();
    return fourChars.toInt();
}

// yyyymmdd as the meet keeps event dates: dd/mm/yyyy.
QString eventDate(const QString& d)
{
    return d.mid(6, 2) + u'/' + d.mid(4, 2) + u'/' + d.left(4);
}

class Writer
{
public:
    explicit Writer(Connection& db) : m_db(db) {}

    struct RowOutcome
    {
        bool inserted = false;   // the entry was added
        bool resultKept = false; // the updated entry holds a result, which stays
        QString notHeld;         // why the row was not saved (an athlete code the meet holds twice)
    };

    // Writes one row; false on a database error.
    bool saveRow(const WorkRow& r, RowOutcome* out);
    // What the log adds to the outcome of the row saveRow() wrote last: the legs a team kept, or
    // the teams a team was added beside.
    const QString& note() const { return m_note; }

private:
    bool asHeld(QString* code, QString* notHeld);
    bool holdsResult(qint64 id, bool* ok);
    bool club(const WorkRow& r);
    bool athlete(const QString& code, const QString& cognome, const QString& nome, const QString& sesso,
                 const QString& anno, const QString& codSoc, const QString& categoria, const QString& dataNascita);
    qint64 findEntry(const WorkRow& r, bool* ok);
    qint64 findUnnumberedTeam(const WorkRow& r, bool* ok);
    bool writeEntry(const WorkRow& r, qint64 id, bool keepResult);
    // The lowest ID the query finds, 0 for none; false in *ok on a database error.
    qint64 lookup(const QString& sql, const QVariantList& params, bool* ok);

    Connection& m_db;
    QSet<qint64> m_teamsWritten; // relay teams this save has added or updated
    QString m_note;
};

// The columns naming a team's swimmers: a team holding a result keeps them.
const QStringList& swimmerColumns()
{
    static const QStringList columns{QStringLiteral("CodAtl"), QStringLiteral("CodAtl1"), QStringLiteral("CodAtl2"),
                                     QStringLiteral("CodAtl3"), QStringLiteral("Staff1"),  QStringLiteral("Staff2"),
                                     QStringLiteral("Staff3"),  QStringLiteral("Staff4")};
    return columns;
}

// A team's swimmers as a set: the codes it names, in any order of legs.
QStringList swimmerSet(QStringList codes)
{
    codes.removeAll(QString());
    std::sort(codes.begin(), codes.end());
    return codes;
}

qint64 Writer::lookup(const QString& sql, const QVariantList& params, bool* ok)
{
    // scalar() gives no value both for "none found" and for an error: the error text tells them apart.
    m_db.setError(QString());
    const QVariant id = m_db.scalar(sql, params);
    *ok = !(id.isNull() && !m_db.lastError().isEmpty());
    return id.isNull() ? 0 : id.toLongLong();
}

bool Writer::club(const WorkRow& r)
{
    bool ok = false;
    const qint64 found = lookup(QStringLiteral("SELECT min(ID) FROM Societa WHERE CodSoc = ?1"), {text(r.codSoc)}, &ok);
    if (!ok)
        return false;
    if (found != 0)
        return true;
    // An existing club is never changed; a new one has no region yet.
    return m_db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?1, ?2, '')"),
                        {text(r.codSoc), text(r.societa)}) == 1;
}

bool Writer::athlete(const QString& code, const QString& cognome, const QString& nome, const QString& sesso,
                     const QString& anno, const QString& codSoc, const QString& categoria, const QString& dataNascita)
{
    bool ok = false;
    const qint64 id = lookup(QStringLiteral("SELECT min(ID) FROM Atleti WHERE CodAtl = ?1"), {text(code)}, &ok);
    if (!ok)
        return false;
    const QVariantList values{text(cognome), text(nome),      text(sesso),     birthYear(anno),
                              text(codSoc),  text(categoria), text(categoria), text(dataNascita)};
    if (id == 0) {
        QVariantList v = values;
        v.append(text(code));
        return m_db.execute(QStringLiteral("INSERT INTO Atleti (Cognome, Nome, Sesso, Anno, CodSoc, Categoria, "
                                           "CategoriaKtl, DataNascita, CodAtl) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                                           "?8, ?9)"),
                            v) == 1;
    }
    // The file is the federation's word on the athlete: every column is overwritten.
    QVariantList v = values;
    v.append(id);
    return m_db.execute(QStringLiteral("UPDATE Atleti SET Cognome = ?1, Nome = ?2, Sesso = ?3, Anno = ?4, "
                                       "CodSoc = ?5, Categoria = ?6, CategoriaKtl = ?7, DataNascita = ?8 "
                                       "WHERE ID = ?9"),
                        v) == 1;
}

// The entry a row updates: the lowest ID among the matches, or 0 when there is none. Event
// codes, sexes and categories match whatever their letter case; an empty value in the row
// matches only the empty text.
qint64 Writer::findEntry(const WorkRow& r, bool* ok)
{
    if (!r.relay())
        return lookup(QStringLiteral("SELECT min(ID) FROM Iscrizioni WHERE CodAtl = ?1 AND Gara = ?2 COLLATE NOCASE"),
                      {text(r.codAtl), text(r.gara)}, ok);
    if (r.progrStaf.isEmpty())
        return findUnnumberedTeam(r, ok);
    return lookup(QStringLiteral("SELECT min(ID) FROM Iscrizioni WHERE Gara = ?1 COLLATE NOCASE AND "
                                 "SessoGara = ?2 COLLATE NOCASE AND CategoriaGara = ?3 COLLATE NOCASE AND "
                                 "CodSoc = ?4 AND ProgrStaf = ?5"),
                  {text(r.gara), text(r.sessoGara), text(r.categoriaGara), text(r.codSoc), text(r.progrStaf)}, ok);
}

// A line without a team number updates a team of the club in the event only when it is surely
// that team: one this save has not written already (two such lines of one file are two teams),
// with the same swimmers, or else one with no swimmers yet. Any other team stays, and the line
// adds a team of its own: a file never makes one team out of two.
qint64 Writer::findUnnumberedTeam(const WorkRow& r, bool* ok)
{
    Recordset teams(QString(), &m_db);
    *ok = teams.open(QStringLiteral("SELECT ID, CodAtl, CodAtl1, CodAtl2, CodAtl3, ProgrStaf FROM Iscrizioni WHERE "
                                    "Gara = ?1 COLLATE NOCASE AND SessoGara = ?2 COLLATE NOCASE AND "
                                    "CategoriaGara = ?3 COLLATE NOCASE AND CodSoc = ?4 ORDER BY ID"),
                     {text(r.gara), text(r.sessoGara), text(r.categoriaGara), text(r.codSoc)});
    if (!*ok) {
        m_db.setError(teams.lastError());
        return 0;
    }
    const QStringList line =
        swimmerSet({r.members[0].codAtl, r.members[1].codAtl, r.members[2].codAtl, r.members[3].codAtl});
    qint64 withoutSwimmers = 0;
    QStringList beside; // the teams of other swimmers a team added here stands beside
    for (int row = 0; row < teams.recordCount(); ++row) {
        const qint64 id = teams.valueAt(row, 0).toLongLong();
        if (m_teamsWritten.contains(id))
            continue;
        QStringList codes;
        for (int leg = 1; leg <= 4; ++leg)
            codes << teams.valueAt(row, leg).toString();
        const QStringList stored = swimmerSet(codes);
        if (stored == line)
            return id;
        if (stored.isEmpty() && withoutSwimmers == 0)
            withoutSwimmers = id;
        if (!stored.isEmpty()) {
            const QString number = teams.valueAt(row, 5).toString();
            codes.removeAll(QString());
            beside << (number.isEmpty() ? QString() : QStringLiteral("n. ") + number + u' ') + QStringLiteral("di ") +
                          codes.join(QStringLiteral(", "));
        }
    }
    // The operator learns of a second team where he may have meant the one he had: he deletes
    // the one that does not swim.
    if (withoutSwimmers == 0 && !beside.isEmpty())
        m_note = QStringLiteral(", accanto alla staffetta ") + r.codSoc + u' ' + r.gara + u' ' + r.sessoGara + u' ' +
                 r.categoriaGara + u' ' + beside.join(QStringLiteral("; "));
    return withoutSwimmers;
}

bool Writer::writeEntry(const WorkRow& r, qint64 id, bool keepResult)
{
    QString time = r.tempoIscrizione.value_or(QString());
    QString shown;
    if (time.isEmpty()) {
        time = QStringLiteral("99.99.99");
        shown = QStringLiteral("  ----  ");
    } else {
        shown = time == QLatin1String("99.99.99") ? QStringLiteral(" ----") : time;
    }
    const bool relay = r.relay();
    QVariantList v{text(r.gara),
                   text(r.codGaraKTL),
                   text(r.sessoGara),
                   text(r.categoriaGara),
                   text(r.categoriaAtl),
                   text(r.annoGara),
                   text(eventDate(r.dataGara)),
                   text(r.codSoc),
                   text(r.livelloGara),
                   optionalText(r.numerocartellino),
                   text(time),
                   text(shown),
                   text(relay ? r.members[0].codAtl : r.codAtl),
                   text(relay ? QStringLiteral("S") : QStringLiteral("A"))};
    // Columns 1-14 above; relays add their legs, names and team number.
    QString columns = QStringLiteral("Gara, CodGaraKTL, SessoGara, CategoriaGara, Categoria, AnnoGara, DataGara, "
                                     "CodSoc, LivelloGara, numerocartellino, TempoIscrizione, TempoIscrizioneForm, "
                                     "CodAtl, FlagStaffetta");
    if (relay) {
        v << text(r.members[1].codAtl) << text(r.members[2].codAtl) << text(r.members[3].codAtl);
        for (const auto& m : r.members)
            v << text(m.cognome + u' ' + m.nome);
        v << text(r.progrStaf);
        columns += QStringLiteral(", CodAtl1, CodAtl2, CodAtl3, Staff1, Staff2, Staff3, Staff4, ProgrStaf");
    }
    const QStringList names = columns.split(QStringLiteral(", "));
    QString sql;
    if (id == 0) {
        QString marks;
        for (int i = 1; i <= names.size(); ++i)
            marks += QStringLiteral("?%1, ").arg(i);
        // A new entry has neither a result nor a disqualification time.
        sql = QStringLiteral("INSERT INTO Iscrizioni (") + columns +
              QStringLiteral(", TempoConseguito, temposqual) VALUES (") + marks + QStringLiteral("'', '')");
    } else {
        // An updated entry keeps its heat, lane, order, note, placing, points and splits. A file
        // carries entry data, never a result: a result it holds stays, with its disqualification
        // time, and a team keeps the four who swam it whatever the line names. An entry without
        // one leaves no leftover of a past one.
        sql = QStringLiteral("UPDATE Iscrizioni SET ");
        for (int i = 0; i < names.size(); ++i)
            if (!keepResult || !swimmerColumns().contains(names[i]))
                sql += names[i] + QStringLiteral(" = ?%1, ").arg(i + 1);
        if (!keepResult)
            sql += QStringLiteral("TempoConseguito = '', temposqual = '', ");
        sql.chop(2);
        sql += QStringLiteral(" WHERE ID = ?%1").arg(names.size() + 1);
        v << id;
    }
    return m_db.execute(sql, v) == 1;
}

// An athlete code of the file as the meet holds it, leading zeros aside: the registry import
// stores six digits where the file writes seven, and one swimmer is one athlete row. A number
// the meet holds in two forms is not guessed: the row is not saved and the log says why.
bool Writer::asHeld(QString* code, QString* notHeld)
{
    if (code->isEmpty())
        return true;
    const AthleteQueries::HeldCode held = AthleteQueries::codeAsHeld(m_db, *code);
    switch (held.verdict) {
    case AthleteQueries::HeldCode::Verdict::Held:
        *code = held.code;
        return true;
    case AthleteQueries::HeldCode::Verdict::None:
        return true;
    case AthleteQueries::HeldCode::Verdict::Ambiguous:
        if (notHeld->isEmpty())
            *notHeld = AthleteQueries::heldTwiceText(*code);
        return true;
    case AthleteQueries::HeldCode::Verdict::Unreadable:
        break;
    }
    if (m_db.lastError().isEmpty())
        m_db.setError(QStringLiteral("impossibile leggere gli atleti"));
    return false;
}

// Whether the entry holds a result, read by the one rule of results.
bool Writer::holdsResult(qint64 id, bool* ok)
{
    Recordset row(QString(), &m_db);
    *ok = row.open(QStringLiteral("SELECT TempoConseguito, Note FROM Iscrizioni WHERE ID = ?1"), {id});
    if (!*ok) {
        m_db.setError(row.lastError());
        return false;
    }
    return row.recordCount() > 0 && ResultRule::hasResult(row.valueAt(0, 0), row.valueAt(0, 1));
}

bool Writer::saveRow(const WorkRow& line, RowOutcome* out)
{
    m_note.clear();
    WorkRow r = line;
    if (!asHeld(&r.codAtl, &out->notHeld))
        return false;
    for (auto& m : r.members)
        if (!asHeld(&m.codAtl, &out->notHeld))
            return false;
    if (!out->notHeld.isEmpty())
        return true;
    if (!club(r))
        return false;
    if (!r.relay()) {
        if (!athlete(r.codAtl, r.cognome, r.nome, r.sessoAtl, r.anno, r.codSoc, r.categoriaAtl, r.dataNascitaAtl))
            return false;
    } else {
        for (const auto& m : r.members)
            if (!m.codAtl.isEmpty() && !athlete(m.codAtl, m.cognome, m.nome, m.sesso, m.dataNascita.left(4), r.codSoc,
                                                m.categoria, m.dataNascita))
                return false;
    }
    bool ok = false;
    const qint64 id = findEntry(r, &ok);
    if (!ok)
        return false;
    out->inserted = id == 0;
    out->resultKept = id != 0 && holdsResult(id, &ok);
    if (!ok)
        return false;
    // A line names no swimmer for a leg when the file was made before the swimmers were known:
    // the team it updates keeps the swimmer it has there. A team holding a result keeps all four.
    const bool legsFromLine = r.relay() && id != 0 && !out->resultKept;
    RelayLegs stored;
    if (legsFromLine && !RelayLegs::read(m_db, id, &stored))
        return false;
    if (!writeEntry(r, id, out->resultKept))
        return false;
    if (legsFromLine) {
        QList<int> kept, empty;
        if (!RelayLegs::keepUnnamed(m_db, id, stored, &kept, &empty))
            return false;
        if (!kept.isEmpty())
            m_note = QStringLiteral(", atleti mantenuti in frazione ") + RelayLegs::listed(kept);
    }
    if (r.relay())
        m_teamsWritten.insert(id != 0 ? id : m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
    return true;
}

} // namespace

QString EntriesSaver::logLine(int rowNumber, const QString& cognome, const QString& nome, bool inserted,
                              bool resultKept)
{
    return outcomeLine(rowNumber, cognome, nome,
                       inserted     ? QStringLiteral("inserita")
                       : resultKept ? QStringLiteral("aggiornata, risultato mantenuto")
                                    : QStringLiteral("aggiornata"));
}

QString EntriesSaver::outcomeLine(int rowNumber, const QString& cognome, const QString& nome, const QString& outcome)
{
    const QString name = PlainText::padShown(cognome + u' ' + nome, 30);
    return QStringLiteral("%1").arg(rowNumber, 6) + u' ' + name + QStringLiteral("     ") + outcome;
}

QString EntriesSaver::countCaption(int saved)
{
    return QStringLiteral("Inserite n. ") + Numbers::leadingBlankForm(saved) + QStringLiteral(" iscrizioni");
}

EntriesSaver::Outcome EntriesSaver::save(Connection& db, bool replaceExisting,
                                         const std::optional<WorkTable::Stamp>& loaded)
{
    Outcome out;
    // The table is checked and read in the save's own transaction: another program's load
    // between the operator's answers and the write cannot slip its rows under his.
    Transaction tx(db);
    if (!tx.isActive()) {
        out.error = db.lastError();
        return out;
    }
    if (const auto check = WorkTable::checkLoaded(db, loaded, &out.error); check != WorkTable::Check::Same) {
        out.stale = check == WorkTable::Check::Changed;
        return out;
    }
    bool ok = false;
    QVector<WorkRow> rows = WorkTable::rows(db, &ok);
    if (!ok) {
        out.error = db.lastError();
        return out;
    }
    out = save(db, rows, replaceExisting);
    if (out.ok && !tx.commit()) {
        const QString error = db.lastError();
        out = Outcome();
        out.error = error;
    }
    return out;
}

EntriesSaver::Outcome EntriesSaver::save(Connection& db, const QVector<WorkRow>& rows, bool replaceExisting)
{
    Outcome out;
    auto failed = [&db, &out]() {
        out.ok = false;
        out.error = db.lastError();
        out.saved = 0;
        out.logLines.clear();
        out.notSaved.clear();
        return out;
    };
    Transaction tx(db);
    if (!tx.isActive())
        return failed();
    if (replaceExisting && db.execute(QStringLiteral("DELETE FROM Iscrizioni")) < 0)
        return failed();
    Writer w(db);
    out.logLines.reserve(rows.size());
    int rowNumber = 1;
    for (const WorkRow& r : rows) {
        Writer::RowOutcome row;
        if (!w.saveRow(r, &row))
            return failed();
        if (!row.notHeld.isEmpty()) {
            out.notSaved.append(
                outcomeLine(rowNumber, r.cognome, r.nome, QStringLiteral("non salvata: ") + row.notHeld));
        } else {
            ++out.saved;
            out.logLines.append(logLine(rowNumber, r.cognome, r.nome, row.inserted, row.resultKept) + w.note());
        }
        ++rowNumber;
    }
    if (!tx.commit())
        return failed();
    out.ok = true;
    return out;
}
