#include "platform/Document.h"

#include "platform/Docx.h"
#include "platform/Paths.h"
#include "platform/PrintJob.h"
#include "platform/Progress.h"
#include "platform/WholeFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <memory>

// The resolution a text document's lengths are given in: the layout scales margins from it to its
// paint device (as it does fonts from points), so a length in points is points * this / 72.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT int qt_defaultDpiY();
QT_END_NAMESPACE

namespace {

int g_lastNumber = 0;
int g_printChunk = Document::kPrintChunk;

const QString kDefaultFont = QStringLiteral("Times New Roman");
constexpr double kDefaultSize = 12;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QString DocumentParagraph::text() const
{
    QString s;
    for (const DocumentRun& r : runs)
        if (r.kind == DocumentRun::Kind::Text)
            s += r.text;
    return s;
}

bool DocumentParagraph::hasPageBreak() const
{
    for (const DocumentRun& r : runs)
        if (r.kind == DocumentRun::Kind::PageBreak)
            return true;
    return false;
}

struct Document::TemplateData
{
    QVector<Docx::Entry> entries;
    Docx::Body body;
};

Document::Document() : m_number(++g_lastNumber)
{
    m_paragraphs.append(DocumentParagraph());
}

Document::~Document() = default;

std::unique_ptr<Document> Document::fromTemplate(const QString& path, QString* error)
{
    QFile f(Paths::resolve(path));
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, f.errorString());
        return nullptr;
    }
    auto data = std::make_unique<TemplateData>();
    if (!Docx::readZip(f.readAll(), data->entries, error))
        return nullptr;
    bool found = false;
    for (const Docx::Entry& e : data->entries)
        if (e.name == QLatin1String("word/document.xml")) {
            if (!Docx::parseBody(QString::fromUtf8(e.data), data->body, error))
                return nullptr;
            found = true;
        }
    if (!found) {
        setError(error, QStringLiteral("non è un documento di videoscrittura"));
        return nullptr;
    }

    std::unique_ptr<Document> d(new Document());
    d->m_templatePath = path;
    d->m_paragraphs = data->body.paragraphs;
    // Typing goes on in the template's last paragraph when it is empty, else in a new one; the
    // bold toggle starts from the look at that point.
    if (data->body.lastIsEmptyParagraph && !d->m_paragraphs.isEmpty())
        d->m_paragraphs.removeLast();
    d->m_templateParagraphs = int(d->m_paragraphs.size());
    d->m_paragraphs.append(DocumentParagraph());
    d->m_look.bold = data->body.lastBold;
    d->current().mark.bold = d->m_look.bold;
    d->m_template = std::move(data);
    return d;
}

void Document::setFontName(const QString& name)
{
    m_look.font = name;
    lookChanged();
}

void Document::setFontSize(double points)
{
    m_look.size = points;
    lookChanged();
}

void Document::toggleBold()
{
    m_look.bold = !m_look.bold;
    lookChanged();
}

void Document::setUnderline(bool on)
{
    m_look.underline = on;
    lookChanged();
}

void Document::setItalic(bool on)
{
    m_look.italic = on;
    lookChanged();
}

void Document::takeBack(const Typed& typed)
{
    m_paragraphs = typed.paragraphs;
    m_look = typed.look;
    m_spaceAfter = typed.spaceAfter;
    touch();
}

void Document::lookChanged()
{
    DocumentRun& mark = current().mark;
    mark = m_look;
    mark.text.clear();
    touch();
}

void Document::setSpaceAfter(double points)
{
    m_spaceAfter = points;
    current().spaceAfter = points;
    touch();
}

void Document::typeText(double points, const QString& text)
{
    setFontSize(points);
    typeText(text);
}

void Document::typeText(const QString& text)
{
    if (text.isEmpty())
        return;
    auto& runs = current().runs;
    // Text in the same look as the run before it joins that run.
    if (!runs.isEmpty() && runs.last().kind == DocumentRun::Kind::Text && runs.last().sameLook(m_look)) {
        runs.last().text += text;
    } else {
        DocumentRun r = m_look;
        r.kind = DocumentRun::Kind::Text;
        r.text = text;
        runs.append(r);
    }
    touch();
}

void Document::typeParagraph()
{
    // The paragraph that ends keeps its mark; the new one starts with the insertion point's look.
    DocumentParagraph p;
    p.spaceAfter = m_spaceAfter;
    p.mark = current().mark;
    m_paragraphs.append(p);
    touch();
}

void Document::insertPageBreak()
{
    DocumentRun r;
    r.kind = DocumentRun::Kind::PageBreak;
    current().runs.append(r);
    touch();
}

QStringList Document::lines() const
{
    QStringList out;
    out.reserve(m_paragraphs.size());
    for (const DocumentParagraph& p : m_paragraphs)
        out.append(p.text());
    return out;
}

QStringList Document::typedLines() const
{
    return lines().mid(m_templateParagraphs);
}

QByteArray Document::docxBytes(QString* error) const
{
    QVector<Docx::Entry> entries;
    if (!m_template) {
        entries = Docx::plainPackage(Docx::plainDocumentXml(m_paragraphs));
    } else {
        const Docx::Body& body = m_template->body;
        const int cut = body.lastIsEmptyParagraph ? body.lastStart : body.insertAt;
        const int cutEnd = body.lastIsEmptyParagraph ? body.lastEnd : body.insertAt;
        QByteArray xml = QStringView(body.xml).left(cut).toUtf8();
        Docx::appendParagraphsXml(xml, m_paragraphs, m_templateParagraphs, body.prefix);
        xml += QStringView(body.xml).mid(cutEnd).toUtf8();
        entries = m_template->entries;
        for (Docx::Entry& e : entries) {
            if (e.name == QLatin1String("word/document.xml"))
                e.data = std::move(xml);
            else if (e.name == QLatin1String("[Content_Types].xml"))
                e.data = Docx::documentContentTypes(e.data);
        }
    }
    const auto bytes = Docx::writeZip(entries, error);
    return bytes ? *bytes : QByteArray();
}

bool Document::saveDocx(const QString& path, QString* error) const
{
    const QByteArray bytes = docxBytes(error);
    if (bytes.isEmpty())
        return false;
    return WholeFile::writeFile(path, bytes, error);
}

void Document::setPrintChunk(int paragraphs)
{
    g_printChunk = paragraphs;
}

void Document::render(QTextDocument& target, int from, int count) const
{
    const int total = int(m_paragraphs.size());
    from = std::clamp(from, 0, total);
    const int to = count < 0 ? total : std::min(total, from + count);
    const double pixelsPerPoint = qt_defaultDpiY() / 72.0;
    const auto charFormat = [](const DocumentRun& r) {
        QTextCharFormat cf;
        cf.setFontFamilies({r.font.isEmpty() ? kDefaultFont : r.font});
        cf.setFontPointSize(r.size > 0 ? r.size : kDefaultSize);
        cf.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
        cf.setFontUnderline(r.underline);
        cf.setFontItalic(r.italic);
        return cf;
    };
    target.clear();
    QTextCursor c(&target);
    bool breakBefore = false;
    bool first = true;
    for (int i = from; i < to; ++i) {
        const DocumentParagraph& p = m_paragraphs.at(i);
        QTextBlockFormat bf;
        bf.setBottomMargin(p.spaceAfter.value_or(0) * pixelsPerPoint);
        // A line with no text is as high as the paragraph mark's font.
        const QTextCharFormat mark = charFormat(p.mark);
        auto startBlock = [&] {
            if (breakBefore)
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            else
                bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            if (first)
                c.setBlockFormat(bf);
            else
                c.insertBlock(bf);
            c.setBlockCharFormat(mark);
            first = false;
            breakBefore = false;
        };
        startBlock();
        for (const DocumentRun& r : p.runs) {
            if (r.kind == DocumentRun::Kind::PageBreak) {
                // What follows the break starts the next page.
                breakBefore = true;
                startBlock();
                continue;
            }
            c.insertText(r.text, charFormat(r));
        }
    }
}

QPageLayout Document::pageLayout() const
{
    const Docx::Page page = m_template ? m_template->body.page : Docx::Page();
    const auto points = [](int twips) { return twips / 20.0; };
    // A size within a point of a standard one is that one (A4 is 11906 x 16838 twips); a page
    // wider than high is that size turned, as its file means it (a wide A4 is A4 landscape), so
    // a printer is given the paper it holds and the way to turn it.
    const bool wide = page.width > page.height;
    const QSizeF upright = wide ? QSizeF(points(page.height), points(page.width))
                                : QSizeF(points(page.width), points(page.height));
    const QPageSize size(upright, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(points(page.left), points(page.top), points(page.right), points(page.bottom)),
                       QPageLayout::Point);
}

void Document::layOut(QTextDocument& target, QPagedPaintDevice& device, int from, int count) const
{
    // Laid out for the device itself, so nothing is added (no page numbers) and sizes in points
    // come out as points; the page's margins are the only ones, so a line has the whole text width.
    target.documentLayout()->setPaintDevice(&device);
    render(target, from, count);
    QTextFrameFormat frame = target.rootFrame()->frameFormat();
    frame.setMargin(0);
    target.rootFrame()->setFrameFormat(frame);
    // One long page: print() deals the lines out to the pages itself. Laid out whole now, not
    // bit by bit as a viewer would.
    target.setPageSize(QSizeF(device.pageLayout().paintRectPixels(device.logicalDpiX()).width(), -1));
    target.documentLayout()->documentSize();
}

namespace {

// One line of print: where it stands on its page and how high it is, in device pixels.
struct PrintedLine
{
    QTextLine line;
    qreal x = 0;
    qreal ascent = 0;     // from the line's top to its baseline
    qreal textHeight = 0; // from its top to the lowest point of its text
    qreal height = 0;     // to the next line's top: the space after a paragraph included
    bool pageBreakBefore = false;
};

// How far a font reaches above (leading included) and below the baseline on the device.
QPair<qreal, qreal> reach(const QFont& font, QPaintDevice* device)
{
    const QFontMetricsF m(font, device);
    return {m.ascent() + std::max<qreal>(0, m.leading()), m.descent()};
}

// The lines of a document laid out in one long page, each as high as a word processor makes it:
// as the highest font of its text, where runs of blanks count for nothing (they lift no line in
// the word processor either); a line of blanks only is as high as the default font, an empty
// paragraph as high as its mark's font.
QVector<PrintedLine> printedLines(const QTextDocument& doc, QPaintDevice* device)
{
    QVector<PrintedLine> lines;
    const qreal pixelsPerPoint = device->logicalDpiY() / 72.0;
    const qreal pointsPerMarginUnit = 72.0 / qt_defaultDpiY();
    QFont defaultFont(kDefaultFont);
    defaultFont.setPointSizeF(kDefaultSize);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        const bool pageBreak = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (int i = 0; i < layout->lineCount(); ++i) {
            PrintedLine l;
            l.line = layout->lineAt(i);
            l.x = layout->position().x();
            l.pageBreakBefore = pageBreak && i == 0;
            const int from = l.line.textStart(), to = from + l.line.textLength();
            qreal up = 0, down = 0;
            bool text = false;
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const int start = f.position() - b.position();
                const int end = start + f.length();
                if (end <= from || start >= to)
                    continue;
                const QString piece =
                    f.text().mid(std::max(from, start) - start, std::min(to, end) - std::max(from, start));
                if (piece.count(u' ') == piece.size())
                    continue;
                const auto [a, d] = reach(f.charFormat().font(), device);
                up = std::max(up, a);
                down = std::max(down, d);
                text = true;
            }
            if (!text) {
                const auto [a, d] = reach(b.length() > 1 ? defaultFont : b.charFormat().font(), device);
                up = a;
                down = d;
            }
            l.ascent = up;
            l.textHeight = l.height = up + down;
            lines.append(l);
        }
        // The space after the paragraph, below its last line.
        if (!lines.isEmpty())
            lines.last().height += b.blockFormat().bottomMargin() * pointsPerMarginUnit * pixelsPerPoint;
    }
    return lines;
}

} // namespace

void Document::print(QPagedPaintDevice& device, Progress* progress) const
{
    // Each line goes whole on the page where it fits, else it starts the next one, as does a
    // paragraph that asks for a page break before it. The space after a paragraph may run past
    // the page's foot.
    //
    // A paragraph's lines depend on nothing but its own text and the text width (the layout runs
    // in one long page, so no page break moves a line), so a few paragraphs at a time are laid
    // out on their own and their lines drawn as the pages fill: laying out the whole document
    // at once takes time that grows much faster than its lines.
    const QRectF paper = device.pageLayout().paintRectPixels(device.logicalDpiX());
    QPainter painter(&device);
    if (!painter.isActive())
        return;
    painter.setPen(Qt::black);
    const int total = int(m_paragraphs.size());
    const int chunk = g_printChunk > 0 ? g_printChunk : std::max(1, total);
    // The pages and copies the dialog chose: a page's lines are kept, with the layouts they
    // belong to, until the page is whole, so its copies in a row can each be drawn.
    const PrintJob::Copying copying = PrintJob::copying(device);
    struct PlacedLine
    {
        PrintedLine line;
        qreal top = 0;
    };
    QVector<PlacedLine> pageLines;
    QVector<std::shared_ptr<QTextDocument>> pageDocs;
    bool first = true; // no page begun on the device yet
    bool failed = false;
    auto drawPage = [&](int page) {
        if (PrintJob::chosen(device, page)) {
            for (int k = 0; k < copying.repeats && !failed; ++k) {
                if (!first && !device.newPage()) {
                    failed = true;
                    break;
                }
                first = false;
                for (const PlacedLine& p : pageLines) {
                    const PrintedLine& l = p.line;
                    // The line's own baseline is its ascent (and leading) below its top.
                    const qreal base =
                        l.line.ascent() + (l.line.leadingIncluded() ? std::max<qreal>(0, l.line.leading()) : 0);
                    l.line.draw(&painter, QPointF(l.x, p.top + l.ascent - l.line.y() - base));
                }
            }
        }
        pageLines.clear();
        // The layout of the paragraphs still running on keeps living with the next page.
        if (pageDocs.size() > 1)
            pageDocs.erase(pageDocs.begin(), pageDocs.end() - 1);
    };
    for (int pass = 0; pass < copying.passes && !failed; ++pass) {
        int page = 0;
        qreal y = 0;
        bool pageHasLine = false;
        pageDocs.clear();
        for (int from = 0; from < total && !failed; from += chunk) {
            auto doc = std::make_shared<QTextDocument>();
            layOut(*doc, device, from, chunk);
            pageDocs.append(doc);
            const QVector<PrintedLine> lines = printedLines(*doc, &device);
            for (const PrintedLine& l : lines) {
                if (pageHasLine && (l.pageBreakBefore || y + l.textHeight > paper.height())) {
                    drawPage(page);
                    if (failed)
                        return;
                    ++page;
                    y = 0;
                    if (progress)
                        progress->setValue(int((qint64(pass) * total + from) * 100 / (qint64(copying.passes) * total)));
                }
                pageLines.append(PlacedLine{l, y});
                y += l.height;
                pageHasLine = true;
            }
        }
        drawPage(page);
    }
    if (progress)
        progress->setValue(100);
}

bool Document::savePdf(const QString& path, QString* error, Progress* progress) const
{
    // Made in memory, then written whole: the PDF writer itself never reaches the disk.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QBuffer::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(pageLayout());
        writer.setTitle(QStringLiteral("Documento %1").arg(m_number));
        print(writer, progress);
    }
    return WholeFile::writeFile(path, bytes, error);
}
