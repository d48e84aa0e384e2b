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
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace DocumentFiles {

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

bool xmlParses(const QByteArray& xml, QString* error)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    if (r.hasError() && error)
        *error = r.errorString();
    return !r.hasError();
}

QStringList docxLines(const QString& path)
{
    QStringList out;
    const auto paragraphs = Docx::readParagraphs(path);
    if (paragraphs)
        for (const auto& p : *paragraphs)
            out.append(p.text());
    return out;
}

void writeTemplate(const QString& path, const QString& bodyXml, bool asDocument)
{
    const QByteArray type = asDocument
                                ? "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
                                : "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
    const QString doc =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                       "<w:body>") +
        bodyXml + QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>");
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

std::optional<QString> pdfText(const QString& path, bool boxes)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {boxes ? QStringLiteral("-bbox") : QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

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

void deleteDocumentWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<DocumentWindow*>(w))
            delete w;
}

} // namespace DocumentFiles
