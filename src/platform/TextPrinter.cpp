#include "platform/TextPrinter.h"

#include "platform/ReadCheck.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace TextPrinter {

namespace {

Hook& hook()
{
    static Hook h;
    return h;
}

} // namespace

void setHook(Hook h)
{
    hook() = std::move(h);
}

bool printOn(QPrinter& printer, const QStringList& lines, QString* error)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Impossibile avviare la stampa");
        return false;
    }
    const QFontMetrics fm(painter.font(), painter.device());
    const int lineHeight = std::max(1, fm.lineSpacing());
    const QRect page = painter.viewport();
    const int bottom = page.height();
    int y = fm.ascent();
    for (const QString& line : lines) {
        if (y + fm.descent() > bottom) {
            printer.newPage();
            y = fm.ascent();
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    // Ending the painter ends the job, which sends the page to the printer.
    return painter.end();
}

bool print(const QStringList& lines, QString* error)
{
    // Lines made in an action whose reads failed hold part of the meet at most; the failure
    // has been told.
    if (ReadCheck::actionFailed()) {
        if (error)
            *error = ReadCheck::actionFailure();
        return false;
    }
    if (hook())
        return hook()(lines, error);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("Nessuna stampante disponibile");
        return false;
    }
    QPrinter printer(info);
    return printOn(printer, lines, error);
}

} // namespace TextPrinter
