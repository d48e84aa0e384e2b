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

HeldCode codeAsHeld(Connection& c, const QString& typed)
{
    HeldCode h;
    if (typed.isEmpty())
        return h;
    QString number = typed;
    while (number.startsWith(u'0'))
        number.remove(0, 1);
    // The forms the same number takes with leading zeros, up to the seven characters of a code
    // (longer when the code was typed longer): asked by value, so the index on the code answers
    // instead of a scan of every athlete for each code looked up.
    QVariantList forms{typed};
    const qsizetype widest = std::max<qsizetype>(kCodeWidthMax, typed.size());
    for (QString form = number.isEmpty() ? QStringLiteral("0") : number; form.size() <= widest;
         form.prepend(u'0'))
        if (form != typed)
            forms.append(form);
    QString marks = QStringLiteral("?1");
    for (qsizetype i = 2; i <= forms.size(); ++i)
        marks += QStringLiteral(", ?") + QString::number(i);
    Recordset r(QString(), &c);
    // The exact code sorts first; otherwise every distinct code of the same number.
    if (!r.open(QStringLiteral("SELECT DISTINCT CodAtl, CodAtl = ?1 AS Exact FROM Atleti WHERE CodAtl IN (") + marks +
                    QStringLiteral(") ORDER BY Exact DESC, CodAtl"),
                forms)) {
        h.verdict = HeldCode::Verdict::Unreadable;
        return h;
    }
    if (r.recordCount() == 0)
        return h;
    if (r.valueAt(0, 1).toInt() == 1 || r.recordCount() == 1) {
        h.verdict = HeldCode::Verdict::Held;
        h.code = r.valueAt(0, 0).toString();
        return h;
    }
    h.verdict = HeldCode::Verdict::Ambiguous;
    return h;
}

QString notHeldMessage(const HeldCode& h, const QString& what, const QString& typed)
{
    switch (h.verdict) {
    case HeldCode::Verdict::Ambiguous:
        return what + QStringLiteral(": più atleti hanno il codice ") + typed +
               QStringLiteral(" con altri zeri davanti, scriverlo per intero");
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
    const QVariant n =
        c.scalar(QStringLiteral("SELECT count(*) FROM Atleti WHERE CodAtl = ? AND ID <> ?"), {codAtl, exceptId});
    if (n.isNull())
        return std::nullopt;
    return n.toInt() > 0;
}

qint64 addAthlete(Connection& c, const NewAthlete& a)
{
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
