#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QWidget;
class QCoreApplication;
class QPrinter;
class QPrintPreviewDialog;

// Message boxes, input boxes, the beep and the modal showing of the program's own windows all
// pass through one service, so that tests can answer them from a script.
namespace Dialogs {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message
{
    QString text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    int defaultButton = 1; // 1, 2 or 3: which of the buttons is the default
    QString title;         // empty: the program's name
};

// The answer a box gives for its n-th button (1-based).
Answer buttonAnswer(Buttons buttons, int n);

class Service
{
public:
    virtual ~Service() = default;
    // Shows a window that stays open beside the others (a print preview); returns at once.
    virtual void showModeless(QWidget* window);
    virtual Answer message(const Message& m) = 0;
    // Returns nothing when the operator cancels.
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& text) = 0;
    virtual void beep() = 0;
    // Shows one of the program's windows modally and returns when it is hidden.
    virtual void showModal(QWidget* window) = 0;
    // Asks where to save a file: `suggested` is the proposed path, `filters` the choices of
    // type ("Documento Word (*.docx);;PDF (*.pdf)"); `selectedFilter`, when given, receives the
    // type chosen. Nothing when the operator cancels (as a service that does not ask does).
    virtual std::optional<QString> saveFile(const QString& title, const QString& suggested, const QString& filters,
                                            QString* selectedFilter)
    {
        Q_UNUSED(title)
        Q_UNUSED(suggested)
        Q_UNUSED(filters)
        Q_UNUSED(selectedFilter)
        return std::nullopt;
    }
    // Lets the operator choose and set up the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer)
    {
        Q_UNUSED(printer)
        return false;
    }
};

// The service in force; the desktop one unless a test replaced it.
Service& service();
// Replaces the service (nullptr restores the desktop one); the caller keeps ownership.
void setService(Service* s);

// Shorthands over service().
void showModeless(QWidget* window);
Answer msgBox(const QString& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString& title = QString(), int defaultButton = 1);
std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                const QString& text = QString());
void beep();
void showModal(QWidget* window);
std::optional<QString> saveFile(const QString& title, const QString& suggested, const QString& filters,
                                QString* selectedFilter = nullptr);
bool choosePrinter(QPrinter& printer);
// Sends a print preview's own print button through choosePrinter(), so the print dialog it opens
// judges a file's name as every print dialog of the program does. False when it has no such button.
bool choosePrinterFor(QPrintPreviewDialog& preview);

// The program's name, the title of boxes that name no other.
QString programTitle();

// Loads Qt's Italian texts so standard buttons read "Sì", "No", "Annulla".
void installItalianTranslations(QCoreApplication& app);

// The desktop service: real boxes.
class DesktopService : public Service
{
public:
    void showModeless(QWidget* window) override;
    Answer message(const Message& m) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& text) override;
    void beep() override;
    void showModal(QWidget* window) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggested, const QString& filters,
                                    QString* selectedFilter) override;
    bool choosePrinter(QPrinter& printer) override;
};

} // namespace Dialogs
