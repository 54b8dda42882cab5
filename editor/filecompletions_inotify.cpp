// Linux: inotify tells a writer's close and a rename into a folder as such, so a file is looked at
// once it is complete, and never while it is written.
#include "filecompletions.h"

#include <QFile>
#include <QHash>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace novu {

namespace {

constexpr uint32_t CompletedEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
constexpr uint32_t GoneEvents = IN_DELETE | IN_MOVED_FROM;

struct Watch
{
    QString folder;
    uint32_t mask = 0;
};

} // namespace

struct FileCompletions::Source
{
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QHash<int, Watch> watches; ///< by watch descriptor
};

FileCompletions::FileCompletions(QObject *parent) : QObject(parent), mSource(std::make_unique<Source>())
{
    mSource->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mSource->fd < 0)
        return; // no watching: the pictures stay as loaded, as without a watch
    mSource->notifier = std::make_unique<QSocketNotifier>(mSource->fd, QSocketNotifier::Read);
    connect(mSource->notifier.get(), &QSocketNotifier::activated, this, [this] {
        QHash<QString, bool> present; // each name's last word in this burst: there, or gone
        QStringList order;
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
                const auto watch = mSource->watches.constFind(event->wd);
                if (watch == mSource->watches.constEnd() || event->len == 0)
                    continue;
                const QString file = watch->folder + u'/' + QFile::decodeName(event->name);
                if (!present.contains(file))
                    order.append(file);
                present.insert(file, (event->mask & GoneEvents) == 0);
            }
        }
        if (overflowed) {
            emit lost();
            return;
        }
        QStringList there, away;
        for (const QString &file : order)
            (present.value(file) ? there : away).append(file);
        if (!away.isEmpty())
            emit gone(away);
        if (!there.isEmpty())
            emit completed(there);
    });
}

FileCompletions::~FileCompletions()
{
    if (mSource->fd >= 0) {
        mSource->notifier.reset();
        ::close(mSource->fd);
    }
}

void FileCompletions::watchFolders(const QStringList &folders, const QStringList &awaitingNames, const QStringList &)
{
    if (mSource->fd < 0)
        return;
    const auto maskFor = [&awaitingNames](const QString &folder) {
        return CompletedEvents | GoneEvents | (awaitingNames.contains(folder) ? uint32_t(IN_CREATE) : 0u);
    };
    for (auto it = mSource->watches.begin(); it != mSource->watches.end();) {
        if (folders.contains(it->folder)) {
            ++it;
        } else {
            ::inotify_rm_watch(mSource->fd, it.key());
            it = mSource->watches.erase(it);
        }
    }
    for (const QString &folder : folders) {
        const uint32_t mask = maskFor(folder);
        bool watched = false;
        for (const Watch &watch : std::as_const(mSource->watches))
            watched = watched || (watch.folder == folder && watch.mask == mask);
        if (watched)
            continue;
        // Adding a watch again for the same folder changes its mask. A folder that is gone or
        // may not be read is not watched; its pictures stay as loaded.
        const int wd = ::inotify_add_watch(mSource->fd, QFile::encodeName(folder).constData(), mask | IN_ONLYDIR);
        if (wd >= 0)
            mSource->watches.insert(wd, Watch{folder, mask});
    }
}

} // namespace novu
