#include "picturewatch.h"

#include "picture/pictureerrors.h"
#include "platform/picturebox.h"
#include "skin/errors.h"

#include <QFileInfo>

#include <algorithm>

namespace novu {

PictureWatch::PictureWatch(QObject *parent) : QObject(parent)
{
    connect(&mCompletions, &FileCompletions::completed, this, &PictureWatch::filesCompleted);
    connect(&mCompletions, &FileCompletions::gone, this, &PictureWatch::filesGone);
    connect(&mCompletions, &FileCompletions::lost, this, &PictureWatch::eventsLost);
}

void PictureWatch::follow(PictureBox *image, const QString &path)
{
    const QFileInfo info(path);
    const QString file = info.absoluteFilePath();
    // The events name the file where it is written: a link's target in its own folder.
    const QString canonical = info.canonicalFilePath();
    const auto known =
        std::find_if(mFollowed.begin(), mFollowed.end(), [image](const Followed &f) { return f.image == image; });
    const Followed followed{image, file, canonical.isEmpty() ? file : canonical, stampOf(file)};
    if (known == mFollowed.end())
        mFollowed.push_back(followed);
    else
        *known = followed;
    watchFolders();
}

PictureWatch::Stamp PictureWatch::stampOf(const QString &file)
{
    return fileaccess::stampOf(file).optional();
}

void PictureWatch::filesCompleted(const QStringList &files)
{
    std::erase_if(mFollowed, [](const Followed &followed) { return followed.image.isNull(); });
    bool found = false;
    for (Followed &followed : mFollowed) {
        if (files.contains(followed.file) || files.contains(followed.target)) {
            found = found || followed.missing;
            followed.missing = false;
            reload(followed);
        }
    }
    if (found)
        watchFolders();
}

void PictureWatch::filesGone(const QStringList &files)
{
    bool lost = false;
    for (Followed &followed : mFollowed) {
        if (!followed.missing && (files.contains(followed.file) || files.contains(followed.target))) {
            followed.missing = true;
            lost = true;
            // An editor's save may have put a new file there already; else the slot has no file.
            if (!followed.image.isNull() && !stampOf(followed.file))
                tellGone(followed);
        }
    }
    if (lost)
        watchFolders(); // its new file may be linked into place, which shows no other event
}

void PictureWatch::eventsLost()
{
    std::erase_if(mFollowed, [](const Followed &followed) { return followed.image.isNull(); });
    for (Followed &followed : mFollowed) {
        const Stamp now = stampOf(followed.file);
        followed.missing = !now;
        if (now != followed.loaded)
            reload(followed);
    }
    watchFolders();
}

void PictureWatch::reload(Followed &followed)
{
    const Stamp now = stampOf(followed.file);
    if (!now) {
        tellGone(followed);
        return;
    }
    QString failure;
    try {
        followed.image->loadFromFile(followed.file);
        followed.loaded = now;
    } catch (const SkinError &error) {
        // Not a picture (yet): the last picture stays, and the next change of the file tries
        // again.
        failure = error.text();
    } catch (...) {
        failure = QStringLiteral("画像を読み込めません");
    }
    emit reloaded(followed.image, failure);
    // A link may point elsewhere now (a plain file is not resolved: that costs a look at every
    // folder above it, at every reload).
    if (followed.target == followed.file)
        return;
    const QString canonical = QFileInfo(followed.file).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != followed.target) {
        followed.target = canonical;
        watchFolders();
    }
}

void PictureWatch::tellGone(Followed &followed)
{
    // Told once: whatever file comes back in its place differs from none and is loaded.
    if (!followed.loaded)
        return;
    followed.loaded.reset();
    emit reloaded(followed.image, pictureerrors::cannotOpen(followed.file));
}

void PictureWatch::watchFolders()
{
    QStringList folders, awaiting, files;
    for (const Followed &followed : mFollowed) {
        if (followed.image.isNull())
            continue;
        for (const QString &file : {followed.file, followed.target}) {
            const QString folder = QFileInfo(file).absolutePath();
            if (!folders.contains(folder))
                folders << folder;
            if (followed.missing && !awaiting.contains(folder))
                awaiting << folder;
            if (!followed.missing && !files.contains(file))
                files << file;
        }
    }
    mCompletions.watchFolders(folders, awaiting, files);
}

} // namespace novu
