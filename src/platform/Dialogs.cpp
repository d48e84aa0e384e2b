#include "platform/Dialogs.h"
#include "platform/LockNotice.h"

#include "platform/ControlPlaces.h"
#include "platform/ReadCheck.h"
#include "platform/PrintJob.h"
#include "platform/ScreenRoom.h"
#include "platform/TextRoom.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QAction>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QPageLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTranslator>
#include <QWidget>

namespace Dialogs {

namespace {

Service* g_override = nullptr;

DesktopService& desktop()
{
    static DesktopService s;
    return s;
}

QVector<QMessageBox::StandardButton> standardButtons(Buttons b)
{
    switch (b) {
    case Buttons::OK:
        return {QMessageBox::Ok};
    case Buttons::OKCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Buttons::RetryCancel:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    case Buttons::AbortRetryIgnore:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    }
    return {QMessageBox::Ok};
}

Answer toAnswer(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Answer::OK;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    default:
        return Answer::Cancel;
    }
}

// Ends a local event loop when the watched window is hidden or destroyed.
class HideWatcher : public QObject
{
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};

} // namespace

Answer buttonAnswer(Buttons buttons, int n)
{
    const auto list = standardButtons(buttons);
    if (n < 1 || n > list.size())
        n = 1;
    return toAnswer(list[n - 1]);
}

void Service::showModeless(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void showModeless(QWidget* window)
{
    ScreenRoom::fit(window);
    service().showModeless(window);
}

Service& service()
{
    return g_override ? *g_override : desktop();
}

void setService(Service* s)
{
    g_override = s;
}

QString programTitle()
{
    return QStringLiteral("Orvex");
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton)
{
    // A failed read is told once per action, whoever says it first; a box that only says it
    // again is left out (it asks nothing).
    if (buttons == Buttons::OK && !ReadCheck::tellsFailure(text))
        return Answer::OK;
    // Work without the operator (a line's message, a timer's tick) never takes his keyboard
    // and mouse with a box: what it has to say goes to the one notice that takes neither.
    if (buttons == Buttons::OK && ReadCheck::inSourceAction()) {
        LockNotice::tell(text);
        return Answer::OK;
    }
    return service().message(Message{text, buttons, icon, defaultButton, title});
}

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& text)
{
    return service().input(prompt, title, text);
}

void beep()
{
    service().beep();
}

void showModal(QWidget* window)
{
    // Opened after a failed read, it would show what was not read: it stays closed. Open, each
    // input in it is an action of its own, so a retry in it is not taken for the failed one.
    const ReadCheck::ModalWindow modal;
    if (!modal.opens())
        return;
    ControlPlaces::keep(window);
    TextRoom::fit(window);
    service().showModal(window);
}

std::optional<QString> saveFile(const QString& title, const QString& suggested, const QString& filters,
                                QString* selectedFilter)
{
    return service().saveFile(title, suggested, filters, selectedFilter);
}

bool choosePrinter(QPrinter& printer)
{
    return service().choosePrinter(printer);
}

void installItalianTranslations(QCoreApplication& app)
{
    auto* t = new QTranslator(&app);
    if (t->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(t);
    else
        delete t;
}

void DesktopService::showModeless(QWidget* window)
{
    Service::showModeless(window);
}

Answer DesktopService::message(const Message& m)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(m.title.isEmpty() ? programTitle() : m.title);
    box.setText(m.text);
    switch (m.icon) {
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::None:
        break;
    }
    const auto list = standardButtons(m.buttons);
    for (auto b : list)
        box.addButton(b);
    const int def = (m.defaultButton >= 1 && m.defaultButton <= list.size()) ? m.defaultButton : 1;
    box.setDefaultButton(list[def - 1]);
    if (list.contains(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (list.size() == 1)
        box.setEscapeButton(list[0]);
    return toAnswer(box.exec());
}

std::optional<QString> DesktopService::input(const QString& prompt, const QString& title, const QString& text)
{
    bool ok = false;
    const QString s = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? programTitle() : title,
                                            prompt, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return s;
}

void DesktopService::beep()
{
    QApplication::beep();
}

void DesktopService::showModal(QWidget* window)
{
    QPointer<QWidget> w(window);
    const auto oldModality = window->windowModality();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    if (window->isVisible())
        loop.exec();
    if (w)
        w->setWindowModality(oldModality);
}

std::optional<QString> DesktopService::saveFile(const QString& title, const QString& suggested, const QString& filters,
                                                QString* selectedFilter)
{
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), title.isEmpty() ? programTitle() : title, suggested, filters, selectedFilter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

namespace {

// The desktop's print dialog checks a file's name by opening it for writing, and removes what
// that made: through a link to nothing it would make the file the link names and remove the
// link. The name is judged first by the one writer's rules, so a name the print to the file
// would refuse is refused here with the writer's message, and nothing is made or removed.
class FileCheckedPrintDialog : public QPrintDialog
{
public:
    FileCheckedPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
    {
        // The dialog's own accepting button (and Enter, which presses it) runs the desktop's file
        // check before accept() is reached: the name is judged before that check instead.
        for (QDialogButtonBox* buttons : findChildren<QDialogButtonBox*>()) {
            if (!QObject::disconnect(buttons, SIGNAL(accepted()), this, SLOT(_q_checkFields())))
                continue;
            QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] {
                if (nameTaken())
                    QMetaObject::invokeMethod(this, "_q_checkFields");
            });
        }
    }

    void accept() override
    {
        if (nameTaken())
            QPrintDialog::accept();
    }

private:
    // False, with the writer's message shown, when the print to the file would refuse the name.
    bool nameTaken()
    {
        // The file's box is enabled only while the job goes to a file.
        const auto* name = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (name && name->isEnabled() && !name->text().isEmpty()) {
            const QString refusal = PrintJob::fileRefusal(name->text());
            if (!refusal.isEmpty()) {
                msgBox(refusal, Buttons::OK, Icon::Exclamation);
                return false;
            }
        }
        return true;
    }
};

} // namespace

bool DesktopService::choosePrinter(QPrinter& printer)
{
    // The page the window set (a document's template's, a report's own). Accepted as it opened,
    // the dialog puts the queue's default paper over it; only a page the operator chose himself
    // in the printer's page properties stands.
    const QPageLayout windowsPage = printer.pageLayout();
    FileCheckedPrintDialog dialog(&printer, QApplication::activeWindow());
    bool pageChosen = false;
    if (auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"))) {
        // Runs after the dialog's own handler, which shows the page properties modally: accepted,
        // they stay among the dialog's children with their answer.
        QObject::connect(properties, &QPushButton::clicked, &dialog, [&dialog, &pageChosen] {
            for (const QDialog* d : dialog.findChildren<QDialog*>())
                if (d->inherits("QPrintPropertiesDialog") && d->result() == QDialog::Accepted)
                    pageChosen = true;
        });
    }
    // Another printer chosen brings its own page properties, not yet looked at.
    if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
        QObject::connect(printers, &QComboBox::currentIndexChanged, &dialog, [&pageChosen] { pageChosen = false; });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!pageChosen && !(printer.pageLayout() == windowsPage))
        printer.setPageLayout(windowsPage);
    return true;
}

bool choosePrinterFor(QPrintPreviewDialog& preview)
{
    // The preview's own print button opens a print dialog of its own: it is sent through the one
    // above instead, and the preview prints on its printer once the operator has chosen.
    QPrintPreviewWidget* widget = preview.findChild<QPrintPreviewWidget*>();
    if (!widget)
        return false;
    for (QAction* action : preview.findChildren<QAction*>()) {
        // Only the print button is wired to this slot of the preview's; a private one, so named.
        if (!QObject::disconnect(action, SIGNAL(triggered(bool)), &preview, SLOT(_q_print())))
            continue;
        QObject::connect(action, &QAction::triggered, &preview, [&preview, widget] {
            if (!choosePrinter(*preview.printer()))
                return;
            widget->print();
            preview.accept();
        });
        return true;
    }
    return false;
}

} // namespace Dialogs
