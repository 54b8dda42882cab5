/*
 * Keeps a whole-number zoom factor and converts between skin pixels and view pixels with it. Keys
 * become commands, and commands and wheel turns all end in setFactor, which holds the range and
 * tells whether anything changed. Conversions to the view multiply and clamp; those back to the
 * skin divide, rounding differently for places and for movements.
 */
#include "previewzoom.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace novu {

namespace {

int floorDiv(int a, int b)
{
    const int q = a / b;
    // C++ division truncates towards zero; at factor 3, view -1 must give skin -1, not share skin
    // 0 with views 0 to 2.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

/// To the nearest whole, halves away from zero, so a movement and its reverse map alike.
int roundDiv(int a, int b)
{
    const int q = (std::abs(a) + b / 2) / b;
    return a < 0 ? -q : q;
}

} // namespace

ZoomCommand zoomCommandOfKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Shift is ignored because many layouts need it to type a plus; Alt or Meta beside Ctrl still
    // refuses the key.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held != Qt::ControlModifier)
        return ZoomCommand::None;
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return ZoomCommand::In;
    case Qt::Key_Minus: return ZoomCommand::Out;
    case Qt::Key_0: return ZoomCommand::Actual;
    case Qt::Key_9: return ZoomCommand::Fit;
    default: return ZoomCommand::None;
    }
}

bool PreviewZoom::setFactor(int factor)
{
    const int held = std::clamp(factor, MinFactor, MaxFactor);
    const bool changed = held != mFactor;
    mFactor = held;
    return changed;
}

bool PreviewZoom::apply(ZoomCommand command, QSize body, QSize view)
{
    switch (command) {
    case ZoomCommand::In: return setFactor(mFactor + 1);
    case ZoomCommand::Out: return setFactor(mFactor - 1);
    case ZoomCommand::Actual: return setFactor(1);
    case ZoomCommand::Fit: return setFactor(fitFactor(body, view));
    case ZoomCommand::None: break;
    }
    return false;
}

bool PreviewZoom::wheel(int angleDelta)
{
    // A turn the other way drops what was gathered the first way.
    if ((mWheelRest < 0 && angleDelta > 0) || (mWheelRest > 0 && angleDelta < 0))
        mWheelRest = 0;
    mWheelRest += angleDelta;
    const int notches = mWheelRest / WheelNotch;
    // The part of a notch left over waits for the next event. Whole notches are used up even at a
    // limit, so turning back responds at once.
    mWheelRest -= notches * WheelNotch;
    return notches != 0 && setFactor(mFactor + notches);
}

int PreviewZoom::fitFactor(QSize body, QSize view)
{
    if (body.width() <= 0 || body.height() <= 0 || view.width() <= 0 || view.height() <= 0)
        return MinFactor;
    const int across = view.width() / body.width();
    const int down = view.height() / body.height();
    // Body 100x40 in view 350x90 gives 3 and 2, so 2 fits both ways.
    return std::clamp(std::min(across, down), MinFactor, MaxFactor);
}

namespace {

int heldView(qint64 view)
{
    return int(std::clamp<qint64>(view, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

} // namespace

QPoint PreviewZoom::toView(QPoint skin) const
{
    // Widened before multiplying, so a huge coordinate is clamped instead of overflowing int.
    return {heldView(qint64(skin.x()) * mFactor), heldView(qint64(skin.y()) * mFactor)};
}

QRect PreviewZoom::toView(QRect skin) const
{
    const auto length = [this](int skinLength) { return heldView(qint64(skinLength) * mFactor); };
    // Scales the size, not the bottom right corner, which QRect counts as inside the box.
    return {toView(skin.topLeft()), QSize(length(skin.width()), length(skin.height()))};
}

QPoint PreviewZoom::toSkin(QPoint view) const
{
    return {floorDiv(view.x(), mFactor), floorDiv(view.y(), mFactor)};
}

QPoint PreviewZoom::skinOffset(QPoint viewOffset) const
{
    return {roundDiv(viewOffset.x(), mFactor), roundDiv(viewOffset.y(), mFactor)};
}

} // namespace novu
