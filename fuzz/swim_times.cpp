// The swim-time routines on any typed text and any number of seconds: results keep their
// forms and nothing is undefined.

#include "shell/SwimTimes.h"
#include "support/FuzzMeet.h"

#include <QRegularExpression>
#include <cmath>
#include <cstring>

namespace {

void checkTimeText(const QString& t, const char* what)
{
    static const QRegularExpression form(QStringLiteral("^-?[0-9]+\\.[0-9]{2}\\.[0-9]{2}$"));
    if (!t.isEmpty() && !form.match(t).hasMatch())
        FuzzMeet::fail(what, t);
}

void checkSeconds(double s)
{
    const QString t = secondiInTempo(s);
    checkTimeText(t, "secondiInTempo form");
    if (t.isEmpty() && std::isfinite(s) && std::fabs(s) < 1e15)
        FuzzMeet::fail("secondiInTempo gave nothing for a countable value", QString::number(s, 'g', 17));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzMeet::setUp();
    if (size >= sizeof(double)) {
        double d;
        std::memcpy(&d, data, sizeof d);
        checkSeconds(d);
    }
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = all.indexOf(u'|');
    const QString first = cut < 0 ? all : all.left(cut);
    const QString second = cut < 0 ? QString() : all.mid(cut + 1);

    QString typed = first;
    const QString normal = normalizzaTempo(typed);
    if (!normal.isEmpty() && (normal.size() != 8 || normal[2] != u'.' || normal[5] != u'.'))
        FuzzMeet::fail("normalizzaTempo form", normal);
    // What the operator types or pastes: a stored time, the no-time, empty, or refused.
    if (const std::optional<QString> op = tempoOperatore(first); op && !op->isEmpty() && !isSwimTime(*op))
        FuzzMeet::fail("tempoOperatore gave no stored time", *op);
    if (isSwimTime(first) && tempoOperatore(first) != first)
        FuzzMeet::fail("tempoOperatore changed a stored time", first);
    QString field = first;
    normalizzaTempoCampo(field);
    QString shown = first;
    formattaTempo(shown);
    const float s = tempoInSecondi(normal);
    checkSeconds(s);
    checkSeconds(tempoInSecondi(first));
    QString a = first;
    QString b = second;
    const QString lap = differenzaTempo(a, b);
    static const QRegularExpression lapForm(
        QStringLiteral("^( {9}|  \\([0-9]{2}\\.[0-9]{2}\\)|\\([0-9]+\\.[0-9]{2}\\.[0-9]{2}\\))$"));
    if (!lapForm.match(lap).hasMatch())
        FuzzMeet::fail("differenzaTempo form", lap);
    return 0;
}
