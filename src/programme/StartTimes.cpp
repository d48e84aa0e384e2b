/*
 * Checks and completes a start time typed as hh.mm, works out when an event ends from its start
 * and duration, and chains the start times of listed rows. In the chain, each computed time is fed
 * back in as the start of the next row on the same date.
 */
#include "programme/StartTimes.h"

#include "platform/Numbers.h"

#include <cmath>

StartTimeCheck controllaOraGara(const QString& typed)
{
    // Two characters as hours, with "0" before a single digit and ".00" after.
    const auto wholeHours = [](const QString& s) {
        const QString h = s.size() < 2 ? QStringLiteral("0") + s.left(1) : s.left(2);
        return h + QStringLiteral(".00");
    };
    StartTimeCheck out;
    QString t = typed;
    // One past the dot's index, so 0 means no dot: "8" gives 0, "7.4" gives 2, "16.2" gives 3.
    const int p = int(t.indexOf(u'.')) + 1;
    switch (p) {
    case 0:
        t = wholeHours(t);
        break;
    case 1:
        // A leading dot: what follows it is taken as the hours, so ".5" becomes "05.00".
        t = wholeHours(t.mid(1, 2));
        break;
    case 2:
        if (t.size() == 2)
            t = QStringLiteral("0") + t + QStringLiteral("00");
        else if (t.size() == 3)
            t = QStringLiteral("0") + t + QStringLiteral("0");
        else
            t = QStringLiteral("0") + t.left(4);
        break;
    case 3:
        if (t.size() == 4)
            t += QStringLiteral("0");
        break;
    default:
        out.refused = true;
        break;
    }
    if (!out.refused) {
        const QString hours = t.left(2);
        if (!Numbers::readsAsNumber(hours) || Numbers::readSettings(hours) > 24 ||
            Numbers::readSettings(t.mid(3, 2)) > 59)
            out.refused = true;
    }
    out.text = Numbers::readSettings(t) == 0 ? QString() : t;
    return out;
}

QString fineGara(const QString& ora, double minuti)
{
    int hours = int(Numbers::readSettings(ora.left(2)));
    const double total = minuti + int(Numbers::readSettings(ora.mid(3, 2)));
    // Example: "09.50" plus 25 minutes gives a total of 75, a carry of 1 and 15 minutes, so the
    // result is "10.15".
    const int carry = int(std::floor(total / 60));
    const int minutes = int(total - 60 * carry);
    hours += carry;
    if (hours >= 24)
        hours -= 24;
    return QStringLiteral("%1.%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

QVector<QString> catenaOrari(const QVector<ChainRow>& rows)
{
    QVector<QString> out;
    out.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const ChainRow& r = rows[i];
        if (i > 0 && r.data == rows[i - 1].data && !r.gara.isEmpty())
            out.append(fineGara(out[i - 1], rows[i - 1].durata));
        else
            out.append(r.ora);
    }
    return out;
}
