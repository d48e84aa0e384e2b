/*
 * Helpers that turn a recordset's rows into texts a test can compare, and column maps into INSERT
 * statements. rowTexts rewinds the recordset before reading, so a recordset already moved still
 * gives every row, and it leaves it at its end. withEventKey and entryColumns fill the key columns
 * of an event row from one "|"-separated key before the row is inserted.
 */
#include "support/TableRows.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

QStringList rowTexts(Recordset& r, const QString& nullText)
{
    QStringList out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        QStringList cols;
        for (int i = 0; i < r.fieldCount(); ++i) {
            const QVariant v = r.valueAt(r.position(), i);
            // NULL and an empty text stay apart: with the default, a NULL column reads "<null>"
            // and an empty one reads "".
            cols.append(v.isNull() ? nullText : v.toString());
        }
        out.append(cols.join(u'|'));
    }
    return out;
}

int insertRow(Connection& c, const QString& table, const QVariantMap& values)
{
    QStringList cols, marks;
    QVariantList params;
    // QVariantMap walks its keys in sorted order, so column names and bound values always line up;
    // the values go through "?" marks, while table and column names are written into the statement
    // text.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    return c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     params);
}

qint64 addRow(Connection& c, const QString& table, const QVariantMap& values)
{
    // A failed insert is recorded and the test goes on.
    EXPECT_EQ(insertRow(c, table, values), 1) << c.lastError().toStdString();
    return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

QVariantMap withEventKey(const QString& event, const QVariantMap& values)
{
    const QStringList key = event.split(QLatin1Char('|'));
    QVariantMap all = values;
    const char* names[] = {"Gara", "SessoGara", "CategoriaGara", "AnnoGara", "LivelloGara"};
    for (int i = 0; i < 5; ++i)
        if (!all.contains(QString::fromLatin1(names[i])))
            all.insert(QString::fromLatin1(names[i]), key.value(i));
    return all;
}

QVariantMap entryColumns(const QString& event, const QVariantMap& values)
{
    QVariantMap all = withEventKey(event, values);
    if (!all.contains(QStringLiteral("FlagStaffetta")))
        all.insert(QStringLiteral("FlagStaffetta"), event.mid(3, 1).toUpper() == QLatin1String("X") ? "S" : "A");
    return all;
}
