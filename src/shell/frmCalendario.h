#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;

// The date picker: a month calendar with no caption, no buttons and no close box; a click on
// a day hands the date back in `dataScelta` (as "yyyy-MM-dd") and closes the window.
class frmCalendario : public QWidget
{
    Q_OBJECT
public:
    static frmCalendario& instance();

    // Opening steps: the current month, today selected.
    void apri();
    void calCalendario_Click(const QDate& date);

    // The date a `dataScelta` holds (invalid when it holds none).
    static QDate dateOf(const QString& text);

    QCalendarWidget* calCalendario = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmCalendario();
};

// Shows the date picker modally; the picked date, or an invalid date when none was handed back.
QDate scegliData();
