#pragma once

#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

// The meet "TEST" ("COPPA ESTATE", 20/04/24, LIVORNO, 50 m pool, manual timing) open from the
// meets folder, the main window shown and the boxes scripted.
class ResultFilesFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addClub(const QString& code, const QString& name);
    void addAthlete(const QString& code, const QString& surname, const QString& name, const QString& sex,
                    const QString& category = QStringLiteral("JUNIORES"));
    // An entry from column/value pairs.
    void addEntry(const QMap<QString, QVariant>& values);
    // One text per row: the columns joined by "|", NULL as "<null>".
    QStringList rows(const QString& sql);
    QString lastMessage() const;

    TempStartup ts;
    ScriptedDialogs dlg;
    QString meetPath; // the open meet's file
};
