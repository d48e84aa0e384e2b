#include "timing/MasterProtocol.h"

#include "platform/Numbers.h"

#include <cmath>
#include <limits>

namespace MasterProtocol {

namespace {

bool sixDigits(const QString& s)
{
    if (s.size() != 6)
        return false;
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

QByteArray padded(QByteArray s)
{
    while (s.size() < kMinimumLength)
        s += ' ';
    return s + "\r\n";
}

} // namespace

Message parse(const QString& body)
{
    Message m;
    const QString code = body.left(3);
    if (code == QLatin1String("104")) {
        const QString t = body.mid(10, 6);
        if (!sixDigits(t))
            return m;
        m.kind = Kind::Start;
        m.timeStamp = t.left(2) + u':' + t.mid(2, 2) + u'.' + t.mid(4, 2);
    } else if (code == QLatin1String("013")) {
        m.kind = Kind::Reset;
    } else if (code == QLatin1String("001") || code == QLatin1String("002")) {
        const QString t = body.mid(12, 6);
        if (!sixDigits(t))
            return m;
        // Blanks skipped, the longest leading number, no number reads 0.
        const double n = Numbers::readSettings(body.mid(4, 5));
        const double lane = std::floor(n / 256);
        // An exponent among the five characters ("01e79") can spell a number no lane can be: that
        // is line noise, not a touch.
        if (!(lane >= std::numeric_limits<int>::min() && lane <= std::numeric_limits<int>::max()))
            return m;
        m.kind = Kind::Time;
        m.tempo = t.left(2) + u'.' + t.mid(2, 2) + u'.' + t.mid(4, 2);
        m.corsia = int(lane);
        m.vasca = int(Numbers::roundHalfEven(n - 256 * lane));
    }
    return m;
}

qsizetype formStart(const QString& line)
{
    for (qsizetype p = qMax<qsizetype>(0, line.size() - kMaximumLength); p <= line.size() - kMinimumLength; ++p)
        if (line.at(p + 3) == u' ' && parse(line.mid(p)).kind != Kind::Other)
            return p;
    return -1;
}

QByteArray startMessage(const QString& hhmmss)
{
    return padded("104 00000 " + hhmmss.toLatin1());
}

QByteArray timeMessage(int lane, int length, const QString& mmsscc, const char* code)
{
    return padded(QByteArray(code) + ' ' + QByteArray::number(lane * 256 + length).rightJustified(5, '0') + " 00" +
                  mmsscc.toLatin1());
}

QByteArray resetMessage()
{
    return padded("013");
}

} // namespace MasterProtocol
