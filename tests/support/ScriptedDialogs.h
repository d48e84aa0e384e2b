#pragma once

#include "platform/Dialogs.h"

#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>
#include <utility>

class QPrintDialog;

// A dialog service for tests: answers boxes in the order scripted and records every box,
// input box, beep and modal window. Installs itself on construction and restores the desktop
// service on destruction.
class ScriptedDialogs : public Dialogs::Service
{
public:
    struct Record
    {
        enum class Kind { Message, Input, Beep, Modal, SaveFile, Printer } kind;
        Dialogs::Message message; // Message: the box as shown
        QString prompt;           // Input: the prompt; Modal: the window's class name;
                                  // SaveFile: the proposed path
        QString title;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // A window shown modeless is recorded (class name, caption) and deleted unseen.
    struct ModelessRecord
    {
        QString className;
        QString title;
    };
    void showModeless(QWidget* window) override;
    const QVector<ModelessRecord>& modelessWindows() const { return m_modeless; }
    // Drives every modeless window before it goes (a print preview's print, say); empty: none.
    void onEveryModeless(std::function<void(QWidget*)> h) { m_everyModeless = std::move(h); }

    // Next answers of message boxes, in order. With none left a box answers its default button.
    void answer(Dialogs::Answer a) { m_answers.push_back(a); }
    void answer(std::initializer_list<Dialogs::Answer> as) { m_answers.insert(m_answers.end(), as); }
    // With no answers left, each box answers its first button (Yes, OK: the job asked about
    // goes ahead) instead of its default one.
    void goAhead(bool on) { m_goAhead = on; }
    // Runs at every message box as it shows, before it is answered (another program letting the
    // file go while the box is open, say); empty: none.
    void whenShown(std::function<void(const Dialogs::Message&)> h) { m_whenShown = std::move(h); }
    // Next answer of an input box (nullopt cancels).
    void answerInput(std::optional<QString> s) { m_inputs.push_back(std::move(s)); }
    // Next modal window: the handler drives it and should close it; with none, the window is
    // only recorded and left hidden.
    void onModal(std::function<void(QWidget*)> h) { m_modals.push_back(std::move(h)); }
    // Drives every modal window that no onModal() handler is waiting for (empty: none).
    void onEveryModal(std::function<void(QWidget*)> h) { m_everyModal = std::move(h); }
    // Next answer of a save-file question (nullopt cancels; with none left it cancels), with the
    // type chosen in it (none: the first type offered, as the question proposes it).
    void answerSaveFile(std::optional<QString> path, QString filter = QString())
    {
        m_saveFiles.push_back({std::move(path), std::move(filter)});
    }
    // Next printer choice: a PDF file the printer writes to (nullopt cancels; with none left
    // it cancels).
    void answerPrinter(std::optional<QString> pdfPath) { m_printers.push_back(std::move(pdfPath)); }
    // Every printer choice goes through the desktop's own print dialog, handed to `onDialog` once
    // it is open (it accepts or rejects it); an empty one goes back to the answers above.
    void printThroughDesktopDialog(std::function<void(QPrintDialog&)> onDialog)
    {
        m_desktopPrintDialog = std::move(onDialog);
    }

    Dialogs::Answer message(const Dialogs::Message& m) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& text) override;
    void beep() override;
    void showModal(QWidget* window) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggested, const QString& filters,
                                    QString* selectedFilter) override;
    bool choosePrinter(QPrinter& printer) override;

    const QVector<Record>& records() const { return m_records; }
    QVector<Dialogs::Message> messages() const;
    QStringList messageTexts() const;
    int beeps() const;
    int unanswered() const { return m_unanswered; }
    void clear() { m_records.clear(); }

private:
    QVector<ModelessRecord> m_modeless;
    std::deque<Dialogs::Answer> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<std::function<void(QWidget*)>> m_modals;
    std::deque<std::pair<std::optional<QString>, QString>> m_saveFiles;
    std::deque<std::optional<QString>> m_printers;
    QVector<Record> m_records;
    std::function<void(const Dialogs::Message&)> m_whenShown;
    std::function<void(QWidget*)> m_everyModal;
    std::function<void(QWidget*)> m_everyModeless;
    std::function<void(QPrintDialog&)> m_desktopPrintDialog;
    int m_unanswered = 0;
    bool m_goAhead = false;
};
