#include "shell/frmElaborazioneInCorso.h"

#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QVBoxLayout>

frmElaborazioneInCorso& frmElaborazioneInCorso::instance()
{
    static frmElaborazioneInCorso* w = new frmElaborazioneInCorso();
    return *w;
}

frmElaborazioneInCorso::frmElaborazioneInCorso()
{
    setObjectName(QStringLiteral("frmElaborazioneInCorso"));
    auto* lay = new QVBoxLayout(this);
    lblElaborazione = new QLabel(QStringLiteral("Elaborazione in corso......."), this);
    lblElaborazione->setObjectName(QStringLiteral("lblElaborazione"));
    pgbAvanzamento = new QProgressBar(this);
    pgbAvanzamento->setObjectName(QStringLiteral("pgbAvanzamento"));
    pgbAvanzamento->setRange(0, 100);
    lay->addWidget(lblElaborazione);
    lay->addWidget(pgbAvanzamento);
    setFixedSize(420, 90);
}

void frmElaborazioneInCorso::begin()
{
    setWindowTitle(QString());
    pgbAvanzamento->setValue(0);
    frmMain& m = frmMain::instance();
    m.showChild(this);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Fixed, not movable, no buttons: the operator cannot close or stop the job.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->move(40, 40);
        sub->show();
    }
    yieldToEvents();
}

void frmElaborazioneInCorso::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    yieldToEvents();
}

void frmElaborazioneInCorso::setValue(int percent)
{
    pgbAvanzamento->setValue(qBound(0, percent, 100));
    yieldToEvents();
}

void frmElaborazioneInCorso::end()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    close();
}

void frmElaborazioneInCorso::yieldToEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
