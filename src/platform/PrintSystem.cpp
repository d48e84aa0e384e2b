#include "platform/PrintSystem.h"

#include <cups/cups.h>

namespace PrintSystem {

namespace {

QString failure(const QString& queue, const QString& why)
{
    return QStringLiteral("Stampa non riuscita: la stampante \"%1\" %2").arg(queue, why);
}

} // namespace

QString queueRefusal(const QString& queue)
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

QString jobRefusal(const QString& queue)
{
    // The library keeps the last answer of the print system per thread: the job's submission is
    // the last call Qt made on this one.
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return QString();
    // A queue gone meanwhile is told as gone, whatever word the refusal had.
    const QString gone = queueRefusal(queue);
    if (status == IPP_STATUS_ERROR_NOT_FOUND || gone.endsWith(QLatin1String("non esiste")))
        return failure(queue, QStringLiteral("non esiste"));
    return failure(queue, QStringLiteral("ha rifiutato il lavoro"));
}

} // namespace PrintSystem
