#include "previewoverlay.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace novu {

namespace {

const QColor ProblemColour(220, 0, 0);
const QColor GuideColour(255, 0, 200);
constexpr int FrameWidth = 2;
constexpr int TagPadding = 2;

/// The box covering what changes between two sets of marks, so a drag repaints only near the
/// element and its guides, not the whole enlarged preview.
QRect reachOf(const OverlayMarks &marks, QSize area, int tagHeight)
{
    QRect reach;
    if (marks.current)
        reach |=
            marks.current->adjusted(-FrameWidth, -FrameWidth - tagHeight, FrameWidth + 400, FrameWidth + tagHeight);
    for (const QRect &problem : marks.problems)
        reach |= problem.adjusted(-1, -1, 1, 1);
    if (marks.guideX)
        reach |= QRect(*marks.guideX - 1, 0, 3, area.height());
    if (marks.guideY)
        reach |= QRect(0, *marks.guideY - 1, area.width(), 3);
    return reach;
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
    painter.setPen(QPen(ProblemColour, 1, Qt::DashLine));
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
    const int tagHeight = fontMetrics().height() + 2 * TagPadding;
    update(reachOf(mMarks, size(), tagHeight) | reachOf(marks, size(), tagHeight));
    mMarks = std::move(marks);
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
