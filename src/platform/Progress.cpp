/*
 * A scope guard for a long job. Construction shows the wait cursor, disables the starting window,
 * and opens the registered progress window, or a silent NoProgress when none is registered.
 * Destruction closes the progress window and restores the cursor and the window's earlier state.
 */
#include "platform/Progress.h"

#include <QApplication>
#include <QWidget>

namespace {

std::function<Progress&(QWidget*)> g_open;
std::function<void()> g_close;

} // namespace

JobInProgress::JobInProgress(QWidget* window, const QString& caption) : m_window(window)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_window) {
        // Kept so that a window that was already disabled stays disabled afterwards.
        m_wasEnabled = m_window->isEnabled();
        m_window->setEnabled(false);
    }
    m_progress = g_open ? &g_open(m_window) : &m_none;
    m_progress->setCaption(caption);
    m_progress->setValue(0);
}

JobInProgress::~JobInProgress()
{
    if (g_open && g_close)
        g_close();
    if (m_window)
        m_window->setEnabled(m_wasEnabled);
    QApplication::restoreOverrideCursor();
}

void JobInProgress::setWindow(std::function<Progress&(QWidget*)> open, std::function<void()> close)
{
    g_open = std::move(open);
    g_close = std::move(close);
}
