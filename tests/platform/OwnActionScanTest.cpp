#include "support/SourceScan.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Where a source reaches a timer's tick or a line's signal without going through
// ReadCheck::connectOwnAction, as "line: statement". Every such reference counts: the signal
// `timeout`, `readyRead` or `linkLost` named in a connection (by pointer or SIGNAL()), Qt's
// callOnTimeout, a timed single shot, a timerEvent or startTimer of a window's own. A handler
// that only shares a signal's name is no connection. Only a zero-delay single shot, which finishes an operator's
// input, stays in that input's action.
QStringList directTicks(const QString& text)
{
    static const QRegularExpression signal(QStringLiteral(
        "(&\\s*[\\w:]*::(timeout|readyRead|linkLost)\\b)|(\\bSIGNAL\\s*\\(\\s*(timeout|readyRead|linkLost)\\b)|"
        "\\b(callOnTimeout|timerEvent|startTimer)\\b"));
    static const QRegularExpression singleShot(QStringLiteral("\\bsingleShot\\s*\\(\\s*([^,]*),"));
    const QString code = codeOnly(text);
    QStringList out;
    auto statementAt = [&code](qsizetype at) {
        qsizetype from = at;
        while (from > 0 && code[from - 1] != u';' && code[from - 1] != u'{' && code[from - 1] != u'}')
            --from;
        qsizetype to = code.indexOf(u';', at);
        if (to < 0)
            to = code.size();
        return code.mid(from, to - from);
    };
    auto found = [&](qsizetype at) {
        out << QString::number(code.left(at).count(u'\n') + 1) + QStringLiteral(": ") +
                   statementAt(at).simplified();
    };
    for (auto m = signal.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        if (!statementAt(hit.capturedStart()).contains(QLatin1String("ReadCheck::connectOwnAction(")))
            found(hit.capturedStart());
    }
    for (auto m = singleShot.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        if (hit.captured(1).trimmed() != u"0")
            found(hit.capturedStart());
    }
    return out;
}

} // namespace

TEST(OwnActionScan, FindsEveryTickAndLineSignalConnectedDirectly)
{
    const struct
    {
        const char* text;
        int found;
    } cases[] = {
        {"connect(Timer1, &QTimer::timeout, this, &frmX::Timer1_Timer);", 1},
        {"QObject::connect(t, &QTimer::timeout, this, [this] { tick(); });", 1},
        {"connect(t,\n    &QTimer::timeout,\n    this, &X::f);", 1},
        {"t->callOnTimeout(this, &X::f);", 1},
        {"connect(m_line.get(), &SerialLine::readyRead, this, &X::onComm);", 1},
        {"connect(line, &SerialLine::linkLost, this, &X::lost);", 1},
        {"QTimer::singleShot(500, this, [this] { poll(); });", 1},
        {"void timerEvent(QTimerEvent* e) override;", 1},
        {"id = startTimer(100);", 1},
        {"ReadCheck::connectOwnAction(Timer1, &QTimer::timeout, this, &frmX::Timer1_Timer);", 0},
        {"ReadCheck::connectOwnAction(m_line.get(),\n  &SerialLine::readyRead, this, &X::onComm);", 0},
        {"QTimer::singleShot(0, this, [this] { rileggi(); });", 0},
        {"// connect(Timer1, &QTimer::timeout, this, &X::f);", 0},
        {"const char* s = \"timeout\";", 0},
        {"c.setBusyTimeout(20); int readyReadCount = 0;", 0},
        {"connect(t, SIGNAL(timeout()), this, SLOT(f()));", 1},
        {"void frmX::linkLost()\n{\n    riconnetti();\n}", 0},
        {"connect(line, &QIODevice::readyRead, this, &X::onData);", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(directTicks(QString::fromUtf8(c.text)).size(), c.found) << c.text;
}

// Work the program does without the operator's input (a repeating timer's tick, a message
// arriving on a line, a line lost) is an action of its own: every such handler the program
// connects goes through the one mechanism, found from the sources rather than a list of windows.
// The serial line itself, which declares and raises the signals, is the one place exempt.
TEST(OwnActionScan, EveryTickAndLineHandlerRunsAsAnActionOfItsOwn)
{
    QStringList found;
    int connected = 0;
    const int scanned = forEachSource([&](const QString& relative, const QString& text) {
        if (relative.startsWith(QLatin1String("platform/SerialLine.")))
            return;
        connected += int(codeOnly(text).count(QLatin1String("ReadCheck::connectOwnAction(")));
        for (const QString& use : directTicks(text))
            found << relative + QStringLiteral(":") + use;
    });
    EXPECT_GT(scanned, 100);
    // The scoreboard's, the console's (its tick, its data, its lost link) and the timing module's.
    EXPECT_GE(connected, 5);
    EXPECT_EQ(found, QStringList()) << found.join(u'\n').toStdString();
}
