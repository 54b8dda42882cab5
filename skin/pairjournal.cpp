#include "skin/pairjournal.h"

#include "skin/errors.h"

#include <QList>
#include <QStringList>

#include <cerrno>

namespace novu {

namespace {

using fileaccess::FileStamp;
using fileaccess::Folder;
using fileaccess::Status;

// The record is a run of fields, each ended by a NUL (which no name holds): the header, a "T"
// field per temporary created (name, device, inode), then the commit: "C", the image's name and
// its temporary's device, inode, size and modification time, the same for the info file (an empty
// name for a half in another folder), whether the image existed, whether a backup was linked and
// the backup's device, inode, size and modification time, and "E". A record torn by a crash ends
// early and counts only as far as it is whole.
//
// A file is the one recorded only when all four agree: a file system hands a freed inode number
// to the next new file, so a file copied back after a crash may carry the number of another of
// the files recorded.
const QByteArray Header = QByteArrayLiteral("novu-pair 3");
constexpr qsizetype CommitFields = 18;
// A journal of this program is a few hundred bytes.
constexpr qint64 MaxJournalBytes = 64 << 10;

struct Recorded
{
    QString name;
    std::uint64_t device = 0, inode = 0;
    qint64 size = -1;       ///< -1: not known when it was recorded
    qint64 modifiedNs = -1; ///< -1: not known when it was recorded
};

struct Commit
{
    std::optional<Recorded> image, info;
    bool imageExisted = false;
    std::optional<Recorded> backup;
};

struct Record
{
    QList<Recorded> temporaries;
    std::optional<Commit> commit;
};

QByteArray field(const QByteArray &text)
{
    return text + '\0';
}

QByteArray number(std::uint64_t value)
{
    return field(QByteArray::number(qulonglong(value)));
}

/// What tells a file recorded in a commit from any other: device, inode, size, modification time.
QByteArray identity(const FileStamp &file)
{
    return number(file.device) + number(file.inode) + number(std::uint64_t(file.size))
        + number(std::uint64_t(file.modifiedNs));
}

bool isTemporaryName(const QString &name)
{
    return name == PairJournal::ImageTemporary || name == PairJournal::InfoTemporary;
}

/// A target's name as a journal may give it: one name in the folder, none of the program's own.
bool isTargetName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0))
        && !name.startsWith(QStringLiteral(".novu-"));
}

/// Nothing when the bytes are no journal of this program, or name anything outside the folder.
std::optional<Record> parse(const QByteArray &bytes)
{
    Record record;
    // A journal torn within its header holds no record yet.
    if (QByteArray(Header + '\0').startsWith(bytes))
        return record;
    QList<QByteArray> fields = bytes.split('\0');
    fields.removeLast(); // what follows the last NUL: nothing, or a torn field
    if (fields.isEmpty() || fields.front() != Header)
        return std::nullopt;
    bool ok = true;
    const auto unsignedAt = [&](qsizetype i) {
        bool good = false;
        const qulonglong value = fields[i].toULongLong(&good);
        ok = ok && good;
        return std::uint64_t(value);
    };
    const auto half = [&](qsizetype i) -> std::optional<Recorded> {
        const QString name = fileaccess::os::decodeName(fields[i]);
        if (name.isEmpty())
            return std::nullopt;
        ok = ok && isTargetName(name);
        return Recorded{name, unsignedAt(i + 1), unsignedAt(i + 2), qint64(unsignedAt(i + 3)),
                        qint64(unsignedAt(i + 4))};
    };
    for (qsizetype i = 1; i < fields.size();) {
        const QByteArray &f = fields[i];
        if (f == "T" && i + 3 < fields.size()) {
            const QString name = fileaccess::os::decodeName(fields[i + 1]);
            if (!isTemporaryName(name))
                return std::nullopt;
            record.temporaries.append({name, unsignedAt(i + 2), unsignedAt(i + 3)});
            i += 4;
        } else if (f == "C" && i + CommitFields - 1 < fields.size() && fields[i + CommitFields - 1] == "E") {
            Commit c;
            c.image = half(i + 1);
            c.info = half(i + 6);
            c.imageExisted = fields[i + 11] == "1";
            if (fields[i + 12] == "1")
                c.backup = Recorded{PairJournal::ImageBackup, unsignedAt(i + 13), unsignedAt(i + 14),
                                    qint64(unsignedAt(i + 15)), qint64(unsignedAt(i + 16))};
            if (!c.image && !c.info)
                return std::nullopt;
            record.commit = c;
            break;
        } else if (f == "T" || f == "C") {
            break; // torn
        } else {
            return std::nullopt;
        }
    }
    if (!ok)
        return std::nullopt;
    return record;
}

bool sameFile(const FileStamp &file, const Recorded &recorded)
{
    return file.device == recorded.device && file.inode == recorded.inode
        && (recorded.size < 0 || file.size == recorded.size)
        && (recorded.modifiedNs < 0 || file.modifiedNs == recorded.modifiedNs);
}

/// A file as this program left it: a regular file of this user, the one recorded, of the size
/// recorded, with no second name through which someone else could have put it there.
bool isOurs(const std::optional<FileStamp> &file, const Recorded &recorded)
{
    return file && file->kind == fileaccess::os::Kind::File && file->owner == fileaccess::os::currentUser()
        && sameFile(*file, recorded) && file->links == 1;
}

} // namespace

PairJournal::PairJournal(Folder &folder) : mFolder(folder) { }

PairJournal::~PairJournal()
{
    if (mFile && !mKept)
        finish();
}

void PairJournal::recover()
{
    const QString journal = mFolder.pathOf(JournalName);
    const auto refuse = [&](const QString &why) {
        throw IoError(QStringLiteral("前回中断された結合の記録 %1 は使えません（%2）、ファイルは何も変更していません。"
                                     "中身を確かめてから %1 を取り除いてください")
                          .arg(journal, why));
    };
    const auto unprovable = [&](const QString &why, const QStringList &left) {
        QStringList paths;
        for (const QString &name : left)
            if (!name.isEmpty())
                paths.append(mFolder.pathOf(name));
        throw IoError(
            QStringLiteral("前回中断された結合で新しいスキン画像ファイルと情報ファイルがそろったかを確かめられ"
                           "ません（%1）、ファイルは何も変更していません。二つのファイルを確かめてから "
                           "%2 を取り除いてください")
                .arg(why, paths.join(QStringLiteral("、"))));
    };
    const auto here = [&](const QString &name) -> std::optional<FileStamp> {
        auto stamp = mFolder.stamp(name);
        if (!stamp && stamp.error() != ENOENT)
            fileaccess::check(stamp.status(), QStringLiteral("%1 を調べられません（%2）"), mFolder.pathOf(name));
        return stamp.optional();
    };

    Record record;
    const std::optional<FileStamp> journalFile = here(JournalName);
    if (journalFile) {
        if (journalFile->kind == fileaccess::os::Kind::Link)
            refuse(fileaccess::reasonText(fileaccess::IsLink));
        if (journalFile->kind != fileaccess::os::Kind::File) {
            fileaccess::InputFile probe(mFolder, JournalName);
            refuse(probe.status().reason());
        }
        if (journalFile->owner != fileaccess::os::currentUser() || journalFile->links != 1)
            refuse(QStringLiteral("このプログラムがこのユーザーのために書いたものではありません"));
        fileaccess::InputFile in(mFolder, JournalName);
        fileaccess::check(in.status(), QStringLiteral("前回中断された結合の記録 %1 を開けません（%2）"), journal);
        if (in.stamp().size > MaxJournalBytes)
            refuse(QStringLiteral("このプログラムの記録にしては大きすぎます"));
        QByteArray bytes(qsizetype(MaxJournalBytes + 1), Qt::Uninitialized);
        const qint64 got = in.read(bytes.data(), bytes.size());
        fileaccess::check(got < 0 ? in.status() : Status(),
                          QStringLiteral("前回中断された結合の記録 %1 を読み込めません（%2）"), journal);
        bytes.truncate(qsizetype(got));
        const auto parsed = parse(bytes);
        if (!parsed)
            refuse(QStringLiteral("このプログラムの記録ではないか、フォルダーの外のものを指しています"));
        record = *parsed;
    }

    const auto imageTemp = here(ImageTemporary), infoTemp = here(InfoTemporary), backup = here(ImageBackup);
    const auto recordedTemporary = [&](const QString &name) -> std::optional<Recorded> {
        for (const Recorded &t : std::as_const(record.temporaries))
            if (t.name == name)
                return t;
        return std::nullopt;
    };
    // A leftover backup is removed only while it is a second name of a file, or the backup this
    // program recorded: never somebody's only copy of a file.
    const auto backupRemovable = [&](const std::optional<Recorded> &recorded) {
        return !backup || backup->links > 1
            || (recorded && sameFile(*backup, *recorded) && backup->owner == fileaccess::os::currentUser());
    };
    QStringList toRemove{ImageTemporary, InfoTemporary, ImageBackup};

    if (record.commit) {
        const Commit &c = *record.commit;
        if (c.image && imageTemp) {
            // Not renamed yet: the old pair is whole, and what is left are our temporaries.
            if (!isOurs(imageTemp, *c.image) || (c.info && infoTemp && !isOurs(infoTemp, *c.info))
                || !backupRemovable(c.backup))
                refuse(QStringLiteral("記録にある一時ファイルが記録と違います"));
        } else if (c.image) {
            const auto image = here(c.image->name);
            if (isOurs(image, *c.image)) {
                // The new image is in place: the info file follows it.
                if (!c.info)
                    unprovable(QStringLiteral("情報ファイルはほかのフォルダーにあります"), {JournalName});
                if (infoTemp) {
                    if (!isOurs(infoTemp, *c.info))
                        unprovable(QStringLiteral("%1 が記録と違います").arg(mFolder.pathOf(InfoTemporary)),
                                   {JournalName});
                    fileaccess::check(mFolder.rename(InfoTemporary, c.info->name),
                                      QStringLiteral("情報ファイル %1 を新しくできません（%2）"),
                                      mFolder.pathOf(c.info->name));
                    fileaccess::check(mFolder.sync(), QStringLiteral("フォルダー %1 をディスクに書き込めません（%2）"),
                                      mFolder.path());
                } else if (!isOurs(here(c.info->name), *c.info)) {
                    unprovable(QStringLiteral("情報ファイル %1 が記録と違います").arg(mFolder.pathOf(c.info->name)),
                               {JournalName, ImageBackup});
                }
                if (!backupRemovable(c.backup))
                    toRemove.removeAll(ImageBackup);
            } else {
                // Undone (the earlier image put back, or a first image removed), or moved since.
                const bool undone = c.backup ? image && sameFile(*image, *c.backup) : !c.imageExisted && !image;
                if (!undone)
                    unprovable(QStringLiteral("スキン画像ファイル %1 が記録と違います、移されたか置き換えられています")
                                   .arg(mFolder.pathOf(c.image->name)),
                               {JournalName, InfoTemporary, ImageBackup});
                if (infoTemp && !isOurs(infoTemp, *c.info))
                    refuse(QStringLiteral("記録にある一時ファイルが記録と違います"));
                if (!backupRemovable(c.backup))
                    toRemove.removeAll(ImageBackup);
            }
        } else {
            // Only the info half is here: whether the image beside it was renamed cannot be seen.
            if (infoTemp)
                unprovable(QStringLiteral("スキン画像ファイルはほかのフォルダーにあります"),
                           {JournalName, InfoTemporary});
            if (!isOurs(here(c.info->name), *c.info))
                unprovable(QStringLiteral("情報ファイル %1 が記録と違います").arg(mFolder.pathOf(c.info->name)),
                           {JournalName});
        }
    } else {
        // No whole commit record: the renames had not begun, unless the journal was cut after
        // them. The image's temporary goes with its rename, so without it, a new info file or a
        // backup that is the earlier image's only name may be all that is left of either pair.
        const bool imageHalfHere = !journalFile || recordedTemporary(ImageTemporary).has_value()
            || recordedTemporary(InfoTemporary) == std::nullopt;
        if (imageHalfHere && !imageTemp && (infoTemp || (backup && backup->links == 1)))
            unprovable(journalFile ? QStringLiteral("記録が途中で切れています") : QStringLiteral("記録がありません"),
                       {journalFile ? JournalName : QString(), infoTemp ? InfoTemporary : QString(),
                        backup ? ImageBackup : QString()});
        if (!backupRemovable(std::nullopt))
            unprovable(QStringLiteral("%1 のほかに名前がありません").arg(mFolder.pathOf(ImageBackup)), {ImageBackup});
    }

    for (const QString &name : std::as_const(toRemove)) {
        // A folder of the name is no file of ours: the Combine that needs the name says so.
        if (const auto there = here(name); there && there->kind == fileaccess::os::Kind::Folder)
            continue;
        fileaccess::check(mFolder.remove(name), QStringLiteral("前回中断された結合の %1 を消せません（%2）"),
                          mFolder.pathOf(name));
    }
    if (journalFile)
        fileaccess::check(mFolder.remove(JournalName), QStringLiteral("前回中断された結合の記録 %1 を消せません（%2）"),
                          journal);
}

Status PairJournal::append(const QByteArray &record)
{
    return mFile->write(record.constData(), record.size());
}

Status PairJournal::begin()
{
    mFile = std::make_unique<fileaccess::NewFile>(mFolder, JournalName);
    if (const Status created = mFile->create(std::nullopt); !created.ok())
        return created;
    return append(field(Header));
}

Status PairJournal::noteTemporary(const QString &name, const FileStamp &stamp)
{
    return append(field("T") + field(fileaccess::os::encodeName(name)) + number(stamp.device) + number(stamp.inode));
}

Status PairJournal::commit(const std::optional<Half> &image, const std::optional<Half> &info, bool imageExists)
{
    if (image && imageExists) {
        if (const Status removed = mFolder.remove(ImageBackup); !removed.ok())
            return removed;
        // Without links (some file systems have none) a failed info rename cannot be undone; the
        // record then lets the next Combine finish the pair instead.
        if (mFolder.link(image->name, ImageBackup).ok()) {
            const auto stamp = mFolder.stamp(ImageBackup);
            if (!stamp)
                return stamp.status();
            mBackup = *stamp;
        }
    }
    const auto half = [](const std::optional<Half> &h) {
        if (!h)
            return field({}) + identity({});
        return field(fileaccess::os::encodeName(h->name)) + identity(h->temporary);
    };
    const QByteArray record = field("C") + half(image) + half(info) + field(imageExists ? "1" : "0")
        + field(mBackup ? "1" : "0") + identity(mBackup.value_or(FileStamp{})) + field("E");
    if (const Status appended = append(record); !appended.ok())
        return appended;
    if (const Status synced = mFile->sync(); !synced.ok())
        return synced;
    return mFolder.sync();
}

void PairJournal::finish()
{
    if (mBackup) {
        // The journal goes only once the backup is gone: without it, the backup would be a file
        // nobody can account for.
        const auto backup = mFolder.stamp(ImageBackup);
        const bool ours = backup && backup->device == mBackup->device && backup->inode == mBackup->inode;
        if ((!backup && backup.error() != ENOENT) || (ours && !mFolder.remove(ImageBackup).ok())) {
            mFile->release(); // the next recovery removes what is left
            mFile.reset();
            return;
        }
    }
    mFile->discard();
    mFile.reset();
}

} // namespace novu
