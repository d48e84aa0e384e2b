/*
 * Checks that typing into a Document builds paragraphs and runs that keep their font, size, bold
 * and underline. Also checks that saveDocx writes a package whose XML parses and reads back
 * through Docx::readParagraphs as typed. Templates supply the text above the typed lines, the page
 * size and margins, and the look at the insertion point; an unreadable template or a failed save
 * gives null or false with a reason. Empty paragraphs keep the size typed last, both in the .docx
 * marks and in the .pdf line heights. Tests that need unzip, pdftotext or LibreOffice skip when
 * the tool is missing.
 */
#include "platform/Document.h"
#include "platform/Docx.h"
#include "support/DocumentFiles.h"
#include "support/SourceScan.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using DocumentFiles::docxLines;
using DocumentFiles::zipPart;

namespace {

// A short list as the prints type it: heading in bold and underlined, columns by blanks.
void typeSample(Document& d)
{
    d.setFontName(QStringLiteral("Courier New"));
    d.setFontSize(10);
    // The five leading blanks are typed before bold is toggled, so they form a plain run of their
    // own, ahead of the bold heading.
    d.typeText(QStringLiteral("     "));
    d.toggleBold();
    d.setUnderline(true);
    d.typeText(QStringLiteral("50 m Dorso Femmine"));
    d.setUnderline(false);
    // Toggling a second time brings bold back to off, so the next paragraph starts plain.
    d.toggleBold();
    d.typeParagraph();
    d.setFontSize(9);
    // Both texts at 9 points share one look and join into one run; the switch to 7 below starts
    // the paragraph's second run.
    d.typeText(QStringLiteral("corsia  4  "));
    d.typeText(QStringLiteral("VERDI Anna"));
    d.setFontSize(7);
    d.typeText(QStringLiteral(" 2011  "));
    d.typeParagraph();
}

QString bodyOf(const QString& path)
{
    // An empty string stands for a missing or unreadable part, so a caller's contains checks fail
    // instead of dereferencing nothing.
    const auto xml = zipPart(path, QStringLiteral("word/document.xml"));
    return xml ? QString::fromUtf8(*xml) : QString();
}

// Empty lines as the lists type them: a size set, then a new paragraph, with or without text
// before it. Gives back the size each empty paragraph is typed at, the open last one included.
QVector<double> typeEmptyLines(Document& d)
{
    d.setFontName(QStringLiteral("Courier New"));
    d.typeText(10, QStringLiteral("Titolo"));
    d.typeParagraph();
    // A size set while no text is typed still sets the empty paragraph that closes next: it closes
    // at 8 points.
    d.setFontSize(8);
    d.typeParagraph(); // empty, 8 points
    d.typeText(7, QStringLiteral("riga"));
    d.typeParagraph();
    d.typeParagraph(); // empty, at the 7 points typed last
    d.setFontSize(12);
    d.typeParagraph(); // empty, 12 points
    d.typeText(9, QStringLiteral("colonna"));
    // This 10 is overridden by the 9 below before the paragraph ends, so the empty paragraph
    // opened here closes at 9, not 10.
    d.setFontSize(10);
    d.typeParagraph();
    d.setFontSize(9);
    d.typeParagraph(); // empty, 9 points; the open last paragraph too
    // One entry per empty paragraph in order, the last for the paragraph still open, which keeps
    // the 9 set before it.
    return {8, 7, 12, 9, 9};
}

} // namespace

TEST(Document, TypingRecordsParagraphsAndRunsWithTheirLook)
{
    Document d;
    typeSample(d);
    const auto& ps = d.paragraphs();
    ASSERT_EQ(ps.size(), 3); // the last is the empty one being typed into
    // lines() gives one string per paragraph, so the open paragraph appears as an empty string.
    EXPECT_EQ(d.lines(), (QStringList{"     50 m Dorso Femmine", "corsia  4  VERDI Anna 2011  ", ""}));

    // Two runs: the five plain blanks, then the bold, underlined heading.
    ASSERT_EQ(ps[0].runs.size(), 2);
    const DocumentRun& title = ps[0].runs[1];
    EXPECT_EQ(title.text, "50 m Dorso Femmine");
    EXPECT_EQ(title.font, "Courier New");
    EXPECT_EQ(title.size, 10);
    EXPECT_TRUE(title.bold);
    EXPECT_TRUE(title.underline);
    EXPECT_FALSE(title.italic);
    EXPECT_FALSE(ps[0].runs[0].bold);

    // Text typed in the same look joins one run; a new size starts another.
    ASSERT_EQ(ps[1].runs.size(), 2);
    EXPECT_EQ(ps[1].runs[0].text, "corsia  4  VERDI Anna");
    EXPECT_EQ(ps[1].runs[1].size, 7);
    // The two toggles cancel out, so bold is off once typing ends.
    EXPECT_FALSE(d.bold());
}

TEST(Document, SpaceAfterHoldsForTheCurrentAndTheFollowingParagraphs)
{
    Document d;
    d.typeText(QStringLiteral("prima"));
    d.typeParagraph();
    // Set while the second paragraph is open, 3 applies to that paragraph and to each one opened
    // after it.
    d.setSpaceAfter(3);
    d.typeText(QStringLiteral("seconda"));
    d.typeParagraph();
    d.typeText(QStringLiteral("terza"));
    d.setSpaceAfter(0);
    const auto& ps = d.paragraphs();
    // The first paragraph closed before any call, so it holds no value at all rather than 0.
    EXPECT_FALSE(ps[0].spaceAfter.has_value());
    EXPECT_EQ(ps[1].spaceAfter.value_or(-1), 3);
    // The third paragraph inherited 3, and the later call to 0 overrides it for that paragraph
    // alone.
    EXPECT_EQ(ps[2].spaceAfter.value_or(-1), 0);
}

TEST(Document, NumbersGrowThroughTheRun)
{
    Document a;
    Document b;
    // Each new Document takes the next number, so one built right after another is numbered one
    // higher.
    EXPECT_EQ(b.number(), a.number() + 1);
}

TEST(Document, PlainDocumentSavesAsDocxThatReadsBack)
{
    QTemporaryDir dir;
    Document d;
    typeSample(d);
    d.insertPageBreak();
    // The ampersand, angle brackets and quotes must become XML entities, while the accented
    // letters are written as they are.
    d.typeText(QStringLiteral("Società & <Nuoto> \"Più\""));
    const QString path = dir.filePath(QStringLiteral("plain.docx"));
    QString error;
    ASSERT_TRUE(d.saveDocx(path, &error)) << error.toStdString();

    const QString xml = bodyOf(path);
    QString parseError;
    ASSERT_TRUE(DocumentFiles::xmlParses(xml.toUtf8(), &parseError)) << parseError.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:br w:type=\"page\"/>")));
    // Leading and trailing blanks survive in the XML only when w:t carries xml:space="preserve".
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t xml:space=\"preserve\">     </w:t>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Società &amp; &lt;Nuoto&gt; &quot;Più&quot;")));
    // 11906 by 16838 twips is A4 portrait, the page of a document built without a template.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"))); // A4

    const auto types = zipPart(path, QStringLiteral("[Content_Types].xml"));
    ASSERT_TRUE(types.has_value());
    EXPECT_TRUE(types->contains("wordprocessingml.document.main+xml"));

    // The page break adds no line, because the text after it goes into the same third paragraph.
    EXPECT_EQ(docxLines(path),
              (QStringList{"     50 m Dorso Femmine", "corsia  4  VERDI Anna 2011  ", "Società & <Nuoto> \"Più\""}));
    // Every run states its whole look, so it reads back as typed.
    const auto back = Docx::readParagraphs(path);
    ASSERT_TRUE(back.has_value());
    // runs[1] is the heading, because the leading blanks took runs[0].
    const DocumentRun& title = (*back)[0].runs[1];
    EXPECT_EQ(title.font, "Courier New");
    EXPECT_EQ(title.size, 10);
    EXPECT_TRUE(title.bold);
    EXPECT_TRUE(title.underline);
    EXPECT_FALSE((*back)[0].runs[0].bold);
    // The break was inserted into the open third paragraph before its text, so that paragraph
    // carries it.
    EXPECT_TRUE((*back)[2].hasPageBreak());
}

// A paragraph mark keeps the insertion point's font and size, as a word processor's does: an
// empty paragraph of the .docx is as high as the size typed last, not the template's default.
TEST(Document, EveryEmptyParagraphOfTheDocxCarriesTheSizeTypedLast)
{
    QTemporaryDir dir;
    // The loop runs once on a plain document and once on the shipped template, and the same sizes
    // must come out both times.
    for (const bool plain : {true, false}) {
        std::unique_ptr<Document> d = plain
                                          ? std::make_unique<Document>()
                                          : Document::fromTemplate(sourceDir() + QStringLiteral("/data/Standard.dotx"));
        ASSERT_TRUE(d);
        const QVector<double> expected = typeEmptyLines(*d);
        const QString path = dir.filePath(QStringLiteral("vuote.docx"));
        ASSERT_TRUE(d->saveDocx(path));

        // Every empty paragraph of the body: the size and font of its mark.
        QVector<double> sizes;
        QStringList fonts;
        QXmlStreamReader r(bodyOf(path));
        // hasRun tells whether the current w:p holds any w:r. inMark is true inside an rPr met
        // before any run, which is the look of the paragraph mark.
        bool hasRun = false, inMark = false;
        double size = 0;
        QString font;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                // name() is the local name, so prefixes such as w: make no difference here.
                if (r.name() == QLatin1String("p")) {
                    hasRun = inMark = false;
                    size = 0;
                    font.clear();
                } else if (r.name() == QLatin1String("r")) {
                    hasRun = true;
                } else if (r.name() == QLatin1String("rPr") && !hasRun) {
                    inMark = true;
                } else if (inMark && r.name() == QLatin1String("sz")) {
                    // w:sz counts half-points: w:val="16" gives 8.
                    size = r.attributes().value(QStringLiteral("w:val")).toDouble() / 2;
                } else if (inMark && r.name() == QLatin1String("rFonts")) {
                    font = r.attributes().value(QStringLiteral("w:ascii")).toString();
                }
            } else if (r.isEndElement() && r.name() == QLatin1String("rPr")) {
                inMark = false;
            } else if (r.isEndElement() && r.name() == QLatin1String("p") && !hasRun) {
                sizes << size;
                fonts << font;
            }
        }
        ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
        // The shipped template's own empty paragraph gives way to the typed text.
        EXPECT_EQ(sizes, expected) << (plain ? "plain" : "template");
        // One Courier New is expected for each empty paragraph, compared as one comma-joined
        // string.
        EXPECT_EQ(fonts.join(u','), QStringList(expected.size(), QStringLiteral("Courier New")).join(u','));

        // They read back with their marks.
        const auto back = Docx::readParagraphs(path);
        ASSERT_TRUE(back.has_value());
        QVector<double> read;
        for (const DocumentParagraph& p : *back)
            if (p.runs.isEmpty())
                read << p.mark.size;
        EXPECT_EQ(read, expected);
    }
}

// The program's .pdf draws an empty line as high as the size typed last, as the word processor
// does: a Courier line is 1.133 of its size high.
TEST(Document, EmptyLinesOfThePdfAreAsHighAsTheSizeTypedLast)
{
    QTemporaryDir dir;
    for (const double size : {7.0, 12.0}) {
        Document d;
        d.setFontName(QStringLiteral("Courier New"));
        d.typeText(10, QStringLiteral("SOPRA"));
        d.typeParagraph();
        d.setFontSize(size);
        // Ten paragraph ends leave ten empty paragraphs between SOPRA and SOTTO, all at the size
        // just set.
        for (int i = 0; i < 10; ++i)
            d.typeParagraph();
        d.typeText(10, QStringLiteral("SOTTO"));
        const auto words = DocumentFiles::savePdfAndReadWords(d, dir.filePath(QStringLiteral("vuote.pdf")));
        if (!words)
            GTEST_SKIP() << "poppler-utils are not installed";
        // Only SOPRA and SOTTO appear, because empty lines add no words.
        ASSERT_EQ(words->size(), 2);
        // SOPRA's 10-point line is 10 × 1.1328 = 11.33 high, then ten empty lines of size × 1.1328
        // each. At 7 points this gives 11.33 + 79.30 = 90.63; at 12 points it gives 11.33 + 135.94
        // = 147.26.
        EXPECT_NEAR(words->at(1).box.top() - words->at(0).box.top(), 10 * 1.1328 + 10 * size * 1.1328, 0.5) << size;
    }
}

TEST(Document, ZipToolReadsTheDocx)
{
    QTemporaryDir dir;
    Document d;
    typeSample(d);
    const QString path = dir.filePath(QStringLiteral("prova.docx"));
    ASSERT_TRUE(d.saveDocx(path));
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QProcess p;
    // unzip -p writes the one part to standard output, so a common zip tool has to be able to read
    // the archive.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("word/document.xml")});
    // The wait is bounded at 20 seconds, so a hung tool fails the test instead of blocking it.
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    const QByteArray xml = p.readAllStandardOutput();
    EXPECT_TRUE(DocumentFiles::xmlParses(xml));
    EXPECT_TRUE(xml.contains("VERDI Anna"));
}

TEST(Document, TemplateTextStaysAboveTheTypedText)
{
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("Intestazione.dotx"));
    // A bold first paragraph, one with inner blanks, and an empty last one where typing goes on.
    DocumentFiles::writeTemplate(
        tpl, QStringLiteral("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>FEDERAZIONE NUOTO</w:t></w:r></w:p>"
                            "<w:p><w:r><w:t xml:space=\"preserve\">  Comitato   Regionale  </w:t></w:r></w:p>"
                            "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:p>"));
    QString error;
    auto d = Document::fromTemplate(tpl, &error);
    ASSERT_TRUE(d) << error.toStdString();
    // The template's empty last paragraph becomes the first typed one, so only the two paragraphs
    // with text count as the template's.
    EXPECT_EQ(d->templateParagraphCount(), 2);
    EXPECT_TRUE(d->paragraphs()[0].fromTemplate);
    EXPECT_TRUE(d->paragraphs()[0].runs[0].bold);
    typeSample(*d);
    // typedLines leaves out the template's paragraphs and keeps the open empty one.
    EXPECT_EQ(d->typedLines(), (QStringList{"     50 m Dorso Femmine", "corsia  4  VERDI Anna 2011  ", ""}));

    const QString path = dir.filePath(QStringLiteral("dal modello.docx"));
    ASSERT_TRUE(d->saveDocx(path, &error)) << error.toStdString();
    const QString xml = bodyOf(path);
    EXPECT_TRUE(DocumentFiles::xmlParses(xml.toUtf8()));
    // The empty paragraph became the first typed one; the section properties stay last.
    EXPECT_FALSE(xml.contains(QStringLiteral("w:jc")));
    EXPECT_TRUE(xml.indexOf(QStringLiteral("VERDI Anna")) < xml.indexOf(QStringLiteral("<w:sectPr>")));
    EXPECT_EQ(docxLines(path), (QStringList{"FEDERAZIONE NUOTO", "  Comitato   Regionale  ", "     50 m Dorso Femmine",
                                            "corsia  4  VERDI Anna 2011  ", ""}));
    const auto types = zipPart(path, QStringLiteral("[Content_Types].xml"));
    ASSERT_TRUE(types.has_value());
    EXPECT_TRUE(types->contains("wordprocessingml.document.main+xml"));
    // The .dotx's template content type is replaced by the document one.
    EXPECT_FALSE(types->contains("template.main+xml"));
    // The template's other parts come along.
    EXPECT_TRUE(zipPart(path, QStringLiteral("word/styles.xml")).has_value());
}

TEST(Document, TypingAfterAFullLastParagraphStartsANewOneAndTogglesFromItsBold)
{
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("grassetto.docx"));
    DocumentFiles::writeTemplate(tpl, QStringLiteral("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>TITOLO</w:t></w:r></w:p>"),
                                 true);
    auto d = Document::fromTemplate(tpl);
    ASSERT_TRUE(d);
    // A last paragraph that holds text stays the template's, and typing opens a new paragraph
    // after it.
    EXPECT_EQ(d->templateParagraphCount(), 1);
    // Typed where the template is bold, the toggle turns bold off.
    EXPECT_TRUE(d->bold());
    d->toggleBold();
    d->typeText(QStringLiteral("normale"));
    const QString path = dir.filePath(QStringLiteral("out.docx"));
    ASSERT_TRUE(d->saveDocx(path));
    const auto back = Docx::readParagraphs(path);
    ASSERT_TRUE(back.has_value());
    // TITOLO from the template, then the paragraph that typing opened, in that order.
    ASSERT_EQ(back->size(), 2);
    EXPECT_EQ((*back)[0].text(), "TITOLO");
    EXPECT_EQ((*back)[1].text(), "normale");
    EXPECT_FALSE((*back)[1].runs[0].bold);
}

TEST(Document, TemplateWithAnotherPrefixGetsParagraphsThatParse)
{
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("ns.dotx"));
    // The body binds the WordprocessingML namespace to ns0 instead of w, so the paragraphs added
    // on save must still parse beside it.
    QVector<Docx::Entry> entries = Docx::plainPackage(
        QByteArray("<?xml version=\"1.0\"?><ns0:document "
                   "xmlns:ns0=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><ns0:body>"
                   "<ns0:p><ns0:r><ns0:t>Sopra</ns0:t></ns0:r></ns0:p><ns0:sectPr/></ns0:body></ns0:document>"));
    const auto zip = Docx::writeZip(entries);
    ASSERT_TRUE(zip.has_value());
    QFile f(tpl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*zip);
    f.close();

    auto d = Document::fromTemplate(tpl);
    ASSERT_TRUE(d);
    d->typeText(QStringLiteral("Sotto"));
    const QString path = dir.filePath(QStringLiteral("ns.docx"));
    ASSERT_TRUE(d->saveDocx(path));
    EXPECT_TRUE(DocumentFiles::xmlParses(bodyOf(path).toUtf8()));
    EXPECT_EQ(docxLines(path), (QStringList{"Sopra", "Sotto"}));
}

TEST(Document, UnreadableTemplatesAreRefusedWithTheReason)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // A valid zip with no word/document.xml in it.
    QVector<Docx::Entry> noText{{QStringLiteral("[Content_Types].xml"), "<Types/>"}};
    // A document.xml cut off before its closing tags, so it fails to parse.
    QVector<Docx::Entry> badXml{{QStringLiteral("word/document.xml"), "<w:document><w:body><w:p>"}};
    // Also covers bytes that are no zip at all and a file of zero bytes.
    const Case cases[] = {
        {"testo.dotx", "non sono uno zip"},
        {"vuoto.dotx", QByteArray()},
        {"senzatesto.dotx", *Docx::writeZip(noText)},
        {"rotto.dotx", *Docx::writeZip(badXml)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        QString error;
        // Every case must give nullptr and fill in the error.
        EXPECT_EQ(Document::fromTemplate(path, &error), nullptr) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    QString error;
    // A path with no file behind it is refused in the same way.
    EXPECT_EQ(Document::fromTemplate(dir.filePath(QStringLiteral("manca.dotx")), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(Document, TemplateNameIsFoundWhateverItsLetterCase)
{
    QTemporaryDir dir;
    DocumentFiles::writeTemplate(dir.filePath(QStringLiteral("Standard.DOTX")), QStringLiteral("<w:p/>"));
    // The file is written as Standard.DOTX and asked for as standard.dotx, so the lookup must
    // ignore letter case even on a case-sensitive file system.
    EXPECT_NE(Document::fromTemplate(dir.filePath(QStringLiteral("standard.dotx"))), nullptr);
}

TEST(Document, FailedSaveLeavesNoFileAndSaysWhy)
{
    QTemporaryDir dir;
    Document d;
    d.typeText(QStringLiteral("x"));
    // The folder manca is never created, so the write cannot succeed.
    const QString path = dir.filePath(QStringLiteral("manca/doc.docx"));
    QString error;
    EXPECT_FALSE(d.saveDocx(path, &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed save leaves no partial file at the path.
    EXPECT_FALSE(QFile::exists(path));
    // The .pdf save fails the same way for a missing folder.
    EXPECT_FALSE(d.savePdf(dir.filePath(QStringLiteral("manca/doc.pdf")), &error));
}

TEST(Document, PdfHoldsTheTemplateAndTypedTextAndItsPages)
{
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("modello.dotx"));
    DocumentFiles::writeTemplate(tpl,
                                 QStringLiteral("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>INTESTAZIONE</w:t></w:r></w:p>"
                                                "<w:p/>"));
    auto d = Document::fromTemplate(tpl);
    ASSERT_TRUE(d);
    typeSample(*d);
    d->insertPageBreak();
    d->typeText(QStringLiteral("seconda pagina"));
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QString error;
    ASSERT_TRUE(d->savePdf(path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The PDF header is checked directly, so this part holds even when pdftotext is missing.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    const auto text = DocumentFiles::pdfText(path);
    if (!text)
        GTEST_SKIP() << "pdftotext is not available";
    EXPECT_TRUE(text->contains(QStringLiteral("INTESTAZIONE")));
    EXPECT_TRUE(text->contains(QStringLiteral("50 m Dorso Femmine")));
    // The tool spaces words by their place on the page, not by the blanks typed.
    EXPECT_TRUE(text->simplified().contains(QStringLiteral("corsia 4 VERDI Anna 2011")));
    // The template's heading comes before the typed text in reading order.
    EXPECT_LT(text->indexOf(QStringLiteral("INTESTAZIONE")), text->indexOf(QStringLiteral("VERDI")));
    // The page break puts the last line on a page of its own.
    EXPECT_GT(text->indexOf(QStringLiteral("seconda pagina")), text->indexOf(u'\f'));
    // and there only.
    EXPECT_EQ(text->count(QStringLiteral("seconda pagina")), 1);
}

TEST(Document, WordProcessorConvertsTheDocx)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("modello.dotx"));
    DocumentFiles::writeTemplate(tpl,
                                 QStringLiteral("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>INTESTAZIONE</w:t></w:r></w:p>"
                                                "<w:p/>"));
    auto d = Document::fromTemplate(tpl);
    ASSERT_TRUE(d);
    typeSample(*d);
    const QString docx = dir.filePath(QStringLiteral("lista.docx"));
    ASSERT_TRUE(d->saveDocx(docx));
    // A profile of its own, so parallel conversions do not meet.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profilo"));
    QProcess p;
    p.start(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), dir.path(), docx});
    // The conversion is bounded at 120 seconds.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    // If the PDF is missing, the converter's error output is printed.
    ASSERT_TRUE(QFile::exists(pdf)) << p.readAllStandardError().toStdString();
    const auto text = DocumentFiles::pdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not available";
    EXPECT_TRUE(text->contains(QStringLiteral("INTESTAZIONE")));
    EXPECT_TRUE(text->contains(QStringLiteral("VERDI Anna")));
}

TEST(Document, ShippedTemplateIsAPlainEmptyTemplate)
{
    const QString path = sourceDir() + QStringLiteral("/data/Standard.dotx");
    auto d = Document::fromTemplate(path);
    ASSERT_TRUE(d);
    // The shipped template holds only its empty paragraph, which typing takes over, so no
    // paragraph counts as the template's.
    EXPECT_EQ(d->templateParagraphCount(), 0);
    EXPECT_FALSE(d->bold());
}

TEST(Document, PageAndMarginsComeFromTheTemplate)
{
    struct Case
    {
        const char* name;
        QString section; // empty: a plain document
        QSizeF size;     // points
        QMarginsF margins;
    };
    const Case cases[] = {
        {"lettera orizzontale",
         "<w:sectPr><w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"
         "<w:pgMar w:top=\"-720\" w:right=\"360\" w:bottom=\"720\" w:left=\"1440\" w:header=\"0\"/></w:sectPr>",
         QSizeF(792, 612), QMarginsF(72, 36, 18, 36)},
        {"solo pagina", "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>", QSizeF(595.3, 841.9),
         QMarginsF(56.7, 56.7, 56.7, 56.7)},
        {"senza sezione", "", QSizeF(595.3, 841.9), QMarginsF(56.7, 56.7, 56.7, 56.7)},
        {"spedito", "*", QSizeF(595.3, 841.9), QMarginsF(17.0, 56.7, 17.0, 56.7)},
        {"semplice", QString(), QSizeF(595.3, 841.9), QMarginsF(56.7, 56.7, 56.7, 56.7)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        std::unique_ptr<Document> d;
        // senza sezione passes an empty but non-null string, so it still goes through
        // writeTemplate. Only semplice's null string builds a plain Document.
        if (c.section.isNull()) {
            d = std::make_unique<Document>();
        } else if (c.section == QLatin1String("*")) {
            // The shipped template gives 17-point side margins and 56.7-point top and bottom
            // margins.
            d = Document::fromTemplate(sourceDir() + QStringLiteral("/data/Standard.dotx"));
        } else {
            const QString tpl = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".dotx"));
            DocumentFiles::writeTemplate(tpl, QStringLiteral("<w:p/>"), false, c.section);
            d = Document::fromTemplate(tpl);
        }
        ASSERT_TRUE(d) << c.name;
        const QPageLayout page = d->pageLayout();
        const QSizeF size = page.fullRect(QPageLayout::Point).size();
        EXPECT_NEAR(size.width(), c.size.width(), 0.5) << c.name;
        EXPECT_NEAR(size.height(), c.size.height(), 0.5) << c.name;
        const QMarginsF m = page.margins(QPageLayout::Point);
        EXPECT_NEAR(m.left(), c.margins.left(), 0.1) << c.name;
        EXPECT_NEAR(m.top(), c.margins.top(), 0.1) << c.name;
        EXPECT_NEAR(m.right(), c.margins.right(), 0.1) << c.name;
        EXPECT_NEAR(m.bottom(), c.margins.bottom(), 0.1) << c.name;
    }
}

TEST(Document, PdfHasTheTemplatesPageSizeAndMargins)
{
    QTemporaryDir dir;
    const QString tpl = sourceDir() + QStringLiteral("/data/Standard.dotx");
    const QString plainTpl = dir.filePath(QStringLiteral("margini20.dotx"));
    DocumentFiles::writeTemplate(
        plainTpl, QStringLiteral("<w:p/>"), false,
        QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" "
                       "w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\"/></w:sectPr>"));
    for (const QString& path : {tpl, plainTpl}) {
        auto d = Document::fromTemplate(path);
        ASSERT_TRUE(d);
        const QPageLayout page = d->pageLayout();
        const QRectF text = page.paintRect(QPageLayout::Point);
        // A line as wide as the text width allows: its first and last marks show where the
        // margins are.
        d->setFontName(QStringLiteral("Courier New"));
        d->setFontSize(10);
        // At 10 points a Courier glyph is 6.0015 points wide. The A4 text width of 595.3 − 2 ×
        // 56.7 = 481.9 gives int(80.3) − 1 = 79 characters, one fewer than fit.
        const int fits = int(text.width() / 6.0015) - 1;
        // L, then fits − 2 blanks, then R make a line of exactly fits characters.
        d->typeText(QStringLiteral("L") + QString(fits - 2, u' ') + QStringLiteral("R"));
        const auto words = DocumentFiles::savePdfAndReadWords(*d, dir.filePath(QStringLiteral("pagina.pdf")));
        if (!words)
            GTEST_SKIP() << "poppler-utils are not installed";
        ASSERT_EQ(words->size(), 2) << path.toStdString();
        const QRectF l = words->at(0).box, r = words->at(1).box;
        EXPECT_NEAR(l.left(), text.left(), 0.5) << path.toStdString();
        EXPECT_NEAR(l.top(), text.top(), 3) << path.toStdString();
        // Still on the first line, within a character of the right margin.
        EXPECT_NEAR(r.top(), l.top(), 0.5);
        EXPECT_LE(r.right(), text.right() + 0.5);
        // R must end within two characters of the right margin, which shows the line was neither
        // wrapped nor shifted.
        EXPECT_GT(r.right(), text.right() - 2 * 6.0015);
    }
}
