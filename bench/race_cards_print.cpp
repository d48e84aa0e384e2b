// Makes the race cards of a national meet (default 10,000 entries of 3,000 athletes), each card
// with the cards' picture in its heading: to a PDF through the one print path, and into the
// print preview the program shows. Prints the time, the peak memory of each step above what the
// program held before it, the memory still held after the preview closes and the image objects
// the PDF holds.
//
//   build/bench/race_cards_print [entries] [athletes]

#include "BenchMeet.h"
#include "platform/BandedReport.h"
#include "platform/Dialogs.h"
#include "platform/PrintJob.h"
#include "startlists/EntryPrints.h"

#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

namespace {

// A figure of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char* key)
{
    // Returns 0 when the file cannot be read or the key is absent. The figure is in kB and is
    // divided by 1024, so "VmRSS:   204800 kB" gives 200.0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the peak anew at what the program holds now.
void resetPeak()
{
    // Writing 5 to this Linux file resets the peak resident size (VmHWM) to the current size. If
    // the file cannot be opened, the peak is left as it was.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

bool fillMeet(int entries, int athletes)
{
    Connection& c = deOrvex::Manifestazione();
    Transaction t(c);
    // One event per 50 entries: 10,000 entries give 200 events.
    const int events = std::max(1, entries / 50);
    for (int i = 0; i < 120; ++i)
        c.execute(
            QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"),
            {QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("SOCIETA NUOTO %1").arg(i + 1)});
    for (int i = 0; i < athletes; ++i)
        c.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) VALUES (?,?,?,?,?,?)"),
                  {QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')), QStringLiteral("COGNOME%1").arg(i),
                   QStringLiteral("Nome"), QStringLiteral("F"), 2000 + i % 12,
                   QStringLiteral("%1").arg(i % 120 + 1, 6, 10, QLatin1Char('0'))});
    for (int e = 0; e < events; ++e)
        c.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                 "LivelloGara) VALUES (?, ?, 'F', 'Ragazzi', '', '')"),
                  {e + 1, QStringLiteral("SL%1").arg(e + 1)});
    // Entry i goes to event i % events + 1 and athlete i % athletes. With 10,000 entries and 3,000
    // athletes, each athlete holds three or four entries.
    for (int i = 0; i < entries; ++i)
        c.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                 "LivelloGara, FlagStaffetta, Progr, Batteria, Corsia) "
                                 "VALUES (?, ?, ?, 'F', 'Ragazzi', '', '', 'A', ?, ?, ?)"),
                  {QStringLiteral("%1").arg(i % athletes + 1, 7, 10, QLatin1Char('0')),
                   QStringLiteral("%1").arg(i % 120 + 1, 6, 10, QLatin1Char('0')),
                   QStringLiteral("SL%1").arg(i % events + 1), i / events + 1, i / events / 8 + 1, i / events % 8 + 1});
    return t.commit();
}

// The preview shown by the program: its pages made at once, then closed.
class PreviewAndClose : public Dialogs::Service
{
public:
    // Receives the window that report.show() presents while this service is installed. Only a
    // print preview dialog with a preview widget inside is measured; any other window is returned
    // untouched.
    void showModeless(QWidget* window) override
    {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(window);
        auto* pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
        if (!pages)
            return;
        // Resetting the peak just before the work means VmHWM minus before is what building the
        // pages added.
        resetPeak();
        const double before = statusMb("VmRSS:");
        const BenchTime t = timeOnce([&] { pages->updatePreview(); });
        std::printf("  anteprima: %lld ms, %d pagine, picco +%.0f MB\n", t.ms, pages->pageCount(),
                    statusMb("VmHWM:") - before);
        // The QPointer becomes null if the dialog is deleted, which tells "chiusa" from "ancora
        // aperta" in the output.
        QPointer<QWidget> open(window);
        window->close();
        // Runs pending deferred deletions now, so memory freed by deleting the dialog shows up in
        // kept.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double kept = statusMb("VmRSS:") - before;
        // What the allocator keeps for the program's next use rather than gives back.
        malloc_trim(0);
        std::printf("  dopo la chiusura dell'anteprima (%s): %+.0f MB, %+.0f MB restituita la memoria libera\n",
                    open ? "ancora aperta" : "chiusa", kept, statusMb("VmRSS:") - before);
    }
    // The other requests are answered at once without showing anything, so no dialog waits for the
    // user.
    Dialogs::Answer message(const Dialogs::Message&) override { return Dialogs::Answer::OK; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
    void showModal(QWidget*) override {}
};

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenByDefault();
    QApplication app(argc, argv);
    const int entries = benchArgument(argc, argv, 1, 10000);
    const int athletes = benchArgument(argc, argv, 2, 3000);

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    if (!createBenchMeet(dir.path() + QDir::separator()) || !fillMeet(entries, athletes)) {
        std::fprintf(stderr, "meet not made: %s\n", qPrintable(deOrvex::Manifestazione().lastError()));
        return 1;
    }
    QString error;
    QVector<qint64> ids;
    // Programme row ids are collected in running-number order for stamping.
    deOrvex::Manifestazione().query(QStringLiteral("SELECT ID FROM Programma ORDER BY ProgressivoGara"), {},
                                    [&ids](const QueryRow& r) {
                                        ids << r.integer(0);
                                        return true;
                                    });
    if (!EntryPrints::stampaProgressivi(deOrvex::Manifestazione(), ids, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const GroupedResult cards = EntryPrints::cartellini(deOrvex::Manifestazione(), QString(), &error);
    BandedReport report =
        EntryPrints::rptCartelliniGara({QStringLiteral("BENCH"), QStringLiteral("TROFEO"), QStringLiteral("01/06/26"),
                                        QStringLiteral("Roma"), QStringLiteral("25")});
    report.setRows(cards.fields, cards.detail);
    std::printf("Cartellini gara: %d iscrizioni, %d atleti, %d cartellini\n", entries, athletes,
                int(cards.detail.size()));

    {
        // The PDF paints from this copy, leaving report unchanged for the preview below.
        const BandedReport copy = report; // a report of its own, as each print has
        const QString pdf = dir.filePath(QStringLiteral("cartellini.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        resetPeak();
        const double before = statusMb("VmRSS:");
        const BenchTime t = timeOnce([&] {
            PrintJob::print(printer, [&copy](QPagedPaintDevice& device) {
                // Each page is laid out for the printable area of the device's page, measured in
                // millimetres.
                copy.paint(device, copy.layout(device.pageLayout().paintRect(QPageLayout::Millimeter).size()));
            });
        });
        QFile f(pdf);
        // If the file cannot be opened, bytes is empty and both the size and the image count read
        // 0.
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        std::printf("  PDF: %lld ms, picco +%.0f MB, %lld KB, %lld immagini\n", t.ms, statusMb("VmHWM:") - before,
                    qint64(bytes.size() / 1024), qint64(bytes.count("/Subtype /Image")));
    }

    PreviewAndClose service;
    // The service is installed only around show(), so the preview goes to PreviewAndClose. It is
    // cleared before service goes out of scope.
    Dialogs::setService(&service);
    report.show();
    Dialogs::setService(nullptr);
    // Always exits 0. This run only reports its figures and checks no limit.
    return 0;
}
