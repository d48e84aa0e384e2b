#pragma once

#include "platform/Document.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

// The .docx package: a zip of XML parts, the text in word/document.xml.
namespace Docx {

struct Entry
{
    QString name;
    QByteArray data;
};

// Every entry of a zip held in memory, in the archive's order; false with the reason.
bool readZip(const QByteArray& bytes, QVector<Entry>& entries, QString* error = nullptr);
// A zip of the entries, in order, deflated.
std::optional<QByteArray> writeZip(const QVector<Entry>& entries, QString* error = nullptr);

// The page of a document's last section, in twentieths of a point (twips), as Word keeps it.
struct Page
{
    int width = 11906; // A4
    int height = 16838;
    int top = 1134; // 20 mm
    int right = 1134;
    int bottom = 1134;
    int left = 1134;
};

// What a document's body holds and where typed paragraphs go into its XML.
struct Body
{
    QString xml;                           // word/document.xml as read
    QVector<DocumentParagraph> paragraphs; // in reading order, table cells included
    QString prefix = QStringLiteral("w");  // prefix the document gives the main namespace
    int insertAt = -1;                     // where new paragraphs go: before the body's sectPr
    bool lastIsEmptyParagraph = false;     // the body's last block is a paragraph without runs
    int lastStart = -1, lastEnd = -1;      // that paragraph's span in xml
    bool lastBold = false;                 // direct bold at the end of the body's last paragraph
    Page page;                             // as the body's section properties state it; the rest as Page
};

// Parses word/document.xml; false with the reason when it is not well formed or has no body.
bool parseBody(const QString& xml, Body& body, QString* error = nullptr);

// Appends the XML (UTF-8) of the paragraphs from `from` on, every run stating all its
// properties, for a document that gives the main namespace `prefix`.
void appendParagraphsXml(QByteArray& out, const QVector<DocumentParagraph>& paragraphs, int from,
                         const QString& prefix);

// word/document.xml of a plain document (the page of a default Page) holding the paragraphs.
QByteArray plainDocumentXml(const QVector<DocumentParagraph>& paragraphs);
// A plain package around that document part.
QVector<Entry> plainPackage(const QByteArray& documentXml);

// [Content_Types].xml with a template's main part turned into a document's.
QByteArray documentContentTypes(const QByteArray& contentTypes);

// Reads a .docx or .dotx file (letter case of the name ignored) back into paragraphs and runs.
std::optional<QVector<DocumentParagraph>> readParagraphs(const QString& path, QString* error = nullptr);
std::optional<QVector<DocumentParagraph>> readParagraphs(const QByteArray& bytes, QString* error = nullptr);

} // namespace Docx
