#pragma once

#include "platform/Progress.h"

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

    // Opens the window afresh: empty caption, bar at 0.
    void begin();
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
    void yieldToEvents();
};
