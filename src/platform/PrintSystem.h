#pragma once

#include <QString>

// What the print system (CUPS) itself says of a queue and of the job just handed to it: Qt's
// print engine gives the job to the print system when the drawing ends and drops the answer, and
// its printer information tells a queue that is gone, not one that refuses jobs.
namespace PrintSystem {

// Why a job for the queue would not be taken (the queue is gone, or refuses jobs), asked before
// anything is drawn; "" when it takes jobs. The words name the printer.
QString queueRefusal(const QString& queue);

// Why the job just handed to the queue, on this thread, was not taken; "" when it was. Read
// right after the drawing ended, before any other call of the print system on the thread.
QString jobRefusal(const QString& queue);

} // namespace PrintSystem
