#include "editbox.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionFrame>

namespace novu {

namespace {

/// QLineEdit keeps this many pixels free on each side, inside its text margins; negative margins
/// of the same size give the text the whole inside of the frame, as a 25-pixel field needs.
constexpr int LineEditGap = 2;

/// IPAPGothic, the window font's stand-in, draws a digit 7.5 pixels wide at 12 pixels: "888" takes
/// 22.6 of the 23 pixels inside a 25-pixel field's frame, and the caret after it one more. A
/// quarter pixel less per character lets both fit, where the text would scroll by a pixel.
constexpr qreal Tracking = -0.25;

/// The caret's width, which a text at the right end of the area scrolls by.
constexpr int CaretWidth = 1;

/// Rows at the top and bottom of the inside whose sides belong to the frame's rounded corners.
constexpr int CornerSize = 2;

/// A file manager's drop carries the files' URLs, and their text too, which QLineEdit would insert.
bool carriesFiles(const QDropEvent *event)
{
    return event->mimeData() && event->mimeData()->hasUrls();
}

} // namespace

EditBox::EditBox(QWidget *parent) : QLineEdit(parent)
{
    setTextMargins(-LineEditGap, 0, -LineEditGap, 0);
    // Only the spacing is set here; family and size still come from the window.
    QFont spacing;
    spacing.setLetterSpacing(QFont::AbsoluteSpacing, Tracking);
    setFont(spacing);
}

QRect EditBox::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

void EditBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    repaintSides();
    if (mTint.isValid()) {
        QPainter painter(this);
        painter.setPen(mTint);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void EditBox::setTint(const QColor &tint)
{
    if (tint == mTint)
        return;
    mTint = tint;
    update();
}

void EditBox::repaintSides()
{
    // QLineEdit clips its text to the text area widened by its gap, which now reaches into the
    // frame: paint the frame's sides again over whatever text was scrolled there. Only their
    // straight part, clear of the rounded corners, where the frame is opaque and painting it a
    // second time gives the same pixels. A text with its caret inside the area reaches no side.
    const QRect inside = textArea();
    if (fontMetrics().horizontalAdvance(displayText()) + CaretWidth < inside.width())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect rows = inside.adjusted(0, CornerSize, 0, -CornerSize);
    if (rows.height() <= 0)
        return;
    QRegion sides(QRect(0, rows.top(), inside.left(), rows.height()));
    sides += QRect(inside.right() + 1, rows.top(), width() - inside.right() - 1, rows.height());
    QPainter painter(this);
    painter.setClipRegion(sides);
    painter.drawPixmap(0, 0, frame(option));
}

QPixmap EditBox::frame(const QStyleOptionFrame &option) const
{
    // Every field of one size and look shares it: the style's drawing of a whole frame costs far
    // more than copying its sides, and a field of long text repaints them at every keystroke.
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("novu-editbox-frame:%1x%2:%3:%4:%5:%6:%7")
                            .arg(width())
                            .arg(height())
                            .arg(uint(option.state))
                            .arg(option.palette.cacheKey())
                            .arg(int(option.direction))
                            .arg(ratio)
                            .arg(quintptr(style()));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void EditBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (carriesFiles(event))
        event->ignore();
    else
        QLineEdit::dragEnterEvent(event);
}

void EditBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesFiles(event))
        event->ignore();
    else
        QLineEdit::dragMoveEvent(event);
}

void EditBox::dropEvent(QDropEvent *event)
{
    if (carriesFiles(event))
        event->ignore();
    else
        QLineEdit::dropEvent(event);
}

} // namespace novu
