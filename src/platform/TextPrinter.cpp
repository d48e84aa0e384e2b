#include "platform/TextPrinter.h"

#include "platform/PrintSystem.h"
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
    // The print system is asked whether the queue takes the job, as for every print to a queue.
    const auto refused = [error](const QString& why) {
        if (error)
            *error = why.left(1).toUpper() + why.mid(1);
        return false;
    };
    const QString before = PrintSystem::queueRefusal(printer);
    if (!before.isEmpty())
        return refused(before);
    if (!printOn(printer, lines, error))
        return false;
    const QString after = PrintSystem::jobRefusal(printer);
    return after.isEmpty() || refused(after);
}

} // namespace TextPrinter
