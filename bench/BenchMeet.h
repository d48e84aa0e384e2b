#pragma once

// A bench's meet: the start-up databases and an empty meet "QX-BENCH.mdb" made in a folder, the
// meet connection pointed at it and the meet taken as open.

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/deOrvex.h"

#include <QDir>
#include <cstdio>

inline bool createBenchMeet(const QString& folder)
{
    QString err;
    if (!MeetDatabases::ensureStartupDatabases(folder, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return false;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("QX-BENCH.mdb"));
    if (!MeetDatabases::create(path, MeetDatabases::Schema::Meet, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return false;
    }
    stringaConnessione = Connection::textForFile(path);
    if (!deOrvex::Manifestazione().repoint(stringaConnessione))
        return false;
    codiceManifestazione = TextOrNumber(QStringLiteral("BENCH"));
    return true;
}
