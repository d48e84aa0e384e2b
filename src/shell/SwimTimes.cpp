#include "shell/SwimTimes.h"

#include "platform/Numbers.h"
#include "shell/KeyFilters.h"

#include <cmath>

namespace {

// Characters i to j (from 1) of a text; fewer, or none, when it is shorter.
QString part(const QString& t, int i, int j)
{
    return t.mid(i - 1, j - i + 1);
}

bool dotAt(const QString& t, int i)
{
    return i <= t.size() && t[i - 1] == u'.';
}

double value(const QString& t)
{
    return Numbers::timeTextValue(t);
}

// An eight-character text with dots put at its separator positions.
QString withDots(const QString& t)
{
    return part(t, 1, 2) + u'.' + part(t, 4, 5) + u'.' + part(t, 7, 8);
}

QString twoDigits(qint64 n)
{
    return QString::number(n).rightJustified(2, u'0');
}

struct Split
{
    qint64 minutes;
    qint64 seconds;
    qint64 hundredths;
};

// Rounds once, half to even, to whole hundredths, so the hundredths never reach 100.
Split split(double seconds)
{
    const qint64 h = static_cast<qint64>(Numbers::roundHalfEven(std::fabs(seconds) * 100.0));
    return {h / 6000, (h % 6000) / 100, h % 100};
}

// Completes a typed time by its length and where its dots stand. Two digits before the first
// dot below 18 are minutes, from 18 up seconds; the rules go by positions only. With
// `rebuild`, a text that is eight characters long as it comes, or is completed from m.s.c, gets
// its dots put at positions 3 and 6; any other completion keeps the separators typed.
QString complete(QString t, bool rebuild)
{
    if (t.startsWith(u'.'))
        t.remove(0, 1);
    if (t.endsWith(u'.'))
        t.chop(1);

    switch (t.size()) {
    case 1:
        return u'0' + t + QStringLiteral(".00.00");
    case 2:
        return value(t) < 18 ? t + QStringLiteral(".00.00") : QStringLiteral("00.") + t + QStringLiteral(".00");
    case 3:
        return u'0' + part(t, 1, 2) + u'0' + part(t, 3, 3) + QStringLiteral(".00");
    case 4:
        if (dotAt(t, 3))
            return value(t) < 18 ? part(t, 1, 3) + u'0' + part(t, 4, 4) + QStringLiteral(".00")
                                 : QStringLiteral("00.") + t + u'0';
        return u'0' + t + QStringLiteral(".00");
    case 5: {
        if (dotAt(t, 3))
            return value(t) < 18 ? t + QStringLiteral(".00") : QStringLiteral("00.") + t;
        // m.s.c: one digit of minutes, one of seconds, tenths.
        const QString done = u'0' + part(t, 1, 2) + u'0' + part(t, 3, 4) + part(t, 5, 5) + u'0';
        return rebuild ? withDots(done) : done;
    }
    case 6:
        if (dotAt(t, 2) && dotAt(t, 5))
            return u'0' + t + u'0';
        if (dotAt(t, 2) && dotAt(t, 4))
            return u'0' + part(t, 1, 2) + u'0' + part(t, 3, 6);
        return part(t, 1, 3) + u'0' + part(t, 4, 6) + u'0';
    case 7:
        if (dotAt(t, 3) && dotAt(t, 6))
            return t + u'0';
        if (dotAt(t, 3) && dotAt(t, 5))
            return part(t, 1, 3) + u'0' + part(t, 4, 7);
        return u'0' + t;
    case 8:
        return rebuild ? withDots(t) : t;
    default:
        return t;
    }
}

} // namespace

QString normalizzaTempo(QString& tempo)
{
    tempo.replace(u':', u'.');
    tempo = complete(tempo, false);
    return tempo.size() == 8 ? withDots(tempo) : QString();
}

QString normalizzaTempo(const QString& tempo)
{
    QString copy = tempo;
    return normalizzaTempo(copy);
}

bool isSixDigitTime(const QString& field)
{
    return field == QLatin1String("999999") ||
           (Numbers::isDigits(field, 6) && QStringView(field).mid(2, 2).toInt() <= 59);
}

bool isSwimTime(const QString& tempo)
{
    if (tempo == QLatin1String("99.99.99"))
        return true;
    if (tempo.size() != 8 || tempo[2] != u'.' || tempo[5] != u'.')
        return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (tempo[i] < u'0' || tempo[i] > u'9')
            return false;
    return tempo[3] <= u'5';
}

namespace {

// The box text that typing these digits one by one into an empty time box leaves, with the dots
// the key filter puts in ("3012" fills the box as 30.12.).
QString typedKeyByKey(const QString& digits)
{
    QString box;
    for (QChar c : digits) {
        const KeyVerdict v = tastoTempo(c.unicode(), box);
        if (!v.keep)
            continue;
        box.append(c);
        if (v.appendDot && tastoTempo('.', box).keep)
            box.append(u'.');
    }
    return box;
}

bool asciiDigitsOnly(const QString& t)
{
    return Numbers::isDigits(t, int(t.size()));
}

// A separator of the completed text: anything but a letter or a digit ("12:34:56" is a time,
// "12345.67" is not 12.45.67).
bool separatorAt(const QString& t, int i)
{
    return !t[i - 1].isLetterOrNumber();
}

} // namespace

std::optional<QString> tempoOperatore(const QString& typed)
{
    QString t = typed.trimmed();
    if (t.isEmpty())
        return QString();
    // Digits alone (a pasted "003012", the results file's own form) are the time the same digits
    // give typed key by key, not the table's cut of them.
    if (asciiDigitsOnly(t))
        t = typedKeyByKey(t);
    const QString done = complete(t, false);
    if (done.size() == 8) {
        // The dots go where the completed text has its separators; never over a digit.
        if (!separatorAt(done, 3) || !separatorAt(done, 6))
            return std::nullopt;
        const QString time = withDots(done);
        if (isSwimTime(time))
            return time;
    }
    return std::nullopt;
}

void normalizzaTempoCampo(QString& tempo)
{
    tempo = complete(tempo, true);
}

QString formattaTempo(QString& tempo)
{
    QString result = tempo;
    if (tempo.size() == 7)
        tempo.prepend(u'0');
    if (tempo.size() == 8 && tempo.startsWith(u'0'))
        result = u' ' + part(tempo, 2, 8);
    if (tempo.size() == 8 && (tempo.startsWith(u"00") || tempo.startsWith(u" 0")))
        result = QStringLiteral("   ") + part(tempo, 4, 8);
    if (tempo == u"99.99.99")
        result = QStringLiteral("   ---  ");
    return result;
}

QString formattaTempo(const QString& tempo)
{
    QString copy = tempo;
    return formattaTempo(copy);
}

float tempoInSecondi(const QString& tempo)
{
    if (tempo.isEmpty())
        return 0;
    // Rounded to single precision after each addition, as the seconds are kept.
    float s = static_cast<float>(std::floor(value(part(tempo, 1, 2)) * 60));
    s = static_cast<float>(s + value(part(tempo, 4, 5)));
    s = static_cast<float>(s + value(part(tempo, 7, 8)) / 100);
    return s;
}

QString secondiInTempo(double secondi)
{
    // The hundredths must fit the whole number they are counted in; past that (or for no
    // number at all) there is no time to write.
    if (!(std::fabs(secondi) * 100.0 < 0x1p62))
        return QString();
    const Split p = split(secondi);
    const QString sign = secondi < 0 && (p.minutes || p.seconds || p.hundredths) ? QStringLiteral("-") : QString();
    return sign + QString::number(p.minutes) + u'.' + twoDigits(p.seconds) + u'.' + twoDigits(p.hundredths);
}

QString differenzaTempo(QString& primo, QString& secondo)
{
    primo = normalizzaTempo(primo);
    secondo = normalizzaTempo(secondo);
    const float earlier = tempoInSecondi(primo);
    const float later = tempoInSecondi(secondo);
    if (later < earlier)
        return QString(9, u' ');
    const Split p = split(double(later) - double(earlier));
    if (p.minutes == 0)
        return QStringLiteral("  (") + twoDigits(p.seconds) + u'.' + twoDigits(p.hundredths) + u')';
    return u'(' + QString::number(p.minutes) + u'.' + twoDigits(p.seconds) + u'.' + twoDigits(p.hundredths) + u')';
}
