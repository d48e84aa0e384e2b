// Measures what the windows and the PC timing tick get while another program holds the open meet:
// the console receiving a time every half second, the board ticking every half second and the PC
// timing window polling its module every tenth, the operator clicking a menu and pressing a
// button meanwhile. For a steady lock, one held 2.5 s and let go 0.2 s, and one held 270 ms and
// let go 30 ms (a lock that lets go every 300 ms), each for 10 s and 30 s, it prints the longest
// stall of the loop, the loop's stalls in all, the sources' waits and their share of the run,
// the polls a second, the longest gap between polls and the polls less than 60 ms after the one
// before (double polls).
//
//   build/bench/sources_under_lock [--gtest_filter=*Steady*]
//
// The rules behind the figures are proved by the tests with a test clock; these are the figures
// themselves, which a busy machine moves.

#include "SourcesUnderLockFixture.h"

#include <cstdio>
#include <vector>

namespace {

struct Row
{
    std::string lock;
    qint64 length;
    Figures f;
};
std::vector<Row> g_rows;

class LockBench : public SourcesUnderLockRun
{
protected:
    void measure(const char* name, qint64 length, std::function<bool(qint64)> heldAt)
    {
        const Figures f = run(length, heldAt, length / 2);
        g_rows.push_back(Row{name, length, f});
        QTest::qWaitFor([] { return !LockNotice::isShown(); }, LockNotice::kFreeFor + 10000);
    }
};

bool steady(qint64)
{
    return true;
}
bool flapping(qint64 t)
{
    return t % 2700 < 2500;
}
bool flickering(qint64 t)
{
    return t % 300 < 270;
}

} // namespace

TEST_F(LockBench, Steady10s)
{
    measure("steady", 10000, steady);
}
TEST_F(LockBench, Flapping10s)
{
    measure("2.5 s / 0.2 s", 10000, flapping);
}
TEST_F(LockBench, Flickering10s)
{
    measure("300 ms / 30 ms", 10000, flickering);
}
TEST_F(LockBench, Steady30s)
{
    measure("steady", 30000, steady);
}
TEST_F(LockBench, Flapping30s)
{
    measure("2.5 s / 0.2 s", 30000, flapping);
}
TEST_F(LockBench, Flickering30s)
{
    measure("300 ms / 30 ms", 30000, flickering);
}

// The table, once every run has ended.
class PrintTable : public ::testing::Environment
{
    void TearDown() override
    {
        std::printf("\n%-16s %7s %9s %9s %9s %7s %8s %8s %7s %7s\n", "lock", "length", "longest", "stalled", "sources",
                    "share", "messages", "polls/s", "maxgap", "double");
        std::printf("%-16s %7s %9s %9s %9s %7s %8s %8s %7s %7s\n", "", "ms", "stall ms", "ms", "waited ms", "", "", "",
                    "ms", "polls");
        for (const Row& r : g_rows)
            std::printf("%-16s %7lld %9lld %9lld %9lld %6.1f%% %8d %8.1f %7lld %7d\n", r.lock.c_str(),
                        static_cast<long long>(r.length), static_cast<long long>(r.f.longestGap),
                        static_cast<long long>(r.f.stalled), static_cast<long long>(r.f.sourcesWaited),
                        100.0 * double(r.f.sourcesWaited) / double(std::max<qint64>(1, r.f.span)), r.f.messages,
                        r.f.pollsPerSecond, static_cast<long long>(r.f.longestPollGap), r.f.doublePolls);
    }
};
const auto* const g_table = ::testing::AddGlobalTestEnvironment(new PrintTable);
