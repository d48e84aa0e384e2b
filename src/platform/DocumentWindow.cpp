/*
 * Shows each typed document in a top-level window of its own, with print, save and
 * open-with-the-desktop buttons, and keeps one window per document in a file-wide table keyed by
 * the document's address. present creates or reuses the window, redraws it only when the
 * document's revision has moved, then shows or minimises it. The window removes its own table
 * entry when it is destroyed. Save and open write the document through its own save functions into
 * folders held in file-wide statics: the last folder saved into, a source the program sets, and
 * the open folder. A show hook set by tests sees each window that present shows.
 */
#include "platform/DocumentWindow.h"

#include "platform/ReadCheck.h"

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrintJob.h"
#include "platform/Progress.h"
#include "platform/ScreenRoom.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Open windows by document address; a QPointer turns null if its window is destroyed, and the
// destroyed connection made in present removes the entry.
QHash<const Document*, QPointer<DocumentWindow>>& windows()
{
    static QHash<const Document*, QPointer<DocumentWindow>> w;
    return w;
}

// Empty until setShowHook is called; present calls it only when set.
DocumentWindow::ShowHook& showHook()
{
    static DocumentWindow::ShowHook h;
    return h;
}

QString& openFolderValue()
{
    // A folder under the system temporary directory, used until setOpenFolder replaces it;
    // cmdApri_Click creates it when needed.
    static QString f = QDir(QDir::tempPath()).filePath(QStringLiteral("Orvex-documenti"));
    return f;
}

// The folder the operator last saved into, proposed for the next save; empty until a save.
QString& lastSaveFolder()
{
    static QString f;
    return f;
}

std::function<QString()>& saveFolderSource()
{
    // Empty until setSaveFolderSource is called; saveFolder then falls back to the home folder.
    static std::function<QString()> s;
    return s;
}

} // namespace

// Only present builds a window, since the constructor is private; with WA_DeleteOnClose, closing
// deletes the window, which fires destroyed and drops its table entry while the shared document
// stays alive elsewhere.
DocumentWindow::DocumentWindow(std::shared_ptr<Document> document) : QWidget(nullptr), m_document(std::move(document))
{
    setObjectName(QStringLiteral("DocumentWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Documento %1").arg(m_document->number()));

    txtDocumento = new QTextEdit(this);
    txtDocumento->setObjectName(QStringLiteral("txtDocumento"));
    // Read-only and unwrapped: long lines scroll sideways instead of breaking.
    txtDocumento->setReadOnly(true);
    txtDocumento->setLineWrapMode(QTextEdit::NoWrap);

    cmdStampa = new QPushButton(QStringLiteral("Stampa"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdApri = new QPushButton(QStringLiteral("Apri con l'applicazione predefinita"), this);
    cmdApri->setObjectName(QStringLiteral("cmdApri"));
    connect(cmdStampa, &QPushButton::clicked, this, &DocumentWindow::cmdStampa_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &DocumentWindow::cmdSalva_Click);
    connect(cmdApri, &QPushButton::clicked, this, &DocumentWindow::cmdApri_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdStampa);
    buttons->addWidget(cmdSalva);
    buttons->addWidget(cmdApri);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(txtDocumento);
    resize(900, 700);
}

DocumentWindow* DocumentWindow::present(const std::shared_ptr<Document>& document, bool minimised)
{
    // A document typed in an action whose reads failed holds part of the meet at most.
    if (ReadCheck::actionFailed()) {
        ReadCheck::tellActionFailure();
        return windowOf(*document);
    }
    // operator[] inserts a null entry for a document not yet in the table, so fresh is true both
    // for a document never shown and for one whose window has gone.
    QPointer<DocumentWindow>& w = windows()[document.get()];
    const bool fresh = !w;
    if (fresh) {
        w = new DocumentWindow(document);
        // Only a new window goes through ScreenRoom::fit.
        ScreenRoom::fit(w);
        // The address is copied so the handler touches neither the window nor the document; it
        // only removes the key.
        const Document* key = document.get();
        connect(w.data(), &QObject::destroyed, [key] { windows().remove(key); });
    }
    // Redraws only if the document's revision changed since the last draw.
    w->refresh();
    // Minimised: a new window, or a hidden one, is shown minimised; a visible one is left in
    // whatever state it is in.
    if (minimised) {
        if (fresh || !w->isVisible())
            w->showMinimized();
    } else {
        // Not minimised: a minimised window is restored, any other one is shown, then it is
        // brought to the front and given focus.
        if (w->isMinimized())
            w->showNormal();
        else
            w->show();
        w->raise();
        w->activateWindow();
    }
    if (showHook())
        showHook()(*w);
    return w;
}

DocumentWindow* DocumentWindow::windowOf(const Document& document)
{
    // constFind does not insert, unlike the operator[] in present, so looking up a document never
    // adds an entry.
    auto it = windows().constFind(&document);
    return it == windows().constEnd() ? nullptr : it->data();
}

void DocumentWindow::setShowHook(ShowHook hook)
{
    showHook() = std::move(hook);
}

void DocumentWindow::fillTemplateList(QListWidget* list, const QString& folder)
{
    // Both patterns are listed and then sorted together, so .dotx and .docx files mix by name;
    // e.g. b.docx and A.dotx become A.dotx, b.docx.
    list->clear();
    QStringList files =
        Paths::listMatching(folder, QStringLiteral("*.dotx")) + Paths::listMatching(folder, QStringLiteral("*.docx"));
    files.sort(Qt::CaseInsensitive);
    list->addItems(files);
    if (!files.isEmpty())
        list->setCurrentRow(0);
}

bool DocumentWindow::templateFolderThere(const QString& folder)
{
    // An empty name counts as there and shows nothing; a named path that is not a directory shows
    // the box and returns false.
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return true;
    Dialogs::msgBox(QStringLiteral("La cartella dei modelli ") + QDir::toNativeSeparators(folder) +
                        QStringLiteral(" non è stata trovata: controllare \"Directory di lavoro\"."),
                    Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    return false;
}

void DocumentWindow::setSaveFolderSource(std::function<QString()> source)
{
    // A new source forgets the last save folder, so the next Salva proposes the new source's
    // folder.
    saveFolderSource() = std::move(source);
    lastSaveFolder().clear();
}

QString DocumentWindow::saveFolder()
{
    // Order: the last folder saved into; else the source's name through Paths::resolve, if that is
    // an existing directory; else the home folder. E.g. with no save yet and a source naming a
    // missing folder, the home folder.
    if (!lastSaveFolder().isEmpty())
        return lastSaveFolder();
    const QString named = saveFolderSource() ? saveFolderSource()() : QString();
    if (!named.isEmpty()) {
        const QString folder = Paths::resolve(named);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

QString DocumentWindow::openFolder()
{
    return openFolderValue();
}

void DocumentWindow::setOpenFolder(const QString& folder)
{
    openFolderValue() = folder;
}

void DocumentWindow::refresh()
{
    // m_drawn starts at the largest quint64, so the first call draws unless the revision is that
    // very value.
    if (m_drawn == m_document->revision())
        return;
    // Filled away from the editor, which would lay out the text again after every insertion.
    auto* fresh = new QTextDocument(txtDocumento);
    m_document->render(*fresh);
    // The editor deletes the document it made itself; the ones made here go with the next.
    QTextDocument* old = txtDocumento->document();
    // The owner is checked before setDocument swaps the document out; one parented elsewhere is
    // left alone.
    const bool ours = old && old->parent() == txtDocumento;
    txtDocumento->setDocument(fresh);
    if (ours)
        delete old;
    m_drawn = m_document->revision();
}

void DocumentWindow::cmdStampa_Click()
{
    // HighResolution gives the paint device the printer's full resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    // The template's page and margins; the printer's dialog may still change them.
    printer.setPageLayout(m_document->pageLayout());
    // Cancelling the dialog prints nothing.
    if (!Dialogs::choosePrinter(printer))
        return;
    // A long document takes a while: the progress window shows how far it has got.
    JobInProgress job(this, QStringLiteral("Stampa del documento"));
    // The job lives on the stack for the whole print call, so the lambda's reference to it stays
    // valid while pages are drawn.
    PrintJob::print(printer, [this, &job](QPagedPaintDevice& device) { m_document->print(device, &job.progress()); });
}

void DocumentWindow::cmdSalva_Click()
{
    // The proposed name is the save folder plus "Documento <number>.docx".
    const QString suggested =
        QDir(saveFolder()).filePath(QStringLiteral("Documento %1.docx").arg(m_document->number()));
    QString type;
    const auto chosen = Dialogs::saveFile(QStringLiteral("Salva documento"), suggested,
                                          QStringLiteral("Documento Word (*.docx);;PDF (*.pdf)"), &type);
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    // A name ending in either type is written as that type; any other name takes the chosen type,
    // which decides the format and adds its extension.
    bool pdf = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    // E.g. "verbale" with the PDF filter chosen becomes "verbale.pdf"; "verbale.PDF" stays a PDF
    // whatever filter was chosen.
    if (!pdf && !path.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive)) {
        pdf = type.contains(QLatin1String("*.pdf"));
        path += pdf ? QLatin1String(".pdf") : QLatin1String(".docx");
    }
    QString error;
    bool ok = false;
    if (pdf) {
        JobInProgress job(this, QStringLiteral("Salvataggio del documento"));
        // Only the PDF save shows progress; the .docx save is passed none.
        ok = m_document->savePdf(path, &error, &job.progress());
    } else {
        ok = m_document->saveDocx(path, &error);
    }
    if (!ok) {
        Dialogs::msgBox(QStringLiteral("Impossibile scrivere il file ") + path, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
        return;
    }
    // Remembered only after a successful write, so a failed save leaves the proposed folder as it
    // was.
    lastSaveFolder() = QFileInfo(path).absolutePath();
}

void DocumentWindow::cmdApri_Click()
{
    // mkpath also makes any missing parents; a folder that could not be made shows up as the write
    // failure below.
    QDir().mkpath(openFolder());
    // The name depends only on the document number, so opening the same document again writes to
    // the same path.
    const QString path = QDir(openFolder()).filePath(QStringLiteral("Documento %1.docx").arg(m_document->number()));
    if (!m_document->saveDocx(path)) {
        Dialogs::msgBox(QStringLiteral("Impossibile scrivere il file ") + path, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
        return;
    }
    // A write failure and an open failure each get their own message.
    if (!Desktop::openFile(path))
        Dialogs::msgBox(QStringLiteral("Impossibile aprire il file ") + path, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
}
