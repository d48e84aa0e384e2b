#include "shell/frmElaborazioneInCorso.h"

#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const QPoint kPlace(40, 40);
} // namespace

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
    pgbAvanzamento->setValue(0);
    frmMain& m = frmMain::instance();
    m.showChild(this);
    setCaption(QString());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Fixed, not movable, no buttons: the operator cannot close or stop the job.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->removeEventFilter(this);
        sub->installEventFilter(this);
        sub->move(kPlace);
        sub->show();
    }
    yieldToEvents();
}

void frmElaborazioneInCorso::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    // The frame does not follow a title set back to empty: it is set as well.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(caption);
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

bool frmElaborazioneInCorso::eventFilter(QObject* o, QEvent* e)
{
    // A drag of the title bar puts the window straight back.
    if (e->type() == QEvent::Move && o == parentWidget()) {
        auto* sub = static_cast<QWidget*>(o);
        if (sub->pos() != kPlace)
            sub->move(kPlace);
    }
    return QWidget::eventFilter(o, e);
}

void frmElaborazioneInCorso::yieldToEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
