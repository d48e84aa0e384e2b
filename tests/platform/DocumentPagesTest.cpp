#include "platform/Document.h"
#include "platform/Docx.h"
#include "platform/Progress.h"
#include "support/DocumentFiles.h"
#include "support/SourceScan.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The shipped template with its top margin set to `top` twips.
QString shippedTemplateWithTop(const QTemporaryDir& dir, int top)
{
    QFile f(sourceDir() + QStringLiteral("/data/Standard.dotx"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QVector<Docx::Entry> entries;
    EXPECT_TRUE(Docx::readZip(f.readAll(), entries));
    for (Docx::Entry& e : entries)
        if (e.name == QLatin1String("word/document.xml")) {
            QString xml = QString::fromUtf8(e.data);
            xml.replace(QRegularExpression(QStringLiteral("w:top=\"[0-9]+\"")),
                        QStringLiteral("w:top=\"%1\"").arg(top));
            e.data = xml.toUtf8();
        }
    const QString path = dir.filePath(QStringLiteral("standard%1.dotx").arg(top));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(*Docx::writeZip(entries));
    return path;
}

// Lines as the lists type them: pieces of 7, 9 and 10 points on one line, lines of one size,
// empty lines at the size typed last, space after some paragraphs and a page break now and then.
void typeMixedLines(Document& d, quint32 seed, int lines)
{
    QRandomGenerator random(seed);
    d.setFontName(QStringLiteral("Courier New"));
    for (int i = 0; i < lines; ++i) {
        switch (random.bounded(8)) {
        case 0:
        case 1: // a relay leg
            d.typeText(7, QStringLiteral("   "));
            d.typeText(10, QStringLiteral(" "));
            d.typeText(9, QStringLiteral("2010 MORELLI Federico"));
            d.typeText(10, QStringLiteral("  1.29.57"));
            d.typeText(7, QStringLiteral(" (30.79)"));
            break;
        case 2: // a relay team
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
        case 5: // an empty line at the size set last
            d.setFontSize(7 + random.bounded(6));
            break;
        case 6:
            d.setSpaceAfter(random.bounded(2) ? 3 : 0);
            d.typeText(9, QStringLiteral("Serie %1").arg(i));
            break;
        default:
            if (random.bounded(40) == 0)
                d.insertPageBreak();
            d.typeText(7, QStringLiteral("riga %1").arg(i));
        }
        d.typeParagraph();
    }
}

// The words that lie in a page's top or bottom margin, as "page: word (top-bottom)".
QStringList wordsInMargins(const Document& d, const QString& pdf, bool* ran)
{
    const auto words = DocumentFiles::savePdfAndReadWords(d, pdf);
    *ran = words.has_value();
    QStringList out;
    if (!words)
        return out;
    const QRectF text = d.pageLayout().paintRect(QPageLayout::Point);
    for (const DocumentFiles::PdfWord& w : *words)
        if (w.box.top() < text.top() - 0.5 || w.box.bottom() > text.bottom() + 0.5)
            out << QStringLiteral("page %1: %2 (%3-%4)")
                       .arg(w.page)
                       .arg(w.text)
                       .arg(w.box.top(), 0, 'f', 2)
                       .arg(w.box.bottom(), 0, 'f', 2);
    return out;
}

} // namespace

// Whatever the template's page and margins, a line is drawn whole on one page: none is cut
// at a page's foot and carried on at the next page's head.
TEST(DocumentPages, EveryLineIsDrawnWholeOnOnePage)
{
    QTemporaryDir dir;
    QStringList templates;
    // The shipped template, its top margin moved by fractions of a point.
    for (int step = 0; step < 6; ++step)
        templates << shippedTemplateWithTop(dir, 1134 + 7 * step);
    // US Letter and A4 landscape.
    const QString letter = dir.filePath(QStringLiteral("lettera.dotx"));
    DocumentFiles::writeTemplate(
        letter, QStringLiteral("<w:p/>"), false,
        QStringLiteral("<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" "
                       "w:right=\"1080\" w:bottom=\"1440\" w:left=\"1080\"/></w:sectPr>"));
    const QString landscape = dir.filePath(QStringLiteral("orizzontale.dotx"));
    DocumentFiles::writeTemplate(
        landscape, QStringLiteral("<w:p/>"), false,
        QStringLiteral("<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/><w:pgMar w:top=\"851\" "
                       "w:right=\"567\" w:bottom=\"851\" w:left=\"567\"/></w:sectPr>"));
    for (int i = 0; i < 3; ++i)
        templates << letter << landscape;

    // Some seven hundred page breaks in all.
    for (int i = 0; i < templates.size(); ++i) {
        auto d = Document::fromTemplate(templates[i]);
        ASSERT_TRUE(d);
        typeMixedLines(*d, quint32(i + 1), 3000);
        bool ran = false;
        const QStringList cut = wordsInMargins(*d, dir.filePath(QStringLiteral("doc%1.pdf").arg(i)), &ran);
        if (!ran)
            GTEST_SKIP() << "poppler-utils are not installed";
        EXPECT_TRUE(cut.isEmpty()) << QFileInfo(templates[i]).fileName().toStdString() << "\n"
                                   << cut.join(u'\n').toStdString();
    }
}

namespace {

// A document's pages as words: "page|word|left,top,right,bottom" in points.
QStringList pageWords(const Document& d, const QString& pdf, bool* ran)
{
    const auto words = DocumentFiles::savePdfAndReadWords(d, pdf);
    *ran = words.has_value();
    QStringList out;
    if (words)
        for (const DocumentFiles::PdfWord& w : *words)
            out << QStringLiteral("%1|%2|%3,%4,%5,%6")
                       .arg(w.page)
                       .arg(w.text)
                       .arg(w.box.left(), 0, 'f', 2)
                       .arg(w.box.top(), 0, 'f', 2)
                       .arg(w.box.right(), 0, 'f', 2)
                       .arg(w.box.bottom(), 0, 'f', 2);
    return out;
}

class RecordedProgress : public Progress
{
public:
    void setCaption(const QString&) override {}
    void setValue(int percent) override { values.append(percent); }
    QList<int> values;
};

} // namespace

// A print lays the paragraphs out a few at a time, each few on its own as the pages fill; its
// pages are those of the whole document laid out at once: the same words wrapped the same way,
// on the same pages, at the same places (page breaks, empty lines and space after included).
TEST(DocumentPages, LaidOutAFewParagraphsAtATimeThePagesAreThoseOfTheWholeDocumentLaidOutAtOnce)
{
    QTemporaryDir dir;
    const QString landscape = dir.filePath(QStringLiteral("orizzontale.dotx"));
    DocumentFiles::writeTemplate(
        landscape, QStringLiteral("<w:p><w:r><w:t>INTESTAZIONE</w:t></w:r></w:p><w:p/>"), false,
        QStringLiteral("<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/><w:pgMar w:top=\"851\" "
                       "w:right=\"567\" w:bottom=\"851\" w:left=\"567\"/></w:sectPr>"));
    const QStringList templates{shippedTemplateWithTop(dir, 1134), landscape};
    for (int i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(templates[i].toStdString());
        auto d = Document::fromTemplate(templates[i]);
        ASSERT_TRUE(d);
        typeMixedLines(*d, quint32(i + 7), 150);
        // Lines wider than the page wrap, in the middle of the pages and across a page's foot.
        for (int k = 0; k < 6; ++k) {
            d->typeText(9 + k, QStringLiteral("parola%1 ").arg(k).repeated(40 + 9 * k));
            d->typeParagraph();
            typeMixedLines(*d, quint32(100 + k), 40);
        }
        bool ran = false;
        Document::setPrintChunk(0);
        const QStringList whole = pageWords(*d, dir.filePath(QStringLiteral("intero%1.pdf").arg(i)), &ran);
        if (!ran) {
            Document::setPrintChunk(Document::kPrintChunk);
            GTEST_SKIP() << "poppler-utils are not installed";
        }
        ASSERT_GT(whole.size(), 500);
        ASSERT_GE(whole.last().section(u'|', 0, 0).toInt(), 3) << "a document of a few pages";
        for (const int chunk : {1, 7, Document::kPrintChunk}) {
            SCOPED_TRACE(chunk);
            Document::setPrintChunk(chunk);
            const QStringList parts =
                pageWords(*d, dir.filePath(QStringLiteral("parti%1_%2.pdf").arg(i).arg(chunk)), &ran);
            EXPECT_EQ(parts, whole);
        }
        Document::setPrintChunk(Document::kPrintChunk);
    }
}

// A print tells its progress between pages, from nought to the whole.
TEST(DocumentPages, APrintTellsItsProgressBetweenPages)
{
    QTemporaryDir dir;
    Document d;
    typeMixedLines(d, 3, 2000);
    RecordedProgress progress;
    const QString path = dir.filePath(QStringLiteral("lungo.pdf"));
    QString error;
    ASSERT_TRUE(d.savePdf(path, &error, &progress)) << error.toStdString();
    const auto words = DocumentFiles::pdfWords(path);
    if (!words)
        GTEST_SKIP() << "poppler-utils are not installed";
    const int pages = words->last().page;
    ASSERT_GT(pages, 10);
    EXPECT_EQ(progress.values.size(), pages) << "once at each new page and once at the end";
    EXPECT_TRUE(std::is_sorted(progress.values.cbegin(), progress.values.cend()));
    EXPECT_EQ(progress.values.last(), 100);
}
