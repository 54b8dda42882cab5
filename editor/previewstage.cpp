/*
 * Shows a panel's elements at a zoom inside a scroll area. mBoxes holds their places and sizes
 * unscaled, and widget geometry is worked out from it afresh, so repeated zooming adds up no
 * rounding. A new place or size goes through placeShown and then resizeContent; a new zoom goes
 * through rezoomed, which lays everything out before it scrolls and emits zoomChanged. The event
 * filter brings in the panel's resizes and zoom keys, and the wheel over viewport, content and
 * elements.
 */
#include "previewstage.h"

#include "editor/previewguides.h"
#include "editor/previewoverlay.h"
#include "platform/picturebox.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace novu {

namespace {

/// Parts placed further than this from the origin are not scrolled to: a field may hold any value,
/// and a stage millions of pixels wide would only hide the skin in it.
constexpr int ScrollReach = 8192;

// Limits a zoomed coordinate to what a widget can be placed at. It takes 64 bits so that the
// caller's product of place and zoom is still exact when it is cut.
int shownCoordinate(qint64 view)
{
    return int(std::clamp<qint64>(view, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

} // namespace

PreviewStage::PreviewStage(QSize previewBox, QWidget *panel) : QScrollArea(panel), mPreviewBox(previewBox)
{
    setObjectName(QStringLiteral("PreviewStage"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // resizeContent alone decides the content's size; a resizable widget would be fitted to the
    // viewport by the scroll area.
    setWidgetResizable(false);
    // The panel's own colour shows through the stage.
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("PreviewContent"));
    content->setAttribute(Qt::WA_NoSystemBackground);
    content->resize(previewBox);
    setWidget(content);
    // Must follow setWidget, which turns the background filling on.
    content->setAutoFillBackground(false);
    mOverlay = new PreviewOverlay(content);
    setGeometry(panel->rect());
    panel->installEventFilter(this);
    viewport()->installEventFilter(this);
    content->installEventFilter(this);
}

void PreviewStage::addElement(QWidget *element)
{
    // Read before setParent, which moves the widget to 0, 0 of its new parent and hides it; hence
    // also the show() below.
    const QRect box = element->geometry();
    element->setParent(content());
    mBoxes[element] = {box.topLeft(), box.size()};
    element->installEventFilter(this);
    // A scroll area gets its wheel events on its viewport, so a filter on the element alone would
    // miss Ctrl+wheel there.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(element))
        area->viewport()->installEventFilter(this);
    if (auto *image = qobject_cast<PictureBox *>(element))
        image->setZoom(mZoom.factor());
    connect(element, &QObject::destroyed, this, [this, element] { mBoxes.erase(element); });
    placeShown(element);
    element->show();
    mOverlay->raise();
    resizeContent();
}

void PreviewStage::setSkinPlace(QWidget *element, QPoint place)
{
    const auto found = mBoxes.find(element);
    if (found == mBoxes.end() || found->second.place == place)
        return;
    // The place is stored as given, however large; skinBox and placeShown each limit it for their
    // own use.
    found->second.place = place;
    placeShown(element);
    resizeContent();
}

void PreviewStage::setSkinSize(QWidget *element, QSize size)
{
    const auto found = mBoxes.find(element);
    if (found == mBoxes.end() || qobject_cast<PictureBox *>(element))
        return;
    found->second.size = size;
    placeShown(element);
    resizeContent();
}

namespace {

// The fields take any whole number: a place near int's limits would overflow the box's far edges
// (Qt adds the size first), so the box is moved in just enough to end at the limit.
QRect boxAt(QPoint place, QSize size)
{
    // For a width of 10, a place of INT_MAX becomes INT_MAX - 10. The lower limit is INT_MIN + 1
    // because Qt stores the right edge as left + width - 1, which for width 0 is one below left.
    const auto inside = [](int at, int extent) {
        return int(std::clamp<qint64>(at, qint64(INT_MIN) + 1, qint64(INT_MAX) - std::max(extent, 0)));
    };
    return {QPoint(inside(place.x(), size.width()), inside(place.y(), size.height())), size};
}

} // namespace

// An element that was never added gives a null box. An image's size is asked of the picture at
// each call, so the stored one cannot go stale.
QRect PreviewStage::skinBox(const QWidget *element) const
{
    const auto found = mBoxes.find(element);
    if (found == mBoxes.end())
        return {};
    if (auto *image = qobject_cast<const PictureBox *>(element))
        return boxAt(found->second.place, image->naturalSize());
    return boxAt(found->second.place, found->second.size);
}

void PreviewStage::setBody(std::optional<QRect> body)
{
    if (body == mBody)
        return;
    mBody = body;
    resizeContent();
}

QRect PreviewStage::stage() const
{
    return stageOf(mPreviewBox, mBody);
}

bool PreviewStage::setZoomFactor(int factor)
{
    // Read before setFactor, since rezoomed needs the old factor to find the skin point; it runs
    // just when setFactor returns true.
    const int before = mZoom.factor();
    return mZoom.setFactor(factor) && rezoomed(before, std::nullopt);
}

bool PreviewStage::applyZoom(ZoomCommand command, std::optional<QPoint> around)
{
    const int before = mZoom.factor();
    return mZoom.apply(command, stage().size(), viewport()->size()) && rezoomed(before, around);
}

bool PreviewStage::rezoomed(int before, std::optional<QPoint> around)
{
    // The skin point under the pointer (or at the view's centre) stays where it is.
    const QPoint at = around.value_or(QPoint(viewport()->width() / 2, viewport()->height() / 2));
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Zooming from 2 to 4 with scroll value 100 and the pointer at 50 gives skin point 75, and the
    // new scroll value is 75 * 4 - 50 = 250.
    const QPointF skinAt = QPointF(scrolled + at) / before;
    // Comes before the scrolling because setValue cuts the value to the bar's range, which follows
    // the content's size. Near the ends of that range the point can still shift.
    relayout();
    horizontalScrollBar()->setValue(int(skinAt.x() * mZoom.factor()) - at.x());
    verticalScrollBar()->setValue(int(skinAt.y() * mZoom.factor()) - at.y());
    emit zoomChanged(mZoom.factor());
    return true;
}

void PreviewStage::relayout()
{
    for (const auto &[element, box] : mBoxes) {
        // The map's keys are const so that skinBox can look up a const element; the widgets
        // themselves may be changed.
        auto *widget = const_cast<QWidget *>(element);
        if (auto *image = qobject_cast<PictureBox *>(widget))
            image->setZoom(mZoom.factor());
        placeShown(widget);
    }
    resizeContent();
}

// The element must be in mBoxes, as at() throws otherwise. An image is just moved here, so its
// setZoom has to be called separately, as addElement and relayout do.
void PreviewStage::placeShown(QWidget *element)
{
    const Box &box = mBoxes.at(element);
    const qint64 factor = mZoom.factor();
    const QPoint at(shownCoordinate(box.place.x() * factor), shownCoordinate(box.place.y() * factor));
    if (qobject_cast<PictureBox *>(element)) {
        element->move(at);
        return;
    }
    // A widget is never smaller than nothing: a zero or negative size shows as an empty box.
    const auto length = [factor](int skin) { return int(std::clamp<qint64>(skin * factor, 0, QWIDGETSIZE_MAX)); };
    element->setGeometry(QRect(at, QSize(length(box.size.width()), length(box.size.height()))));
}

void PreviewStage::resizeContent()
{
    QRect reach = stage();
    const QRect scrollable(0, 0, ScrollReach, ScrollReach);
    // Cutting each box to the scrollable square keeps one far-off part from stretching the
    // content; a box wholly outside it adds nothing.
    for (const auto &[element, box] : mBoxes)
        reach |= skinBox(element) & scrollable;
    const qint64 factor = mZoom.factor();
    // QRect::right() is the last column, hence the + 1: a stage 300 wide with an element at 280 of
    // width 40 reaches column 319, which is 640 view pixels at zoom 2. The viewport's size is the
    // least, so the content fills the view.
    const QSize wanted(int(std::min<qint64>(qint64(reach.right() + 1) * factor, QWIDGETSIZE_MAX)),
                       int(std::min<qint64>(qint64(reach.bottom() + 1) * factor, QWIDGETSIZE_MAX)));
    content()->resize(wanted.expandedTo(viewport()->size()));
}

// Without Ctrl the event is left to scroll as usual. With Ctrl it is consumed even when the factor
// stays the same, so the view does not start scrolling at the end of the zoom range. The receiver
// must be the viewport or lie inside it, as mapTo requires.
bool PreviewStage::wheel(QWheelEvent *event, QWidget *receiver)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    const int before = mZoom.factor();
    if (mZoom.wheel(event->angleDelta().y()))
        rezoomed(before, receiver->mapTo(viewport(), event->position().toPoint()));
    event->accept();
    return true;
}

bool PreviewStage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            resizeContent();
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const ZoomCommand command = zoomCommandOfKey(key->key(), key->modifiers());
            if (command != ZoomCommand::None) {
                applyZoom(command);
                // A zoom key is consumed whether or not applyZoom changed anything.
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::Wheel)
        return wheel(static_cast<QWheelEvent *>(event), static_cast<QWidget *>(watched));
    // A scroll bar that appears or goes resizes the viewport too, and with it the least size of
    // the content.
    if (watched == viewport() && event->type() == QEvent::Resize)
        resizeContent();
    return QScrollArea::eventFilter(watched, event); // it follows the content's size
}

} // namespace novu
