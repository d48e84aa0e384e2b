#include "platform/LockWatch.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <type_traits>

namespace {

constexpr const char* kName = "orvex-lockwatch";

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_watch;

// A file name as SQLite gives it, kept in place: the layer admits no longer path, so nothing is
// ever cut.
struct Name
{
    static constexpr int kSize = 1024;
    char text[kSize];
    int size;

    void set(const char* name)
    {
        size = 0;
        if (!name)
            return;
        while (size < kSize && name[size])
            ++size;
        std::memcpy(text, name, size_t(size));
    }
    QString toQString() const { return QString::fromUtf8(text, size); }
};

// What the thread last heard from the files: the database file whose lock was refused, and the
// database file whose access failed (a journal's or a write-ahead log's failure is its file's).
// It has no destructor, so it is never gone before a file: SQLite may close a meet (and be
// refused a lock doing so) while the program ends, after the thread's own objects are destroyed.
struct LastRefusal
{
    bool refused;
    Name lockFile;
    Name failedFile;
    const char* readFrom; // the database file read last, and its name
    Name readFile;
    const char* lockedFrom; // the database file whose lock was granted last, and its name
    Name lockedName;
};
static_assert(std::is_trivially_destructible_v<LastRefusal>);
thread_local LastRefusal t_last{};

// Kept after the system layer's own file structure, in the room the layer asks for beyond it.
struct Tail
{
    const sqlite3_io_methods* real;
    const char* database; // the database file's name; SQLite keeps it valid until the file is closed
    bool isDatabase;      // the database file itself, not its journal or log
};

int tailOffset()
{
    return (g_real->szOsFile + 7) & ~7;
}

Tail* tailOf(sqlite3_file* f)
{
    return reinterpret_cast<Tail*>(reinterpret_cast<char*>(f) + tailOffset());
}

void noteRefused(const Tail* t)
{
    t_last.refused = true;
    t_last.lockFile.set(t->database);
}

void noteLocked(const Tail* t)
{
    if (t_last.lockedFrom != t->database) {
        t_last.lockedFrom = t->database;
        t_last.lockedName.set(t->database);
    }
}

void noteFailed(const char* database)
{
    t_last.failedFile.set(database);
}

// The file's answer: a lock refused or an access that failed is noted with the file it concerns.
int noted(const Tail* t, int rc)
{
    if ((rc & 0xFF) == SQLITE_BUSY)
        noteRefused(t);
    else if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        noteFailed(t->database);
    return rc;
}

int watchedRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset)
{
    const Tail* t = tailOf(f);
    if (t->isDatabase && t_last.readFrom != t->database) {
        t_last.readFrom = t->database;
        t_last.readFile.set(t->database);
    }
    return noted(t, t->real->xRead(f, out, amount, offset));
}

int watchedWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    const Tail* t = tailOf(f);
    return noted(t, t->real->xWrite(f, data, amount, offset));
}

int watchedTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    const Tail* t = tailOf(f);
    return noted(t, t->real->xTruncate(f, size));
}

int watchedSync(sqlite3_file* f, int flags)
{
    const Tail* t = tailOf(f);
    return noted(t, t->real->xSync(f, flags));
}

int watchedLock(sqlite3_file* f, int level)
{
    const Tail* t = tailOf(f);
    const int rc = t->real->xLock(f, level);
    if (rc == SQLITE_OK)
        noteLocked(t);
    return noted(t, rc);
}

// A file in write-ahead-log mode is held through the locks of its shared-memory index.
int watchedShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    const Tail* t = tailOf(f);
    const int rc = t->real->xShmLock(f, offset, n, flags);
    if (rc == SQLITE_OK && (flags & SQLITE_SHM_LOCK))
        noteLocked(t);
    return noted(t, rc);
}

int watchedShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    const Tail* t = tailOf(f);
    const int rc = t->real->xShmMap(f, region, size, extend, p);
    // A read-only index is an answer SQLite copes with, not a failure.
    return (rc & 0xFF) == SQLITE_READONLY ? rc : noted(t, rc);
}

// The system layer's methods with the locks and accesses watched, one table for each of its tables.
const sqlite3_io_methods* watchedMethods(const sqlite3_io_methods* real)
{
    static std::mutex mutex;
    // Never freed: a file may be closed while the program ends.
    static auto* tables = new std::map<const sqlite3_io_methods*, sqlite3_io_methods>;
    const std::lock_guard lock(mutex);
    auto it = tables->find(real);
    if (it == tables->end()) {
        sqlite3_io_methods watched = *real;
        watched.xRead = watchedRead;
        watched.xWrite = watchedWrite;
        watched.xTruncate = watchedTruncate;
        watched.xSync = watchedSync;
        watched.xLock = watchedLock;
        if (real->iVersion >= 2 && real->xShmLock) {
            watched.xShmLock = watchedShmLock;
            watched.xShmMap = watchedShmMap;
        }
        it = tables->emplace(real, watched).first;
    }
    return &it->second;
}

// The database file a file SQLite opens belongs to (null for a temporary file).
const char* databaseOf(const char* name, int flags)
{
    if (!name)
        return nullptr;
    if (flags & SQLITE_OPEN_MAIN_DB)
        return name;
    if (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL))
        return sqlite3_filename_database(name);
    return nullptr;
}

int watchedOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    const int rc = g_real->xOpen(g_real, name, f, flags, outFlags);
    const char* database = databaseOf(name, flags);
    if (rc != SQLITE_OK) {
        if (database)
            noteFailed(database);
        else if (name && (flags & SQLITE_OPEN_SUPER_JOURNAL)) {
            // The journal that ties the files of one commit, named after the connection's main file.
            const std::string super = name;
            const auto cut = super.rfind("-mj");
            noteFailed(super.substr(0, cut).c_str());
        }
        return rc;
    }
    // Temporary files pass as they are.
    if (f->pMethods && database) {
        Tail* t = tailOf(f);
        t->real = f->pMethods;
        t->database = database;
        t->isDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        f->pMethods = watchedMethods(f->pMethods);
    }
    return rc;
}

void install()
{
    g_real = sqlite3_vfs_find(nullptr);
    g_watch = *g_real;
    g_watch.szOsFile = tailOffset() + int(sizeof(Tail));
    // The notes hold every name whole (the system layer's own limit is lower still).
    g_watch.mxPathname = std::min(g_real->mxPathname, Name::kSize - 1);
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
    return t_last.refused ? t_last.lockFile.toQString() : QString();
}

QString lastReadFile()
{
    return t_last.readFile.toQString();
}

QString failedFile()
{
    return t_last.failedFile.toQString();
}

QString lockedFile()
{
    return t_last.lockedFrom ? t_last.lockedName.toQString() : QString();
}

void forget()
{
    // Only the lengths: a statement begins often, and the names are long.
    t_last.refused = false;
    t_last.lockFile.size = 0;
    t_last.failedFile.size = 0;
    t_last.readFrom = nullptr;
    t_last.readFile.size = 0;
    t_last.lockedFrom = nullptr;
    t_last.lockedName.size = 0;
}

} // namespace LockWatch
