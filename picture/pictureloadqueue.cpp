#include "picture/pictureloadqueue.h"

#include "picture/pictureloader.h"
#include "skin/errors.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <mutex>
#include <new>

namespace novu {

namespace {

/// The text shown for a load that ran out of memory: the picture is too large for it.
QString outOfMemory(const QString &path)
{
    return QStringLiteral("%1 は大きすぎて読み込めません").arg(path);
}

} // namespace

struct PictureLoadQueue::Shared
{
    std::mutex mutex;
    std::map<int, quint64> current; // slot -> its newest request
    quint64 nextRequest = 1;

    bool isCurrent(int slot, quint64 request)
    {
        const std::lock_guard lock(mutex);
        const auto found = current.find(slot);
        return found != current.end() && found->second == request;
    }
};

PictureLoadQueue::PictureLoadQueue(QObject *parent, Load load, int threads)
    : QObject(parent), mLoad(load ? std::move(load) : Load(loadPictureFile)), mShared(std::make_shared<Shared>())
{
    mPool.setMaxThreadCount(std::max(1, threads));
}

PictureLoadQueue::~PictureLoadQueue()
{
    {
        const std::lock_guard lock(mShared->mutex);
        mShared->current.clear();
    }
    mPool.clear();
    mPool.waitForDone(); // a running load finishes; its result goes nowhere
}

void PictureLoadQueue::load(int slot, const QString &path)
{
    quint64 request;
    {
        const std::lock_guard lock(mShared->mutex);
        request = mShared->nextRequest++;
        mShared->current[slot] = request;
    }
    mPending[slot] = request;
    mPool.start([this, shared = mShared, load = mLoad, slot, request, path] {
        if (!shared->isCurrent(slot, request))
            return; // superseded before it started
        Picture picture;
        QString error;
        try {
            picture = load(path);
        } catch (const SkinError &e) {
            error = e.text();
        } catch (const std::bad_alloc &) {
            error = outOfMemory(path);
        }
        // The queue outlives its running loads (its destructor waits for them), so it is there
        // to take the result on its own thread.
        QMetaObject::invokeMethod(
            this,
            [this, slot, request, path, picture = std::move(picture), error] {
                deliver(slot, request, path, picture, error);
            },
            Qt::QueuedConnection);
    });
}

void PictureLoadQueue::cancel(int slot)
{
    {
        const std::lock_guard lock(mShared->mutex);
        mShared->current.erase(slot);
    }
    mPending.erase(slot);
}

bool PictureLoadQueue::isLoading(int slot) const
{
    return mPending.contains(slot);
}

void PictureLoadQueue::waitForDone()
{
    mPool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // A request that was superseded before it started posts nothing; one still pending has
    // had its result delivered above.
}

void PictureLoadQueue::deliver(int slot, quint64 request, const QString &path, const Picture &picture,
                               const QString &error)
{
    const auto found = mPending.find(slot);
    if (found == mPending.end() || found->second != request)
        return; // superseded or cancelled while it ran
    mPending.erase(found);
    if (error.isEmpty())
        emit loaded(slot, path, picture);
    else
        emit failed(slot, path, error);
}

} // namespace novu
