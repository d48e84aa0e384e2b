#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary files' names: short and fixed, so a target whose name is as long as the system
// takes still gets one, and known, so one left by a killed run is found again.
const QLatin1String kTemporaryPrefix(".orvex-");
const QLatin1String kTemporarySuffix(".tmp");

// When this run began: a temporary file last written before it was left by an earlier run.
const QDateTime kRunStarted = QDateTime::currentDateTimeUtc();

// The temporary files this run is writing, never taken for left-overs.
QSet<QString>& ownTemporaries()
{
    static QSet<QString> s;
    return s;
}

// A temporary file is locked for as long as the run that made it may still place it: the system
// lets the lock go when that run ends, killed or not, and nothing else of ours ever takes it.
int lockTemporary(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes the temporary files earlier runs left in the folder (killed between making and
// placing one). A file of another name, written since this run began, or locked by a program
// of ours still running and writing it (another program's live temporary) is left alone; so is
// anything that is not a plain file.
void clearLeftOvers(const QDir& folder)
{
    const QStringList names =
        folder.entryList({kTemporaryPrefix + u'*' + kTemporarySuffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (!WholeFile::isTemporaryName(name) || ownTemporaries().contains(path))
            continue;
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isFile() || info.lastModified() >= kRunStarted)
            continue;
        // Held while removed, so no run of ours can take it up in between.
        const int fd = lockTemporary(path);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            QFile::remove(path);
        ::close(fd);
    }
}

// The file's bytes on the disk itself, not only in the system's cache: a disk that turns out
// full or failing says so here, while the old file is still in place.
bool syncToDisk(QFile& f)
{
#if defined(Q_OS_LINUX)
    // The data and the size that reads it back; the rest of the metadata may follow later.
    return ::fdatasync(f.handle()) == 0;
#elif defined(Q_OS_UNIX)
    return ::fsync(f.handle()) == 0;
#else
    return f.flush();
#endif
}

} // namespace

WholeFile::WholeFile(const QString& target) : m_target(target) {}

WholeFile::~WholeFile()
{
    discard();
}

QString WholeFile::error() const
{
    return QStringLiteral("Impossibile scrivere il file ") + m_target;
}

bool WholeFile::isTemporaryName(const QString& fileName)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kTemporaryPrefix) + QStringLiteral("[0-9a-f]{8}") +
        QRegularExpression::escape(kTemporarySuffix)));
    return pattern.match(fileName).hasMatch();
}

QString WholeFile::destination() const
{
    const QByteArray name = QFile::encodeName(m_target);
    struct stat st;
    QString file = m_target;
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT ? file : QString();
    if (S_ISLNK(st.st_mode)) {
        // The file the link names, through every link after it; a link to nothing or a loop of
        // links has no file to replace.
        char resolved[PATH_MAX];
        if (!::realpath(name.constData(), resolved) || ::stat(resolved, &st) != 0)
            return QString();
        file = QFile::decodeName(resolved);
    }
    // The system's own answer for this user and this file: the rename over it would need only
    // the folder's leave, which is not the file's.
    if (::access(QFile::encodeName(file).constData(), W_OK) != 0)
        return QString();
    return file;
}

bool WholeFile::create()
{
    if (m_failed || m_finished)
        return false;
    if (!m_temporary.isEmpty())
        return true;
    m_destination = destination();
    if (m_destination.isEmpty()) {
        m_failed = true;
        return false;
    }
    const QFileInfo target(m_destination);
    clearLeftOvers(target.dir());
    // The new file keeps the permissions of the one it replaces; a new file gets the usual ones.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions perms = target.exists() ? QFile::permissions(m_destination) & (owner | others)
                                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                                 QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = target.dir().filePath(
            kTemporaryPrefix + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0') +
            kTemporarySuffix);
        auto f = std::make_unique<QFile>(name);
        // Unbuffered: each write reaches the system at once, so a refused byte is seen at its write.
        if (f->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, perms)) {
            m_lock = lockTemporary(name);
            m_temporary = name;
            ownTemporaries().insert(name);
            m_file = std::move(f);
            return true;
        }
        if (!QFileInfo::exists(name))
            break; // no clash of names: the folder takes no new file
    }
    m_failed = true;
    return false;
}

bool WholeFile::write(const QByteArray& bytes)
{
    if (!create() || !m_file) {
        m_failed = true;
        return false;
    }
    if (m_file->write(bytes) != bytes.size() || m_file->error() != QFileDevice::NoError)
        m_failed = true;
    return !m_failed;
}

QString WholeFile::temporaryPath()
{
    if (!create())
        return QString();
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    return m_temporary;
}

bool WholeFile::finish()
{
    if (m_finished)
        return !m_failed && !m_temporary.isEmpty();
    // Nothing written still makes a file: an empty one.
    if (!create()) {
        discard();
        return false;
    }
    if (!m_file) {
        // Written by a library under its name: opened again to sync it.
        m_file = std::make_unique<QFile>(m_temporary);
        if (!m_file->open(QIODevice::ReadOnly))
            m_failed = true;
    }
    if (!m_failed && (m_file->error() != QFileDevice::NoError || !syncToDisk(*m_file)))
        m_failed = true;
    // close() clears an earlier error of the device when it succeeds: the failures are kept apart.
    m_file->close();
    if (m_file->error() != QFileDevice::NoError)
        m_failed = true;
    m_file.reset();
    m_finished = true;
    if (m_failed)
        discard();
    return !m_failed;
}

bool WholeFile::place()
{
    if (!finish())
        return false;
    // Asked again just before: the target may have changed since the temporary file was made.
    // rename() puts the new file under the name in one step, replacing the old one.
    if (destination() != m_destination ||
        std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_destination).constData()) != 0) {
        m_failed = true;
        discard();
        return false;
    }
    ownTemporaries().remove(m_temporary);
    m_temporary.clear();
    unlock();
    return true;
}

void WholeFile::unlock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

void WholeFile::discard()
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    if (!m_temporary.isEmpty()) {
        QFile::remove(m_temporary);
        ownTemporaries().remove(m_temporary);
        m_temporary.clear();
    }
    unlock();
}

QString WholeFile::refusal(const QString& path)
{
    const WholeFile f(path);
    return f.destination().isEmpty() ? f.error() : QString();
}

bool WholeFile::writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    WholeFile f(path);
    if (f.write(bytes) && f.place())
        return true;
    if (error)
        *error = f.error();
    return false;
}
