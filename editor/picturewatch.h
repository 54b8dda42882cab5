#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace novu {

class PictureBox;

/// Keeps each preview picture following the file it was loaded from. Image editors save by
/// rewriting the file in place or by writing a new file and renaming it over the old one, so the
/// file and its folder are both watched. The events of one save come in a burst: the picture is
/// loaded again once they have settled, well within a second. A file that is gone or does not
/// load (the editor is still writing it) keeps the last picture and says nothing. Reloading
/// changes no value and writes no file.
class PictureWatch : public QObject
{
    Q_OBJECT
public:
    /// How long after the first event of a burst the pictures are looked at again.
    static constexpr int SettleMilliseconds = 200;

    explicit PictureWatch(QObject *parent = nullptr);

    /// image now shows the picture loaded from path (relative to the current folder); follow
    /// that file from now on instead of the one before.
    void follow(PictureBox *image, const QString &path);

private:
    /// What the file system says about a file, to tell whether it changed since it loaded.
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime statusChanged; ///< a rename over the file changes this, even with equal times
        bool operator==(const Stamp &) const = default;
    };
    struct Followed
    {
        QPointer<PictureBox> image;
        QString file;   ///< absolute
        QString folder; ///< the file's
        Stamp loaded;   ///< the file as it was when its picture last loaded
        bool reported;  ///< the file itself was reported changed since
    };
    static Stamp stampOf(const QString &file);
    void fileChanged(const QString &file);
    void settleSoon();
    void reload();
    void watchFiles();

    QFileSystemWatcher mWatcher;
    QTimer mSettle;
    std::vector<Followed> mFollowed;
};

} // namespace novu
