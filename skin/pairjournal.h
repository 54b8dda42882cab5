#pragma once

#include "skin/fileaccess.h"

#include <QString>

#include <memory>
#include <optional>

namespace novu {

/// What makes replacing the skin pair crash-consistent. The image and the info file are each
/// written whole under a temporary name beside their targets and synced; then this journal, in
/// the folder being written, records the pair and is synced; then the two renames follow each
/// other with nothing between them. Whenever the process dies, the folder holds the old pair, the
/// new pair, or the new image with the old info file and this record, from which the next Combine
/// into the folder finishes the pair (or sees it undone).
///
/// Everything here is a bare name in that one folder, held open: the journal names no other
/// folder, and the files it names are trusted only as far as they are provably those this program
/// made (a regular file of this user, with the device, inode and size recorded). A journal that
/// is not that, or a state it cannot account for, is refused with a message naming it, and
/// nothing is changed: whatever the user may need stays.
///
/// The pair's two halves lie in different folders only when links point them there; each folder
/// then has a journal of its own for its half, and a crash between the two renames is reported by
/// the next Combine instead of being finished.
class PairJournal
{
public:
    static inline const QString JournalName = QStringLiteral(".novu-combine");
    static inline const QString ImageTemporary = QStringLiteral(".novu-image");
    static inline const QString InfoTemporary = QStringLiteral(".novu-info");
    /// A second name of the image being replaced, so that a failed info rename can put it back.
    static inline const QString ImageBackup = QStringLiteral(".novu-old");

    /// folder: the folder written, locked by the caller for the whole Combine.
    explicit PairJournal(fileaccess::Folder &folder);
    ~PairJournal();
    PairJournal(const PairJournal &) = delete;
    PairJournal &operator=(const PairJournal &) = delete;

    /// Finishes or undoes an interrupted Combine in the folder and removes what it left. Throws
    /// IoError naming the journal or the file, changing nothing, when that cannot be proved safe.
    void recover();

    /// Starts this Combine's journal.
    fileaccess::Status begin();
    /// Records a temporary just created in the folder, so that a recovery knows it as ours.
    fileaccess::Status noteTemporary(const QString &name, const fileaccess::FileStamp &stamp);

    /// One half of the pair in this folder: its target's bare name and its complete temporary.
    struct Half
    {
        QString name;
        fileaccess::FileStamp temporary;
    };
    /// The pair about to be renamed into place; a half that is in another folder is nothing. When
    /// the image here exists, a backup name is linked to it first. Writes and syncs the record.
    fileaccess::Status commit(const std::optional<Half> &image, const std::optional<Half> &info, bool imageExists);

    /// Whether commit() kept a backup of the replaced image.
    bool hasBackup() const { return mBackup.has_value(); }

    /// After the renames, or after a failure that changed nothing or was undone: removes the
    /// backup and the journal (the temporaries are their writers' to remove). What cannot be
    /// removed is left with the journal to the next recovery: the pair is whole either way.
    void finish();
    /// Leaves the journal for the next recovery: a failure left the pair in a state only it can
    /// finish.
    void keep()
    {
        mKept = true;
        if (mFile)
            mFile->release(); // the file stays when it goes
    }

private:
    fileaccess::Status append(const QByteArray &record);

    fileaccess::Folder &mFolder;
    std::unique_ptr<fileaccess::NewFile> mFile;
    std::optional<fileaccess::FileStamp> mBackup;
    bool mKept = false;
};

} // namespace novu
