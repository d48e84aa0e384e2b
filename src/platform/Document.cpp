#include "platform/Document.h"

#include "platform/Docx.h"
#include "platform/Paths.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

// The resolution a text document's lengths are given in: the layout scales margins from it to its
// paint device (as it does fonts from points), so a length in points is points * this / 72.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT int qt_defaultDpiY();
QT_END_NAMESPACE

namespace {

int g_lastNumber = 0;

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
    d->m_template = std::move(data);
    return d;
}

void Document::setFontName(const QString& name)
{
    m_look.font = name;
    touch();
}

void Document::setFontSize(double points)
{
    m_look.size = points;
    touch();
}

void Document::toggleBold()
{
    m_look.bold = !m_look.bold;
    touch();
}

void Document::setUnderline(bool on)
{
    m_look.underline = on;
    touch();
}

void Document::setItalic(bool on)
{
    m_look.italic = on;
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
    DocumentParagraph p;
    p.spaceAfter = m_spaceAfter;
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
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        setError(error, f.errorString());
        return false;
    }
    return true;
}

void Document::render(QTextDocument& target) const
{
    const double pixelsPerPoint = qt_defaultDpiY() / 72.0;
    target.clear();
    QTextCursor c(&target);
    bool breakBefore = false;
    bool first = true;
    for (const DocumentParagraph& p : m_paragraphs) {
        QTextBlockFormat bf;
        bf.setBottomMargin(p.spaceAfter.value_or(0) * pixelsPerPoint);
        auto startBlock = [&] {
            if (breakBefore)
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            else
                bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            if (first)
                c.setBlockFormat(bf);
            else
                c.insertBlock(bf);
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
            QTextCharFormat cf;
            cf.setFontFamilies({r.font.isEmpty() ? kDefaultFont : r.font});
            cf.setFontPointSize(r.size > 0 ? r.size : kDefaultSize);
            cf.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
            cf.setFontUnderline(r.underline);
            cf.setFontItalic(r.italic);
            c.insertText(r.text, cf);
        }
    }
}

QPageLayout Document::pageLayout() const
{
    const Docx::Page page = m_template ? m_template->body.page : Docx::Page();
    const auto points = [](int twips) { return twips / 20.0; };
    // A size within a point of a standard one is that one (A4 is 11906 x 16838 twips).
    const QPageSize size(QSizeF(points(page.width), points(page.height)), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(points(page.left), points(page.top), points(page.right), points(page.bottom)),
                       QPageLayout::Point);
}

void Document::layOut(QTextDocument& target, QPagedPaintDevice& device) const
{
    // Laid out on the device's own pages, so nothing is added (no page numbers) and sizes in
    // points come out as points.
    target.documentLayout()->setPaintDevice(&device);
    render(target);
    // The page's margins are the only ones at the sides, so a line has the whole text width. A
    // line that begins right on a page's edge would be drawn (clipped) on the page before too:
    // one device dot above and below keeps each page's lines on their own page.
    QTextFrameFormat frame = target.rootFrame()->frameFormat();
    frame.setLeftMargin(0);
    frame.setRightMargin(0);
    frame.setTopMargin(1);
    frame.setBottomMargin(1);
    target.rootFrame()->setFrameFormat(frame);
    target.setPageSize(device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
}

void Document::print(QPagedPaintDevice& device) const
{
    QTextDocument doc;
    layOut(doc, device);
    doc.print(&device);
}

bool Document::savePdf(const QString& path, QString* error) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(error, f.errorString());
        return false;
    }
    {
        QPdfWriter writer(&f);
        writer.setPageLayout(pageLayout());
        writer.setTitle(QStringLiteral("Documento %1").arg(m_number));
        print(writer);
    }
    if (!f.commit()) {
        setError(error, f.errorString());
        return false;
    }
    return true;
}
