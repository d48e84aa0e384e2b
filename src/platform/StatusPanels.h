#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

// A status bar of numbered text panels (1-based), like the legacy windows' status bars.
class StatusPanels : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusPanels(int panels, QWidget* parent = nullptr);

    void setPanel(int n, const QString& text);
    QString panel(int n) const;
    QLabel* panelLabel(int n) const;
    int panelCount() const { return m_panels.size(); }

private:
    QVector<QLabel*> m_panels;
};
