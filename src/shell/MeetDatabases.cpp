/*
 * Creates new database files from the SQL schemas built into the program as Qt resources.
 * schemaSql picks a schema's text, and create builds a file from that text under a temporary name
 * and then renames it into place. ensureStartupDatabases runs create for each of three fixed file
 * names missing from a folder. unnamedMeetColumns lists the header columns a meet file may lack.
 */
#include "shell/MeetDatabases.h"

#include "platform/Paths.h"

#include "platform/Database.h"
#include <QFile>
#include <QFileInfo>

// The schemas are compiled into the static library; its resources need an explicit start.
static void initSchemaResources()
{
    // The static local's initializer runs once, so Q_INIT_RESOURCE runs only on the first call;
    // later calls only touch done.
    static const bool done = [] {
        Q_INIT_RESOURCE(data);
        return true;
    }();
    Q_UNUSED(done);
}

namespace MeetDatabases {

QString schemaSql(Schema s)
{
    initSchemaResources();
    // Any Schema that fails the first three tests takes the last resource, Standings included.
    const char* name = s == Schema::Meet           ? ":/data/meet.sql"
                       : s == Schema::MeetList     ? ":/data/qxvuoto.sql"
                       : s == Schema::MainRegistry ? ":/data/anagrafe.sql"
                                                   : ":/data/classifiche.sql";
    QFile f(QString::fromUtf8(name));
    // A missing resource ends the process through qFatal, so callers never receive empty SQL.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("schema %s missing from the program", name);
    return QString::fromUtf8(f.readAll());
}

QList<std::pair<QString, QString>> unnamedMeetColumns()
{
    return {{QStringLiteral("InfGenMan"), QStringLiteral("note1")}, {QStringLiteral("InfGenMan"), QStringLiteral("note2")}};
}

bool create(const QString& path, Schema s, QString* error)
{
    // An existing path is refused before anything is touched, so create never writes over a file.
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("Il file esiste già: ") + path;
        return false;
    }
    // Build beside the target and rename, so a failure never leaves a half-made database.
    const QString tmp = path + QStringLiteral(".tmp");
    // A .tmp file left by an earlier failed run is removed first.
    QFile::remove(tmp);
    QString why;
    bool ok = Connection::createFile(tmp, schemaSql(s), &why);
    // QFile::rename does not replace an existing target, so a file that appears at path after the
    // check makes this fail.
    if (ok)
        ok = QFile::rename(tmp, path);
    if (!ok) {
        // When only the rename failed, why is empty and the message carries no reason.
        QFile::remove(tmp);
        if (error)
            *error = QStringLiteral("Impossibile creare il file ") + path +
                     (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    }
    return ok;
}

bool ensureStartupDatabases(const QString& folder, QString* error)
{
    const struct
    {
        const char* name;
        Schema schema;
    } files[] = {{"QXTemplate.mdb", Schema::Meet}, {"QXvuoto.mdb", Schema::MeetList}, {"Classifiche.mdb", Schema::Standings}};
    for (const auto& f : files) {
        const QString path = Paths::join(folder, QString::fromUtf8(f.name));
        // A file already present under the resolved name is kept as it is.
        if (QFileInfo::exists(Paths::resolve(path)))
            continue;
        // Stops at the first failure, and create has already filled error; files made earlier in
        // the loop stay.
        if (!create(path, f.schema, error))
            return false;
    }
    return true;
}

} // namespace MeetDatabases
