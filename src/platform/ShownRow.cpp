#include "platform/ShownRow.h"

#include "platform/Database.h"
#include "platform/DatabaseInternal.h"

#include <optional>

using namespace DatabaseInternal;

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool blank(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QString shownText(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("(vuoto)") : v.toString();
}

// The value of `shown` for a column, whatever its letter case.
std::optional<QVariant> shownValue(const QVariantMap& shown, const QString& column)
{
    const auto it = shown.constFind(column);
    if (it != shown.cend())
        return *it;
    for (auto i = shown.cbegin(); i != shown.cend(); ++i)
        if (i.key().compare(column, Qt::CaseInsensitive) == 0)
            return *i;
    return std::nullopt;
}

} // namespace

QString ShownSave::refusal(const QString& rowName) const
{
    const QString typedText =
        typed.isEmpty() ? QString()
                        : QStringLiteral(" Valori scritti, non salvati: ") + typed.join(QStringLiteral(", ")) + u'.';
    if (verdict == Verdict::Gone)
        return rowName + QStringLiteral(" non esiste più: nulla è stato salvato.") + typedText;
    return rowName +
           QStringLiteral(" è stata cambiata da un'altra finestra o da un altro programma dopo essere stata "
                          "mostrata (") +
           columns.join(QStringLiteral(", ")) +
           QStringLiteral("): nulla è stato salvato; ora è mostrata com'è nell'archivio.") + typedText;
}

namespace ShownRow {

bool sameValue(const QVariant& typed, const QVariant& shown)
{
    if (blank(typed) || blank(shown))
        return blank(typed) && blank(shown);
    if (typed.toString() == shown.toString())
        return true;
    if (!isNumber(typed) && !isNumber(shown))
        return false;
    bool a = false, b = false;
    const double x = typed.toDouble(&a);
    const double y = shown.toDouble(&b);
    return a && b && x == y;
}

ShownSave save(Connection& c, const QString& table, const QString& keyColumn, const QVariant& key,
               const QStringList& columns, const QVariantList& typed, const QVariantMap& shown,
               const QHash<QString, QString>& derived)
{
    ShownSave out;
    const QString t = quoteIdent(table);
    const QString k = quoteIdent(keyColumn);
    const auto sourceOf = [&derived](const QString& column) {
        for (auto it = derived.cbegin(); it != derived.cend(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                return it.value();
        return QString();
    };
    // The columns whose value differs from the one shown (every one without a row shown).
    QStringList changed;
    for (int i = 0; i < columns.size(); ++i) {
        if (!sourceOf(columns[i]).isEmpty())
            continue;
        const std::optional<QVariant> was = shownValue(shown, columns[i]);
        if (shown.isEmpty() || !was || !sameValue(typed.value(i), *was))
            changed.append(columns[i]);
    }
    QStringList sets, compared;
    QVariantList setValues, comparedValues;
    for (int i = 0; i < columns.size(); ++i) {
        const QString source = sourceOf(columns[i]);
        const bool copy = !source.isEmpty();
        const QVariant value = typed.value(i);
        if (!changed.contains(copy ? source : columns[i], Qt::CaseInsensitive)) {
            const std::optional<QVariant> was = shownValue(shown, columns[i]);
            if (!was)
                continue;
            const QString col = quoteIdent(columns[i]);
            if (copy) {
                // A copy that does not match its unchanged value is made again from the value
                // shown, only while the file still holds that value.
                const std::optional<QVariant> from = shownValue(shown, source);
                if (from && !sameValue(value, *was)) {
                    sets.append(col + QStringLiteral(" = CASE WHEN ") + quoteIdent(source) +
                                QStringLiteral(" IS ? THEN ? ELSE ") + col + QStringLiteral(" END"));
                    setValues << *from << value;
                }
            } else if (was->isNull() && !value.isNull()) {
                // A column without a value takes the empty text every save of the row always
                // wrote, only while the file still has none: a value stored meanwhile stands.
                sets.append(col + QStringLiteral(" = IFNULL(") + col + QStringLiteral(", ?)"));
                setValues.append(value);
            }
            continue;
        }
        sets.append(quoteIdent(columns[i]) + QStringLiteral(" = ?"));
        setValues.append(value);
        if (copy)
            continue;
        out.typed.append(columns[i] + u' ' + shownText(value));
        const std::optional<QVariant> was = shownValue(shown, columns[i]);
        if (was && !shown.isEmpty()) {
            compared.append(columns[i]);
            comparedValues.append(*was);
        }
    }
    const auto failed = [&out, &c]() {
        out.verdict = ShownSave::Verdict::Failed;
        out.error = c.lastError();
        return out;
    };
    if (sets.isEmpty()) {
        // Nothing to write: the save is still a write of the row, refused as every write is when
        // the file cannot take one, and it finds whether the row is still there. A column set to
        // itself leaves the file's bytes as they were.
        const QString same = columns.isEmpty() ? k : quoteIdent(columns.first());
        const int there = c.execute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + same +
                                        QStringLiteral(" = ") + same + QStringLiteral(" WHERE ") + k +
                                        QStringLiteral(" = ?"),
                                    {key});
        if (there < 0)
            return failed();
        out.verdict = there > 0 ? ShownSave::Verdict::Unchanged : ShownSave::Verdict::Gone;
        return out;
    }
    QString sql = QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE ") + k + QStringLiteral(" = ?");
    for (const QString& col : compared)
        sql += QStringLiteral(" AND ") + quoteIdent(col) + QStringLiteral(" IS ?");
    QVariantList params = setValues;
    params.append(key);
    params.append(comparedValues);
    const int n = c.execute(sql, params);
    if (n < 0)
        return failed();
    if (n > 0) {
        out.verdict = ShownSave::Verdict::Saved;
        return out;
    }
    // No row changed: the row is gone, or a column to write holds another value than the one shown.
    QStringList tests;
    for (const QString& col : compared)
        tests.append(quoteIdent(col) + QStringLiteral(" IS ?"));
    QVariantList testValues = comparedValues;
    testValues.append(key);
    bool found = false;
    c.setError(QString());
    const bool read = c.query(QStringLiteral("SELECT 1") + (tests.isEmpty() ? QString() : u',' + tests.join(u',')) +
                                  QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE ") + k + QStringLiteral(" = ?"),
                              testValues, [&](const QueryRow& row) {
                                  found = true;
                                  for (int i = 0; i < compared.size(); ++i)
                                      if (row.integer(i + 1) == 0)
                                          out.columns.append(compared[i]);
                                  return false;
                              });
    if (!read)
        return failed();
    out.verdict = found ? ShownSave::Verdict::Changed : ShownSave::Verdict::Gone;
    return out;
}

QVariantMap shownRow(const Recordset& rs)
{
    QVariantMap out;
    if (!rs.hasCurrent())
        return out;
    const QStringList names = rs.fieldNames();
    // A joined column shown beside the row's own never shadows one of them.
    for (int i = names.size() - 1; i >= 0; --i)
        out.insert(names[i], rs.valueAt(rs.position(), i));
    return out;
}

} // namespace ShownRow
