#pragma once

#include <QWidget>

// A round signal lamp: green or red (red until first set).
class Lamp : public QWidget
{
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);

    bool isGreen() const { return m_green; }
    void setGreen(bool green);
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_green = false;
};
