#pragma once

#include "platform/Document.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <ostream>

// A fresh meet of eight lanes connected as the open meet, with helpers that add its clubs,
// athletes, entries and programme rows.
class StartListTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addClub(const QString& code, const QString& name);
    void addAthlete(const QString& code, const QString& cognome, const QString& nome, int anno, const QString& club);
    // An entry: the columns given, the event key from `event` ("Gara|Sesso|Categoria|Anno|Livello").
    qint64 addEntry(const QString& event, const QVariantMap& values);
    qint64 addProgramme(int progressivo, const QString& event, const QString& tipo, const QVariantMap& more = {});
    QVariant value(const QString& sql, const QVariantList& params = {});

    // The lines of a document from the first one equal to `from` (which is included) on.
    static QStringList linesFrom(const Document& d, const QString& from);

    TempStartup ts;
    ScriptedDialogs dlg;
    QString meetPath;
};
