/*
 * A round lamp widget fixed at its 18 by 18 size hint; setGreen repaints only when the colour
 * actually changes.
 */
#include "timing/Lamp.h"

#include <QPainter>

Lamp::Lamp(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void Lamp::setGreen(bool green)
{
    if (m_green == green)
        return;
    m_green = green;
    update();
}

void Lamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_green ? QColor(0, 200, 0) : QColor(220, 0, 0));
    // The inset keeps the one-pixel outline inside the widget on every side.
    p.drawEllipse(rect().adjusted(1, 1, -2, -2));
}
