// Systems without inotify: Qt's watcher tells only that something in a folder changed, not that a
// file is complete, so the folders are looked at again once a burst of changes has settled.
#include "filecompletions.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#ifdef _WIN32
#include <windows.h>
#endif

namespace novu {

namespace {

// Long enough for an editor's save to end; a later change starts another look.
constexpr int SettleMilliseconds = 200;

/// Whether a writer still holds the file open: on Windows an open that shares no writing is
/// refused while it does. Elsewhere nothing tells it.
bool heldForWriting(const QString &path)
{
#ifdef _WIN32
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(handle);
#else
    static_cast<void>(path);
#endif
    return false;
}

} // namespace

struct FileCompletions::Source
{
    QFileSystemWatcher watcher;
    QTimer settle;
    bool changed = false; ///< since the last look
};

FileCompletions::FileCompletions(QObject *parent) : QObject(parent), mSource(std::make_unique<Source>())
{
    mSource->settle.setSingleShot(true);
    mSource->settle.setInterval(SettleMilliseconds);
    // Not restarted by later events: a long save is still looked at soon after it began.
    const auto changed = [this] {
        mSource->changed = true;
        if (!mSource->settle.isActive())
            mSource->settle.start();
    };
    connect(&mSource->watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&mSource->watcher, &QFileSystemWatcher::fileChanged, this, changed);
    // A file its writer still holds open is never looked at half written: the others that are
    // there are told at once, and everything is looked at again once no writer holds one.
    connect(&mSource->settle, &QTimer::timeout, this, [this] {
        QStringList held, others;
        for (const QString &file : mSource->watcher.files())
            (heldForWriting(file) ? held : others) << file;
        if (held.isEmpty()) {
            mSource->changed = false;
            emit lost();
            return;
        }
        if (mSource->changed) {
            mSource->changed = false;
            others.removeIf([](const QString &file) { return !QFileInfo::exists(file); });
            if (!others.isEmpty())
                emit completed(others);
        }
        mSource->settle.start();
    });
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
