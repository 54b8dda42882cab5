#pragma once

#include "skin/fileaccess.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace novu {

/// What makes replacing the skin pair crash-consistent. The image and the info file are each
/// written whole under a temporary name beside their targets and synced; then this journal, in the
/// program folder, records the pair and is synced; then the two renames follow each other with
/// nothing between them. Whenever the process dies, the folder holds the old pair, the new pair,
/// or the new image with the old info file and this record, from which the next Combine finishes
/// the pair (or undoes it, had the undo of a failure begun). Before that record exists the
/// journal lists the folders holding temporaries, so that the next Combine removes them.
///
/// The temporaries and the backup have fixed short names, so a name that Combine wrote once it can
/// write again, and a recovery knows them. The program folder is locked while a Combine runs, so
/// two running programs never share them.
class PairJournal
{
public:
    static inline const QString JournalName = QStringLiteral(".novu-combine");
    static inline const QString ImageTemporary = QStringLiteral(".novu-image");
    static inline const QString InfoTemporary = QStringLiteral(".novu-info");
    /// A second name of the image being replaced, so that a failed info rename can put it back.
    static inline const QString ImageBackup = QStringLiteral(".novu-old");

    explicit PairJournal(fileaccess::Folder &programFolder);
    ~PairJournal();
    PairJournal(const PairJournal &) = delete;
    PairJournal &operator=(const PairJournal &) = delete;

    /// Finishes or undoes an interrupted Combine and removes what it left.
    fileaccess::Status recover();

    /// Starts this Combine's journal, listing the folder of its first temporary.
    fileaccess::Status begin(const QString &folder);
    /// Lists another folder that will hold a temporary.
    fileaccess::Status noteFolder(const QString &folder);

    /// The pair about to be renamed into place: the image temporary is in imageFolder, the info
    /// temporary in infoFolder. When the image exists, a backup name is linked to it first. Writes
    /// and syncs the record.
    fileaccess::Status commit(fileaccess::Folder &imageFolder, const QString &imageName,
                              const fileaccess::FileStamp &newImage, fileaccess::Folder &infoFolder,
                              const QString &infoName, bool imageExists);

    /// Whether commit() kept a backup of the replaced image.
    bool hasBackup() const { return mHasBackup; }

    /// After both renames, or after a failure that changed nothing or was undone: removes the
    /// temporaries, the backup and the journal. Anything that cannot be removed is left with the
    /// journal to the next recovery, and not reported: the pair is whole either way.
    void finish();
    /// Leaves the journal (and its temporaries) for the next recovery: a failure left the pair in
    /// a state only it can finish.
    void keep() { mKept = true; }

private:
    fileaccess::Status append(const QByteArray &record);

    fileaccess::Folder &mProgram;
    std::unique_ptr<fileaccess::NewFile> mFile;
    /// The folders that may hold this Combine's temporaries, as absolute paths.
    QStringList mFolders;
    bool mHasBackup = false;
    bool mKept = false;
};

} // namespace novu
