#include "shell/frmElaborazioneInCorso.h"

#include "shell/WorkArea.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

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

void frmElaborazioneInCorso::begin(QWidget* startedIn)
{
    QWidget* own = startedIn ? startedIn->window() : nullptr;
    // A window outside the main window covers its work area: the progress would show behind it.
    if (own && !(frmMain::exists() && own == &frmMain::instance()))
        showInFrontOf(own);
    else
        showInWorkArea();
    pgbAvanzamento->setValue(0);
    setCaption(QString());
    yieldToEvents();
}

void frmElaborazioneInCorso::showInWorkArea()
{
    m_over.clear();
    frmMain& m = frmMain::instance();
    m.showChild(this);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Fixed, not movable, no buttons: the operator cannot close or stop the job.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->removeEventFilter(this);
        WorkArea::place(sub, kPlace);
        m_place = sub->pos();
        sub->installEventFilter(this);
        sub->show();
    }
}

void frmElaborazioneInCorso::showInFrontOf(QWidget* window)
{
    m_over = window;
    // Out of the work area's frame, which goes with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->removeEventFilter(this);
        sub->setWidget(nullptr);
        if (QMdiArea* area = sub->mdiArea())
            area->removeSubWindow(sub);
        sub->deleteLater();
    }
    // No parent of its own: the starting window is disabled during the job, and so would be its
    // children. The window system keeps a tool window in front of its transient parent.
    setParent(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    winId();
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(window->windowHandle());
    move(window->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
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
    // The window the job ran in comes back in front, as it was.
    if (m_over) {
        m_over->raise();
        m_over->activateWindow();
        m_over.clear();
    }
}

bool frmElaborazioneInCorso::eventFilter(QObject* o, QEvent* e)
{
    // A drag of the title bar puts the window straight back.
    if (e->type() == QEvent::Move && o == parentWidget()) {
        auto* sub = static_cast<QWidget*>(o);
        if (sub->pos() != m_place)
            sub->move(m_place);
    }
    return QWidget::eventFilter(o, e);
}

void frmElaborazioneInCorso::yieldToEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
