#pragma once

#include "timing/TimingRecords.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Connection;

// The result files of the ARES timing system: line 6 holds the start ("Started" or "Partiti"
// and its time), line 7 the lane order, every later line with a time is one length of ten time
// columns of twelve characters.
struct AresFile
{
    bool hasStart = false;
    QString timeStamp;                     // the start's eight characters, as they stand
    QVector<TimingRecords::Touch> touches; // line by line, column by column
    QString refusal;                       // a time of other digits than 0-9, with its line
};

// Reads the lines of an ARES file for a pool of laneCount lanes (columns beyond it are never
// read). hasStart is false, with no touches, when the lines hold no start.
AresFile readAresFile(const QStringList& lines, int laneCount);

struct AresImportResult
{
    bool ok = false;
    QString timeStamp; // the imported start
    QString message;   // why nothing was imported, for the operator
};

// Imports one ARES file as one start of the open meet (replacing an earlier import of the
// same start), in one transaction. A refused file changes nothing.
AresImportResult importAres(const QString& path);
AresImportResult importAres(const QString& path, Connection& c, int laneCount);
