#include "platform/PrintJob.h"

#include "platform/Dialogs.h"
#include "platform/PrintSystem.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QPageRanges>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace PrintJob {

namespace {

// The copies the job being drawn makes itself, on the device it draws on.
struct Copies
{
    const QPagedPaintDevice* device = nullptr;
    int count = 1;
    bool collate = true;
};

Copies& current()
{
    static Copies c;
    return c;
}

// Draws with the copies of the job set for `device` while `paint` runs.
void paintWithCopies(QPagedPaintDevice& device, int count, bool collate,
                     const std::function<void(QPagedPaintDevice&)>& paint)
{
    const Copies before = current();
    current() = Copies{&device, std::max(1, count), collate};
    paint(device);
    current() = before;
}

} // namespace

Copying copying(const QPagedPaintDevice& device)
{
    const Copies& c = current();
    if (c.device != &device || c.count <= 1)
        return Copying{};
    return c.collate ? Copying{c.count, 1} : Copying{1, c.count};
}

bool chosen(const QPagedPaintDevice& device, int page)
{
    const QPageRanges ranges = device.pageRanges();
    return ranges.isEmpty() || ranges.contains(page + 1);
}

QList<int> pageOrder(const QPagedPaintDevice& device, int pageCount)
{
    const Copying c = copying(device);
    QList<int> out;
    for (int pass = 0; pass < c.passes; ++pass)
        for (int p = 0; p < pageCount; ++p)
            if (chosen(device, p))
                for (int k = 0; k < c.repeats; ++k)
                    out.append(p);
    return out;
}

QString fileRefusal(const QString& path)
{
    return WholeFile::refusal(path);
}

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
        // A printer that makes no copies of its own gets each one drawn; a preview shows one.
        const QPaintEngine* engine = printer.paintEngine();
        const bool preview = engine && engine->type() == QPaintEngine::Picture;
        // Qt hands the job to the print system when the drawing ends and drops its answer: the
        // print system is asked itself, before the pages are drawn and right after.
        const auto refused = [](const QString& why) {
            Dialogs::msgBox(QStringLiteral("Stampa non riuscita: ") + why, Dialogs::Buttons::OK,
                            Dialogs::Icon::Exclamation);
            return false;
        };
        const QString before = PrintSystem::queueRefusal(printer);
        if (!before.isEmpty())
            return refused(before);
        paintWithCopies(printer, preview || printer.supportsMultipleCopies() ? 1 : printer.copyCount(),
                        printer.collateCopies(), paint);
        if (printer.printerState() == QPrinter::Error)
            return refused(QStringLiteral("la stampante ha rifiutato il lavoro"));
        const QString after = PrintSystem::jobRefusal(printer);
        if (!after.isEmpty())
            return refused(after);
        return true;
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
        // A file holds every copy the dialog asked for.
        paintWithCopies(pdf, printer.copyCount(), printer.collateCopies(), paint);
    }
    QString error;
    if (WholeFile::writeFile(printer.outputFileName(), bytes, &error))
        return true;
    Dialogs::msgBox(error, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    return false;
}

} // namespace PrintJob
