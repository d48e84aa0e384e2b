#pragma once

#include "platform/Document.h"

#include <QWidget>
#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class QTextEdit;

// A typed document on screen, in a window of its own outside the main window, with the
// operator's three ways on: print it, save it (.docx or .pdf), open it in the word processor.
// Each document has one window; closing the window leaves the document as it is, and showing
// the document again brings a window back.
class DocumentWindow : public QWidget
{
    Q_OBJECT
public:
    // Shows the document (drawn as it is now), creating its window when it has none; a
    // minimised window stays minimised. Every call passes the window to the show hook.
    static DocumentWindow* present(const std::shared_ptr<Document>& document, bool minimised = false);
    // The document's window, nullptr when it has none open.
    static DocumentWindow* windowOf(const Document& document);

    // Tests: sees every document shown.
    using ShowHook = std::function<void(DocumentWindow&)>;
    static void setShowHook(ShowHook hook);

    // Fills a template list with the templates (.dotx, .docx) of `folder` by name, letter case
    // ignored, and selects the first one.
    static void fillTemplateList(QListWidget* list, const QString& folder);
    // Whether a print that needs a template may go on: false, with a box naming the folder, when the
    // template folder the settings name is not there (a print would otherwise fall back to a plain
    // page without a word). An empty setting names no folder.
    static bool templateFolderThere(const QString& folder);

    // The folder "Salva" proposes until the operator has saved somewhere: the program names it
    // when asked (the meets folder); with none named, the home folder.
    static void setSaveFolderSource(std::function<QString()> source);
    // The folder the next "Salva" proposes: the last one saved into, else the source's.
    static QString saveFolder();

    // Where "Apri con l'applicazione predefinita" writes the .docx it hands to the desktop.
    static QString openFolder();
    static void setOpenFolder(const QString& folder);

    Document& document() const { return *m_document; }
    std::shared_ptr<Document> documentPointer() const { return m_document; }
    // Draws the document again when it changed since it was last drawn.
    void refresh();

    void cmdStampa_Click();
    void cmdSalva_Click();
    void cmdApri_Click();

    QTextEdit* txtDocumento = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdApri = nullptr;

private:
    explicit DocumentWindow(std::shared_ptr<Document> document);

    std::shared_ptr<Document> m_document;
    quint64 m_drawn = ~quint64(0);
};
