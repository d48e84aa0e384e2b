#include "platform/PrintSystem.h"

#include <QPaintEngine>
#include <QPrinter>

#include <cups/cups.h>

namespace PrintSystem {

namespace {

// The queue the printer sends its job to; "" for a file or a preview.
QString queueOf(const QPrinter& printer)
{
    const QPaintEngine* engine = printer.paintEngine();
    if (printer.outputFormat() != QPrinter::NativeFormat || (engine && engine->type() == QPaintEngine::Picture))
        return QString();
    return printer.printerName();
}

QString failure(const QString& queue, const QString& why)
{
    return QStringLiteral("la stampante \"%1\" %2").arg(queue, why);
}

QString refusalOf(const QString& queue)
{
    // A queue's instance is named after a slash, as Qt names it.
    const QByteArray name = queue.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = queue.section(u'/', 1).toLocal8Bit();
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return failure(queue, QStringLiteral("non esiste"));
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    return refuses ? failure(queue, QStringLiteral("non accetta lavori")) : QString();
}

} // namespace

QString queueRefusal(const QPrinter& printer)
{
    const QString queue = queueOf(printer);
    return queue.isEmpty() ? QString() : refusalOf(queue);
}

QString jobRefusal(const QPrinter& printer)
{
    const QString queue = queueOf(printer);
    if (queue.isEmpty())
        return QString();
    // The library keeps the last answer of the print system per thread: the job's submission is
    // the last call Qt made on this one.
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return QString();
    // A queue gone meanwhile is told as gone, whatever word the refusal had.
    const QString now = refusalOf(queue);
    if (status == IPP_STATUS_ERROR_NOT_FOUND || now.endsWith(QLatin1String("non esiste")))
        return failure(queue, QStringLiteral("non esiste"));
    return failure(queue, QStringLiteral("ha rifiutato il lavoro"));
}

} // namespace PrintSystem
