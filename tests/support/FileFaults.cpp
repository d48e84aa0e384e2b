/*
 * Swaps SQLite's system calls for open, write, pwrite and pwrite64 in the layer named by
 * LockWatch, so that calls on the database file and its companion files fail as the chosen Fault
 * says. The constructor records the file's names and saves the original calls before installing
 * the replacements. The destructor restores the layer's defaults and clears the names. The fault
 * and the saved calls are globals, so a second instance replaces the first one's settings.
 */
#include "support/FileFaults.h"

#include "platform/LockWatch.h"

#include <QByteArray>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using OpenCall = int (*)(const char*, int, int);
using WriteCall = ssize_t (*)(int, const void*, size_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64Call = ssize_t (*)(int, const void*, size_t, off64_t);

// The fault every replacement consults.
FileFaults::Fault g_fault;
QByteArray g_names[2]; // the database file as SQLite names it and as the system resolves it
OpenCall g_open = nullptr;
WriteCall g_write = nullptr;
PwriteCall g_pwrite = nullptr;
Pwrite64Call g_pwrite64 = nullptr;

sqlite3_vfs* systemLayer()
{
    // The layer the program's connections go through passes these calls to the system's own.
    return sqlite3_vfs_find(LockWatch::vfsName());
}

// The database file itself, or a file SQLite keeps beside it ("-journal", "-wal", "-shm", "-mj…").
bool concerns(const QByteArray& path)
{
    for (const QByteArray& name : g_names)
        if (!name.isEmpty() && (path == name || path.startsWith(name + '-')))
            return true;
    return false;
}

// Resolves the descriptor through its /proc/self/fd link. readlink adds no terminator, so the
// length n bounds the name. A failed lookup counts as unrelated.
bool concernsDescriptor(int fd)
{
    char buf[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = readlink(link.constData(), buf, sizeof buf);
    return n > 0 && concerns(QByteArray(buf, int(n)));
}

// The no-new-file faults never fail writes. The others fail writes on the database's files with
// ENOSPC for DiskFull and EIO otherwise.
bool failsWrite(int fd)
{
    if (g_fault == FileFaults::Fault::NoNewFile || g_fault == FileFaults::Fault::NoNewFileOnReadOnlyDisk ||
        !concernsDescriptor(fd))
        return false;
    errno = g_fault == FileFaults::Fault::DiskFull ? ENOSPC : EIO;
    return true;
}

// Only the creation of a companion file that does not exist yet is refused, with EACCES or EROFS.
// The database file itself and existing files open normally.
int faultyOpen(const char* path, int flags, int mode)
{
    const bool noNewFile =
        g_fault == FileFaults::Fault::NoNewFile || g_fault == FileFaults::Fault::NoNewFileOnReadOnlyDisk;
    if (noNewFile && (flags & O_CREAT) && path && concerns(QByteArray(path)) && QByteArray(path) != g_names[0] &&
        QByteArray(path) != g_names[1] && !QFileInfo::exists(QString::fromUtf8(path))) {
        errno = g_fault == FileFaults::Fault::NoNewFile ? EACCES : EROFS;
        return -1;
    }
    return g_open(path, flags, mode);
}

ssize_t faultyWrite(int fd, const void* data, size_t n)
{
    return failsWrite(fd) ? -1 : g_write(fd, data, n);
}

ssize_t faultyPwrite(int fd, const void* data, size_t n, off_t at)
{
    return failsWrite(fd) ? -1 : g_pwrite(fd, data, n, at);
}

ssize_t faultyPwrite64(int fd, const void* data, size_t n, off64_t at)
{
    return failsWrite(fd) ? -1 : g_pwrite64(fd, data, n, at);
}

// Keeps the original call in saved. When the layer does not know the name, nothing is replaced and
// saved stays null.
template <typename Call> void replace(const char* name, Call* saved, Call faulty)
{
    sqlite3_vfs* vfs = systemLayer();
    *saved = reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
    if (*saved)
        vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(faulty));
}

} // namespace

// Both the absolute and the canonical path are kept, since SQLite and /proc may name the file
// differently when a link lies on the way.
FileFaults::FileFaults(const QString& databaseFile, Fault fault)
{
    g_fault = fault;
    g_names[0] = QFileInfo(databaseFile).absoluteFilePath().toUtf8();
    g_names[1] = QFileInfo(databaseFile).canonicalFilePath().toUtf8();
    replace("open", &g_open, &faultyOpen);
    replace("write", &g_write, &faultyWrite);
    replace("pwrite", &g_pwrite, &faultyPwrite);
    replace("pwrite64", &g_pwrite64, &faultyPwrite64);
}

// A null pointer restores the layer's default for each call. Clearing the names afterwards makes
// concerns() false for every path.
FileFaults::~FileFaults()
{
    sqlite3_vfs* vfs = systemLayer();
    for (const char* name : {"open", "write", "pwrite", "pwrite64"})
        vfs->xSetSystemCall(vfs, name, nullptr);
    g_names[0].clear();
    g_names[1].clear();
}
