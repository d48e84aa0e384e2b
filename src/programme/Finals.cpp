/*
 * Builds a final from an event's timed results and counts entries and results of the target event.
 * Every query matches the five key fields through keyMatch, with keyParams supplying the values in
 * the same order. creaFinale works inside one transaction: it optionally clears the target, reads
 * the source's timed rows fastest first, keeps one row per athlete, reports athletes with several
 * rows and any tie at the cut, then inserts the admitted rows as target entries and commits. When
 * any step fails, the outcome holds only the error.
 */
#include "programme/Finals.h"

#include "platform/Database.h"
#include "shell/FirstRowJoins.h"
#include "shell/Globals.h"
#include "shell/ResultRule.h"

#include <QHash>

namespace {

// The five key fields of the entries (of `table` when named), letter case ignored.
QString keyMatch(const QString& table = QString())
{
    // With a table named, the prefix qualifies each column so the match also works inside a join.
    const QString t = table.isEmpty() ? QString() : table + u'.';
    // The single %1 fills every occurrence, and the five placeholders follow the order of
    // keyParams.
    return QStringLiteral("%1Gara = ? COLLATE NOCASE AND %1SessoGara = ? COLLATE NOCASE AND %1CategoriaGara = ? "
                          "COLLATE NOCASE AND %1AnnoGara = ? COLLATE NOCASE AND %1LivelloGara = ? COLLATE NOCASE")
        .arg(t);
}

QVariantList keyParams(const EventKey& k)
{
    return {k.gara, k.sesso, k.categoria, k.anno, k.livello};
}

} // namespace

int iscrizioniEvento(Connection& c, const EventKey& target)
{
    const QVariant n =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE ") + keyMatch(), keyParams(target));
    return n.isNull() ? -1 : n.toInt();
}

int risultatiEvento(Connection& c, const EventKey& target)
{
    // A result here is either a time or a status, as ResultRule's rule defines it.
    const QVariant n =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE ") + keyMatch() + QStringLiteral(" AND ") +
                     ResultRule::sqlHasResult(QStringLiteral("TempoConseguito"), QStringLiteral("Note")),
                 keyParams(target));
    return n.isNull() ? -1 : n.toInt();
}

QString FinalsOutcome::notice() const
{
    QStringList parts;
    // Each part is separated from the next by a blank line, and the notice is empty when there
    // were neither repeats nor a tie.
    if (!repeated.isEmpty())
        parts << QStringLiteral("Atleti con più risultati nella gara di origine, ammessi una volta con il tempo "
                                "migliore (controllare le righe):\n") +
                     repeated.join(u'\n');
    if (!tiedOut.isEmpty())
        parts << QStringLiteral("Parità per l'ultimo posto con il tempo %1 (valutare uno spareggio):\nammessi: %2\n"
                                "non ammessi: %3")
                     .arg(tieTime, tiedIn.join(QStringLiteral(", ")), tiedOut.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral("\n\n"));
}

FinalsOutcome creaFinale(Connection& c, const EventKey& source, const EventKey& target, int count, bool replace)
{
    FinalsOutcome out;
    // Each return before commit() leaves the transaction uncommitted, so a deletion done when
    // `replace` is set is not kept on failure.
    Transaction t(c);
    if (replace && c.execute(QStringLiteral("DELETE FROM Iscrizioni WHERE ") + keyMatch(), keyParams(target)) < 0) {
        out.error = c.lastError();
        return out;
    }
    // Only a row whose result is a time ranks: a status stored beside a time is no result.
    Recordset src(QString(), &c);
    // Sorting by time and then by ID keeps equal times in the order they were entered, and the
    // admission below relies on that order.
    if (!src.open(QStringLiteral("SELECT Iscrizioni.ID, Iscrizioni.CodAtl, Iscrizioni.CodSoc, Iscrizioni.Categoria, "
                                 "Iscrizioni.TempoConseguito, Atleti.Cognome, Atleti.Nome FROM Iscrizioni") +
                      FirstRowJoins::atleta(QStringLiteral("Iscrizioni")) + QStringLiteral(" WHERE ") +
                      keyMatch(QStringLiteral("Iscrizioni")) + QStringLiteral(" AND ") +
                      ResultRule::sqlIsTimed(QStringLiteral("Iscrizioni.TempoConseguito"),
                                             QStringLiteral("Iscrizioni.Note")) +
                      QStringLiteral(" ORDER BY Iscrizioni.TempoConseguito, Iscrizioni.ID"),
                  keyParams(source))) {
        out.error = src.lastError();
        return out;
    }
    // When both surname and name are blank, the athlete's code stands in.
    const auto nameAt = [&](int i) {
        const QString name = (src.valueAt(i, QStringLiteral("Cognome")).toString() + u' ' +
                              src.valueAt(i, QStringLiteral("Nome")).toString())
                                 .trimmed();
        return name.isEmpty() ? src.valueAt(i, QStringLiteral("CodAtl")).toString() : name;
    };
    // One place per athlete: his rows after the first (his best) are passed over and named.
    QHash<QString, QStringList> timesOf;
    QStringList repeatedOrder;
    QVector<int> athletes; // the first row of each athlete, fastest first
    // Since the rows are ordered fastest first, the first row of a code is its best time. A row
    // with no code is never merged and always takes a place of its own. For example, code A at
    // rows 0 and 3 keeps row 0; A is recorded once in repeatedOrder, when its second row is met,
    // and both times are listed.
    for (int i = 0; i < src.recordCount(); ++i) {
        const QString code = src.valueAt(i, QStringLiteral("CodAtl")).toString().trimmed();
        const QString time = src.valueAt(i, QStringLiteral("TempoConseguito")).toString();
        if (code.isEmpty()) {
            athletes.append(i);
            continue;
        }
        auto it = timesOf.find(code);
        if (it == timesOf.end()) {
            timesOf.insert(code, {time});
            athletes.append(i);
            continue;
        }
        if (it->size() == 1)
            repeatedOrder.append(code);
        it->append(time);
    }
    // Rows without a code all share the empty key, but repeatedOrder never holds an empty code, so
    // their names are never looked up.
    QHash<QString, QString> nameOfCode;
    for (int i : athletes)
        nameOfCode.insert(src.valueAt(i, QStringLiteral("CodAtl")).toString().trimmed(), nameAt(i));
    for (const QString& code : repeatedOrder)
        out.repeated << nameOfCode.value(code) + QStringLiteral(" (") + timesOf.value(code).join(QStringLiteral(", ")) +
                            u')';

    // A negative `count` yields a negative admitted value, and no row is then inserted.
    const int admitted = std::min<int>(count, int(athletes.size()));
    // Exactly `count` go (equal times in the order of entry); a tie across the cut is told. Two
    // times the result list prints alike (under manual timing, to the tenth) are a tie.
    if (admitted > 0 && admitted < athletes.size()) {
        const bool manuale = ResultRule::isManualTiming(tipoCronometraggio.toText());
        QStringList times;
        for (int i : athletes)
            times << ResultRule::comparedTime(src.valueAt(i, QStringLiteral("TempoConseguito")).toString(), manuale);
        // For example, with count 8 and 9 athletes, positions 7 and 8 are compared; when they are
        // equal, every athlete with that compared time is named, those before position 8 as
        // admitted.
        const bool tie = times.at(admitted) == times.at(admitted - 1);
        for (int pos = 0; tie && pos < times.size(); ++pos)
            if (times.at(pos) == times.at(admitted))
                (pos < admitted ? out.tiedIn : out.tiedOut) << nameAt(athletes[pos]);
        if (tie)
            out.tieTime = times.at(admitted);
    }
    // The achieved time becomes both entry times of the new row.
    for (int k = 0; k < admitted; ++k) {
        const int i = athletes[k];
        const QVariant time = src.valueAt(i, QStringLiteral("TempoConseguito"));
        if (c.execute(
                QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Categoria, Gara, SessoGara, CategoriaGara, "
                               "AnnoGara, LivelloGara, TempoIscrizione, TempoIscrizioneForm, FlagStaffetta) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
                {src.valueAt(i, QStringLiteral("CodAtl")), src.valueAt(i, QStringLiteral("CodSoc")),
                 src.valueAt(i, QStringLiteral("Categoria")), target.gara, target.sesso, target.categoria, target.anno,
                 target.livello, time, time}) < 0) {
            // The outcome is reset so that no partial count or warnings are reported alongside the
            // error.
            out = FinalsOutcome();
            out.error = c.lastError();
            return out;
        }
        ++out.created;
    }
    // A failed commit is reported like a failed insert, with only the error.
    if (!t.commit()) {
        out = FinalsOutcome();
        out.error = c.lastError();
    }
    return out;
}
