// Linux: inotify tells a writer's close and a rename into a folder as such, so a file is looked at
// once it is complete, and never while it is written.
#include "filecompletions.h"

#include <QFile>
#include <QHash>
#include <QSocketNotifier>

#include <algorithm>
#include <sys/inotify.h>
#include <unistd.h>

namespace novu {

struct FileCompletions::Source
{
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QHash<int, QString> folderOf; ///< by watch descriptor
};

namespace {

// A creation too: a file linked into place whole (as a save through an unnamed temporary does)
// shows no other event; one just created by its writer does not load yet and is looked at again
// when the writer closes it.
constexpr uint32_t CompletionEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ONLYDIR;

} // namespace

FileCompletions::FileCompletions(QObject *parent) : QObject(parent), mSource(std::make_unique<Source>())
{
    mSource->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mSource->fd < 0)
        return; // no watching: the pictures stay as loaded, as without a watch
    mSource->notifier = std::make_unique<QSocketNotifier>(mSource->fd, QSocketNotifier::Read);
    connect(mSource->notifier.get(), &QSocketNotifier::activated, this, [this] {
        QStringList files;
        bool overflowed = false;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(mSource->fd, buffer, sizeof buffer);
            if (got <= 0)
                break; // EAGAIN: all read
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    overflowed = true;
                    continue;
                }
                const auto folder = mSource->folderOf.constFind(event->wd);
                if (folder == mSource->folderOf.constEnd() || event->len == 0)
                    continue;
                const QString file = folder.value() + u'/' + QFile::decodeName(event->name);
                if (!files.contains(file))
                    files.append(file);
            }
        }
        if (overflowed)
            emit lost();
        else if (!files.isEmpty())
            emit completed(files);
    });
}

FileCompletions::~FileCompletions()
{
    if (mSource->fd >= 0) {
        mSource->notifier.reset();
        ::close(mSource->fd);
    }
}

void FileCompletions::watchFolders(const QStringList &folders)
{
    if (mSource->fd < 0)
        return;
    for (auto it = mSource->folderOf.begin(); it != mSource->folderOf.end();) {
        if (folders.contains(it.value())) {
            ++it;
        } else {
            ::inotify_rm_watch(mSource->fd, it.key());
            it = mSource->folderOf.erase(it);
        }
    }
    for (const QString &folder : folders) {
        if (std::find(mSource->folderOf.cbegin(), mSource->folderOf.cend(), folder) != mSource->folderOf.cend())
            continue;
        // A folder that is gone or may not be read is not watched; its pictures stay as loaded.
        const int wd = ::inotify_add_watch(mSource->fd, QFile::encodeName(folder).constData(), CompletionEvents);
        if (wd >= 0)
            mSource->folderOf.insert(wd, folder);
    }
}

} // namespace novu
