#include "windowgrowth.h"

#include <QEvent>
#include <QWidget>

namespace novu {

QRect grownBox(QRect first, QSize extra, Anchor anchor)
{
    const QSize room = extra.expandedTo(QSize(0, 0));
    switch (anchor) {
    case Anchor::Grow: return first.adjusted(0, 0, room.width(), room.height());
    case Anchor::GrowAcrossDown: return first.adjusted(0, room.height(), room.width(), room.height());
    case Anchor::MoveAcrossDown: return first.translated(room.width(), room.height());
    }
    return first;
}

WindowGrowth::WindowGrowth(QWidget *client, QSize firstSize) : QObject(client), mClient(client), mFirstSize(firstSize)
{
    client->setMinimumSize(firstSize);
    client->installEventFilter(this);
}

void WindowGrowth::follow(QWidget *control, Anchor anchor)
{
    mFollowers.push_back({control, control->geometry(), anchor});
    apply();
}

bool WindowGrowth::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mClient && event->type() == QEvent::Resize)
        apply();
    return false;
}

void WindowGrowth::apply()
{
    const QSize extra = mClient->size() - mFirstSize;
    for (const Follower &follower : mFollowers)
        if (follower.control)
            follower.control->setGeometry(grownBox(follower.first, extra, follower.anchor));
}

} // namespace novu
