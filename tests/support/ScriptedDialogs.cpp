/*
 * Stands in for the program's dialog service for as long as the object lives. Each box, input,
 * beep, modal window, save-file request and printer choice is recorded, then answered from queues
 * the test fills, with fixed fallbacks when a queue is empty. Optional hooks see every message or
 * modeless window as it is shown. The query methods read the records back in the order they came.
 */
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

ScriptedDialogs::ScriptedDialogs()
{
    // Installing itself here routes the program's dialogs to this object; the destructor removes
    // it again.
    Dialogs::setService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::setService(nullptr);
}

void ScriptedDialogs::showModeless(QWidget* window)
{
    m_modeless.append(ModelessRecord{QString::fromUtf8(window->metaObject()->className()), window->windowTitle()});
    if (m_everyModeless)
        m_everyModeless(window);
    // A modeless window is recorded and handed to the hook, then deleted, so none stays open after
    // the test.
    window->deleteLater();
}

Dialogs::Answer ScriptedDialogs::message(const Dialogs::Message& m)
{
    m_records.append(Record{Record::Kind::Message, m, {}, m.title});
    // The hook runs before the answer is chosen, so it sees the box as if it were still up.
    if (m_whenShown)
        m_whenShown(m);
    if (m_answers.empty()) {
        ++m_unanswered;
        // With no answer queued, the call is counted as unanswered, and the default button is
        // taken unless going ahead is set, which takes button 1.
        return Dialogs::buttonAnswer(m.buttons, m_goAhead ? 1 : m.defaultButton);
    }
    const auto a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title, const QString& text)
{
    m_records.append(Record{Record::Kind::Input, {}, prompt, title});
    // With no input queued, the text the program offered comes back, as if confirmed unchanged.
    if (m_inputs.empty())
        return text;
    auto s = m_inputs.front();
    m_inputs.pop_front();
    return s;
}

void ScriptedDialogs::beep()
{
    m_records.append(Record{Record::Kind::Beep, {}, {}, {}});
}

void ScriptedDialogs::showModal(QWidget* window)
{
    m_records.append(
        Record{Record::Kind::Modal, {}, QString::fromUtf8(window->metaObject()->className()), window->windowTitle()});
    // A handler queued for this window comes first, otherwise the handler for every modal window
    // is used; with neither, the window is recorded but never shown.
    std::function<void(QWidget*)> h = m_everyModal;
    if (!m_modals.empty()) {
        h = std::move(m_modals.front());
        m_modals.pop_front();
    }
    if (!h)
        return;
    window->show();
    h(window);
    // Hidden after the handler unless the handler already closed it.
    if (window->isVisible())
        window->hide();
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& title, const QString& suggested,
                                                 const QString& filters, QString* selectedFilter)
{
    m_records.append(Record{Record::Kind::SaveFile, {}, suggested, title});
    // With no path queued, the call answers as a cancel would.
    if (m_saveFiles.empty())
        return std::nullopt;
    auto [path, filter] = m_saveFiles.front();
    m_saveFiles.pop_front();
    if (selectedFilter)
        *selectedFilter = filter.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : filter;
    return path;
}

bool ScriptedDialogs::choosePrinter(QPrinter& printer)
{
    m_records.append(Record{Record::Kind::Printer, {}, {}, {}});
    if (m_desktopPrintDialog) {
        // The real dialog runs its own modal loop, so the handler is scheduled to run inside that
        // loop on whatever modal widget is active then.
        QTimer::singleShot(0, [handler = m_desktopPrintDialog] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
                handler(*dialog);
        });
        Dialogs::DesktopService desktop;
        return desktop.choosePrinter(printer);
    }
    if (m_printers.empty())
        return false;
    auto s = m_printers.front();
    m_printers.pop_front();
    // A queued empty entry answers as a refused printer.
    if (!s)
        return false;
    // The print goes to a PDF at the queued path.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*s);
    return true;
}

QVector<Dialogs::Message> ScriptedDialogs::messages() const
{
    QVector<Dialogs::Message> out;
    // Only message records, in the order they were shown.
    for (const Record& r : m_records)
        if (r.kind == Record::Kind::Message)
            out.append(r.message);
    return out;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList out;
    for (const auto& m : messages())
        out.append(m.text);
    return out;
}

int ScriptedDialogs::beeps() const
{
    int n = 0;
    for (const Record& r : m_records)
        if (r.kind == Record::Kind::Beep)
            ++n;
    return n;
}
