#pragma once

#include <QString>

class QPrinter;

// What the print system (CUPS) itself says of a queue and of the job just handed to it: Qt's
// print engine gives the job to the print system when the drawing ends and drops the answer, and
// its printer information tells a queue that is gone, not one that refuses jobs. Every print to
// a queue (the one print path, the plain-text lines) asks here. A printer that draws to a file
// or a preview is no queue: nothing is asked of it.
namespace PrintSystem {

// Why a job for the printer's queue would not be taken ("la stampante "…" non esiste", "… non
// accetta lavori"), asked before anything is drawn; "" when it takes jobs.
QString queueRefusal(const QPrinter& printer);

// Why the job just handed to the printer's queue, on this thread, was not taken; "" when it
// was. Asked right after the drawing ended, before any other call of the print system on the
// thread.
QString jobRefusal(const QPrinter& printer);

} // namespace PrintSystem
