#pragma once

#include "platform/Document.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class BandedReport;

// Reading written documents back in tests, and making small templates.
namespace DocumentFiles {

// One part of a zip file (nothing when the file is no zip or lacks the part).
std::optional<QByteArray> zipPart(const QString& path, const QString& part);
// Whether XML text is well formed; the parser's message in `error` when not.
bool xmlParses(const QByteArray& xml, QString* error = nullptr);
// The text of every paragraph of a .docx file (empty list when it cannot be read).
QStringList docxLines(const QString& path);
// Writes a template package whose body is `bodyXml` (paragraphs with the "w" prefix) followed
// by the section properties `sectionXml`, as a .dotx unless `asDocument`.
inline const QString kA4Section = QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>");
void writeTemplate(const QString& path, const QString& bodyXml, bool asDocument = false,
                   const QString& sectionXml = kA4Section);
// The text pdftotext -layout gives (pages end in a form feed), nothing when the tool is not
// installed.
std::optional<QString> pdfText(const QString& path);
// The page size in points that pdfinfo gives for the first page, nothing without the tool.
std::optional<QSizeF> pdfPageSize(const QString& path);
// Every word of a .pdf with its box in points from the page's top left, as pdftotext -bbox
// gives them (nothing without the tool).
struct PdfWord
{
    int page = 0;
    QString text;
    QRectF box;
};
std::optional<QVector<PdfWord>> pdfWords(const QString& path);

// Saves the document as .pdf at `path`, checks that its pages have the document's page size and
// gives back its words; nothing (after the checks that could run) when the tools are missing.
std::optional<QVector<PdfWord>> savePdfAndReadWords(const Document& d, const QString& path);

// A banded report printed to a PDF file, on A4 pages with the report's margins.
void printReportPdf(const BandedReport& report, const QString& path);
// Deletes every document window still open, so that the next test starts without them.
void deleteDocumentWindows();

} // namespace DocumentFiles
