#pragma once

#include "picture/picture.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>

namespace novu {

/// Loads pictures on worker threads, so whoever asks never waits for a decoder. Requests are
/// by slot: a newer request for a slot supersedes the older, whose result is never delivered
/// and which is not even started if it has not started yet. Results arrive as signals on the
/// thread that owns the queue, through its event loop.
class PictureLoadQueue : public QObject
{
    Q_OBJECT
public:
    /// How a request's file becomes a picture: loadPictureFile() unless told otherwise. It runs on
    /// a worker thread and throws SkinError (PictureError) with the user's text when it fails.
    using Load = std::function<Picture(const QString &path)>;

    /// At most `threads` loads run at once.
    explicit PictureLoadQueue(QObject *parent = nullptr, Load load = {}, int threads = DefaultThreads);
    /// Drops every pending request and waits for the running loads, delivering nothing.
    ~PictureLoadQueue() override;

    /// Starts loading `path` for `slot`, superseding the slot's earlier request.
    void load(int slot, const QString &path);
    /// Drops the slot's request: nothing more is delivered for it.
    void cancel(int slot);
    /// Whether a request of the slot has been made and its result not yet delivered.
    bool isLoading(int slot) const;
    /// Waits until every started load is done, then delivers their results (for closing, a
    /// command line and tests).
    void waitForDone();

    static constexpr int DefaultThreads = 4;

signals:
    void loaded(int slot, const QString &path, const novu::Picture &picture);
    void failed(int slot, const QString &path, const QString &error);

private:
    struct Shared; // what workers share with the queue: the slots' current requests
    void deliver(int slot, quint64 request, const QString &path, const Picture &picture, const QString &error);

    Load mLoad;
    std::shared_ptr<Shared> mShared;
    std::map<int, quint64> mPending; // slot -> request whose result is awaited
    QThreadPool mPool;
};

} // namespace novu
