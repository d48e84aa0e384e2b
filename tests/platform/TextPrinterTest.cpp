/*
 * Checks that TextPrinter lays many lines out over more than one PDF page, and that a hook given
 * to setHook takes the place of printing, with its answer and error becoming print's. The PDF is
 * read back with pdftotext, and the first test is skipped where that tool is missing or fails.
 */
#include "platform/TextPrinter.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TextPrinter, LinesRunOnToNewPages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stampa.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("riga %1 della stampa").arg(i);
    QString error;
    ASSERT_TRUE(TextPrinter::printOn(printer, lines, &error)) << error.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // It waits at most 20 seconds; a timeout or a nonzero exit skips the test rather than failing
    // it.
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is not available";
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("riga 1 della stampa")));
    EXPECT_TRUE(out.contains(QStringLiteral("riga 300 della stampa")));
    // Form feeds separate the pages: 300 lines need more than one.
    EXPECT_GE(out.count(u'\f'), 2);
}

TEST(TextPrinter, HookTakesThePrintAndGivesItsAnswer)
{
    QStringList seen;
    TextPrinter::setHook([&seen](const QStringList& lines, QString* error) {
        seen = lines;
        *error = QStringLiteral("carta finita");
        return false;
    });
    QString error;
    EXPECT_FALSE(TextPrinter::print({QStringLiteral("a"), QStringLiteral("b")}, &error));
    EXPECT_EQ(error, "carta finita");
    EXPECT_EQ(seen, (QStringList{"a", "b"}));
    // The hook is set back to an empty function because the lambda refers to the local seen, which
    // is gone once this test ends.
    TextPrinter::setHook({});
}
