#pragma once

#include "platform/Database.h"
#include "support/LogWindow.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// A meets folder with QX-GARA1 open, QX-GARA2 beside it and QX-ABCDEFGHIJ (a head too long to be
// listed); the main window shown and the dialogs scripted.
class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Connection& gara1();
    // A connection of the test's own to QX-GARA2, for setting up and checking it.
    Connection& gara2() { return *m_gara2; }

    void exec(Connection& c, const QString& sql, const QVariantList& params = {});
    // One text per row: the columns joined by "|", NULL as "<null>".
    QStringList rows(Connection& c, const QString& sql);
    int count(Connection& c, const QString& sql) { return c.scalar(sql).toInt(); }

    void addClub(Connection& c, const QString& code, const QString& name, const QString& region = QString());
    void addAthlete(Connection& c, const QString& code, const QString& surname, const QString& name,
                    const QString& club, int year = 2010, const QString& sex = QStringLiteral("M"));
    // An entry with the given columns.
    void addEntry(Connection& c, const QVariantMap& columns);
    void addProgramme(Connection& c, int number, const QString& event, const QString& sex = QStringLiteral("M"));

    // A checksum of a file's bytes, to show a job left it exactly as it was.
    static QString checksum(const QString& path);
    // Marks a file read-only (no write permission for anyone) or writable again.
    static void markReadOnly(const QString& path, bool readOnly);
    // The message of a job refused because it would write the read-only file `path`.
    static QString readOnlyRefusal(const QString& path);

    // The next modal log window is read and closed with "Esci".
    void expectLog(LogSeen* seen) { ::expectLog(dlg, seen); }
    int logsShown() const { return ::logsShown(dlg); }

    TempStartup ts;
    ScriptedDialogs dlg;
    QString gara1Path;
    QString gara2Path;

private:
    std::unique_ptr<Connection> m_gara2;
};
