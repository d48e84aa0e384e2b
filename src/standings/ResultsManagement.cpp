/*
 * Keeps the entries table Iscrizioni and its grouped summary tempGare in step while the operator
 * regroups, trims, deletes and moves times. Every key comparison is built from entryField and
 * keyValue, which fold a missing value to empty text, ignore letter case and cut the category to
 * 12 characters on both sides, so a tempGare row selects exactly the entries it was grouped from.
 * Each operation opens a Transaction, reads the entries it will touch, changes them one statement
 * at a time while reporting progress, and ends in finish. finish rebuilds tempGare through
 * ricaricaTempGare and commits, so the entries and the summary are committed together. reselect
 * and searchFields find the row to show again after a regroup, using tempGareQuery's order.
 */
#include "standings/ResultsManagement.h"

#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"
#include "platform/TextCase.h"
#include "shell/ResultRule.h"

#include <cmath>

namespace ResultsManagement {

namespace {

// The event table keeps the first 12 characters of a category; entries are grouped and chosen
// by the same 12 characters, so that every row of the table selects exactly the entries it
// counts (two long categories that differ only further on are one row, not two rows that
// select nothing).
constexpr int kCategoryWidth = 12;

// Text bound as text, never as NULL, even when empty.
QVariant textParam(const QString& s)
{
    // A null QVariant would bind NULL, and "x = NULL" is never true in SQL, so an empty key field
    // could not match the COALESCE(..., '') side.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// The five key fields of an event row. Each is named once here so that entryField and keyValue
// stay paired field by field.
enum class Field { Gara, Sesso, Categoria, Anno, Livello };

// The entries' side of a key comparison: a missing value reads as empty text.
QString entryField(Field f)
{
    switch (f) {
    case Field::Gara:
        return QStringLiteral("COALESCE(Gara, '')");
    case Field::Sesso:
        return QStringLiteral("COALESCE(SessoGara, '')");
    case Field::Categoria:
        // The literal 12 here must equal kCategoryWidth, or the two sides of a category comparison
        // would be cut differently.
        return QStringLiteral("substr(COALESCE(CategoriaGara, ''), 1, 12)");
    case Field::Anno:
        return QStringLiteral("COALESCE(AnnoGara, '')");
    case Field::Livello:
        return QStringLiteral("COALESCE(LivelloGara, '')");
    }
    return QString();
}

QString keyValue(const EventKey& k, Field f)
{
    switch (f) {
    case Field::Gara:
        return k.gara;
    case Field::Sesso:
        return k.sesso;
    case Field::Categoria:
        // "Esordienti A1" (13 characters) compares as "Esordienti A", just as the SQL side cuts
        // it.
        return k.categoria.left(kCategoryWidth);
    case Field::Anno:
        return k.anno;
    case Field::Livello:
        return k.livello;
    }
    return QString();
}

// "field = ? AND ..." for the fields, with their values appended to params.
QString keyConditions(const QList<Field>& fields, const EventKey& k, QVariantList& params)
{
    // Placeholders and params are appended in the same field order, so the caller's params list
    // must not gain other values between this call and binding.
    QStringList parts;
    for (Field f : fields) {
        parts.append(entryField(f) + QStringLiteral(" = ? COLLATE NOCASE"));
        params.append(textParam(keyValue(k, f)));
    }
    return parts.join(QStringLiteral(" AND "));
}

// The full key: trimming and the time move use it to pick the entries of one tempGare row and no
// others.
const QList<Field> kAllKeyFields{Field::Gara, Field::Sesso, Field::Categoria, Field::Anno, Field::Livello};

// A stored year as the text a key field holds: 2011 as "2011".
QString asKeyText(const QVariant& v)
{
    // A missing value gives a null QString, which textParam then binds as empty text.
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return Numbers::plainText(v.toDouble());
}

// The "N. Amm." cell as a count: anything that is not a number is no count.
qint64 admittedCount(const QVariant& v)
{
    // Zero, negative and non-numeric cells all give 0. "12.7" floors to 12.
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString && !Numbers::readsAsNumber(v.toString()))
        return 0;
    const double d = v.toString().trimmed().toDouble();
    return d > 0 ? qint64(std::floor(d)) : 0;
}

// An outcome that carries a failure message; rows stays at its default.
Outcome failed(const QString& error)
{
    Outcome o;
    o.ok = false;
    o.error = error;
    return o;
}

Outcome failure(Connection& c)
{
    return failed(c.lastError());
}

// Ends an operation: rebuilds the table inside the operation's transaction and commits both.
Outcome finish(Connection& c, Transaction& t, int rows)
{
    // If the rebuild fails, its outcome is returned and commit is never reached.
    Outcome o = ricaricaTempGare(c);
    if (!o.ok)
        return o;
    if (!t.commit())
        return failure(c);
    // The operation's own count replaces the rebuild's group count.
    o.rows = rows;
    return o;
}

void report(Progress& progress, int done, int total)
{
    // done * 100 is computed in 64 bits so that large counts cannot overflow; with no work at all
    // the bar shows 100. For example, 3 of 8 gives 37.
    progress.setValue(total > 0 ? int(qint64(done) * 100 / total) : 100);
}

} // namespace

EventKey keyOf(const Recordset& tempGare)
{
    EventKey k;
    // With no current row the key is all empty, and keyConditions then matches only entries whose
    // key fields are all empty or missing.
    if (!tempGare.hasCurrent())
        return k;
    k.gara = tempGare.text(QStringLiteral("Gara"));
    k.sesso = tempGare.text(QStringLiteral("SessoGara"));
    k.categoria = tempGare.text(QStringLiteral("CategoriaGara"));
    k.anno = tempGare.text(QStringLiteral("AnnoGara"));
    k.livello = tempGare.text(QStringLiteral("LivelloGara"));
    return k;
}

QString tempGareQuery()
{
    // Text order regardless of letter case, as the table's rows were grouped.
    return QStringLiteral("SELECT * FROM tempGare ORDER BY Gara COLLATE NOCASE, SessoGara COLLATE NOCASE, "
                          "CategoriaGara COLLATE NOCASE, AnnoGara COLLATE NOCASE, LivelloGara COLLATE NOCASE, ID");
}

// Grouped on the whole category, not on its first 12 characters as tempGare is. *ok reports
// whether the query opened, and the list is empty when it did not.
QStringList categoryList(Connection& c, bool* ok)
{
    QStringList out;
    Recordset r(QString(), &c);
    // Distinct as the key fields are compared: letter case aside, a missing value as empty text.
    const bool opened = r.open(QStringLiteral("SELECT MIN(COALESCE(CategoriaGara, '')) AS CategoriaGara FROM "
                                              "Iscrizioni GROUP BY COALESCE(CategoriaGara, '') COLLATE NOCASE"));
    if (ok)
        *ok = opened;
    if (!opened)
        return out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out.append(r.text(QStringLiteral("CategoriaGara")));
    return out;
}

// The groups are read before the delete, so a failed read leaves the old tempGare rows in place.
// NumeroIscrizioni is the entry count of each folded group.
Outcome ricaricaTempGare(Connection& c)
{
    Transaction t(c);
    if (!t.isActive())
        return failure(c);
    Recordset groups(QString(), &c);
    // This gives "COALESCE(Gara, '') COLLATE NOCASE, COALESCE(SessoGara, '') COLLATE NOCASE, ..."
    // with one term per key field, the category already cut by substr.
    const QString groupBy = QStringList{entryField(Field::Gara), entryField(Field::Sesso), entryField(Field::Categoria),
                                        entryField(Field::Anno), entryField(Field::Livello)}
                                .join(QStringLiteral(" COLLATE NOCASE, ")) +
                            QStringLiteral(" COLLATE NOCASE");
    // MIN picks one stored spelling of each folded group, the same one every time.
    const QString sql = QStringLiteral("SELECT MIN(") + entryField(Field::Gara) + QStringLiteral(") AS Gara, MIN(") +
                        entryField(Field::Sesso) + QStringLiteral(") AS SessoGara, MIN(") +
                        entryField(Field::Categoria) + QStringLiteral(") AS CategoriaGara, MIN(") +
                        entryField(Field::Anno) + QStringLiteral(") AS AnnoGara, MIN(") + entryField(Field::Livello) +
                        QStringLiteral(") AS LivelloGara, COUNT(*) AS NumeroIscrizioni FROM Iscrizioni GROUP BY ") +
                        groupBy;
    if (!groups.open(sql))
        return failed(groups.lastError());
    // execute signals failure with a negative result; otherwise it gives the affected row count.
    if (c.execute(QStringLiteral("DELETE FROM tempGare")) < 0)
        return failure(c);
    const QString insert = QStringLiteral("INSERT INTO tempGare (Gara, SessoGara, CategoriaGara, AnnoGara, "
                                          "LivelloGara, NumeroIscrizioni) VALUES (?, ?, ?, ?, ?, ?)");
    // Counts the inserted groups for the outcome. When called from finish, this count is replaced
    // by the operation's count.
    int rows = 0;
    for (groups.moveFirst(); !groups.eof(); groups.moveNext()) {
        // Capitalised with A-Z only, the row's category stays its group's key: every operation
        // selects by the row's key, and "élite" and "ÉLITE" stay two rows that select their own.
        const QString categoria =
            TextCase::properCaseAsIndex(groups.text(QStringLiteral("CategoriaGara")).left(kCategoryWidth));
        if (c.execute(insert, {textParam(groups.text(QStringLiteral("Gara"))),
                               textParam(groups.text(QStringLiteral("SessoGara"))), textParam(categoria),
                               textParam(groups.text(QStringLiteral("AnnoGara"))),
                               textParam(groups.text(QStringLiteral("LivelloGara"))),
                               groups.value(QStringLiteral("NumeroIscrizioni"))}) < 0)
            return failure(c);
        ++rows;
    }
    if (!t.commit())
        return failure(c);
    Outcome o;
    o.rows = rows;
    return o;
}

// ------------------------------------------------------------------------------ regrouping

QStringList searchFields(Regroup op)
{
    // The fields that reselect matches in turn. The field the operation rewrites is left out,
    // since its remembered value may no longer exist after the change.
    const QString gara = QStringLiteral("Gara"), sesso = QStringLiteral("SessoGara"),
                  categoria = QStringLiteral("CategoriaGara"), anno = QStringLiteral("AnnoGara");
    switch (op) {
    case Regroup::MergeYear:
    case Regroup::SplitYear:
        return {gara, sesso, categoria};
    case Regroup::MergeCategory:
    case Regroup::SplitCategory:
        return {gara, sesso};
    case Regroup::MergeSex:
        return {gara, categoria};
    case Regroup::SplitSex:
        return {gara, categoria, anno};
    }
    return {};
}

// Narrows forward through tempGareQuery's order. From the current position it finds the first row
// whose field matches the remembered value, then continues from there with the next field. For
// example, gara "100 SL" then category "Ragazzi" finds the first "100 SL" row, then the first
// "Ragazzi" row from that point on. It stops at the first field with no match and returns the last
// row found: 0 if even gara fails, -1 only for an empty table.
int reselect(const Recordset& tempGare, Regroup op, const EventKey& remembered)
{
    const int n = tempGare.recordCount();
    if (n == 0)
        return -1;
    auto rememberedValue = [&remembered](const QString& field) {
        if (field == QLatin1String("Gara"))
            return remembered.gara;
        if (field == QLatin1String("SessoGara"))
            return remembered.sesso;
        if (field == QLatin1String("CategoriaGara"))
            return remembered.categoria;
        // searchFields yields only these four names, so any other name falls through to the year.
        return remembered.anno;
    };
    int row = 0;
    for (const QString& field : searchFields(op)) {
        const QString wanted = rememberedValue(field);
        int found = -1;
        for (int r = row; r < n && found < 0; ++r)
            if (TextCase::compareAsIndex(tempGare.valueAt(r, field).toString(), wanted) == 0)
                found = r;
        if (found < 0)
            break;
        row = found;
    }
    return row;
}

Outcome regroup(Connection& c, Regroup op, Scope scope, bool singolaRiga, const EventKey& selected, Progress& progress)
{
    // Only merges can work on a single row, and a single-row merge is always scoped to the
    // selected event.
    const bool merge = op == Regroup::MergeYear || op == Regroup::MergeCategory || op == Regroup::MergeSex;
    if (!merge)
        singolaRiga = false;
    if (singolaRiga)
        scope = Scope::SelectedEvent;

    QString column, value;
    switch (op) {
    case Regroup::MergeYear:
        column = QStringLiteral("AnnoGara");
        // value is an SQL expression inlined into the SELECT, not a bound parameter. Merges write
        // '' or 'X', while splits read the athlete's year or sex, or the entry's own Categoria
        // column.
        value = QStringLiteral("''");
        break;
    case Regroup::MergeCategory:
        column = QStringLiteral("CategoriaGara");
        value = QStringLiteral("''");
        break;
    case Regroup::MergeSex:
        column = QStringLiteral("SessoGara");
        value = QStringLiteral("'X'");
        break;
    case Regroup::SplitYear:
        column = QStringLiteral("AnnoGara");
        // Takes the athlete row with the lowest ID for the code. With no athlete the subquery
        // yields NULL, which asKeyText turns into empty text.
        value =
            QStringLiteral("(SELECT A.Anno FROM Atleti A WHERE A.CodAtl = Iscrizioni.CodAtl ORDER BY A.ID LIMIT 1)");
        break;
    case Regroup::SplitCategory:
        column = QStringLiteral("CategoriaGara");
        value = QStringLiteral("Categoria");
        break;
    case Regroup::SplitSex:
        column = QStringLiteral("SessoGara");
        value =
            QStringLiteral("(SELECT A.Sesso FROM Atleti A WHERE A.CodAtl = Iscrizioni.CodAtl ORDER BY A.ID LIMIT 1)");
        break;
    }

    // Merges never compare the level; separations always do.
    QList<Field> fields;
    // With AllEvents scope no key condition is added, and every individual entry is rewritten. A
    // single-row merge matches gara, category and sex, plus year unless the merge is by category.
    // A merge that is not single-row matches gara alone, so it spans every row of that event.
    if (scope == Scope::SelectedEvent) {
        fields.append(Field::Gara);
        if (singolaRiga) {
            fields << Field::Categoria << Field::Sesso;
            if (op != Regroup::MergeCategory)
                fields << Field::Anno;
        } else if (op == Regroup::SplitCategory) {
            fields << Field::Sesso << Field::Livello;
        } else if (!merge) {
            fields << Field::Sesso << Field::Livello << Field::Categoria;
        }
    }
    QVariantList params;
    // Only individual entries (flag 'A' in any case) are rewritten; relay entries keep their key
    // fields.
    QString sql = QStringLiteral("SELECT ID, ") + value +
                  QStringLiteral(" AS Valore FROM Iscrizioni WHERE FlagStaffetta = 'A' COLLATE NOCASE");
    if (!fields.isEmpty())
        sql += QStringLiteral(" AND ") + keyConditions(fields, selected, params);
    sql += QStringLiteral(" ORDER BY ID");

    Transaction t(c);
    if (!t.isActive())
        return failure(c);
    Recordset chosen(QString(), &c);
    if (!chosen.open(sql, params))
        return failed(chosen.lastError());
    const QString update = QStringLiteral("UPDATE Iscrizioni SET ") + column + QStringLiteral(" = ? WHERE ID = ?");
    // The count of selected entries, used only for the progress fraction.
    const int total = chosen.recordCount();
    int done = 0;
    for (chosen.moveFirst(); !chosen.eof(); chosen.moveNext()) {
        // An entry without its athlete gets empty text: a key field always holds text.
        const QString v = asKeyText(chosen.value(QStringLiteral("Valore")));
        if (c.execute(update, {textParam(v), chosen.value(QStringLiteral("ID"))}) < 0)
            return failure(c);
        report(progress, ++done, total);
    }
    return finish(c, t, done);
}

// ------------------------------------------------------------------------------ trimming

Outcome eliminaNonAmmessi(Connection& c, Scope scope, TrimBy by, const EventKey& selected, const QVariant& admitted,
                          Progress& progress)
{
    // One event to trim: its key and how many entries it admits.
    struct Visit
    {
        EventKey key;
        qint64 admitted;
    };
    Transaction t(c);
    if (!t.isActive())
        return failure(c);
    QVector<Visit> visits;
    if (scope == Scope::SelectedEvent) {
        // The operator's value is used even when it reads as 0; then only entries without a time
        // are removed.
        visits.append({selected, admittedCount(admitted)});
    } else {
        Recordset rows(QString(), &c);
        if (!rows.open(QStringLiteral("SELECT * FROM tempGare WHERE NumeroAmmessi > 0 ORDER BY ID")))
            return failed(rows.lastError());
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            // NumeroAmmessi > 0 in SQL is checked again here because the cell may hold text that
            // admittedCount reads as no count.
            const qint64 a = admittedCount(rows.value(QStringLiteral("NumeroAmmessi")));
            if (a > 0)
                visits.append({keyOf(rows), a});
        }
    }

    const QString time =
        by == TrimBy::EntryTime ? QStringLiteral("TempoIscrizione") : QStringLiteral("TempoConseguito");
    const QString remove = QStringLiteral("DELETE FROM Iscrizioni WHERE ID = ?");
    int deleted = 0;
    for (int i = 0; i < visits.size(); ++i) {
        QVariantList params;
        // Equal times keep the order in which the entries were made.
        const QString sql = QStringLiteral("SELECT ID, Note, ") + time +
                            QStringLiteral(" AS T FROM Iscrizioni WHERE ") +
                            keyConditions(kAllKeyFields, visits[i].key, params) + QStringLiteral(" ORDER BY T, ID");
        Recordset entries(QString(), &c);
        if (!entries.open(sql, params))
            return failed(entries.lastError());
        QVector<QPair<QVariant, QString>> timed;
        for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
            const QVariant id = entries.value(QStringLiteral("ID"));
            const QVariant tv = entries.value(QStringLiteral("T"));
            // By result, a row with a status holds no time, whatever time it keeps.
            const bool missing = by == TrimBy::EntryTime
                                     ? ResultRule::isNoResult(tv)
                                     : !ResultRule::isTimed(tv, entries.value(QStringLiteral("Note")));
            if (missing) {
                if (c.execute(remove, {id}) < 0)
                    return failure(c);
                ++deleted;
            } else {
                timed.append({id, tv.toString()});
            }
        }
        const qint64 a = visits[i].admitted;
        // The first a timed entries stay, and so does any later entry whose time text equals the
        // a-th one. With a = 3 and times 1:00, 1:01, 1:02, 1:02, 1:05, the cut-off is 1:02, so the
        // fourth entry stays and only 1:05 is deleted.
        if (a > 0 && timed.size() > a) {
            const QString cutOff = timed[int(a - 1)].second;
            for (int k = int(a); k < timed.size(); ++k) {
                if (timed[k].second == cutOff)
                    continue;
                if (c.execute(remove, {timed[k].first}) < 0)
                    return failure(c);
                ++deleted;
            }
        }
        // Progress advances once per event visited, not per entry deleted.
        report(progress, i + 1, int(visits.size()));
    }
    return finish(c, t, deleted);
}

// ------------------------------------------------------------------------------ category deletion

bool categoryChosen(const QString& text)
{
    // Empty text and a single blank are not a category choice; only text ordering after one blank
    // is.
    return text.compare(QStringLiteral(" ")) > 0;
}

int countCategory(Connection& c, const QString& category)
{
    // Counts full categories compared without letter case, not the 12-character keys of tempGare.
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE CategoriaGara = ? COLLATE NOCASE"), {category})
        .toInt();
}

QString categoryQuestion(int count, const QString& category)
{
    // The count goes through Numbers::leadingBlankForm before it is placed in the confirmation
    // text.
    return QStringLiteral("Attenzione!\n\rVerranno cancellate n.   ") + Numbers::leadingBlankForm(count) +
           QStringLiteral("   iscrizioni/risultati gara della categoria ") + category +
           QStringLiteral("\r\n\r\nConferma? \r\n");
}

Outcome eliminaCategoria(Connection& c, const QString& category, bool confirmed)
{
    Transaction t(c);
    if (!t.isActive())
        return failure(c);
    int deleted = 0;
    // Without confirmation or a chosen category nothing is deleted, but finish still rebuilds
    // tempGare and commits with 0 rows.
    if (confirmed && categoryChosen(category)) {
        deleted =
            c.execute(QStringLiteral("DELETE FROM Iscrizioni WHERE CategoriaGara = ? COLLATE NOCASE"), {category});
        if (deleted < 0)
            return failure(c);
    }
    return finish(c, t, deleted);
}

// ------------------------------------------------------------------------------ time move

Outcome spostaTempo(Connection& c, Scope scope, const EventKey& selected, Progress& progress)
{
    QVariantList params;
    QString sql = QStringLiteral("SELECT ID, TempoConseguito, Note, FlagStaffetta FROM Iscrizioni");
    if (scope == Scope::SelectedEvent)
        sql += QStringLiteral(" WHERE ") + keyConditions(kAllKeyFields, selected, params);
    sql += QStringLiteral(" ORDER BY ID");

    Transaction t(c);
    if (!t.isActive())
        return failure(c);
    Recordset chosen(QString(), &c);
    if (!chosen.open(sql, params))
        return failed(chosen.lastError());
    // The four placeholders take, in order, the new entry time, its display form, the cleared
    // result's display form and the ID. The relay statement only adds fixed SET clauses, so both
    // statements bind the same list.
    const QString times = QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = ?, TempoIscrizioneForm = ?, "
                                         "TempoConseguito = '', TempoConseguitoForm = ?");
    const QString individual = times + QStringLiteral(" WHERE ID = ?");
    // A relay team's legs are swum again by whoever is named: the codes go, the names stay.
    const QString relay =
        times + QStringLiteral(", CodAtl = '', CodAtl1 = '', CodAtl2 = '', CodAtl3 = '' WHERE ID = ?");
    const int total = chosen.recordCount();
    int done = 0;
    for (chosen.moveFirst(); !chosen.eof(); chosen.moveNext()) {
        // A time kept beside a status is no result: the row gets the entry time of a row without
        // one, so a trim by entry time never admits a disqualified or absent swimmer.
        const QVariant achieved = ResultRule::isStatus(chosen.value(QStringLiteral("Note")))
                                      ? QVariant(QString())
                                      : chosen.value(QStringLiteral("TempoConseguito"));
        // An empty achieved time, including one dropped for a status, is shown as kNoTimeDisplay.
        const QVariant display =
            !achieved.isNull() && !achieved.toString().isEmpty() ? achieved : QVariant(kNoTimeDisplay);
        // Only a flag of exactly "S" is treated as a relay here.
        const bool isRelay = chosen.text(QStringLiteral("FlagStaffetta")) == QLatin1String("S");
        if (c.execute(isRelay ? relay : individual,
                      {achieved, display, kNoTimeDisplay, chosen.value(QStringLiteral("ID"))}) < 0)
            return failure(c);
        report(progress, ++done, total);
    }
    // The outcome counts every entry rewritten, not only those that had a time.
    return finish(c, t, done);
}

} // namespace ResultsManagement
