#pragma once

// How a text shows in a single-line edit, told from the edit's own pixels: which columns its ink
// takes, against how wide the same text draws alone in the edit's font.

#include <QImage>
#include <QLineEdit>
#include <QPainter>

namespace novu::testing {

/// A run of picture columns; empty when first is -1.
struct Columns
{
    int first = -1;
    int last = -1;
    int width() const { return first < 0 ? 0 : last - first + 1; }
};

/// The columns in which two pictures of one size differ.
inline Columns differingColumns(const QImage &a, const QImage &b)
{
    Columns columns;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns.first = columns.first < 0 ? x : columns.first;
                columns.last = x;
                break;
            }
    return columns;
}

inline QImage shotOf(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// The width of a text's ink drawn alone in a font, black on white.
inline int inkWidth(const QString &text, const QFont &font)
{
    QImage blank(200, 40, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(20, 30), text);
    painter.end();
    return differingColumns(blank, drawn).width();
}

/// The columns a text's ink takes in an edit, against the edit empty; the edit keeps the text.
/// The caret stands at the end, as after a drag or a typed digit, unless atStart.
inline Columns shownColumns(QLineEdit *edit, const QString &text, bool atStart = false)
{
    edit->clear();
    const QImage empty = shotOf(edit);
    edit->setText(text);
    if (atStart)
        edit->home(false);
    return differingColumns(empty, shotOf(edit));
}

} // namespace novu::testing
