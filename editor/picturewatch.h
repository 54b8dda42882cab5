#pragma once

#include "filecompletions.h"

#include "skin/fileaccess.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

namespace novu {

class PictureBox;

/// Keeps each preview picture following the file it was loaded from. Image editors save by
/// rewriting the file in place or by writing a new file and renaming it over the old one: the
/// picture is loaded again as soon as the file is complete (its writer closed it, or it was
/// renamed into place), each file of a burst once; a file still being written is not looked at.
/// A file that is gone or does not load keeps the last picture; the outcome of a load, and a file
/// gone for good (not replaced by a save's rename), is told (reloaded), never shown in a box.
/// Reloading changes no value and writes no file.
class PictureWatch : public QObject
{
    Q_OBJECT
public:
    explicit PictureWatch(QObject *parent = nullptr);

    /// image now shows the picture loaded from path (relative to the current folder); follow
    /// that file from now on instead of the one before.
    void follow(PictureBox *image, const QString &path);

signals:
    /// A followed file was loaded again: failure is empty when its picture now shows, else the
    /// loading error's text (the last picture stays); a file that is gone fails as the loader
    /// fails to open it.
    void reloaded(PictureBox *image, const QString &failure);

private:
    /// What the file system says about a file, to tell whether it changed since it loaded: its
    /// inode and change time tell a rename over it, even with equal times; none when it is gone.
    using Stamp = std::optional<fileaccess::FileStamp>;
    struct Followed
    {
        QPointer<PictureBox> image;
        QString file;         ///< absolute
        QString target;       ///< the file a link at `file` points to; `file` itself when it is no link
        Stamp loaded;         ///< the file as it was when its picture last loaded; none once told gone
        bool missing = false; ///< removed or renamed away since
    };
    static Stamp stampOf(const QString &file);
    void filesCompleted(const QStringList &files);
    void filesGone(const QStringList &files);
    void eventsLost();
    void reload(Followed &followed);
    void tellGone(Followed &followed);
    void watchFolders();

    FileCompletions mCompletions;
    std::vector<Followed> mFollowed;
};

} // namespace novu
