/*
 * Builds a temporary start-up folder for one test and undoes it afterwards. The constructor makes
 * that folder current, resets the process-wide values and the shared connections, then creates the
 * start-up databases; the destructor unloads the main window and undoes those steps, putting the
 * old working directory back last. makeMeet writes a meet file and its header row; openMeet also
 * points the meets folder and settings file globals here and opens the meet the way start-up does,
 * while connectMeet only repoints the two meet connections. Set-up failures are recorded with
 * ADD_FAILURE and the test goes on, except in makeMainRegistry, whose assertions return from it.
 */
#include "support/TempStartup.h"

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QFileInfo>

TempStartup::TempStartup()
{
    // Kept for the destructor, which makes it current again.
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    QDir(m_dir.path()).mkdir(QStringLiteral("meets"));
    resetProcessWideValues();
    deOrvex::reset();
    QString err;
    // A start-up database that cannot be made is recorded as a failure; the test still runs.
    if (!MeetDatabases::ensureStartupDatabases(folder(), &err))
        ADD_FAILURE() << err.toStdString();
}

TempStartup::~TempStartup()
{
    // The main window shows what the last test opened; the next test loads it afresh.
    frmMain::unload();
    deOrvex::reset();
    resetProcessWideValues();
    // The old directory is made current before m_dir, a member, is destroyed after this body, so
    // the folder removed is no longer the current one.
    QDir::setCurrent(m_oldCwd);
}

QString TempStartup::folder() const
{
    // A trailing separator in the platform's own form: a folder "/tmp/x" gives "/tmp/x/".
    return QDir::toNativeSeparators(m_dir.path()) + QDir::separator();
}

QString TempStartup::meetsFolder() const
{
    return folder() + QStringLiteral("meets") + QDir::separator();
}

QString TempStartup::makeMeet(const Header& h)
{
    // The default header gives "QX-TEST.mdb".
    const QString path = meetsFolder() + QStringLiteral("QX-") + h.code + QStringLiteral(".mdb");
    QString err;
    if (!MeetDatabases::create(path, MeetDatabases::Schema::Meet, &err)) {
        ADD_FAILURE() << err.toStdString();
        // The path is returned even when the file was not made.
        return path;
    }
    Connection c(QStringLiteral("fixture"));
    if (!c.openFile(path)) {
        ADD_FAILURE() << c.lastError().toStdString();
        return path;
    }
    // Eighteen marks for eighteen columns; the nine durations fill durata25 to durata4x200 in
    // order.
    const int n = c.execute(
        QStringLiteral("INSERT INTO InfGenMan (codman, nomeman, dataman, luogoman, numgareman, cronoman, vascaman, "
                       "numcorsieman, linguaman, durata25, durata50, durata100, durata200, durata400, durata800, "
                       "durata1500, durata4x100, durata4x200) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {h.code, h.name, h.date, h.place, h.events, h.timing, h.pool, h.lanes, h.splits, h.durations[0],
         h.durations[1], h.durations[2], h.durations[3], h.durations[4], h.durations[5], h.durations[6],
         h.durations[7], h.durations[8]});
    // execute reports the rows changed, so anything but 1 is a failure.
    if (n != 1)
        ADD_FAILURE() << c.lastError().toStdString();
    return path;
}

QString TempStartup::openMeet(const Header& h)
{
    // Both globals are set before the meet is opened.
    dirManifestazioni = TextOrNumber(meetsFolder());
    fileIni = TextOrNumber(file(QStringLiteral("Orvex.ini")));
    const QString path = makeMeet(h);
    // Only the file name is passed, with dirManifestazioni set above to the folder it was made in.
    Startup::apriManifestazione(QFileInfo(path).fileName());
    return path;
}

void TempStartup::makeMainRegistry(const QString& name, const QString& sql)
{
    const QString path = file(name);
    // On failure ASSERT_TRUE returns from this function, so dirAnagrafe keeps its old value.
    ASSERT_TRUE(MeetDatabases::create(path, MeetDatabases::Schema::MainRegistry));
    {
        Connection main(QStringLiteral("test"));
        ASSERT_TRUE(main.openFile(path));
        main.execute(sql);
    }
    dirAnagrafe = TextOrNumber(folder());
}

QString TempStartup::makeOldMeet(const QString& code)
{
    Header h;
    h.code = code;
    const QString path = makeMeet(h);
    Connection c(QStringLiteral("fixture"));
    c.openFile(path);
    // Rebuild the header table with 19 columns: the 18 named ones and an ID.
    const bool ok = c.executeScript(QStringLiteral(
        "CREATE TABLE old AS SELECT ID, codman, nomeman, dataman, luogoman, numgareman, cronoman, vascaman, "
        "numcorsieman, linguaman, durata25, durata50, durata100, durata200, durata400, durata800, durata1500, "
        "durata4x100, durata4x200 FROM InfGenMan; DROP TABLE InfGenMan; ALTER TABLE old RENAME TO InfGenMan;"));
    if (!ok)
        ADD_FAILURE() << c.lastError().toStdString();
    return path;
}

void TempStartup::connectMeet(const QString& path)
{
    // The global connection text is set first, and both connections are repointed to it; only a
    // failure of the first is reported.
    stringaConnessione = Connection::textForFile(path);
    if (!deOrvex::Manifestazione().repoint(stringaConnessione))
        ADD_FAILURE() << deOrvex::Manifestazione().lastError().toStdString();
    deOrvex::ManifestazioneStampa().repoint(stringaConnessione);
}
