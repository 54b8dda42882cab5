/*
 * Paints a plain outlined box across the whole widget.
 */
#include "shapebox.h"

#include <QPainter>

namespace novu {

ShapeBox::ShapeBox(QWidget *parent) : QWidget(parent) { }

void ShapeBox::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    // A one-pixel pen draws to x + width, so a 10-pixel box is passed as 9.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace novu
