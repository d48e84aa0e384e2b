#pragma once

#include <QList>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;

// Every print the operator sends from a print dialog or a print preview passes here. A print to
// a file is not left to the print engine, which opens the file itself, empties it first and
// never says when a write failed: the program makes the PDF in memory, with the page and the
// pages the dialog chose, and the one writer (WholeFile) puts it under the file's name whole,
// or leaves the old file as it was and says so.
namespace PrintJob {

// Whether the printer, as a print dialog left it, sends the job to a file rather than a printer.
// The preview's own drawing on the same printer is no print to a file.
bool printsToFile(const QPrinter& printer);

// Draws the job with `paint` on the printer, or on the PDF of a print to a file. The box that
// tells a failure is shown here: the one writer's for the file, the printer's refusal for a
// printer. False when the job failed.
bool print(QPrinter& printer, const std::function<void(QPagedPaintDevice&)>& paint);

// Why a print to a file under this name would be refused by the one writer (a link to nothing,
// a file not writable), asked before anything is made under it; "" when it would not.
QString fileRefusal(const QString& path);

// The pages of a job of `pageCount` pages (numbered from 0) that a drawing puts on the device,
// in order: the pages the dialog chose (all when it chose none), once for every copy the job
// itself has to make (a print to a file, a printer that makes no copies): each copy whole when
// the copies are collated, else each page its copies in a row. Every drawing that prints pages
// takes its pages from here.
QList<int> pageOrder(const QPagedPaintDevice& device, int pageCount);

// The same order for a drawing that finds its pages as it goes and cannot go back: the whole job
// drawn `passes` times, each chosen page `repeats` times in a row.
struct Copying
{
    int passes = 1;
    int repeats = 1;
};
Copying copying(const QPagedPaintDevice& device);

// Whether the dialog chose page `page` (numbered from 0): every page when it chose none.
bool chosen(const QPagedPaintDevice& device, int page);

} // namespace PrintJob
