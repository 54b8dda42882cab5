// Systems without inotify: Qt's watcher tells only that something in a folder changed, not that a
// file is complete, so the folders are looked at again once a burst of changes has settled.
#include "filecompletions.h"

#include <QFileSystemWatcher>
#include <QTimer>

namespace novu {

namespace {

// Long enough for an editor's save to end; a later change starts another look.
constexpr int SettleMilliseconds = 200;

} // namespace

struct FileCompletions::Source
{
    QFileSystemWatcher watcher;
    QTimer settle;
};

FileCompletions::FileCompletions(QObject *parent) : QObject(parent), mSource(std::make_unique<Source>())
{
    mSource->settle.setSingleShot(true);
    mSource->settle.setInterval(SettleMilliseconds);
    // Not restarted by later events: a long save is still looked at soon after it began.
    connect(&mSource->watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!mSource->settle.isActive())
            mSource->settle.start();
    });
    connect(&mSource->settle, &QTimer::timeout, this, &FileCompletions::lost);
}

FileCompletions::~FileCompletions() = default;

void FileCompletions::watchFolders(const QStringList &folders, const QStringList &)
{
    QStringList stale;
    for (const QString &watched : mSource->watcher.directories())
        if (!folders.contains(watched))
            stale << watched;
    if (!stale.isEmpty())
        mSource->watcher.removePaths(stale);
    QStringList added;
    for (const QString &folder : folders)
        if (!mSource->watcher.directories().contains(folder))
            added << folder;
    if (!added.isEmpty())
        mSource->watcher.addPaths(added);
}

} // namespace novu
