// Times the console window's receive path: messages from a fake line go through the window
// (framing, parsing, records written to Crono, both logs) into a temporary meet.
//
//   build/bench/console_link [messages [messages-per-read]]      (default 10000 and 100)
//
// The records of one read are committed together, so with one message per read the time is
// mostly the disk's: one synced commit per message. The meet lies in memory (/dev/shm) when
// the system has it, so the figure is the program's, not the disk's; set ORVEX_BENCH_DISK=1
// to put it in the ordinary temporary folder instead.

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "support/FakeSerialLine.h"
#include "timing/MasterProtocol.h"
#include "timing/frmDigitechMaster.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class SilentDialogs : public Dialogs::Service
{
public:
    Dialogs::Answer message(const Dialogs::Message& m) override
    {
        std::fprintf(stderr, "messaggio: %s\n", qPrintable(m.text));
        return Dialogs::Answer::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString& text) override { return text; }
    void beep() override {}
    void showModal(QWidget*) override {}
};

// A race as the console reports it: a start, every lane's touch per length, a reset.
QVector<QByteArray> races(int messages)
{
    QVector<QByteArray> out;
    int race = 0;
    while (out.size() < messages) {
        const int second = race % 60, minute = (race / 60) % 60;
        out.append(MasterProtocol::startMessage(
            QStringLiteral("10%1%2").arg(minute, 2, 10, QChar(u'0')).arg(second, 2, 10, QChar(u'0'))));
        for (int length = 1; length <= 8 && out.size() < messages; ++length)
            for (int lane = 1; lane <= 8 && out.size() < messages; ++lane) {
                const int hundredths = length * 3000 + lane * 37;
                const QString t = QStringLiteral("%1%2%3")
                                      .arg(hundredths / 6000, 2, 10, QChar(u'0'))
                                      .arg(hundredths / 100 % 60, 2, 10, QChar(u'0'))
                                      .arg(hundredths % 100, 2, 10, QChar(u'0'));
                out.append(MasterProtocol::timeMessage(lane, length, t));
            }
        if (out.size() < messages)
            out.append(MasterProtocol::resetMessage());
        ++race;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int perRead = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;

    const bool inMemory = qEnvironmentVariableIsEmpty("ORVEX_BENCH_DISK") && QDir(QStringLiteral("/dev/shm")).exists();
    QTemporaryDir dir(inMemory ? QStringLiteral("/dev/shm/orvex-bench-XXXXXX") : QString());
    QDir::setCurrent(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("meets"));
    SilentDialogs dialogs;
    Dialogs::setService(&dialogs);
    QString err;
    const QString meets =
        QDir::toNativeSeparators(dir.path()) + QDir::separator() + QStringLiteral("meets") + QDir::separator();
    const QString path = meets + QStringLiteral("QX-BENCH.mdb");
    if (!MeetDatabases::ensureStartupDatabases(QDir::toNativeSeparators(dir.path()) + QDir::separator(), &err) ||
        !MeetDatabases::create(path, MeetDatabases::Schema::Meet, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    {
        Connection c(QStringLiteral("bench"));
        c.openFile(path);
        c.execute(QStringLiteral("INSERT INTO InfGenMan (codman, nomeman, dataman, luogoman, numgareman, cronoman, "
                                 "vascaman, numcorsieman, linguaman) VALUES ('BENCH', 'Bench', '14/12/26', 'ROMA', 3, "
                                 "'A', '50', 8, '50')"));
    }
    dirManifestazioni = TextOrNumber(meets);
    Startup::apriManifestazione(QStringLiteral("QX-BENCH.mdb"));
    if (!meetIsOpen()) {
        std::fprintf(stderr, "meet not open\n");
        return 1;
    }

    FakeSerialLine* line = nullptr;
    frmDigitechMaster::setLineFactory([&line] {
        auto l = std::make_unique<FakeSerialLine>();
        line = l.get();
        return l;
    });
    frmDigitechMaster::mostra();
    const QVector<QByteArray> messages = races(count);

    QElapsedTimer total;
    QElapsedTimer slice;
    total.start();
    slice.start();
    const int step = std::max(perRead, count / 5 / perRead * perRead);
    std::printf("%d messages, %d per read, meet in %s\n", count, perRead, qPrintable(dir.path()));
    int sliceStart = 0;
    for (int i = 0; i < messages.size(); i += perRead) {
        QByteArray read;
        for (int k = i; k < std::min<int>(i + perRead, messages.size()); ++k)
            read += messages[k];
        line->feed(read);
        const int done = std::min<int>(i + perRead, messages.size());
        if (done - sliceStart >= step || done == messages.size()) {
            std::printf("  messages %6d-%6d: %7.1f us/message\n", sliceStart + 1, done,
                        double(slice.nsecsElapsed()) / 1000.0 / (done - sliceStart));
            sliceStart = done;
            slice.restart();
        }
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    const qlonglong rows = deOrvex::Manifestazione().scalar(QStringLiteral("SELECT COUNT(*) FROM Crono")).toLongLong();
    std::printf("total %.3f s (limit 0.5 s), %lld rows in Crono, %lld bytes sent\n", seconds, rows,
                qlonglong(line->written.size()));
    frmDigitechMaster::instance().close();
    return seconds < 0.5 ? 0 : 2;
}
