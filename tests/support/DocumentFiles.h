#pragma once

#include "platform/Document.h"

class BandedReport;

#include <QString>
#include <QStringList>
#include <optional>

// Reading written documents back in tests, and making small templates.
namespace DocumentFiles {

// One part of a zip file (nothing when the file is no zip or lacks the part).
std::optional<QByteArray> zipPart(const QString& path, const QString& part);
// Whether XML text is well formed; the parser's message in `error` when not.
bool xmlParses(const QByteArray& xml, QString* error = nullptr);
// The text of every paragraph of a .docx file (empty list when it cannot be read).
QStringList docxLines(const QString& path);
// Writes a template package whose body is `bodyXml` (paragraphs with the "w" prefix, before
// the section properties), as a .dotx unless `asDocument`.
void writeTemplate(const QString& path, const QString& bodyXml, bool asDocument = false);
// The text pdftotext -layout gives (pages end in a form feed), nothing when the tool is not
// installed. With `boxes`, pdftotext -bbox: every word with its box in points.
std::optional<QString> pdfText(const QString& path, bool boxes = false);
// A banded report printed to a PDF file, on A4 pages with the report's margins.
void printReportPdf(const BandedReport& report, const QString& path);
// Deletes every document window still open, so that the next test starts without them.
void deleteDocumentWindows();

} // namespace DocumentFiles
