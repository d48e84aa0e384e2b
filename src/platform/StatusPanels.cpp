/*
 * Builds a status bar of sunken label panels numbered from 1; setPanel() and panel() go through
 * panelLabel(), whose null for numbers outside 1..count makes them do nothing or return empty
 * text.
 */
#include "platform/StatusPanels.h"

#include <QLabel>

StatusPanels::StatusPanels(int panels, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < panels; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(120);
        // Panel 2 stretches twice as much as the others.
        addPermanentWidget(l, i == 1 ? 2 : 1);
        m_panels.append(l);
    }
}

void StatusPanels::setPanel(int n, const QString& text)
{
    if (auto* l = panelLabel(n))
        l->setText(text);
}

QString StatusPanels::panel(int n) const
{
    auto* l = panelLabel(n);
    return l ? l->text() : QString();
}

QLabel* StatusPanels::panelLabel(int n) const
{
    return (n >= 1 && n <= m_panels.size()) ? m_panels[n - 1] : nullptr;
}
