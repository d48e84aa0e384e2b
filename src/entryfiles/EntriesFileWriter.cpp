#include "entryfiles/EntriesFileWriter.h"

#include "entries/EntryQueries.h"
#include "entryfiles/EntriesFileLayout.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/Progress.h"
#include "platform/TextCase.h"
#include "programme/Seeding.h"
#include "registry/RegistryRules.h"
#include "shell/Categories.h"
#include "shell/Events.h"
#include "shell/FirstRowJoins.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace L = EntriesFileLayout;

namespace {

// Entries with the athlete and the club they name. An athlete or club missing from the meet
// leaves its columns without a value; a code the meet holds twice gives its first row, so an
// entry is never written twice.
QString entriesQuery()
{
    // The entry time by its column's rule: one stored as no text is written as no time.
    const QString time = EntryQueries::storedEntryTime(QStringLiteral("i"));
    return QStringLiteral("SELECT i.Gara, i.SessoGara, i.CategoriaGara, ") + time +
           QStringLiteral(" AS TempoIscrizione, i.CodAtl, i.CodAtl1, "
                          "i.CodAtl2, i.CodAtl3, i.CodSoc, i.ProgrStaf, i.numerocartellino, i.CodParte, i.DataGara, "
                          "i.OraGara, a.Cognome, a.Nome, a.Sesso, a.DataNascita, a.Categoria, s.Societa, "
                          "i.AnnoGara, i.LivelloGara "
                          "FROM Iscrizioni i") +
           FirstRowJoins::atleta(QStringLiteral("i"), QStringLiteral("a")) +
           FirstRowJoins::societa(QStringLiteral("i"), QStringLiteral("s")) +
           QStringLiteral(" WHERE i.FlagStaffetta = ?1 "
                          // "+" keeps the event index out: sorting in memory beats reading the table in
                          // index order.
                          "ORDER BY +i.Gara, a.Sesso, ") +
           time + QStringLiteral(", i.ID");
}

struct Athlete
{
    QString cognome, nome, sesso, dataNascita;
    QVariant categoria;
};

// The columns of entriesQuery(), in the order the query lists them.
enum EntryColumn : int {
    cGara,
    cSessoGara,
    cCategoriaGara,
    cTempoIscrizione,
    cCodAtl,
    cCodAtl1,
    cCodAtl2,
    cCodAtl3,
    cCodSoc,
    cProgrStaf,
    cNumerocartellino,
    cCodParte,
    cDataGara,
    cOraGara,
    cCognome,
    cNome,
    cSesso,
    cDataNascita,
    cCategoria,
    cSocieta,
    cAnnoGara,
    cLivelloGara,
};

// One row of the query.
class Columns
{
public:
    Columns(const Recordset& r, int row) : m_r(r), m_row(row) {}
    QVariant value(EntryColumn c) const { return m_r.valueAt(m_row, int(c)); }
    QString text(EntryColumn c) const { return value(c).toString(); }

private:
    const Recordset& m_r;
    int m_row;
};

using Line = EntriesFileWriter::Line;

// The columns individual and relay rows share: event, club, entry time, event sex and
// category, the constants of both, part, date and time of day.
void common(Line& l, const Columns& c, const QString& eventNumber, const QString& eventDate)
{
    l.set(L::CodiceGara, eventNumber);
    l.set(L::CodiceSocieta, c.text(cCodSoc));
    l.set(L::DenominazioneSocieta, c.text(cSocieta));
    l.set(L::NazioneSocieta, QStringLiteral("ITA"));
    l.set(L::TempoIscrizione, EntriesFileWriter::swimTime(c.text(cTempoIscrizione)));
    l.set(L::SessoGaraProgramma, c.text(cSessoGara));
    l.set(L::CategoriaGaraProgramma, EntriesFileWriter::categoryCode(c.value(cCategoriaGara)));
    l.set(L::NumeroTurniGara, QStringLiteral("1"));
    l.set(L::AnnoNascitaGaraDal, QStringLiteral("____"));
    l.set(L::AnnoNascitaGaraAl, QStringLiteral("____"));
    l.set(L::RapportoVasca, QStringLiteral("NoRapp."));
    l.set(L::CodiceParte, c.text(cCodParte));
    l.set(L::DataGiornata, EntriesFileWriter::date(eventDate));
    l.set(L::OraGiornata, EntriesFileWriter::timeOfDay(c.text(cOraGara)));
    l.set(L::Comitato, QStringLiteral("SORVANTIA"));
}

QString individualLine(const Columns& c, const QString& eventNumber, const QString& eventDate)
{
    Line l(L::kColumnCount);
    common(l, c, eventNumber, eventDate);
    l.set(L::TipoAtleta, QStringLiteral("A"));
    l.set(L::SessoAtleta, c.text(cSesso));
    l.set(L::CategoriaAtleta, EntriesFileWriter::categoryCode(c.value(cCategoria)));
    l.set(L::CodiceAtleta, c.text(cCodAtl));
    l.set(L::CognomeAtleta, TextCase::capitals(c.text(cCognome)));
    l.set(L::NomeAtleta, c.text(cNome));
    l.set(L::DataNascitaAtleta, EntriesFileWriter::birthDate(c.text(cDataNascita)));
    l.set(L::NazionalitaAtleta, QStringLiteral("ITA"));
    l.set(L::NumeroCartellino, EntriesFileWriter::plainNumber(c.text(cNumerocartellino)));
    for (int col :
         {L::SocietaMilitare, L::TipoTesseramentoAtleta, L::Wildcard, L::IscrittoConSegnalazione, L::FuoriClassifica})
        l.set(col, QStringLiteral("N"));
    return l.text();
}

QString relayLine(const Columns& c, const QString& eventNumber, const QString& eventDate,
                  const QHash<QString, Athlete>& athletes)
{
    Line l(L::kColumnCount);
    common(l, c, eventNumber, eventDate);
    const EntryColumn legs[4] = {cCodAtl, cCodAtl1, cCodAtl2, cCodAtl3};
    for (int k = 0; k < 4; ++k) {
        // Every leg starts empty: a swimmer the meet lacks never shows another relay's.
        const QString code = c.text(legs[k]);
        if (code.isEmpty())
            continue;
        l.set(L::legColumn(k, L::LegCodice), EntriesFileWriter::plainNumber(code));
        const auto it = athletes.constFind(code);
        if (it == athletes.constEnd())
            continue;
        l.set(L::legColumn(k, L::LegCognome), it->cognome);
        l.set(L::legColumn(k, L::LegNome), it->nome);
        l.set(L::legColumn(k, L::LegSesso), it->sesso);
        l.set(L::legColumn(k, L::LegDataNascita), EntriesFileWriter::birthDate(it->dataNascita));
        l.set(L::legColumn(k, L::LegCategoria), EntriesFileWriter::categoryCode(it->categoria));
    }
    l.set(L::ProgressivoSquadraStaffetta, c.text(cProgrStaf));
    return l.text();
}

bool isDate(const QString& ddmmyyyy)
{
    return ddmmyyyy.size() == 10 && QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy")).isValid();
}

// The date the seeding gives an entry that has none of its own, found without writing it: the
// date of its event's programme row, or the meet date for a row without one. An event with no
// programme row, with rows that give different dates, or whose date is not a date gives none.
class SeedingDates
{
public:
    bool load(Connection& db, QString* error)
    {
        const QVariant meet = db.scalar(QStringLiteral("SELECT dataman FROM InfGenMan ORDER BY ID LIMIT 1"));
        const QString meetDate = meet.toString();
        const QString fromMeet = EntriesFileWriter::seedingDate(meetDate);
        Recordset r(QString(), &db);
        if (!r.open(QStringLiteral("SELECT Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, DataGara "
                                   "FROM Programma ORDER BY ID"))) {
            *error = r.lastError();
            return false;
        }
        for (int row = 0; row < r.recordCount(); ++row) {
            const QString own = r.valueAt(row, 5).toString();
            QString date = own.isEmpty() ? fromMeet : own;
            if (!isDate(date))
                date.clear();
            const QString k = key(r.valueAt(row, 0), r.valueAt(row, 1), r.valueAt(row, 2), r.valueAt(row, 3),
                                  r.valueAt(row, 4));
            const auto it = m_dates.constFind(k);
            if (it == m_dates.constEnd())
                m_dates.insert(k, date);
            else if (*it != date)
                m_dates[k].clear();
        }
        return true;
    }
    // The entry's own date, else its event's; "" when neither gives one.
    QString of(const Columns& c) const
    {
        const QString own = c.text(cDataGara);
        if (!own.isEmpty())
            return own;
        return m_dates.value(key(c.value(cGara), c.value(cSessoGara), c.value(cCategoriaGara), c.value(cAnnoGara),
                                 c.value(cLivelloGara)));
    }

private:
    // An entry belongs to the programme row whose five event values equal its own, letter case
    // ignored and a missing value matching an empty one, as the seeding and the counts match them.
    static QString key(const QVariant& gara, const QVariant& sesso, const QVariant& categoria, const QVariant& anno,
                       const QVariant& livello)
    {
        QStringList parts;
        for (const QVariant* v : {&gara, &sesso, &categoria, &anno, &livello})
            parts << v->toString().toCaseFolded();
        return parts.join(QChar(0x1F));
    }
    QHash<QString, QString> m_dates;
};

// How a row without a date is named to the operator: who, and in which event.
QString undatedRow(const Columns& c, bool relay, int lineNumber)
{
    const QString who = relay ? c.text(cSocieta) + QStringLiteral(" staffetta ") + c.text(cProgrStaf)
                              : TextCase::capitals(c.text(cCognome)) + u' ' + c.text(cNome);
    return EntriesFileWriter::undatedLine(lineNumber, who,
                                          {c.text(cGara), c.text(cSessoGara), c.text(cCategoriaGara),
                                           c.text(cAnnoGara), c.text(cLivelloGara)});
}

// Every athlete of the meet by code; a code held twice keeps its first row.
bool loadAthletes(Connection& db, QHash<QString, Athlete>* out, QString* error)
{
    Recordset r(QString(), &db);
    if (!r.open(QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, DataNascita, Categoria FROM Atleti "
                               "WHERE CodAtl IS NOT NULL ORDER BY ID"))) {
        *error = r.lastError();
        return false;
    }
    out->reserve(r.recordCount());
    for (int row = 0; row < r.recordCount(); ++row) {
        const QString code = r.valueAt(row, 0).toString();
        if (out->contains(code))
            continue;
        out->insert(code, Athlete{r.valueAt(row, 1).toString(), r.valueAt(row, 2).toString(),
                                  r.valueAt(row, 3).toString(), r.valueAt(row, 4).toString(), r.valueAt(row, 5)});
    }
    return true;
}

} // namespace

QString EntriesFileWriter::targetPath(const QString& meetsFolder, const QString& meetCode)
{
    return meetsFolder + QStringLiteral("Iscrizioni_") + meetCode + QStringLiteral(".csv");
}

QString EntriesFileWriter::swimTime(const QString& tempo)
{
    const QString t = tempo.size() == 7 ? QStringLiteral("0") + tempo : tempo;
    const QString digits = t.mid(0, 2) + t.mid(3, 2) + t.mid(6, 2);
    return digits == QLatin1String("999999") ? QString() : digits;
}

QString EntriesFileWriter::date(const QString& d)
{
    return d.isEmpty() ? QString() : d.mid(6, 4) + d.mid(3, 2) + d.mid(0, 2);
}

QString EntriesFileWriter::birthDate(const QString& stored)
{
    return RegistryRules::isBirthDate(stored) ? stored : QString();
}

QString EntriesFileWriter::timeOfDay(const QString& t)
{
    return t.isEmpty() ? QString() : t.mid(0, 2) + t.mid(3, 2);
}

QString EntriesFileWriter::plainNumber(const QString& value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return QString();
    bool digits = true;
    for (QChar ch : v)
        digits = digits && ch >= u'0' && ch <= u'9';
    if (digits) {
        // Dropping the zeros by hand keeps long codes exact, where a double would round them.
        qsizetype first = 0;
        while (first < v.size() - 1 && v[first] == u'0')
            ++first;
        return v.mid(first);
    }
    if (!Numbers::readsAsNumber(v))
        return QString();
    QString compact = v;
    compact.remove(u' ');
    return Numbers::plainText(compact.toDouble());
}

QString EntriesFileWriter::categoryCode(const QVariant& name)
{
    if (name.isNull() || name.toString().isEmpty())
        return QString();
    return codificaCategoria(name.toString().toUpper());
}

QString EntriesFileWriter::field(const QString& stored)
{
    const QString value = PlainText::clean(stored);
    // A control character would make a line the import refuses as no text (CR and LF would
    // even split it): like ";", it is written as a blank.
    auto unsafe = [](QChar ch) { return ch == u';' || ch.category() == QChar::Other_Control; };
    if (std::none_of(value.begin(), value.end(), unsafe))
        return value;
    QString v = value;
    for (QChar& ch : v)
        if (unsafe(ch))
            ch = u' ';
    return v;
}

QList<int> EntriesFileWriter::unwritableLines(const QStringList& lines)
{
    QList<int> out;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!AnsiText::encodable(lines[i]))
            out.append(int(i));
    return out;
}

QString EntriesFileWriter::unwritableText(const QList<int>& lines)
{
    if (lines.isEmpty())
        return QString();
    constexpr int kNamed = 10;
    QStringList named;
    for (qsizetype i = 0; i < lines.size() && i < kNamed; ++i)
        named.append(QString::number(lines[i]));
    QString text = QStringLiteral("N. ") + QString::number(lines.size()) +
                   QStringLiteral(" righe con lettere che il file non può contenere, scritte come \"?\": ") +
                   named.join(QStringLiteral(", "));
    if (lines.size() > kNamed)
        text += QStringLiteral(" e altre ") + QString::number(lines.size() - kNamed);
    return text;
}

QString EntriesFileWriter::seedingDate(const QString& meetDate)
{
    if (meetDate.isEmpty())
        return QString();
    const QString date = dataGaraDaManifestazione(meetDate);
    return isDate(date) ? date : QString();
}

QString EntriesFileWriter::undatedLine(int lineNumber, const QString& who, QStringList event)
{
    event.removeAll(QString());
    return QStringLiteral("riga ") + QString::number(lineNumber) + QStringLiteral(": ") + who.simplified() +
           QStringLiteral(" - ") + event.join(u' ');
}

QString EntriesFileWriter::undatedText(const QStringList& undated)
{
    if (undated.isEmpty())
        return QString();
    // A box of a few lines: the first rows name the fault, the count says how far it goes.
    const qsizetype shown = 20;
    QString text = QStringLiteral("N. ") + QString::number(undated.size()) +
                   QStringLiteral(" righe senza data della gara: l'importazione del file si fermerà alla prima di "
                                  "queste righe.\nAssegnare una data alla gara nel programma gare o alla "
                                  "manifestazione:\n") +
                   undated.mid(0, shown).join(u'\n');
    if (undated.size() > shown)
        text += QStringLiteral("\n... e altre ") + QString::number(undated.size() - shown);
    return text;
}

EntriesFileWriter::Outcome EntriesFileWriter::write(Connection& db, const QString& path, Progress& progress)
{
    Outcome out;
    auto databaseFailure = [&out](const QString& error) {
        out = Outcome();
        out.error = QStringLiteral("Errore del database: ") + error;
        return out;
    };

    QHash<QString, Athlete> athletes;
    QString error;
    if (!loadAthletes(db, &athletes, &error))
        return databaseFailure(error);

    SeedingDates dates;
    if (!dates.load(db, &error))
        return databaseFailure(error);

    // Named for the closing box: they are written with no time.
    bool named = true;
    const QStringList timesNotText = EntryQueries::entriesWithTimeNotText(db, QString(), {}, &named);
    if (!named)
        return databaseFailure(db.lastError());

    QStringList lines{L::headerLine()};
    for (const bool relay : {false, true}) {
        Recordset r(QString(), &db);
        if (!r.open(entriesQuery(), {relay ? QStringLiteral("S") : QStringLiteral("A")}))
            return databaseFailure(r.lastError());
        const int count = r.recordCount();
        lines.reserve(lines.size() + count);
        int shown = -1;
        for (int row = 0; row < count; ++row) {
            const int percent = int(qint64(row + 1) * 100 / count);
            if (percent != shown) {
                shown = percent;
                progress.setValue(percent);
            }
            const Columns c(r, row);
            const QString number = numeroDaCodiceGara(c.value(cGara));
            if (number == QLatin1String("???")) {
                ++out.notConverted;
                continue;
            }
            const QString date = dates.of(c);
            lines.append(relay ? relayLine(c, number, date, athletes) : individualLine(c, number, date));
            if (isDate(date))
                ++out.converted;
            else
                out.undated.append(undatedRow(c, relay, int(lines.size() - 1)));
        }
    }

    if (!AnsiText::writeLines(path, lines, &error)) {
        out = Outcome();
        out.error = error;
        return out;
    }
    out.unwritable = unwritableLines(lines);
    out.timesNotText = timesNotText;
    out.ok = true;
    return out;
}
