#include "support/TableRows.h"

#include "platform/Database.h"

QStringList rowTexts(Recordset& r, const QString& nullText)
{
    QStringList out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        QStringList cols;
        for (int i = 0; i < r.fieldCount(); ++i) {
            const QVariant v = r.valueAt(r.position(), i);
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
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    return c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     params);
}
