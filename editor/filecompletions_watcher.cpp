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
    const auto changed = [this] {
        if (!mSource->settle.isActive())
            mSource->settle.start();
    };
    connect(&mSource->watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&mSource->watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&mSource->settle, &QTimer::timeout, this, &FileCompletions::lost);
}

FileCompletions::~FileCompletions() = default;

void FileCompletions::watchFolders(const QStringList &folders, const QStringList &, const QStringList &files)
{
    // A folder's watch tells only names coming and going; a file rewritten in place is told by a
    // watch of its own. A file renamed over loses its watch, which the look after it puts back.
    const QStringList watched = mSource->watcher.directories() + mSource->watcher.files();
    const QStringList wanted = folders + files;
    QStringList stale;
    for (const QString &path : watched)
        if (!wanted.contains(path))
            stale << path;
    if (!stale.isEmpty())
        mSource->watcher.removePaths(stale);
    QStringList added;
    for (const QString &path : wanted)
        if (!watched.contains(path) && !added.contains(path))
            added << path;
    if (!added.isEmpty())
        mSource->watcher.addPaths(added); // a missing file is not watched: its folder tells its return
}

} // namespace novu
