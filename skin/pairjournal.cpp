#include "skin/pairjournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>

namespace novu {

namespace {

using fileaccess::FileStamp;
using fileaccess::Folder;
using fileaccess::Status;

// The record is a run of fields, each ended by a NUL (which no path holds): the header, then a
// "D" field per folder holding temporaries, then the commit: "C", image folder, image name, info
// folder, info name, the new image's device and inode, whether a backup was linked, and "E". A
// record torn by a crash ends early and counts only as far as it is whole.
const QByteArray Header = QByteArrayLiteral("novu-pair 1");
constexpr qsizetype CommitFields = 9;

QByteArray field(const QByteArray &text)
{
    return text + '\0';
}

QByteArray pathField(const QString &path)
{
    return field(QFile::encodeName(path));
}

QString absolute(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

struct Commit
{
    QString imageFolder, imageName, infoFolder, infoName;
    FileStamp newImage;
};

struct Record
{
    QStringList folders;
    std::optional<Commit> commit;
};

Record parse(const QByteArray &bytes)
{
    Record record;
    QList<QByteArray> fields = bytes.split('\0');
    fields.removeLast(); // what follows the last NUL: nothing, or a torn field
    if (fields.isEmpty() || fields.front() != Header)
        return record;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QByteArray &f = fields[i];
        if (f.startsWith('D')) {
            record.folders.append(QFile::decodeName(f.mid(1)));
        } else if (f == "C" && i + CommitFields - 1 < fields.size() && fields[i + CommitFields - 1] == "E") {
            Commit c;
            c.imageFolder = QFile::decodeName(fields[i + 1]);
            c.imageName = QFile::decodeName(fields[i + 2]);
            c.infoFolder = QFile::decodeName(fields[i + 3]);
            c.infoName = QFile::decodeName(fields[i + 4]);
            c.newImage.device = fields[i + 5].toULongLong();
            c.newImage.inode = fields[i + 6].toULongLong();
            record.commit = c;
            break;
        } else {
            break;
        }
    }
    return record;
}

bool exists(const Folder &folder, const QString &name, Status &error)
{
    const auto stamp = folder.stamp(name);
    error = stamp.ok() || stamp.error() == ENOENT ? Status() : stamp.status();
    return stamp.ok();
}

/// Puts the pair of an interrupted commit in order: which step it reached is read from what is
/// there, since the record cannot say.
Status settle(const Commit &c)
{
    Folder image(c.imageFolder), info(c.infoFolder);
    if (!image.isOpen() || !info.isOpen()) {
        // A folder that is gone holds nothing more to settle.
        const Status error = image.isOpen() ? info.error() : image.error();
        return error.error() == ENOENT ? Status() : error;
    }
    Status error;
    if (exists(image, PairJournal::ImageTemporary, error)) {
        // Not renamed yet: the old pair is whole. (The temporaries go with the folders' sweep.)
        return {};
    }
    if (!error.ok())
        return error;
    const auto inPlace = image.stamp(c.imageName);
    if (inPlace && inPlace->sameFile(c.newImage)) {
        // The new image is in place: the info file follows it.
        if (exists(info, PairJournal::InfoTemporary, error)) {
            if (const Status renamed = info.rename(PairJournal::InfoTemporary, c.infoName); !renamed.ok())
                return renamed;
        } else if (!error.ok()) {
            return error;
        }
        if (const Status synced = image.sync(); !synced.ok())
            return synced;
        if (c.infoFolder != c.imageFolder)
            return info.sync();
        return {};
    }
    // Undone already (the old image put back, or a first image removed): what is left goes.
    return inPlace.ok() || inPlace.error() == ENOENT ? Status() : inPlace.status();
}

/// Removes the fixed-name files of a Combine from a folder; the first failure.
Status sweep(const QString &path)
{
    Folder folder(path);
    if (!folder.isOpen())
        return folder.error().error() == ENOENT ? Status() : folder.error();
    for (const QString &name : {PairJournal::InfoTemporary, PairJournal::ImageTemporary, PairJournal::ImageBackup}) {
        if (const Status removed = folder.remove(name); !removed.ok())
            return removed;
    }
    return {};
}

} // namespace

PairJournal::PairJournal(Folder &programFolder) : mProgram(programFolder) { }

PairJournal::~PairJournal()
{
    if (mFile && !mKept)
        finish();
}

Status PairJournal::recover()
{
    const auto bytes = fileaccess::readWhole(mProgram.pathOf(JournalName), fileaccess::MaxWholeFileBytes);
    if (!bytes)
        return bytes.error() == ENOENT ? Status() : bytes.status();
    const Record record = parse(*bytes);
    if (record.commit) {
        if (const Status settled = settle(*record.commit); !settled.ok())
            return settled;
    }
    for (const QString &folder : record.folders) {
        if (const Status swept = sweep(folder); !swept.ok())
            return swept;
    }
    return mProgram.remove(JournalName);
}

Status PairJournal::append(const QByteArray &record)
{
    return mFile->write(record.constData(), record.size());
}

Status PairJournal::begin(const QString &folder)
{
    mFile = std::make_unique<fileaccess::NewFile>(mProgram, JournalName);
    mFolders = {absolute(folder)};
    if (const Status created = mFile->create(std::nullopt); !created.ok())
        return created;
    return append(field(Header) + 'D' + pathField(mFolders.front()));
}

Status PairJournal::noteFolder(const QString &folder)
{
    const QString path = absolute(folder);
    if (mFolders.contains(path))
        return {};
    mFolders.append(path);
    return append('D' + pathField(path));
}

Status PairJournal::commit(Folder &imageFolder, const QString &imageName, const FileStamp &newImage, Folder &infoFolder,
                           const QString &infoName, bool imageExists)
{
    if (imageExists) {
        if (const Status removed = imageFolder.remove(ImageBackup); !removed.ok())
            return removed;
        // Without links (some file systems have none) a failed info rename cannot be undone; the
        // record then lets the next Combine finish the pair instead.
        mHasBackup = imageFolder.link(imageName, ImageBackup).ok();
    }
    const QByteArray record = field("C") + pathField(absolute(imageFolder.path())) + pathField(imageName)
        + pathField(absolute(infoFolder.path())) + pathField(infoName)
        + field(QByteArray::number(qulonglong(newImage.device))) + field(QByteArray::number(qulonglong(newImage.inode)))
        + field(mHasBackup ? "1" : "0") + field("E");
    if (const Status appended = append(record); !appended.ok())
        return appended;
    if (const Status synced = mFile->sync(); !synced.ok())
        return synced;
    return mProgram.sync();
}

void PairJournal::finish()
{
    for (const QString &folder : std::as_const(mFolders)) {
        if (!sweep(folder).ok()) {
            mFile->release(); // the next recovery removes what is left
            mFile.reset();
            return;
        }
    }
    mFile->discard();
    mFile.reset();
}

} // namespace novu
