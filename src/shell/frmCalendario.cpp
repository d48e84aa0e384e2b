/*
 * Keeps one date-picker window for the whole program, shown by scegliData. scegliData clears
 * dataScelta, has apri select today and place the window, shows it modally and then reads
 * dataScelta back. A click on a day, or its activation, writes the day into dataScelta as ISO text
 * and hides the window. Close requests are ignored, so picking a day is the only way to leave.
 */
#include "shell/frmCalendario.h"

#include "platform/Dialogs.h"
#include "shell/Globals.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QVBoxLayout>

frmCalendario& frmCalendario::instance()
{
    // Made on the first call and never deleted, so the same window serves every later call.
    static frmCalendario* w = new frmCalendario();
    return *w;
}

frmCalendario::frmCalendario()
{
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    calCalendario = new QCalendarWidget(this);
    calCalendario->setObjectName(QStringLiteral("calCalendario"));
    calCalendario->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    calCalendario->setFirstDayOfWeek(Qt::Monday);
    calCalendario->setGridVisible(true);
    calCalendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(calCalendario);
    setFixedSize(340, 240);
    connect(calCalendario, &QCalendarWidget::clicked, this, &frmCalendario::calCalendario_Click);
    // activated also covers a day picked with Enter or a double-click.
    connect(calCalendario, &QCalendarWidget::activated, this, &frmCalendario::calCalendario_Click);
}

void frmCalendario::apri()
{
    const QDate today = QDate::currentDate();
    calCalendario->setSelectedDate(today);
    calCalendario->setCurrentPage(today.year(), today.month());
    // Near the top-left corner of the screen, always at the same place.
    move(60, 60);
}

void frmCalendario::calCalendario_Click(const QDate& date)
{
    dataScelta = TextOrNumber(date.toString(Qt::ISODate));
    hide();
}

QDate frmCalendario::dateOf(const QString& text)
{
    return QDate::fromString(text, Qt::ISODate);
}

void frmCalendario::closeEvent(QCloseEvent* e)
{
    // A click on a day is the only way out.
    e->ignore();
}

QDate scegliData()
{
    // Cleared first, so a picker left without a pick gives empty text and so an invalid date.
    dataScelta = TextOrNumber(QString());
    frmCalendario& c = frmCalendario::instance();
    c.apri();
    Dialogs::showModal(&c);
    return frmCalendario::dateOf(dataScelta.toText());
}
