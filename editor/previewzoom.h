#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace novu {

/// What a key or a wheel turn asks of a preview's zoom.
enum class ZoomCommand { None, In, Out, Actual, Fit };

/// Ctrl+plus (also Ctrl+= and Ctrl+Shift+=, where plus sits on most keyboards) zooms in, Ctrl+minus
/// out, Ctrl+0 shows 1:1, Ctrl+9 fits the body to the view; keypad keys count the same.
ZoomCommand zoomCommandOfKey(int key, Qt::KeyboardModifiers modifiers);

/// The zoom of one preview: a whole factor, so that every skin pixel is a square of whole view
/// pixels and enlarged pictures stay sharp. Maps view pixels back to skin pixels and forth.
class PreviewZoom
{
public:
    static constexpr int MinFactor = 1;
    static constexpr int MaxFactor = 16; ///< 1600 %
    /// A wheel notch, in eighths of a degree, as Qt reports it.
    static constexpr int WheelNotch = 120;

    int factor() const { return mFactor; }
    int percent() const { return mFactor * 100; }
    /// Takes the factor held to MinFactor..MaxFactor; true when it changed.
    bool setFactor(int factor);
    /// Carries out a command; Fit makes the body fit the view. True when the factor changed.
    bool apply(ZoomCommand command, QSize body, QSize view);
    /// A Ctrl+wheel turn: whole notches zoom, a touchpad's small deltas add up until they make one.
    /// True when the factor changed.
    bool wheel(int angleDelta);

    /// The largest factor at which the body fits the view, at least 1:1.
    static int fitFactor(QSize body, QSize view);

    /// Held within what a widget can take (QWIDGETSIZE_MAX), so a field's value near int's limits
    /// at any zoom overflows nothing.
    QPoint toView(QPoint skin) const;
    QRect toView(QRect skin) const;
    /// The skin pixel a view pixel lies in (rounding down, also left of or above the origin).
    QPoint toSkin(QPoint view) const;
    /// A pointer's movement in view pixels as skin pixels, to the nearest: a drag keeps the grabbed
    /// point within half a skin pixel of the pointer.
    QPoint skinOffset(QPoint viewOffset) const;

private:
    int mFactor = 1;
    int mWheelRest = 0;
};

} // namespace novu
