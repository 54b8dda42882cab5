#include "textareadrawing.h"

#include <QPainter>

#include <algorithm>

namespace novu {

QColor colourOfReference(int reference)
{
    return QColor(reference & 0xFF, (reference >> 8) & 0xFF, (reference >> 16) & 0xFF);
}

int referenceOfColour(const QColor &colour)
{
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

QFont playerFont(const QFont &base, int points)
{
    // The player asks for a font by its em height in pixels: points * 96 / 72, rounded.
    const int held = std::clamp(points, 1, 1000);
    QFont font = base;
    font.setPixelSize((held * 4 + 1) / 3);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void drawTextArea(QPainter &painter, const TextAreaLook &look)
{
    if (look.frame.width() <= 0 || look.frame.height() <= 0)
        return;
    painter.save();
    painter.setClipRect(look.frame, Qt::IntersectClip);
    painter.setFont(look.font);
    painter.setPen(look.colour);
    painter.drawText(look.frame, Qt::AlignCenter | Qt::TextSingleLine, look.sample);
    painter.restore();
}

void drawEditingCue(QPainter &painter, QRect frame, const QColor &colour)
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    painter.save();
    QPen pen(colour, 0, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace novu
