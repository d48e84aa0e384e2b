/*
 * Test helpers that read written files back and make small inputs. Zip parts and .docx paragraphs
 * are read through Docx, and PDF text, page size and word boxes come from running pdftotext and
 * pdfinfo as child processes. Each reader gives nothing when its file or tool fails. It also
 * writes template packages, prints banded reports to PDF and deletes leftover document windows.
 */
#include "support/DocumentFiles.h"

#include "platform/BandedReport.h"
#include "platform/DocumentWindow.h"
#include "platform/Docx.h"

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace DocumentFiles {

// Reads the whole file into memory and returns the first entry whose name equals part exactly.
std::optional<QByteArray> zipPart(const QString& path, const QString& part)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QVector<Docx::Entry> entries;
    if (!Docx::readZip(f.readAll(), entries))
        return std::nullopt;
    for (const auto& e : entries)
        if (e.name == part)
            return e.data;
    return std::nullopt;
}

// Reads to the end, so the first well-formedness error is caught wherever it lies. error is
// written only on failure.
bool xmlParses(const QByteArray& xml, QString* error)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    if (r.hasError() && error)
        *error = r.errorString();
    return !r.hasError();
}

// An unreadable file and a file without paragraphs both give an empty list.
QStringList docxLines(const QString& path)
{
    QStringList out;
    const auto paragraphs = Docx::readParagraphs(path);
    if (paragraphs)
        for (const auto& p : *paragraphs)
            out.append(p.text());
    return out;
}

// Docx::plainPackage declares the document main type in [Content_Types].xml. That type is replaced
// with the template type unless asDocument. A failed ASSERT returns from this function before
// anything is written.
void writeTemplate(const QString& path, const QString& bodyXml, bool asDocument, const QString& sectionXml)
{
    const QByteArray type = asDocument
                                ? "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
                                : "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
    const QString doc =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                       "<w:body>") +
        bodyXml + sectionXml + QStringLiteral("</w:body></w:document>");
    QVector<Docx::Entry> entries = Docx::plainPackage(doc.toUtf8());
    for (auto& e : entries)
        if (e.name == QLatin1String("[Content_Types].xml"))
            e.data.replace("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml", type);
    const auto zip = Docx::writeZip(entries);
    ASSERT_TRUE(zip.has_value());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*zip);
}

namespace {

// A tool that is missing, runs longer than 20 s, crashes or exits non-zero gives nothing. Only
// standard output is returned.
std::optional<QByteArray> runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

} // namespace

std::optional<QString> pdfText(const QString& path)
{
    const auto out = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!out)
        return std::nullopt;
    return QString::fromUtf8(*out);
}

// Only the first "Page size:" line counts; for the example line the result is QSizeF(595.276,
// 841.89).
std::optional<QSizeF> pdfPageSize(const QString& path)
{
    const auto out = runTool(QStringLiteral("pdfinfo"), {path});
    if (!out)
        return std::nullopt;
    // "Page size:      595.276 x 841.89 pts (A4)"
    static const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(QString::fromUtf8(*out));
    if (!m.hasMatch())
        return std::nullopt;
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

// Reads the XHTML that -bbox writes. Each page element raises the count, so words on the first
// page get 1. readElementText consumes each word element together with its text.
std::optional<QVector<PdfWord>> pdfWords(const QString& path)
{
    const auto out = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!out)
        return std::nullopt;
    QVector<PdfWord> words;
    QXmlStreamReader r(*out);
    int page = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("page")) {
            ++page;
        } else if (r.name() == QLatin1String("word")) {
            const auto a = r.attributes();
            const auto v = [&a](const char* n) { return a.value(QLatin1String(n)).toDouble(); };
            PdfWord w;
            w.page = page;
            w.box = QRectF(QPointF(v("xMin"), v("yMin")), QPointF(v("xMax"), v("yMax")));
            w.text = r.readElementText();
            words.append(w);
        }
    }
    return words;
}

// A failed save is recorded as a test failure, but the tools still run on whatever file exists.
// The page size must be within 0.5 pt of the document's full page rectangle.
std::optional<QVector<PdfWord>> savePdfAndReadWords(const Document& d, const QString& path)
{
    QString error;
    EXPECT_TRUE(d.savePdf(path, &error)) << error.toStdString();
    const auto size = pdfPageSize(path);
    const auto words = pdfWords(path);
    if (!size || !words)
        return std::nullopt;
    const QRectF page = d.pageLayout().fullRect(QPageLayout::Point);
    EXPECT_NEAR(size->width(), page.width(), 0.5);
    EXPECT_NEAR(size->height(), page.height(), 0.5);
    return words;
}

// The same margin is set on all four sides of an A4 page. The report is laid out for the printable
// area in millimetres and then painted.
void printReportPdf(const BandedReport& report, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const QMarginsF margins(report.marginMm, report.marginMm, report.marginMm, report.marginMm);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), report.orientation, margins, QPageLayout::Millimeter));
    report.paint(printer, report.layout(printer.pageLayout().paintRect(QPageLayout::Millimeter).size()));
}

// Only top-level widgets that are DocumentWindows are deleted; other windows stay.
void deleteDocumentWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<DocumentWindow*>(w))
            delete w;
}

} // namespace DocumentFiles
