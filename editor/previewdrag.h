#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <unordered_map>

class QMouseEvent;
class QWidget;

namespace novu {

/// Drags the preview elements: any press on an element starts a drag, and every move while
/// dragging gives the element's new place, shifted by the pointer's offset from the pressed point
/// and held inside the panel of the showing tab; the preview view writes that place into the element's
/// x and y, which moves it. Any release ends the drag. Qt grabs the pointer for the pressed
/// widget on a press of any button, so the moves and the release of every drag reach the pressed
/// element; a drag whose grab is lost (hidden element, blocked or deactivated window, inactive
/// application, a move that arrives with no button held) ends as well, so no drag is ever left
/// running.
class PreviewDrag : public QObject
{
    Q_OBJECT
public:
    /// The preview panel of the showing tab; its width and height bound every drag.
    using PanelSource = std::function<QWidget *()>;
    /// The element's width and height as its fields set them (these may be negative; a widget's
    /// own size never is).
    using SizeSource = std::function<QSize(QWidget *element)>;
    /// What a mouse event on an element stands for. A move with no button held means the release
    /// went elsewhere, so it counts as a release.
    enum class MouseStep { Press, Move, Release };
    /// Receives the elements' mouse events (the preview view's mouse handlers, which call press, move
    /// and release in turn), position in the element's own coordinates. Must not throw.
    using MouseSink = std::function<void(QWidget *element, MouseStep step, Qt::MouseButton button,
                                         Qt::KeyboardModifiers shift, QPoint position)>;

    PreviewDrag(PanelSource currentPanel, MouseSink mouseSink, QObject *parent = nullptr);

    /// Without a size source the element's widget size is used.
    void setElementSize(SizeSource elementSize);

    /// Where the elements stand in skin pixels, for a preview shown at a zoom: each element's box
    /// (its size as the fields set it), the stage a drag is held to, and the zoom by which the
    /// pointer's movement in view pixels is divided. Without it, an element's box is its widget's
    /// place and size, the stage the current panel's box, and the zoom 1:1.
    struct Geometry
    {
        std::function<QRect(QWidget *element)> box;
        std::function<QRect()> stage;
        std::function<int()> zoom;
    };
    void setGeometry(Geometry geometry);

    /// Serves the element: its mouse presses, moves and releases go to the mouse sink. For a
    /// scroll area (the list field) the events arriving on its viewport count as the element's.
    void addElement(QWidget *element);

    /// The press on an element: starts a drag (or restarts it) from origin, in the element's own
    /// coordinates.
    void press(QWidget *element, QPoint origin);
    /// A move over an element, position in its own coordinates: the element's new place while
    /// dragging, nothing otherwise (or while no panel shows).
    std::optional<QPoint> move(QWidget *element, QPoint position);
    /// The element's place shifted by offset (in skin pixels) and held to the stage, as a drag
    /// holds it (holdToStage); nothing while no panel shows.
    std::optional<QPoint> placeBy(QWidget *element, QPoint offset) const;
    /// A release on any element ends the drag. True when it was a click: the release of the
    /// pressed element with no move since the press.
    bool release(QWidget *element);
    /// Ends the drag without a release (the grab was lost).
    void cancel();

    bool isActive() const { return mDragActive; }
    QPoint origin() const { return mDragOrigin; }

signals:
    /// A drag ended, by its release or a lost grab: whatever waited for it can be done now.
    void ended();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addReceiver(QWidget *receiver, QWidget *element);
    void handleMouse(QWidget *receiver, QWidget *element, QMouseEvent *event);
    void watchWindowOf(QWidget *element);
    void applicationStateChanged(Qt::ApplicationState state);
    void forget(QObject *object);
    QRect boxOf(QWidget *element) const;

    PanelSource mCurrentPanel;
    SizeSource mElementSize;
    Geometry mGeometry;
    MouseSink mMouseSink;
    /// Every widget that receives an element's mouse events, with the element it stands for.
    std::unordered_map<QObject *, QWidget *> mReceivers;
    bool mDragActive = false;
    bool mMoved = false; ///< a move came since the press
    QPoint mDragOrigin;
    QPointer<QWidget> mPressed;
    QPointer<QWidget> mWatchedWindow;
};

} // namespace novu
