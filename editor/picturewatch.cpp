#include "picturewatch.h"

#include "platform/picturebox.h"

#include <QFileInfo>

#include <algorithm>

namespace novu {

PictureWatch::PictureWatch(QObject *parent) : QObject(parent)
{
    mSettle.setSingleShot(true);
    mSettle.setInterval(SettleMilliseconds);
    connect(&mSettle, &QTimer::timeout, this, &PictureWatch::reload);
    connect(&mWatcher, &QFileSystemWatcher::fileChanged, this, &PictureWatch::fileChanged);
    connect(&mWatcher, &QFileSystemWatcher::directoryChanged, this, &PictureWatch::settleSoon);
}

void PictureWatch::follow(PictureBox *image, const QString &path)
{
    const QFileInfo info(path);
    const QString file = info.absoluteFilePath();
    const auto known =
        std::find_if(mFollowed.begin(), mFollowed.end(), [image](const Followed &f) { return f.image == image; });
    const Followed followed{image, file, info.absolutePath(), stampOf(file), false};
    if (known == mFollowed.end())
        mFollowed.push_back(followed);
    else
        *known = followed;
    watchFiles();
}

PictureWatch::Stamp PictureWatch::stampOf(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

void PictureWatch::fileChanged(const QString &file)
{
    for (Followed &followed : mFollowed)
        if (followed.file == file)
            followed.reported = true;
    settleSoon();
}

void PictureWatch::settleSoon()
{
    // Not restarted by later events: a long save still shows its picture soon after it began,
    // and the events after this look start another.
    if (!mSettle.isActive())
        mSettle.start();
}

void PictureWatch::reload()
{
    std::erase_if(mFollowed, [](const Followed &followed) { return followed.image.isNull(); });
    for (Followed &followed : mFollowed) {
        const Stamp now = stampOf(followed.file);
        if (!now.exists || (!followed.reported && now == followed.loaded))
            continue;
        followed.reported = false;
        try {
            followed.image->loadFromFile(followed.file);
            followed.loaded = now;
        } catch (...) {
            // Half written or not a picture (yet): the last picture stays, and the next change of
            // the file tries again.
        }
    }
    watchFiles();
}

void PictureWatch::watchFiles()
{
    // A file replaced by a rename is a new file: its watch went with the old one.
    QStringList files;
    QStringList folders;
    for (const Followed &followed : mFollowed) {
        if (followed.image.isNull())
            continue;
        files << followed.file;
        folders << followed.folder;
    }
    QStringList stale;
    for (const QString &watched : mWatcher.files() + mWatcher.directories())
        if (!files.contains(watched) && !folders.contains(watched))
            stale << watched;
    if (!stale.isEmpty())
        mWatcher.removePaths(stale);
    QStringList missing;
    for (const QString &path : files + folders)
        if (!mWatcher.files().contains(path) && !mWatcher.directories().contains(path) && !missing.contains(path)
            && QFileInfo::exists(path))
            missing << path;
    if (!missing.isEmpty())
        mWatcher.addPaths(missing);
}

} // namespace novu
