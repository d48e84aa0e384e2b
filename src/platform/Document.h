#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

class Progress;
class QPageLayout;
class QPagedPaintDevice;
class QTextDocument;

// One stretch of text with the same look, or a page break.
struct DocumentRun
{
    enum class Kind { Text, PageBreak };
    Kind kind = Kind::Text;
    QString text;
    QString font;    // empty: the template's default font
    double size = 0; // points; 0: the template's default size
    bool bold = false;
    bool underline = false;
    bool italic = false;

    bool sameLook(const DocumentRun& o) const
    {
        return font == o.font && size == o.size && bold == o.bold && underline == o.underline && italic == o.italic;
    }
};

struct DocumentParagraph
{
    QVector<DocumentRun> runs;
    std::optional<double> spaceAfter; // points; unset: as the template's style says
    bool fromTemplate = false;
    // The paragraph mark's look: the insertion point's when the paragraph was ended, as a word
    // processor keeps it. An empty paragraph is as high as its mark.
    DocumentRun mark;

    // The paragraph's text, a page break read as nothing.
    QString text() const;
    bool hasPageBreak() const;
};

// A word-processor document typed as an operator types: every typing operation works at the
// insertion point, which stays at the end. A document made from a template keeps the
// template's own text above what is typed; typing goes on in the template's last paragraph
// when that is empty, else in a new one.
class Document
{
public:
    // A plain document with no template.
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // A document made from a .dotx or .docx template; nullptr (and the reason in `error`) when
    // the file cannot be read or is not a word-processor document.
    static std::unique_ptr<Document> fromTemplate(const QString& path, QString* error = nullptr);

    // The document's number in this run (1, 2, ...), as its window's caption shows it.
    int number() const { return m_number; }
    // The template's path, empty for a plain document.
    QString templatePath() const { return m_templatePath; }

    // Typing operations. A font setting holds for all text typed after it until set again.
    void setFontName(const QString& name);
    void setFontSize(double points);
    void toggleBold();
    void setUnderline(bool on);
    void setItalic(bool on);
    // Space after the current paragraph and the following ones.
    void setSpaceAfter(double points);
    void typeText(const QString& text);
    // Sets the size, then types: the lists change size from one piece to the next.
    void typeText(double points, const QString& text);
    void typeParagraph();
    void insertPageBreak();

    // The current look of what is typed next.
    bool bold() const { return m_look.bold; }

    // The template's paragraphs, then the typed ones; the last is the one being typed into.
    const QVector<DocumentParagraph>& paragraphs() const { return m_paragraphs; }
    // How many of paragraphs() come whole from the template.
    int templateParagraphCount() const { return m_templateParagraphs; }
    // The text of every paragraph, in order.
    QStringList lines() const;
    // The text of the typed paragraphs only.
    QStringList typedLines() const;
    // Grows with every typing operation, so a viewer knows when to draw the document again.
    quint64 revision() const { return m_revision; }

    // What has been typed so far, so a typing that fails halfway can be taken back whole.
    struct Typed
    {
        QVector<DocumentParagraph> paragraphs;
        DocumentRun look;
        std::optional<double> spaceAfter;
    };
    Typed typedSoFar() const { return {m_paragraphs, m_look, m_spaceAfter}; }
    void takeBack(const Typed& typed);

    // The page the document is printed on: the template's page size and margins (a plain
    // document's are A4 with 20 mm margins). The .pdf and the printer take it.
    QPageLayout pageLayout() const;

    // Writes the document as .docx (from the template, or a plain A4 package), replacing the
    // file atomically; false with the reason in `error`.
    bool saveDocx(const QString& path, QString* error = nullptr) const;
    // The .docx bytes.
    QByteArray docxBytes(QString* error = nullptr) const;
    // Writes the document as .pdf, replacing the file atomically.
    bool savePdf(const QString& path, QString* error = nullptr, Progress* progress = nullptr) const;
    // Draws the document, page after page, on a printer or PDF writer, telling `progress` (if
    // any) how far it has got between pages. The paragraphs are laid out a few at a time, each
    // few on its own as the pages fill, so a print takes time in proportion to its lines.
    void print(QPagedPaintDevice& device, Progress* progress = nullptr) const;
    // Fills and lays out `target` in the device's text width with the paragraphs from `from`
    // (all of them, or `count`), as print() draws them: a line wider than that wraps there.
    // print() then deals the lines out to the pages.
    void layOut(QTextDocument& target, QPagedPaintDevice& device, int from = 0, int count = -1) const;
    // Fills a rich-text document with the paragraphs (for viewing and printing), sizes and
    // spacing in points whatever device it is laid out for.
    void render(QTextDocument& target, int from = 0, int count = -1) const;
    // How many paragraphs print() lays out together. Tests: 0 lays the whole document out at
    // once, as a viewer does, to compare the pages either way.
    static constexpr int kPrintChunk = 64;
    static void setPrintChunk(int paragraphs);

private:
    struct TemplateData;
    DocumentParagraph& current() { return m_paragraphs.last(); }
    void touch() { ++m_revision; }
    // The look at the insertion point changed: the mark of the paragraph typed into follows it.
    void lookChanged();

    int m_number = 0;
    QString m_templatePath;
    std::unique_ptr<TemplateData> m_template;
    QVector<DocumentParagraph> m_paragraphs;
    int m_templateParagraphs = 0;
    DocumentRun m_look;
    std::optional<double> m_spaceAfter;
    quint64 m_revision = 0;
};
