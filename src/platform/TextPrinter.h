#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

// Plain lines of text on the system printer, in the printer's own font, page after page; the
// job ends (and goes to the printer) when the last line is drawn.
namespace TextPrinter {

// Prints the lines on the default printer. False, with a message for the operator, when there
// is no printer or the job cannot be started.
bool print(const QStringList& lines, QString* error = nullptr);

// Draws the lines on a printer already set up (a PDF file, for instance); false when the
// printer cannot be started.
bool printOn(QPrinter& printer, const QStringList& lines, QString* error = nullptr);

// Tests and benchmarks: every print() goes to the hook instead of a printer; the hook's result
// is print()'s. An empty hook restores the printer.
using Hook = std::function<bool(const QStringList& lines, QString* error)>;
void setHook(Hook hook);

} // namespace TextPrinter
