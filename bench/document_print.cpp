// Times a document printed to a .pdf file as the result lists type it: lines of 7 to 10 points,
// empty lines, space after some paragraphs and a page break now and then, on the shipped
// template's A4 page. For each size it prints the pages, the seconds and the seconds per 1,000
// lines; from 20,000 lines on the time per 1,000 lines should stay about the same.
//
//   build/bench/document_print [--whole] [lines ...]      (default 5000 20000 50000 100000)
//
// --whole lays the document out at once, as the print did before it laid out a few paragraphs
// at a time (the figures to compare with).
// Each size is printed in a run of its own, so a size that takes too long can be stopped with
// `timeout` without losing the others' figures.

#include "platform/Document.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

void typeLines(Document& d, int lines)
{
    QRandomGenerator random(17);
    d.setFontName(QStringLiteral("Courier New"));
    for (int i = 0; i < lines; ++i) {
        switch (random.bounded(8)) {
        case 0:
        case 1:
            d.typeText(7, QStringLiteral("   "));
            d.typeText(10, QStringLiteral(" "));
            d.typeText(9, QStringLiteral("2010 MORELLI Federico"));
            d.typeText(10, QStringLiteral("  1.29.57"));
            d.typeText(7, QStringLiteral(" (30.79)"));
            break;
        case 2:
            d.typeText(10, QStringLiteral("  7 "));
            d.typeText(9, QStringLiteral("ACQUAVIVA PRATO"));
            d.typeText(7, QStringLiteral(" 5100946 "));
            d.typeText(10, QStringLiteral("DE LUCA Federico 09 3.57.04"));
            break;
        case 3:
            d.typeText(10, QStringLiteral("  2. AQUATIC CENTER PISA 3.44.38 32.67"));
            break;
        case 4:
            d.typeText(8, QStringLiteral("     Passaggi 50m 30.11 100m 1.02.45"));
            break;
        case 5:
            d.setFontSize(7 + random.bounded(6));
            break;
        case 6:
            d.setSpaceAfter(random.bounded(2) ? 3 : 0);
            d.typeText(9, QStringLiteral("Serie %1").arg(i));
            break;
        default:
            if (random.bounded(400) == 0)
                d.insertPageBreak();
            d.typeText(7, QStringLiteral("riga %1").arg(i));
        }
        d.typeParagraph();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--whole")
            Document::setPrintChunk(0);
        else
            sizes << QString::fromLocal8Bit(argv[i]).toInt();
    }
    if (sizes.isEmpty())
        sizes = {5000, 20000, 50000, 100000};
    QTemporaryDir dir;
    std::printf("%8s %7s %10s %16s\n", "lines", "pages", "seconds", "s per 1000 lines");
    std::fflush(stdout);
    for (const int lines : sizes) {
        std::unique_ptr<Document> d = Document::fromTemplate(QStringLiteral(ORVEX_DATA_DIR "/Standard.dotx"));
        if (!d)
            return 1;
        typeLines(*d, lines);
        const QString path = dir.filePath(QStringLiteral("doc%1.pdf").arg(lines));
        QElapsedTimer t;
        t.start();
        QString error;
        if (!d->savePdf(path, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const double seconds = t.elapsed() / 1000.0;
        // The pages: every page object of the file.
        QFile f(path);
        int pages = 0;
        if (f.open(QIODevice::ReadOnly))
            pages = int(f.readAll().count("/Type /Page\n"));
        std::printf("%8d %7d %10.2f %16.3f\n", lines, pages, seconds, seconds * 1000.0 / lines);
        std::fflush(stdout);
    }
    return 0;
}
