#include "platform/LockWatch.h"

#include <map>
#include <mutex>
#include <sqlite3.h>
#include <string>

namespace {

constexpr const char* kName = "orvex-lockwatch";

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_watch;

// The outcome of the thread's last lock request on a database file.
struct LastLock
{
    bool refused = false;
    std::string file;
};
thread_local LastLock t_last;

// Kept after the system layer's own file structure, in the room the layer asks for beyond it.
struct Tail
{
    const sqlite3_io_methods* real;
    const char* name; // SQLite keeps it valid until the file is closed
};

int tailOffset()
{
    return (g_real->szOsFile + 7) & ~7;
}

Tail* tailOf(sqlite3_file* f)
{
    return reinterpret_cast<Tail*>(reinterpret_cast<char*>(f) + tailOffset());
}

int watchedLock(sqlite3_file* f, int level)
{
    const Tail* t = tailOf(f);
    const int rc = t->real->xLock(f, level);
    t_last.refused = (rc & 0xFF) == SQLITE_BUSY;
    if (t_last.refused)
        t_last.file = t->name ? t->name : "";
    return rc;
}

// The system layer's methods with the lock request watched, one table for each of its tables.
const sqlite3_io_methods* watchedMethods(const sqlite3_io_methods* real)
{
    static std::mutex mutex;
    // Never freed: a file may be closed while the program ends.
    static auto* tables = new std::map<const sqlite3_io_methods*, sqlite3_io_methods>;
    const std::lock_guard lock(mutex);
    auto it = tables->find(real);
    if (it == tables->end()) {
        sqlite3_io_methods watched = *real;
        watched.xLock = watchedLock;
        it = tables->emplace(real, watched).first;
    }
    return &it->second;
}

int watchedOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    const int rc = g_real->xOpen(g_real, name, f, flags, outFlags);
    // Only database files are locked; journals pass as they are.
    if (rc == SQLITE_OK && f->pMethods && (flags & SQLITE_OPEN_MAIN_DB)) {
        Tail* t = tailOf(f);
        t->real = f->pMethods;
        t->name = name;
        f->pMethods = watchedMethods(f->pMethods);
    }
    return rc;
}

void install()
{
    g_real = sqlite3_vfs_find(nullptr);
    g_watch = *g_real;
    g_watch.szOsFile = tailOffset() + int(sizeof(Tail));
    g_watch.zName = kName;
    g_watch.pNext = nullptr;
    g_watch.xOpen = watchedOpen;
    // Everything else is the system layer's, called with its own structure.
    g_watch.xDelete = [](sqlite3_vfs*, const char* n, int sync) { return g_real->xDelete(g_real, n, sync); };
    g_watch.xAccess = [](sqlite3_vfs*, const char* n, int flags, int* out) {
        return g_real->xAccess(g_real, n, flags, out);
    };
    g_watch.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
        return g_real->xFullPathname(g_real, n, size, out);
    };
    if (g_real->xDlOpen) {
        g_watch.xDlOpen = [](sqlite3_vfs*, const char* n) { return g_real->xDlOpen(g_real, n); };
        g_watch.xDlError = [](sqlite3_vfs*, int n, char* msg) { g_real->xDlError(g_real, n, msg); };
        g_watch.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return g_real->xDlSym(g_real, h, s); };
        g_watch.xDlClose = [](sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); };
    }
    g_watch.xRandomness = [](sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); };
    g_watch.xSleep = [](sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); };
    g_watch.xCurrentTime = [](sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); };
    if (g_real->xGetLastError)
        g_watch.xGetLastError = [](sqlite3_vfs*, int n, char* s) { return g_real->xGetLastError(g_real, n, s); };
    if (g_real->iVersion >= 2 && g_real->xCurrentTimeInt64)
        g_watch.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); };
    if (g_real->iVersion >= 3 && g_real->xSetSystemCall) {
        g_watch.xSetSystemCall = [](sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
            return g_real->xSetSystemCall(g_real, n, p);
        };
        g_watch.xGetSystemCall = [](sqlite3_vfs*, const char* n) { return g_real->xGetSystemCall(g_real, n); };
        g_watch.xNextSystemCall = [](sqlite3_vfs*, const char* n) { return g_real->xNextSystemCall(g_real, n); };
    }
    sqlite3_vfs_register(&g_watch, 0);
}

} // namespace

namespace LockWatch {

const char* vfsName()
{
    static std::once_flag once;
    std::call_once(once, install);
    return kName;
}

QString refusedFile()
{
    return t_last.refused ? QString::fromUtf8(t_last.file.data(), qsizetype(t_last.file.size())) : QString();
}

} // namespace LockWatch
