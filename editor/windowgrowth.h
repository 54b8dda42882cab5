#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace novu {

/// How a control follows the window when it is made larger than its first size.
enum class Anchor {
    Grow,           ///< its far edges move with the window's: the tabs and the previews
    GrowAcrossDown, ///< it widens with the window and moves down with its bottom: the progress bar
    MoveAcrossDown, ///< it moves with the window's bottom right corner: the output name, the buttons
};

/// A control's box when the client area is extra larger than its first size.
QRect grownBox(QRect first, QSize extra, Anchor anchor);

/// Lets the window be made larger than its first size and the previews take the room: every
/// control named here follows its anchor, the others keep their places.
class WindowGrowth : public QObject
{
public:
    /// client: the area whose first size is the least it may have.
    WindowGrowth(QWidget *client, QSize firstSize);

    /// The control follows the client area from its present box.
    void follow(QWidget *control, Anchor anchor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QWidget *mClient;
    QSize mFirstSize;
    struct Follower
    {
        QPointer<QWidget> control;
        QRect first;
        Anchor anchor;
    };
    std::vector<Follower> mFollowers;
};

} // namespace novu
