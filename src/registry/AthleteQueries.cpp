#include "registry/AthleteQueries.h"

#include "platform/Database.h"
#include "shell/FirstRowJoins.h"

#include <QStringList>

#include <algorithm>

namespace AthleteQueries {

QString athleteList()
{
    // The first club row of the athlete's code: a club code held twice never lists an athlete twice.
    return QStringLiteral("SELECT Atleti.*, Societa.Societa, Societa.Regione FROM Atleti") +
           FirstRowJoins::societa(QStringLiteral("Atleti"));
}

QStringList clubNamesOfAthletes(Connection& c, bool* ok)
{
    Recordset r(QString(), &c);
    // Grouped by the letter rule, so a club name written in two cases is listed once.
    const bool opened =
        r.open(QStringLiteral("SELECT Societa.Societa FROM Atleti") + FirstRowJoins::societa(QStringLiteral("Atleti")) +
               QStringLiteral(" WHERE Societa.Societa <> '' GROUP BY Societa.Societa COLLATE CASEFREE "
                              "ORDER BY Societa.Societa COLLATE CASEFREE"));
    if (ok)
        *ok = opened;
    QStringList out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out.append(r.text(QStringLiteral("Societa")));
    return out;
}

namespace {
Athlete athleteOf(const Recordset& r)
{
    Athlete a;
    a.id = r.value(QStringLiteral("ID")).toLongLong();
    a.codAtl = r.text(QStringLiteral("CodAtl"));
    a.cognome = r.text(QStringLiteral("Cognome"));
    a.nome = r.text(QStringLiteral("Nome"));
    a.sesso = r.text(QStringLiteral("Sesso"));
    a.anno = r.value(QStringLiteral("Anno"));
    a.dataNascita = r.text(QStringLiteral("DataNascita"));
    a.codSoc = r.text(QStringLiteral("CodSoc"));
    a.categoria = r.text(QStringLiteral("Categoria"));
    a.categoriaKtl = r.text(QStringLiteral("CategoriaKtl"));
    a.societa = r.text(QStringLiteral("Societa"));
    return a;
}
} // namespace

std::optional<Athlete> athleteByCode(Connection& c, const QString& codAtl, bool* ok)
{
    Recordset r(QString(), &c);
    const bool opened = r.open(athleteList() + QStringLiteral(" WHERE Atleti.CodAtl = ? ORDER BY Atleti.ID LIMIT 1"),
                               {codAtl});
    if (ok)
        *ok = opened;
    if (!opened || r.recordCount() == 0)
        return std::nullopt;
    r.moveFirst();
    return athleteOf(r);
}

QVector<Athlete> athletesOfClub(Connection& c, const QString& codSoc, const QString& sesso, bool* ok)
{
    QString sql = athleteList() + QStringLiteral(" WHERE Atleti.CodSoc = ?");
    QVariantList params{codSoc};
    if (sesso != QLatin1String("X")) {
        sql += QStringLiteral(" AND Atleti.Sesso = ?");
        params.append(sesso);
    }
    Recordset r(QString(), &c);
    const bool opened = r.open(sql + QStringLiteral(" ORDER BY Atleti.CodAtl, Atleti.ID"), params);
    if (ok)
        *ok = opened;
    QVector<Athlete> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out.append(athleteOf(r));
    return out;
}

// The widest code a window or a file gives: seven characters.
constexpr qsizetype kCodeWidthMax = 7;

QString codeNumber(const QString& code)
{
    qsizetype zeros = 0;
    while (zeros < code.size() && code[zeros] == u'0')
        ++zeros;
    return zeros == code.size() ? QStringLiteral("0") : code.mid(zeros);
}

HeldCode codeAmong(const QString& typed, const QStringList& formsHeld)
{
    HeldCode h;
    if (typed.isEmpty() || formsHeld.isEmpty())
        return h;
    // The exact code first; otherwise the one code of the same number, never one of two.
    if (formsHeld.contains(typed) || formsHeld.size() == 1 ||
        std::all_of(formsHeld.begin(), formsHeld.end(), [&](const QString& f) { return f == formsHeld.first(); })) {
        h.verdict = HeldCode::Verdict::Held;
        h.code = formsHeld.contains(typed) ? typed : formsHeld.first();
        return h;
    }
    h.verdict = HeldCode::Verdict::Ambiguous;
    return h;
}

bool HeldCodes::read(Connection& c, const QString& sql)
{
    Recordset codes(QString(), &c);
    if (!codes.open(sql))
        return false;
    m_byNumber.clear();
    for (int row = 0; row < codes.recordCount(); ++row)
        add(codes.valueAt(row, 0).toString());
    return true;
}

void HeldCodes::add(const QString& code)
{
    if (!code.isEmpty())
        m_byNumber[codeNumber(code)].append(code);
}

HeldCode HeldCodes::find(const QString& typed) const
{
    // The forms codeAsHeld asks for: none wider than a code, or than the code given.
    const qsizetype widest = std::max<qsizetype>(kCodeWidthMax, typed.size());
    QStringList forms;
    for (const QString& code : m_byNumber.value(codeNumber(typed)))
        if (code.size() <= widest)
            forms.append(code);
    return codeAmong(typed, forms);
}

namespace {

// The forms a code's number takes with leading zeros, the code itself first, up to the seven
// characters of a code (longer when the code was typed longer): asked by value, so the index on
// the code answers instead of a scan of every athlete for each code looked up.
QVariantList numberForms(const QString& code)
{
    QVariantList forms{code};
    const qsizetype widest = std::max<qsizetype>(kCodeWidthMax, code.size());
    for (QString form = codeNumber(code); form.size() <= widest; form.prepend(u'0'))
        if (form != code)
            forms.append(form);
    return forms;
}

// "?1, ?2, ..." for the forms.
QString marksFor(const QVariantList& forms, int first = 1)
{
    QString marks;
    for (qsizetype i = 0; i < forms.size(); ++i)
        marks += (i ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(first + i);
    return marks;
}

} // namespace

HeldCode codeAsHeld(Connection& c, const QString& typed)
{
    HeldCode h;
    if (typed.isEmpty())
        return h;
    const QVariantList forms = numberForms(typed);
    Recordset r(QString(), &c);
    if (!r.open(QStringLiteral("SELECT DISTINCT CodAtl FROM Atleti WHERE CodAtl IN (") + marksFor(forms) +
                    QStringLiteral(")"),
                forms)) {
        h.verdict = HeldCode::Verdict::Unreadable;
        return h;
    }
    QStringList held;
    for (int row = 0; row < r.recordCount(); ++row)
        held.append(r.valueAt(row, 0).toString());
    held.sort();
    return codeAmong(typed, held);
}

QString heldTwiceText(const QString& code)
{
    return QStringLiteral("più atleti hanno il codice ") + code + QStringLiteral(" con altri zeri davanti");
}

QString notHeldMessage(const HeldCode& h, const QString& what, const QString& typed)
{
    switch (h.verdict) {
    case HeldCode::Verdict::Ambiguous:
        return what + QStringLiteral(": ") + heldTwiceText(typed) + QStringLiteral(", scriverlo per intero");
    case HeldCode::Verdict::Unreadable:
        return what + QStringLiteral(": impossibile leggere gli atleti");
    default:
        return what + QStringLiteral(": nessun atleta ha il codice ") + typed;
    }
}

bool codeExists(Connection& c, const QString& codAtl)
{
    // A failed read counts as present, so an error never adds a second row.
    const QVariant n = c.scalar(QStringLiteral("SELECT count(*) FROM Atleti WHERE CodAtl = ?"), {codAtl});
    return n.isNull() || n.toInt() > 0;
}

std::optional<bool> codeTaken(Connection& c, const QString& codAtl, qint64 exceptId)
{
    // The same number with other leading zeros is the same swimmer: taken as well.
    QVariantList params{exceptId};
    const QVariantList forms = numberForms(codAtl);
    params += forms;
    const QVariant n = c.scalar(QStringLiteral("SELECT count(*) FROM Atleti WHERE ID <> ?1 AND CodAtl IN (") +
                                    marksFor(forms, 2) + u')',
                                params);
    if (n.isNull())
        return std::nullopt;
    return n.toInt() > 0;
}

qint64 addAthlete(Connection& c, const NewAthlete& a)
{
    // One swimmer, one row: a number the meet already holds with other leading zeros is never
    // added again (every window that adds an athlete goes through here).
    if (!a.codAtl.isEmpty()) {
        const HeldCode held = codeAsHeld(c, a.codAtl);
        if (held.verdict == HeldCode::Verdict::Unreadable)
            return 0;
        if ((held.verdict == HeldCode::Verdict::Held && held.code != a.codAtl) ||
            held.verdict == HeldCode::Verdict::Ambiguous) {
            c.setError(held.verdict == HeldCode::Verdict::Held
                           ? QStringLiteral("l'atleta ") + a.codAtl + QStringLiteral(" è già presente con il codice ") +
                                 held.code
                           : notHeldMessage(held, QStringLiteral("Atleta ") + a.codAtl, a.codAtl));
            return 0;
        }
    }
    const int n = c.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, "
                                           "DataNascita, Categoria, CategoriaKtl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {a.codAtl, a.cognome, a.nome, a.sesso, a.anno, a.codSoc, a.dataNascita, a.categoria,
                             a.categoria});
    if (n != 1)
        return 0;
    return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

int moveEntriesToClub(Connection& c, const QString& codAtl, const QString& codSoc)
{
    return c.execute(QStringLiteral("UPDATE Iscrizioni SET CodSoc = ? WHERE CodAtl = ? AND FlagStaffetta = 'A'"),
                     {codSoc, codAtl});
}

bool deleteAthlete(Connection& c, qint64 id)
{
    return c.execute(QStringLiteral("DELETE FROM Atleti WHERE ID = ?"), {id}) >= 0;
}

} // namespace AthleteQueries
