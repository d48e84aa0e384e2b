/*
 * Tests the window that shows a Document. DocumentWindow::present makes a top-level window for a
 * document, or reuses the one it already has, and reports every showing through the show hook. The
 * window's buttons save to .docx or .pdf through a save question, print to the chosen printer, and
 * hand a .docx to the desktop opener. ScriptedDialogs answers those questions from a queue, one
 * answer per question, in order. TearDown clears the static hooks and deletes every document
 * window, so each test starts with no window.
 */
#include "platform/DocumentWindow.h"
#include "platform/Desktop.h"
#include "platform/ScreenRoom.h"
#include "support/DocumentFiles.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Five leading spaces and a bold run in the first paragraph: the plain text must keep the spaces,
// giving "     Meeting di prova\nUltimi tempi".
std::shared_ptr<Document> sampleDocument()
{
    auto d = std::make_shared<Document>();
    d->setFontName(QStringLiteral("Courier New"));
    d->setFontSize(10);
    d->typeText(QStringLiteral("     "));
    d->toggleBold();
    d->typeText(QStringLiteral("Meeting di prova"));
    d->toggleBold();
    d->typeParagraph();
    d->typeText(QStringLiteral("Ultimi tempi"));
    return d;
}

class DocumentWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records every window that present shows, so tests can count showings. The lambda
        // captures this, so TearDown must clear the hook before the fixture is gone.
        DocumentWindow::setShowHook([this](DocumentWindow& w) { shown.append(&w); });
        // Set before any window is presented, and kept inside the temporary dir, which is removed
        // with the fixture.
        DocumentWindow::setOpenFolder(dir.filePath(QStringLiteral("aperti")));
    }
    void TearDown() override
    {
        // The hooks are static and outlive the fixture, so a later test would otherwise call into
        // a destroyed one.
        DocumentWindow::setShowHook({});
        Desktop::setOpener({});
        DocumentFiles::deleteDocumentWindows();
    }
    QTemporaryDir dir;
    // Queued answers to save and printer questions, plus a record of the messages and questions
    // shown.
    ScriptedDialogs dialogs;
    QVector<DocumentWindow*> shown;
};

} // namespace

TEST_F(DocumentWindowTest, ShowsTheDocumentUnderItsNumber)
{
    auto d = sampleDocument();
    DocumentWindow* w = DocumentWindow::present(d);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Documento %1").arg(d->number()));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), nullptr); // a window of its own, outside the main window
    EXPECT_EQ(w->cmdStampa->text(), "Stampa");
    EXPECT_EQ(w->cmdSalva->text(), "Salva");
    EXPECT_EQ(w->cmdApri->text(), "Apri con l'applicazione predefinita");
    EXPECT_EQ(w->txtDocumento->toPlainText(), "     Meeting di prova\nUltimi tempi");
    EXPECT_EQ(&w->document(), d.get());
}

TEST_F(DocumentWindowTest, ShowingAgainRedrawsTheSameWindow)
{
    auto d = sampleDocument();
    // The second argument opens the window minimized, as the next check shows.
    DocumentWindow* w = DocumentWindow::present(d, true);
    EXPECT_TRUE(w->isMinimized());
    d->typeParagraph();
    d->typeText(QStringLiteral("DO50"));
    // Presenting the same document again returns the same window with text redrawn from the
    // document's current content. Each present passes through the show hook, so shown reaches 2.
    EXPECT_EQ(DocumentWindow::present(d, true), w);
    EXPECT_TRUE(w->txtDocumento->toPlainText().endsWith(QStringLiteral("\nDO50")));
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(DocumentWindowTest, ClosedWindowComesBackWithTheDocument)
{
    auto d = sampleDocument();
    QPointer<DocumentWindow> w = DocumentWindow::present(d);
    w->close();
    // close only schedules the deletion; sending the DeferredDelete events runs it now, so the
    // QPointer goes null and windowOf finds nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(DocumentWindow::windowOf(*d), nullptr);
    DocumentWindow* again = DocumentWindow::present(d);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Documento %1").arg(d->number()));
    EXPECT_EQ(again->txtDocumento->toPlainText(), "     Meeting di prova\nUltimi tempi");
}

TEST_F(DocumentWindowTest, SaveWritesDocxOrPdfByTheChosenName)
{
    auto d = sampleDocument();
    DocumentWindow* w = DocumentWindow::present(d);
    const QString docx = dir.filePath(QStringLiteral("lista"));
    const QString pdf = dir.filePath(QStringLiteral("lista.PDF"));
    // One answer per click: a name with no extension, then an upper-case .PDF, then a cancel,
    // which writes nothing and shows no message.
    dialogs.answerSaveFile(docx);
    dialogs.answerSaveFile(pdf);
    dialogs.answerSaveFile(std::nullopt);
    QTest::mouseClick(w->cmdSalva, Qt::LeftButton);
    QTest::mouseClick(w->cmdSalva, Qt::LeftButton);
    QTest::mouseClick(w->cmdSalva, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    // A name without a type is saved as .docx.
    EXPECT_EQ(DocumentFiles::docxLines(docx + QStringLiteral(".docx")),
              (QStringList{"     Meeting di prova", "Ultimi tempi"}));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the PDF header is checked here; the text is checked where pdftotext is available.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // The question proposes the document's own name.
    ASSERT_EQ(dialogs.records().size(), 3);
    // The prompt holds the proposed path, which ends with the document's title plus ".docx".
    EXPECT_TRUE(dialogs.records()[0].prompt.endsWith(QStringLiteral("Documento %1.docx").arg(d->number())));
}

TEST_F(DocumentWindowTest, TheChosenTypeDecidesTheFormatOfANameWithoutExtension)
{
    DocumentWindow* w = DocumentWindow::present(sampleDocument());
    const QString pdfType = QStringLiteral("PDF (*.pdf)");
    const QString wordType = QStringLiteral("Documento Word (*.docx)");
    // The name typed, the type chosen, the file written.
    const struct
    {
        const char* typed;
        QString type;
        const char* written;
    } cases[] = {{"lista", pdfType, "lista.pdf"},
                 {"gara 1.5", pdfType, "gara 1.5.pdf"},
                 {"word", wordType, "word.docx"},
                 {"scritto.docx", pdfType, "scritto.docx"},
                 {"scritto.pdf", wordType, "scritto.pdf"}};
    for (const auto& c : cases) {
        dialogs.answerSaveFile(dir.filePath(QString::fromUtf8(c.typed)), c.type);
        QTest::mouseClick(w->cmdSalva, Qt::LeftButton);
    }
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    // Exactly five files, sorted by name, so no file got a double extension and no temporary file
    // was left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"gara 1.5.pdf", "lista.pdf", "scritto.docx", "scritto.pdf", "word.docx"}));
    for (const char* pdf : {"lista.pdf", "gara 1.5.pdf", "scritto.pdf"}) {
        QFile f(dir.filePath(QString::fromUtf8(pdf)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pdf;
        EXPECT_TRUE(f.read(5) == "%PDF-") << pdf;
    }
    for (const char* docx : {"word.docx", "scritto.docx"})
        EXPECT_EQ(DocumentFiles::docxLines(dir.filePath(QString::fromUtf8(docx))),
                  (QStringList{"     Meeting di prova", "Ultimi tempi"}))
            << docx;
    const auto text = DocumentFiles::pdfText(dir.filePath(QStringLiteral("lista.pdf")));
    // Without the tool the text checks are skipped, but the file checks above have already run.
    if (!text)
        GTEST_SKIP() << "pdftotext is not available";
    EXPECT_TRUE(text->contains(QStringLiteral("Meeting di prova")));
    EXPECT_TRUE(text->contains(QStringLiteral("Ultimi tempi")));
}

TEST_F(DocumentWindowTest, FailedSaveSaysWhichFile)
{
    DocumentWindow* w = DocumentWindow::present(sampleDocument());
    // The folder "manca" is never made, so the write fails and the message must name the full
    // path.
    const QString path = dir.filePath(QStringLiteral("manca/lista.docx"));
    dialogs.answerSaveFile(path);
    // Calling the slot directly does the same as clicking the button.
    w->cmdSalva_Click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Impossibile scrivere il file ") + path});
}

TEST_F(DocumentWindowTest, OpenHandsTheDocxToTheDesktop)
{
    QStringList opened;
    Desktop::setOpener([&opened](const QString& path) {
        opened << path;
        return true;
    });
    auto d = sampleDocument();
    DocumentWindow* w = DocumentWindow::present(d);
    QTest::mouseClick(w->cmdApri, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral(".docx")));
    EXPECT_EQ(DocumentFiles::docxLines(opened[0]), (QStringList{"     Meeting di prova", "Ultimi tempi"}));

    // An opener that reports failure gives exactly one message, naming the file it could not open.
    Desktop::setOpener([](const QString&) { return false; });
    w->cmdApri_Click();
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].startsWith(QStringLiteral("Impossibile aprire il file ")));
}

TEST_F(DocumentWindowTest, PrintGoesToTheChosenPrinter)
{
    DocumentWindow* w = DocumentWindow::present(sampleDocument());
    const QString pdf = dir.filePath(QStringLiteral("stampa.pdf"));
    // The first print is cancelled and must write nothing; the second goes to a PDF file.
    dialogs.answerPrinter(std::nullopt);
    dialogs.answerPrinter(pdf);
    w->cmdStampa_Click();
    EXPECT_FALSE(QFile::exists(pdf));
    QTest::mouseClick(w->cmdStampa, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf));
    const auto text = DocumentFiles::pdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not available";
    EXPECT_TRUE(text->contains(QStringLiteral("Meeting di prova")));
    EXPECT_TRUE(text->contains(QStringLiteral("Ultimi tempi")));
}

TEST_F(DocumentWindowTest, SaveProposesTheNamedFolderThenTheLastOneUsed)
{
    const QString meets = dir.filePath(QStringLiteral("manifestazioni"));
    const QString other = dir.filePath(QStringLiteral("altrove"));
    ASSERT_TRUE(QDir().mkpath(meets) && QDir().mkpath(other));
    // The first question proposes the named folder. After a save into another folder, the next
    // question proposes that folder instead.
    DocumentWindow::setSaveFolderSource([meets] { return meets; });
    DocumentWindow* w = DocumentWindow::present(sampleDocument());
    dialogs.answerSaveFile(QDir(other).filePath(QStringLiteral("lista.docx")));
    dialogs.answerSaveFile(std::nullopt);
    w->cmdSalva_Click();
    w->cmdSalva_Click();
    ASSERT_EQ(dialogs.records().size(), 2);
    EXPECT_EQ(QFileInfo(dialogs.records()[0].prompt).absolutePath(), meets);
    EXPECT_EQ(QFileInfo(dialogs.records()[1].prompt).absolutePath(), other);

    // A named folder that is gone: the home folder.
    DocumentWindow::setSaveFolderSource([this] { return dir.filePath(QStringLiteral("sparita")); });
    // A named folder that no longer exists falls back to the home folder.
    EXPECT_EQ(DocumentWindow::saveFolder(), QDir::homePath());
    // The source is static, so it is reset for later tests.
    DocumentWindow::setSaveFolderSource({});
}

TEST_F(DocumentWindowTest, PrintTakesTheTemplatesPageAndMargins)
{
    const QString tpl = dir.filePath(QStringLiteral("lettera.dotx"));
    // Sizes are in twips, 20 to the point: the page is 12240 x 15840 = 612 x 792 points, the left
    // margin 2880 = 144 points, and the top margin 720 = 36 points.
    DocumentFiles::writeTemplate(tpl, QStringLiteral("<w:p/>"), false,
                                 QStringLiteral("<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"720\" "
                                                "w:right=\"720\" w:bottom=\"720\" w:left=\"2880\"/></w:sectPr>"));
    std::shared_ptr<Document> d = Document::fromTemplate(tpl);
    ASSERT_TRUE(d);
    d->typeText(QStringLiteral("Ultimi tempi"));
    const QString pdf = dir.filePath(QStringLiteral("stampa.pdf"));
    dialogs.answerPrinter(pdf);
    DocumentWindow::present(d)->cmdStampa_Click();
    const auto size = DocumentFiles::pdfPageSize(pdf);
    const auto words = DocumentFiles::pdfWords(pdf);
    if (!size || !words)
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_NEAR(size->width(), 612, 0.5);
    EXPECT_NEAR(size->height(), 792, 0.5);
    ASSERT_FALSE(words->isEmpty());
    EXPECT_NEAR(words->first().box.left(), 144, 0.5);
    // The top gets a wider tolerance because the first word's box begins at its line's ascent, not
    // at the margin.
    EXPECT_NEAR(words->first().box.top(), 36, 3);
}

// The window opens whole in the room the screen leaves to windows: its laid-out size is larger
// than the room of a 1920 x 1080 laptop screen at 150 % with its task bar.
TEST_F(DocumentWindowTest, OpensWholeInTheScreensRoom)
{
    // 1920 x 1080 at 150 % leaves 1280 x 720; a 48-pixel task bar takes it to 672.
    const QRect room(0, 0, 1280, 672);
    ScreenRoom::setRoom(room);
    DocumentWindow* w = DocumentWindow::present(sampleDocument());
    // Reset at once: only the size at opening is checked.
    ScreenRoom::setRoom(std::nullopt);
    // With the window system's title bar above it.
    EXPECT_LE(w->height() + w->style()->pixelMetric(QStyle::PM_TitleBarHeight), room.height());
    EXPECT_LE(w->width(), room.width());
    // 672 * 3 / 4 = 504, so the window may not shrink far below the room.
    EXPECT_GE(w->height(), room.height() * 3 / 4) << "as large as the room allows";
    EXPECT_TRUE(room.contains(QRect(w->pos(), w->size())));
}
