#include "platform/PrintJob.h"

#include "platform/Dialogs.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>

namespace PrintJob {

bool printsToFile(const QPrinter& printer)
{
    // While a preview draws its pages the printer's engine is the preview's, which makes pictures.
    const QPaintEngine* engine = printer.paintEngine();
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
           !(engine && engine->type() == QPaintEngine::Picture);
}

bool print(QPrinter& printer, const std::function<void(QPagedPaintDevice&)>& paint)
{
    if (!printsToFile(printer)) {
        paint(printer);
        if (printer.printerState() != QPrinter::Error)
            return true;
        Dialogs::msgBox(QStringLiteral("Stampa non riuscita: la stampante ha rifiutato il lavoro"),
                        Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        return false;
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QBuffer::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setPageRanges(printer.pageRanges());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        pdf.setPdfVersion(printer.pdfVersion());
        paint(pdf);
    }
    QString error;
    if (WholeFile::writeFile(printer.outputFileName(), bytes, &error))
        return true;
    Dialogs::msgBox(error, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    return false;
}

} // namespace PrintJob
