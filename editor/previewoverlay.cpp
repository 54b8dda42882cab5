#include "previewoverlay.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace novu {

namespace {

const QColor ProblemColour(220, 0, 0);
const QColor GuideColour(255, 0, 200);
constexpr int FrameWidth = 2;
constexpr int TagPadding = 2;

/// The box an outline of that width just outside (or, for 0, on) a box paints in.
QRect outlineOf(QRect box, int outside)
{
    return box.adjusted(-outside - 1, -outside - 1, outside + 1, outside + 1);
}

/// What differs between two sets of marks, as the pixels to paint again: only the outlines, guides
/// and tag that come or go, so a drag repaints little more than what moved.
QRegion changedBetween(const OverlayMarks &before, const OverlayMarks &after, QSize area, const QFontMetrics &metrics)
{
    QRegion changed;
    const auto tagOf = [&metrics](const OverlayMarks &marks) {
        const QRect frame = marks.current->adjusted(-FrameWidth, -FrameWidth, FrameWidth, FrameWidth);
        const QSize size(metrics.horizontalAdvance(placeCaption(marks.currentSkin)) + 2 * TagPadding,
                         metrics.height() + 2 * TagPadding);
        const QPoint above(frame.left(), frame.top() - size.height());
        return QRect(above.y() < 0 ? QPoint(frame.left(), frame.bottom() + 1) : above, size);
    };
    if (before.current != after.current || before.currentSkin != after.currentSkin)
        for (const OverlayMarks *marks : {&before, &after})
            if (marks->current)
                changed += outlineOf(*marks->current, FrameWidth) | tagOf(*marks);
    for (const QRect &box : before.problems)
        if (std::find(after.problems.begin(), after.problems.end(), box) == after.problems.end())
            changed += outlineOf(box, 0);
    for (const QRect &box : after.problems)
        if (std::find(before.problems.begin(), before.problems.end(), box) == before.problems.end())
            changed += outlineOf(box, 0);
    if (before.guideX != after.guideX)
        for (const std::optional<int> &x : {before.guideX, after.guideX})
            if (x)
                changed += QRect(*x - 1, 0, 3, area.height());
    if (before.guideY != after.guideY)
        for (const std::optional<int> &y : {before.guideY, after.guideY})
            if (y)
                changed += QRect(0, *y - 1, area.width(), 3);
    return changed;
}

} // namespace

QString placeCaption(QRect skin)
{
    return QStringLiteral("%1, %2  %3 × %4").arg(skin.x()).arg(skin.y()).arg(skin.width()).arg(skin.height());
}

void drawOverlay(QPainter &painter, QSize area, const OverlayMarks &marks, const QPalette &palette)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ProblemColour, 1)); // solid: a dash costs its whole length at every paint, clipped or not
    for (const QRect &problem : marks.problems)
        painter.drawRect(problem.adjusted(0, 0, -1, -1));

    painter.setPen(QPen(GuideColour, 1));
    if (marks.guideX)
        painter.drawLine(*marks.guideX, 0, *marks.guideX, area.height());
    if (marks.guideY)
        painter.drawLine(0, *marks.guideY, area.width(), *marks.guideY);

    if (marks.current) {
        const QColor highlight = palette.color(QPalette::Highlight);
        const QRect frame = marks.current->adjusted(-FrameWidth, -FrameWidth, FrameWidth, FrameWidth);
        painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), FrameWidth), highlight);
        painter.fillRect(QRect(frame.left(), frame.bottom() - FrameWidth + 1, frame.width(), FrameWidth), highlight);
        painter.fillRect(QRect(frame.left(), frame.top(), FrameWidth, frame.height()), highlight);
        painter.fillRect(QRect(frame.right() - FrameWidth + 1, frame.top(), FrameWidth, frame.height()), highlight);

        const QString caption = placeCaption(marks.currentSkin);
        const QFontMetrics metrics(painter.font());
        const QSize tagSize(metrics.horizontalAdvance(caption) + 2 * TagPadding, metrics.height() + 2 * TagPadding);
        QPoint tagAt(frame.left(), frame.top() - tagSize.height());
        if (tagAt.y() < 0)
            tagAt.setY(frame.bottom() + 1);
        const QRect tag(tagAt, tagSize);
        painter.fillRect(tag, highlight);
        painter.setPen(palette.color(QPalette::HighlightedText));
        painter.drawText(tag, Qt::AlignCenter, caption);
    }
    painter.restore();
}

PreviewOverlay::PreviewOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PreviewOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    raise();
}

void PreviewOverlay::setMarks(OverlayMarks marks)
{
    // One box around it all: Qt paints a region of several pieces piece by piece, in every widget
    // beneath, which costs more than the pixels between them.
    const QRect changed = changedBetween(mMarks, marks, size(), fontMetrics()).boundingRect();
    mMarks = std::move(marks);
    if (!changed.isEmpty())
        update(changed);
}

bool PreviewOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise(); // an element added later would lie above the marks
    }
    return false;
}

void PreviewOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawOverlay(painter, size(), mMarks, palette());
}

} // namespace novu
