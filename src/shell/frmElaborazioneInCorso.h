#pragma once

#include "platform/Progress.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

// Tells the operator that a long job runs and how far it has got. Only displays: the job runs
// in its caller, which yields to timers and serial events (not to the operator's input).
class frmElaborazioneInCorso : public QWidget, public Progress
{
    Q_OBJECT
public:
    static frmElaborazioneInCorso& instance();

    // Opens the window afresh: empty caption, bar at 0. A job started in a window of its own,
    // outside the main window (a document's window, a report's preview), shows it in front of
    // that window, as a tool window of it; any other job in the main window's work area.
    void begin(QWidget* startedIn = nullptr);
    void setCaption(const QString& caption) override;
    void setValue(int percent) override;
    // Closes the window at the end of the job.
    void end();

    QProgressBar* pgbAvanzamento = nullptr;
    QLabel* lblElaborazione = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmElaborazioneInCorso();
    void showInWorkArea();
    void showInFrontOf(QWidget* window);
    void yieldToEvents();

    // The window of its own the job runs in, given back the front at the end.
    QPointer<QWidget> m_over;
    // Where the window stands in the work area.
    QPoint m_place;
};
