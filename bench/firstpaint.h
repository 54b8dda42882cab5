#pragma once

// The first paint of a window, as the start-up benchmark's programs report it: once the window's
// first paint event has been handled and the painting it belongs to is flushed, the monotonic
// clock in nanoseconds goes to standard output and the process ends at once, so that tearing the
// window down counts for neither program.

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace novu::bench {

class FirstPaintReporter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !mSeen) {
            mSeen = true;
            // After the paint of every child and the flush that ends this round.
            QTimer::singleShot(0, this, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                _exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool mSeen = false;
};

inline void reportFirstPaint(QWidget &window)
{
    window.installEventFilter(new FirstPaintReporter(&window));
}

} // namespace novu::bench
