#include "resultfiles/ResultsFileWriter.h"

#include "entryfiles/EntriesFileWriter.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/Progress.h"
#include "platform/TextCase.h"
#include "resultfiles/ResultsFileLayout.h"
#include "shell/Events.h"
#include "shell/FirstRowJoins.h"
#include "shell/ResultRule.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace L = ResultsFileLayout;

namespace {

// Entries with a result, or disqualified (whatever form of no result, or a kept time, they hold), with the athlete (a
// relay's first swimmer) and the club they name; a code the meet holds twice gives its first row.
QString entriesQuery()
{
    const QString selected = QStringLiteral(" WHERE i.FlagStaffetta = ?1 AND (") +
                             ResultRule::sqlIsTimed(QStringLiteral("i.TempoConseguito"), QStringLiteral("i.Note")) +
                             QStringLiteral(" OR ") + ResultRule::sqlIsDisqualification(QStringLiteral("i.Note")) +
                             QStringLiteral(") ORDER BY +i.Gara, a.Sesso, i.TempoConseguito, i.ID");
    return QStringLiteral(
        "SELECT i.ID, i.Gara, i.SessoGara, i.CategoriaGara, i.AnnoGara, i.LivelloGara, i.CodAtl, i.CodAtl1, "
        "i.CodAtl2, i.CodAtl3, i.CodSoc, i.ProgrStaf, i.TempoConseguito, i.temposqual, i.Note, i.DataGara, "
        "i.OraGara, i.numerocartellino, a.Cognome, a.Nome, s.Societa, "
        "i.Passaggio1, i.Passaggio2, i.Passaggio3, i.Passaggio4, i.Passaggio5, i.Passaggio6, i.Passaggio7, "
        "i.Passaggio8, i.Passaggio9, i.Passaggio10, i.Passaggio11, i.Passaggio12, i.Passaggio13, i.Passaggio14, "
        "i.Passaggio15, i.Passaggio16, i.Passaggio17, i.Passaggio18, i.Passaggio19, i.Passaggio20, i.Passaggio21, "
        "i.Passaggio22, i.Passaggio23, i.Passaggio24, i.Passaggio25, i.Passaggio26, i.Passaggio27, i.Passaggio28, "
        "i.Passaggio29 "
        "FROM Iscrizioni i") +
           FirstRowJoins::atleta(QStringLiteral("i"), QStringLiteral("a")) +
           FirstRowJoins::societa(QStringLiteral("i"), QStringLiteral("s")) + selected;
}

// The columns of entriesQuery(), in the order the query lists them; the splits follow from cSplit1.
enum Col : int {
    cID,
    cGara,
    cSessoGara,
    cCategoriaGara,
    cAnnoGara,
    cLivelloGara,
    cCodAtl,
    cCodAtl1,
    cCodAtl2,
    cCodAtl3,
    cCodSoc,
    cProgrStaf,
    cTempoConseguito,
    cTemposqual,
    cNote,
    cDataGara,
    cOraGara,
    cNumerocartellino,
    cCognome,
    cNome,
    cSocieta,
    cSplit1,
};

struct Swimmer
{
    QString code, cognome, nome;
};

using Line = EntriesFileWriter::Line;

QString sevenToEight(const QString& t)
{
    return t.size() == 7 ? QStringLiteral("0") + t : t;
}

} // namespace

QString ResultsFileWriter::targetPath(const QString& meetsFolder, const QString& meetCode)
{
    return meetsFolder + QStringLiteral("Risultati_") + meetCode + QStringLiteral(".csv");
}

QString ResultsFileWriter::numberForm(const QString& value)
{
    // Codes are kept zero-padded to seven, a negative one with its zeros before the sign.
    static const QRegularExpression zerosBeforeSign(QStringLiteral("^0{1,5}-"));
    QString v = value;
    const QRegularExpressionMatch m = zerosBeforeSign.match(v);
    if (m.hasMatch())
        v = v.mid(m.capturedLength() - 1);
    return Numbers::plainText(Numbers::readSettings(v));
}

QString ResultsFileWriter::timeForm(const QString& tempo)
{
    const QString t = sevenToEight(tempo);
    return t.mid(0, 2) + t.mid(3, 2) + t.mid(6, 2);
}

QString ResultsFileWriter::levelLetter(const QString& livello)
{
    if (livello.isEmpty())
        return QStringLiteral("D");
    const QString first = livello.left(1);
    return first == QLatin1String("E") ? QStringLiteral("B") : first;
}

QString ResultsFileWriter::status(const QString& tempo, const QString& typedNote, QString* reason)
{
    reason->clear();
    // A mark before or inside the status, stored by an older meet, is no letter of it.
    const QString note = PlainText::form(typedNote);
    if (tempo != QLatin1String("99.99.99"))
        return QStringLiteral("_");
    if (note.startsWith(u'S') || note.startsWith(u's')) {
        *reason = note.mid(7, 1);
        return QStringLiteral("S");
    }
    return QStringLiteral("N");
}

bool ResultsFileWriter::relaySplit(const QString& type, int k, QString* metres, int* leg)
{
    const bool legs25 = type == QLatin1String("4X25");
    const bool legs50 = type == QLatin1String("4X50");
    const bool legs100 = type == QLatin1String("4X10");
    const bool legs200 = type == QLatin1String("4X20");
    if (!(legs25 || legs50 || legs100 || legs200) || k < 1 || k > 15)
        return false;
    *metres = QString::number((legs25 && k <= 4 ? 25 : 50) * k);
    if (k >= 13)
        *leg = 4;
    else if (k >= 9)
        *leg = 3;
    else if (legs25 || legs50)
        *leg = k;
    else if (legs100)
        *leg = (k + 1) / 2;
    else
        *leg = (k + 3) / 4;
    return *leg <= 4 && (k <= 4 || !(legs25 || legs50) || k >= 9);
}

namespace {

class Export
{
public:
    Export(Connection& db, const ResultsFileWriter::Meet& meet, ResultsFileWriter::Outcome& out)
        : m_db(db), m_meet(meet), m_out(out)
    {
    }

    bool loadSwimmers();
    // One pass; false on a database error.
    bool pass(bool relay, Progress& progress);
    const QStringList& lines() const { return m_lines; }
    QString error() const { return m_error; }
    // Whether a missing date or time of a race was filled in and stored.
    bool filledDates() const { return m_filledDates; }

private:
    bool fillDateAndTime(const Recordset& r, int row, QString* date, QString* time);
    void common(Line& l, const Recordset& r, int row, const QString& number, const QString& date,
                const QString& time) const;
    Swimmer swimmer(const QString& code) const;
    // Whether the meet holds an athlete under exactly this code; the import stops on a row whose
    // code names no one (an empty code is written "0", no one's either).
    bool heldByMeet(const QString& code) const;

    Connection& m_db;
    const ResultsFileWriter::Meet& m_meet;
    ResultsFileWriter::Outcome& m_out;
    QHash<QString, Swimmer> m_swimmers;
    QStringList m_lines{L::headerLine()};
    QString m_error;
    bool m_filledDates = false;
};

bool Export::loadSwimmers()
{
    Recordset r(QString(), &m_db);
    if (!r.open(QStringLiteral("SELECT CodAtl, Cognome, Nome FROM Atleti WHERE CodAtl IS NOT NULL ORDER BY ID"))) {
        m_error = r.lastError();
        return false;
    }
    for (int row = 0; row < r.recordCount(); ++row) {
        const QString code = r.valueAt(row, 0).toString();
        if (!m_swimmers.contains(code))
            m_swimmers.insert(code, Swimmer{code, r.valueAt(row, 1).toString(), r.valueAt(row, 2).toString()});
    }
    return true;
}

Swimmer Export::swimmer(const QString& code) const
{
    // A leg with no code, or a code the meet lacks, has no names.
    Swimmer s = code.isEmpty() ? Swimmer() : m_swimmers.value(code);
    s.code = code;
    return s;
}

bool Export::heldByMeet(const QString& code) const
{
    return !code.isEmpty() && m_swimmers.contains(code);
}

bool Export::fillDateAndTime(const Recordset& r, int row, QString* date, QString* time)
{
    *date = r.valueAt(row, cDataGara).toString();
    *time = r.valueAt(row, cOraGara).toString();
    if (!date->isEmpty() && !time->isEmpty())
        return true;
    if (date->isEmpty())
        *date = EntriesFileWriter::seedingDate(m_meet.date);
    if (time->isEmpty())
        *time = QStringLiteral("09.00");
    // A meet without a date gives the row none: it is written without one and named, and nothing
    // is stored, so a later export or seeding gives the date the meet is given by then.
    if (date->isEmpty())
        return true;
    m_filledDates = true;
    return m_db.execute(QStringLiteral("UPDATE Iscrizioni SET DataGara = ?1, OraGara = ?2 WHERE ID = ?3"),
                        {*date, *time, r.valueAt(row, cID)}) == 1;
}

void Export::common(Line& l, const Recordset& r, int row, const QString& number, const QString& date,
                    const QString& time) const
{
    l.set(L::CodiceGara, number);
    l.set(L::CategoriaGaraProgramma, EntriesFileWriter::categoryCode(r.valueAt(row, cCategoriaGara)));
    l.set(L::SessoGara, r.valueAt(row, cSessoGara).toString());
    l.set(L::LivelloGara, ResultsFileWriter::levelLetter(r.valueAt(row, cLivelloGara).toString()));
    l.set(L::CodiceSocieta, r.valueAt(row, cCodSoc).toString());
    l.set(L::DenominazioneSocieta, r.valueAt(row, cSocieta).toString());
    l.set(L::Cronometraggio, m_meet.timing);
    l.set(L::NomeManifestazione, m_meet.name);
    l.set(L::DataGara, EntriesFileWriter::date(date));
    l.set(L::OraGara, EntriesFileWriter::timeOfDay(time));
    l.set(L::Vasca, m_meet.pool);
    l.set(L::LuogoGara, m_meet.place);
}

bool Export::pass(bool relay, Progress& progress)
{
    Recordset r(QString(), &m_db);
    if (!r.open(entriesQuery(), {relay ? QStringLiteral("S") : QStringLiteral("A")})) {
        m_error = r.lastError();
        return false;
    }
    const int count = r.recordCount();
    int shown = -1;
    for (int row = 0; row < count; ++row) {
        const int percent = int(qint64(row + 1) * 100 / count);
        if (percent != shown) {
            shown = percent;
            progress.setValue(percent);
        }
        const QString number = numeroDaCodiceGara(r.valueAt(row, cGara));
        if (number == QLatin1String("???")) {
            ++m_out.notConverted;
            continue;
        }
        // A row whose athlete or leg the meet does not hold (kept from before the entries were
        // checked) would stop the program's own import: it is left out and named instead.
        const qsizetype linesBefore = m_lines.size();
        const int resultsBefore = m_out.results, splitsBefore = m_out.splits;
        QString missing;
        const auto leaveOut = [&] {
            m_lines.resize(linesBefore);
            m_out.results = resultsBefore;
            m_out.splits = splitsBefore;
            ++m_out.notConverted;
            m_out.notHeld.append(r.valueAt(row, cGara).toString() + u' ' + r.valueAt(row, cSessoGara).toString() +
                                 QStringLiteral(": atleta codice ") + missing + QStringLiteral(" non presente"));
        };
        QString date, time;
        if (!fillDateAndTime(r, row, &date, &time)) {
            m_error = m_db.lastError();
            return false;
        }
        // A disqualified row is written as such, whatever time it keeps.
        const QString tempo = ResultRule::rankedTime(r.valueAt(row, cTempoConseguito), r.valueAt(row, cNote));
        const QVariant squal = r.valueAt(row, cTemposqual);
        QString result = tempo;
        // A disqualified swim carries the time swum before it: an individual one whenever the
        // meet holds one (even empty), a relay only a non-empty one.
        if (tempo == QLatin1String("99.99.99") && (relay || !squal.isNull()))
            result = squal.toString();
        const QString resultForm = ResultsFileWriter::timeForm(result);
        QString reason;
        const QString state = ResultsFileWriter::status(tempo, r.valueAt(row, cNote).toString(), &reason);

        Line base(L::kFieldCount);
        common(base, r, row, number, date, time);
        const QString anno = r.valueAt(row, cAnnoGara).toString();
        const QString years = relay || anno.isEmpty() ? QStringLiteral("_") : anno;
        base.set(L::DallAnnoNascita, years);
        base.set(L::AllAnnoNascita, years);

        if (!relay) {
            const QString code = r.valueAt(row, cCodAtl).toString();
            base.set(L::CodiceAtleta, ResultsFileWriter::numberForm(code));
            if (!heldByMeet(code)) {
                missing = code.isEmpty() ? QStringLiteral("vuoto") : code;
                leaveOut();
                continue;
            }
            base.set(L::Cognome, r.valueAt(row, cCognome).toString());
            base.set(L::Nome, r.valueAt(row, cNome).toString());
            base.set(L::NumeroCartellino, EntriesFileWriter::plainNumber(r.valueAt(row, cNumerocartellino).toString()));
        } else {
            base.set(L::ProgressivoSocietaStaffetta, r.valueAt(row, cProgrStaf).toString());
        }
        Line resultRow = base;
        resultRow.set(L::TempoRisultato, resultForm);
        resultRow.set(L::Status, state);
        resultRow.set(L::MotivazioneSqualifica, reason);
        resultRow.set(L::TipoRisultato, QStringLiteral("R"));
        m_lines.append(resultRow.text());
        // A row without a date is written, but the import refuses it: it is named, not counted made.
        const int lineNumber = int(m_lines.size() - 1);
        const auto named = [&] {
            if (!date.isEmpty())
                return;
            const QString who = relay ? r.valueAt(row, cSocieta).toString() + QStringLiteral(" staffetta ") +
                                            r.valueAt(row, cProgrStaf).toString()
                                      : TextCase::capitals(r.valueAt(row, cCognome).toString()) + u' ' +
                                            r.valueAt(row, cNome).toString();
            m_out.undated.append(EntriesFileWriter::undatedLine(
                lineNumber, who,
                {r.valueAt(row, cGara).toString(), r.valueAt(row, cSessoGara).toString(),
                 r.valueAt(row, cCategoriaGara).toString(), r.valueAt(row, cAnnoGara).toString(),
                 r.valueAt(row, cLivelloGara).toString()}));
        };
        if (!date.isEmpty())
            ++m_out.results;

        if (!relay) {
            for (int k = 1; k <= 29; ++k) {
                const QString split = r.valueAt(row, cSplit1 + k - 1).toString();
                if (split.isEmpty())
                    continue;
                Line s = base;
                s.set(L::TempoRisultato, ResultsFileWriter::timeForm(split));
                s.set(L::Status, QStringLiteral("_"));
                s.set(L::TipoRisultato, QStringLiteral("P"));
                s.set(L::Passaggio, QString::number(50 * k));
                m_lines.append(s.text());
                ++m_out.splits;
            }
            named();
            continue;
        }

        const Swimmer legs[4] = {Swimmer{r.valueAt(row, cCodAtl).toString(), r.valueAt(row, cCognome).toString(),
                                         r.valueAt(row, cNome).toString()},
                                 swimmer(r.valueAt(row, cCodAtl1).toString()),
                                 swimmer(r.valueAt(row, cCodAtl2).toString()),
                                 swimmer(r.valueAt(row, cCodAtl3).toString())};
        auto splitRow = [&](int leg, const QString& time, const QString& rowState, const QString& metres) {
            const Swimmer& who = legs[leg - 1];
            Line s = base;
            if (!heldByMeet(who.code) && missing.isEmpty())
                missing = who.code.isEmpty() ? QStringLiteral("vuoto") : who.code;
            s.set(L::CodiceAtleta, ResultsFileWriter::numberForm(who.code));
            s.set(L::Cognome, who.cognome);
            s.set(L::Nome, who.nome);
            s.set(L::ProgressivoStaffettista, QString::number(leg));
            s.set(L::TempoRisultato, time);
            s.set(L::Status, rowState);
            s.set(L::TipoRisultato, QStringLiteral("P"));
            s.set(L::Passaggio, metres);
            m_lines.append(s.text());
            ++m_out.splits;
        };
        // A first swimmer's code of a single blank counts as none.
        const bool hasFirst = legs[0].code > QLatin1String(" ");
        const QString type = r.valueAt(row, cGara).toString().mid(2, 4);
        // The closing row: the team's time at the full distance, once every change of swimmer is timed.
        int changes[3] = {1, 2, 3};
        QString full = QStringLiteral("100");
        if (type == QLatin1String("4X50")) {
            full = QStringLiteral("200");
        } else if (type == QLatin1String("4X10")) {
            changes[0] = 2, changes[1] = 4, changes[2] = 6;
            full = QStringLiteral("400");
        } else if (type == QLatin1String("4X20")) {
            changes[0] = 4, changes[1] = 8, changes[2] = 12;
            full = QStringLiteral("800");
        }
        bool allTimed = hasFirst;
        for (int c : changes)
            allTimed = allTimed && !r.valueAt(row, cSplit1 + c - 1).toString().isEmpty();
        for (int k = 1; k <= 15 && hasFirst; ++k) {
            const QString split = r.valueAt(row, cSplit1 + k - 1).toString();
            QString metres;
            int leg = 0;
            // The finish is written once, by the closing row: a split stored at the full distance
            // (a touch-pad load, the program's own import of the closing row) is not a row of its own.
            if (split > QLatin1String(" ") && ResultsFileWriter::relaySplit(type, k, &metres, &leg) &&
                !(allTimed && metres == full))
                splitRow(leg, ResultsFileWriter::timeForm(split),
                         split == QLatin1String("99.99.99") ? QStringLiteral("S") : QStringLiteral("_"), metres);
        }
        if (allTimed)
            splitRow(4, resultForm, tempo == QLatin1String("99.99.99") ? QStringLiteral("S") : QStringLiteral("_"),
                     full);
        if (!missing.isEmpty())
            leaveOut();
        else
            named();
    }
    return true;
}

} // namespace

ResultsFileWriter::Outcome ResultsFileWriter::write(Connection& db, const QString& path, const Meet& meet,
                                                    Progress& progress)
{
    Outcome out;
    auto failed = [&out](const QString& error) {
        out = Outcome();
        out.error = error;
        return out;
    };
    // The filled dates and times stay only when the file that carries them is written, and the
    // file is handed over only with their commit: it is written whole beside its place first.
    Transaction tx(db);
    if (!tx.isActive())
        return failed(QStringLiteral("Errore del database: ") + db.lastError());
    Export job(db, meet, out);
    if (!job.loadSwimmers() || !job.pass(false, progress) || !job.pass(true, progress))
        return failed(QStringLiteral("Errore del database: ") + job.error());
    QString error;
    AnsiText::PendingFile file(path);
    if (!file.write(job.lines(), &error))
        return failed(error);
    out.unwritable = EntriesFileWriter::unwritableLines(job.lines());
    if (!tx.commit())
        return failed(QStringLiteral("Errore del database: ") + db.lastError());
    // Past the commit the dates stay: they are what the next export fills in anyway, so a retry
    // writes the same file. The operator is told the file was not written, not that nothing changed.
    if (!file.place(&error))
        return failed(job.filledDates()
                          ? error + QStringLiteral("\nLe date e le ore di gara mancanti sono state comunque salvate.")
                          : error);
    out.ok = true;
    return out;
}
