#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Header values of a meet file made by a test.
struct FixtureHeader
{
    QString code = QStringLiteral("TEST");
    QString name = QStringLiteral("Meeting di prova");
    QString date = QStringLiteral("15/03/26");
    QString place = QStringLiteral("ROMA");
    int events = 3;
    QString timing = QStringLiteral("A");
    QString pool = QStringLiteral("25");
    int lanes = 6;
    QString splits = QStringLiteral("100");
    double durations[9] = {1, 1, 2, 2, 4, 8, 15, 4, 4};
};

// A fresh start-up folder for one test: made current, with the three start-up databases made
// from the schema, a "meets" sub-folder, and every process-wide value and connection reset.
class TempStartup
{
public:
    TempStartup();
    ~TempStartup();

    QString path() const { return m_dir.path(); }
    // The folder with its trailing separator, as the program keeps folders.
    QString folder() const;
    QString meetsFolder() const;
    QString file(const QString& name) const { return m_dir.filePath(name); }

    using Header = FixtureHeader;
    // Makes "QX-<code>.mdb" in the meets folder from the schema with the header row; returns
    // its path.
    QString makeMeet(const Header& h);
    QString makeMeet() { return makeMeet(Header()); }
    QString makeMeet(const QString& code)
    {
        Header h;
        h.code = code;
        return makeMeet(h);
    }
    // Makes the meet and opens it by the start-up path, as the operator does, with the meets folder
    // and the settings file pointing into this folder; returns its path. The caller checks that it
    // opened, so a failed set-up stops where it always did.
    QString openMeet(const Header& h);
    QString openMeet(const QString& code)
    {
        Header h;
        h.code = code;
        return openMeet(h);
    }

    // Makes a main registry file `name` in this folder, runs `sql` on it and points the program's
    // main registry folder here. Stops the test when the file cannot be made.
    void makeMainRegistry(const QString& name, const QString& sql);

    // A meet file of an older version: its header table has only 19 columns.
    QString makeOldMeet(const QString& code);

    // Opens the meet connection and its reporting twin on a file made by makeMeet, without
    // the start-up steps (for tests of one table or window).
    void connectMeet(const QString& path);

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
};
