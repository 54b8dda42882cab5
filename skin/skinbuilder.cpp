#include "skin/skinbuilder.h"

#include "skin/errors.h"
#include "skin/fileaccess.h"
#include "skin/infofile.h"
#include "skin/pairjournal.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace novu {

namespace {

// The bar's maximum. Position 0 is the reset before any work and position n is shown as slot n
// starts, so the bar is already full while the last slot is being copied.
constexpr int Steps = SkinProject::SlotCount;

/// Marks the builder busy for the length of a command, also when it ends by an exception.
class RunningGuard
{
public:
    explicit RunningGuard(bool &running) : mRunning(running) { mRunning = true; }
    ~RunningGuard() { mRunning = false; }
    RunningGuard(const RunningGuard &) = delete;
    RunningGuard &operator=(const RunningGuard &) = delete;

private:
    bool &mRunning;
};

// Has to be called before a RunningGuard is made. A guard made by a refused second start would
// clear the flag on its way out, while the first command is still running.
void refuseIfRunning(bool running)
{
    if (running)
        throw IoError(QStringLiteral("結合または解凍の実行中は、新たに開始できません"));
}

// Pumping events can run other code of the program, which may change the project or call the
// builder again. Callers therefore set mRunning before the first step and read a slot's path after
// its step.
void step(ProgressObserver &progress, int position)
{
    progress.setProgress(Steps, position);
    progress.pumpEvents();
}

/// The output name must stay inside the program folder: it may come from a skin info file that
/// someone else wrote.
void checkOutputName(const QString &name)
{
    const auto refuse = [&](const QString &why) {
        throw IoError(
            QStringLiteral("出力ファイル名「%1」は%2ため使えません、プログラムのフォルダーの中の名前を指定してください")
                .arg(name, why));
    };
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        refuse(QStringLiteral("絶対パスの"));
#ifdef _WIN32
    // A drive ("C:\\skins", "C:skins") leaves the folder as a leading slash does.
    if (name.size() >= 2 && name.at(1) == u':')
        refuse(QStringLiteral("絶対パスの"));
#endif
    const QList<QStringView> parts = QStringView(name).split(u'/');
    for (QStringView part : parts)
        for (QStringView piece : part.split(u'\\'))
            if (piece == u"..")
                refuse(QStringLiteral("「..」を含む"));
    if (name.contains(QChar(0)))
        refuse(QStringLiteral("使えない文字を含む"));
}

// Works on the text of the path: a relative path is taken from the current folder and
// "/a/x/../b.bmp" becomes "/a/b.bmp", but links are not followed. Files reached through links are
// recognised by their stamps instead.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

/// A file to be replaced: the file its name ends at through any links (the link stays a link),
/// its folder held open, and the file as it stands.
struct Target
{
    explicit Target(const QString &path)
        : resolved(fileaccess::resolveLinks(path)), folder(fileaccess::folderOf(resolved)),
          name(fileaccess::nameOf(resolved))
    { }

    /// Ok when it may be replaced, or the reason.
    fileaccess::Status check()
    {
        if (!folder.isOpen())
            return folder.error();
        return folder.refusalToReplace(name, &existing);
    }

    /// Throws IoError with format (its file as %1, the reason as %2) unless check() passes. A
    /// missing folder is named as such.
    void require(const QString &format, const QString &file)
    {
        const fileaccess::Status status = check();
        if (status.ok())
            return;
        if (!folder.isOpen() && status.error() == ENOENT)
            throw IoError(format.arg(file, QStringLiteral("フォルダー %1 がありません").arg(folder.path())));
        fileaccess::check(status, format, file);
    }

    std::optional<std::uint32_t> mode() const
    {
        return existing ? std::optional<std::uint32_t>(existing->mode) : std::nullopt;
    }

    // Declared first because folder and name are initialised from it, and members are initialised
    // in the order of their declaration.
    QString resolved;
    fileaccess::Folder folder;
    QString name;
    std::optional<fileaccess::FileStamp> existing;
};

[[noreturn]] void refuseSelfCopy(int n, const QString &slotPath, const QString &imagePath)
{
    throw IoError(
        QStringLiteral("スロット %1 のファイル %2 は書き出し中のスキン画像ファイル %3 そのものなので、結合できません")
            .arg(n)
            .arg(slotPath, imagePath));
}

const QString ImageWhat = QStringLiteral("スキン画像ファイル");
const QString InfoWhat = QStringLiteral("情報ファイル");
const QString PieceWhat = QStringLiteral("ファイル");
const QString CannotWrite = QStringLiteral("%1 %2 に書き込めません（%3）");
const QString CannotCreateImage = QStringLiteral("スキン画像ファイル %1 を作成できません（%2）");
const QString CannotCreateInfo = QStringLiteral("情報ファイル %1 を作成できません（%2）");
const QString CannotCreatePiece = QStringLiteral("ファイル %1 を作成できません（%2）");
const QString CannotOpen = QStringLiteral("ファイル %1 を開けません（%2）");
const QString CannotCreateTemporary = QStringLiteral("%1 %2 の一時ファイル %3 を作成できません（%4）");

std::optional<fileaccess::FileStamp> stampOfPath(const QString &path)
{
    return fileaccess::stampOf(path).optional();
}

/// Whether two open files hold the same bytes, read from their starts.
bool sameBytes(fileaccess::InputFile &a, fileaccess::InputFile &b)
{
    if (a.stamp().size != b.stamp().size)
        return false;
    constexpr qint64 Chunk = 1 << 20;
    QByteArray x(Chunk, Qt::Uninitialized), y(Chunk, Qt::Uninitialized);
    for (qint64 at = 0; at < a.stamp().size; at += Chunk) {
        const qint64 want = std::min(Chunk, a.stamp().size - at);
        if (a.readAt(x.data(), want, at) != want || b.readAt(y.data(), want, at) != want
            || std::memcmp(x.constData(), y.constData(), size_t(want)) != 0)
            return false;
    }
    return true;
}

/// The staging folder of novu-skin's split, beside the pieces, held open by its bare name (a link
/// of that name is removed, never followed). The new pieces are written there; then a commit
/// record listing them is synced, and only then are they renamed into place. A run that dies
/// during the renames is finished by the next one, which finds the record: every piece new.
/// Without a record the renames never began, and every earlier piece is still in place.
class StagedPieces
{
public:
    static inline const QString StagingName = QStringLiteral(".novu-split");
    static inline const QString CommitName = QStringLiteral("commit");

    explicit StagedPieces(fileaccess::Folder &folder) : mFolder(folder) { }
    ~StagedPieces()
    {
        if (!mKept)
            clear();
    }
    StagedPieces(const StagedPieces &) = delete;
    StagedPieces &operator=(const StagedPieces &) = delete;

    static QString backupName(int n) { return QStringLiteral("ss%1.old").arg(n); }

    /// Finishes the renames of a run that died during them, then removes what it left. Throws
    /// IoError, changing nothing, when what is there is not what this program left.
    void recover()
    {
        const QString path = mFolder.pathOf(StagingName);
        const auto refuse = [&](const QString &why) {
            throw IoError(
                QStringLiteral("前回中断された解凍のフォルダー %1 は使えません（%2）、ファイルは何も変更していません。"
                               "中身を確かめてから %1 を取り除いてください")
                    .arg(path, why));
        };
        const auto kind = mFolder.stamp(StagingName);
        if (!kind) {
            if (kind.error() != ENOENT)
                fileaccess::check(kind.status(), QStringLiteral("%1 を調べられません（%2）"), path);
            return;
        }
        if (kind->kind == fileaccess::os::Kind::Link) {
            // Only the link goes: what it points to is not ours.
            fileaccess::check(mFolder.remove(StagingName), QStringLiteral("%1 を消せません（%2）"), path);
            return;
        }
        if (kind->kind != fileaccess::os::Kind::Folder || kind->owner != fileaccess::os::currentUser())
            refuse(kind->kind != fileaccess::os::Kind::Folder
                       ? QStringLiteral("フォルダーではありません")
                       : QStringLiteral("このプログラムがこのユーザーのために作ったものではありません"));
        open();
        fileaccess::check(mStaging->error(), QStringLiteral("%1 を開けません（%2）"), path);
        if (const auto record = readCommit(refuse)) {
            // Check every piece before the first rename, so that a refusal changes nothing.
            std::array<bool, SkinProject::SlotCount> staged{};
            for (int n = 1; n <= SkinProject::SlotCount; ++n) {
                const fileaccess::FileStamp &want = (*record)[std::size_t(n - 1)];
                const auto there = mStaging->stamp(SkinBuilder::pieceName(n));
                const auto placed = mFolder.stamp(SkinBuilder::pieceName(n));
                staged[std::size_t(n - 1)] = there.ok();
                const auto &piece = there ? there : placed;
                if (!piece || piece->kind != fileaccess::os::Kind::File || !piece->sameFile(want)
                    || piece->size != want.size || piece->owner != fileaccess::os::currentUser())
                    refuse(QStringLiteral("%1 が記録と違います").arg(mFolder.pathOf(SkinBuilder::pieceName(n))));
            }
            for (int n = 1; n <= SkinProject::SlotCount; ++n) {
                if (staged[std::size_t(n - 1)])
                    fileaccess::check(
                        mStaging->renameInto(SkinBuilder::pieceName(n), mFolder, SkinBuilder::pieceName(n)),
                        QStringLiteral("ファイル %1 に書き込めません（%2）"),
                        mFolder.pathOf(SkinBuilder::pieceName(n)));
            }
            fileaccess::check(mFolder.sync(), QStringLiteral("フォルダー %1 をディスクに書き込めません（%2）"),
                              mFolder.path());
        }
        fileaccess::check(clear(), QStringLiteral("前回中断された解凍のフォルダー %1 を消せません（%2）"), path);
    }

    /// Makes the staging folder, new, and holds it open.
    fileaccess::Status create()
    {
        if (const fileaccess::Status made = mFolder.makeFolder(StagingName); !made.ok())
            return made;
        open();
        return mStaging->error();
    }

    fileaccess::Folder &staging() { return *mStaging; }
    /// Leaves the staging folder to the next run, which finishes the renames.
    void keep() { mKept = true; }
    /// Drops the commit record: the renames are being undone.
    fileaccess::Status withdraw() { return mStaging->remove(CommitName); }

    /// Records the staged pieces as complete and syncs the record: from now on a recovery
    /// finishes the renames.
    fileaccess::Status commit(const std::array<fileaccess::FileStamp, SkinProject::SlotCount> &pieces)
    {
        QByteArray record = CommitHeader + '\0';
        for (const fileaccess::FileStamp &piece : pieces)
            record += QByteArray::number(qulonglong(piece.device)) + '\0' + QByteArray::number(qulonglong(piece.inode))
                + '\0' + QByteArray::number(piece.size) + '\0';
        record += "E";
        record += '\0';
        fileaccess::NewFile file(*mStaging, CommitName);
        fileaccess::Status status = file.create(std::nullopt);
        if (status.ok())
            status = file.write(record.constData(), record.size());
        if (status.ok())
            status = file.finish();
        if (status.ok())
            file.release();
        if (status.ok())
            status = mStaging->sync();
        return status;
    }

    /// Removes the staging folder and what it holds: only the names this program puts there.
    fileaccess::Status clear()
    {
        if (!mStaging) {
            const auto there = mFolder.stamp(StagingName);
            if (!there)
                return there.error() == ENOENT ? fileaccess::Status() : there.status();
            open();
        }
        if (!mStaging->isOpen())
            return mStaging->error();
        for (int n = 1; n <= SkinProject::SlotCount; ++n) {
            for (const QString &name : {SkinBuilder::pieceName(n), backupName(n)}) {
                if (const fileaccess::Status status = mStaging->remove(name); !status.ok())
                    return status;
            }
        }
        if (const fileaccess::Status status = mStaging->remove(CommitName); !status.ok())
            return status;
        mStaging.reset();
        return mFolder.removeFolder(StagingName);
    }

private:
    static inline const QByteArray CommitHeader = QByteArrayLiteral("novu-split 1");

    void open() { mStaging.emplace(mFolder, StagingName); }

    /// The commit record, or nothing when there is none or it is torn (then it was never synced,
    /// and no rename began).
    template <typename Refuse>
    std::optional<std::array<fileaccess::FileStamp, SkinProject::SlotCount>> readCommit(const Refuse &refuse)
    {
        const auto stamp = mStaging->stamp(CommitName);
        if (!stamp)
            return std::nullopt;
        if (stamp->kind != fileaccess::os::Kind::File || stamp->owner != fileaccess::os::currentUser()
            || stamp->links != 1 || stamp->size > 4096)
            refuse(QStringLiteral("%1 はこのプログラムの記録ではありません").arg(mStaging->pathOf(CommitName)));
        fileaccess::InputFile in(*mStaging, CommitName);
        QByteArray bytes(4097, Qt::Uninitialized);
        const qint64 got = in.isOpen() ? in.read(bytes.data(), bytes.size()) : -1;
        fileaccess::check(got < 0 ? in.status() : fileaccess::Status(), QStringLiteral("%1 を読み込めません（%2）"),
                          mStaging->pathOf(CommitName));
        bytes.truncate(qsizetype(got));
        const QList<QByteArray> fields = bytes.split('\0');
        constexpr qsizetype Fields = 1 + 3 * SkinProject::SlotCount + 1;
        if (fields.size() < Fields + 1 || fields.front() != CommitHeader || fields[Fields - 1] != "E")
            return std::nullopt;
        std::array<fileaccess::FileStamp, SkinProject::SlotCount> pieces;
        for (int n = 0; n < SkinProject::SlotCount; ++n) {
            pieces[std::size_t(n)].device = fields[1 + 3 * n].toULongLong();
            pieces[std::size_t(n)].inode = fields[2 + 3 * n].toULongLong();
            pieces[std::size_t(n)].size = fields[3 + 3 * n].toLongLong();
        }
        return pieces;
    }

    fileaccess::Folder &mFolder;
    std::optional<fileaccess::Folder> mStaging;
    bool mKept = false;
};

} // namespace

/// The skin image file as it is being written: its name, the file it replaces and the temporary.
/// A slot that is any of them would copy itself.
/// The skin image file as it is being written: its name, the file it replaces and the temporary.
/// A slot that is any of them would copy itself.
struct ImageIdentity
{
    QString path;
    std::optional<fileaccess::FileStamp> target;
    fileaccess::FileStamp temporary;

    bool isImage(const QString &slotPath, const std::optional<fileaccess::FileStamp> &slot) const
    {
        // The name is compared first because it also matches when no image exists yet and there is
        // no stamp to compare.
        if (cleanAbsolute(slotPath) == cleanAbsolute(path))
            return true;
        // Catches another name for the same file, such as a link to the earlier image, and a slot
        // that points at the temporary. Without a stamp for the slot, the name alone decides.
        return slot && ((target && slot->sameFile(*target)) || slot->sameFile(temporary));
    }
};

SkinBuilder::SkinBuilder(QString programFolder) : mProgramFolder(std::move(programFolder)) { }

QString SkinBuilder::pieceName(int n)
{
    return QStringLiteral("ss%1.bmp").arg(n);
}

QString SkinBuilder::imagePath(const SkinProject &project) const
{
    // Plain concatenation: "/skins/" and "blue" give "/skins/blue.bmp". Without the folder's final
    // slash the result would be "/skinsblue.bmp".
    return mProgramFolder + project.outputName() + QStringLiteral(".bmp");
}

QString SkinBuilder::infoPath(const SkinProject &project) const
{
    return mProgramFolder + project.outputName() + QStringLiteral(".txt");
}

void SkinBuilder::combine(SkinProject &project, ProgressObserver &progress)
{
    using fileaccess::check;
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);

    // The output name is taken once, now, for both files: a name edited while the slots are
    // copied must not give an image of one name and an info file of another.
    const QString outputName = project.outputName();
    checkOutputName(outputName);
    const QString imageFile = mProgramFolder + outputName + QStringLiteral(".bmp");
    const QString infoFile = mProgramFolder + outputName + QStringLiteral(".txt");
    Target image(imageFile);
    image.require(CannotCreateImage, imageFile);
    Target info(infoFile);
    if (!info.folder.isOpen())
        info.require(CannotCreateInfo, infoFile);
    const bool oneFolder = image.folder.sameFolder(info.folder);

    // The folders actually written are locked (not the program folder), so that any two
    // Combines that would write the same files take turns.
    check(image.folder.lock(), CannotCreateImage, imageFile);
    if (!oneFolder)
        check(info.folder.lock(), CannotCreateInfo, infoFile);
    PairJournal imageJournal(image.folder);
    std::optional<PairJournal> otherJournal;
    if (!oneFolder)
        otherJournal.emplace(info.folder);
    PairJournal &infoJournal = oneFolder ? imageJournal : *otherJournal;
    imageJournal.recover();
    if (!oneFolder)
        infoJournal.recover();
    check(imageJournal.begin(), CannotCreateImage, imageFile);

    fileaccess::NewFile imageTemp(image.folder, PairJournal::ImageTemporary);
    const QString imageTempPath = image.folder.pathOf(PairJournal::ImageTemporary);
    check(imageTemp.create(image.mode()), CannotCreateTemporary, ImageWhat, imageFile, imageTempPath);
    const fileaccess::FileStamp temporary =
        check(imageTemp.stamp(), CannotCreateTemporary, ImageWhat, imageFile, imageTempPath);
    check(imageJournal.noteTemporary(PairJournal::ImageTemporary, temporary), CannotCreateImage, imageFile);
    const ImageIdentity identity{imageFile, image.existing, temporary};

    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        appendSlot(n, project.slotPath(n), imageTemp, identity);
    }
    const fileaccess::FileStamp newImage = check(imageTemp.stamp(), CannotWrite, ImageWhat, imageFile);
    check(imageTemp.finish(), CannotWrite, ImageWhat, imageFile);

    // The info file's texts are taken now, after the last slot.
    const QByteArray infoBytes = infofile::encode(project, mStats);
    info.require(CannotCreateInfo, infoFile);
    if (info.existing && image.existing && info.existing->sameFile(*image.existing))
        throw IoError(QStringLiteral("情報ファイル %1 はスキン画像ファイル %2 と同じファイルなので、書き込めません")
                          .arg(infoFile, imageFile));
    if (!oneFolder)
        check(infoJournal.begin(), CannotCreateInfo, infoFile);
    fileaccess::NewFile infoTemp(info.folder, PairJournal::InfoTemporary);
    const QString infoTempPath = info.folder.pathOf(PairJournal::InfoTemporary);
    check(infoTemp.create(info.mode()), CannotCreateTemporary, InfoWhat, infoFile, infoTempPath);
    check(infoJournal.noteTemporary(PairJournal::InfoTemporary,
                                    check(infoTemp.stamp(), CannotCreateTemporary, InfoWhat, infoFile, infoTempPath)),
          CannotCreateInfo, infoFile);
    check(infoTemp.write(infoBytes.constData(), infoBytes.size()), CannotWrite, InfoWhat, infoFile);
    const fileaccess::FileStamp newInfo = check(infoTemp.stamp(), CannotWrite, InfoWhat, infoFile);
    check(infoTemp.finish(), CannotWrite, InfoWhat, infoFile);

    const PairJournal::Half imageHalf{image.name, newImage}, infoHalf{info.name, newInfo};
    if (oneFolder) {
        check(imageJournal.commit(imageHalf, infoHalf, image.existing.has_value()), CannotWrite, ImageWhat, imageFile);
    } else {
        check(imageJournal.commit(imageHalf, std::nullopt, image.existing.has_value()), CannotWrite, ImageWhat,
              imageFile);
        check(infoJournal.commit(std::nullopt, infoHalf, false), CannotWrite, InfoWhat, infoFile);
    }
    // The two renames follow each other with nothing between them: a crash in between leaves a
    // state that the journal lets the next Combine finish.
    check(imageTemp.commit(image.name), CannotWrite, ImageWhat, imageFile);
    if (const fileaccess::Status renamed = infoTemp.commit(info.name); !renamed.ok()) {
        const bool undone = imageJournal.hasBackup() ? image.folder.rename(PairJournal::ImageBackup, image.name).ok()
                                                     : !image.existing && image.folder.remove(image.name).ok();
        if (undone)
            throw IoError(QStringLiteral("情報ファイル %1 に書き込めません（%2）、スキン画像ファイルは元のままです")
                              .arg(infoFile, renamed.reason()));
        imageJournal.keep();
        infoJournal.keep();
        infoTemp.release();
        throw IoError(QStringLiteral("情報ファイル %1 に書き込めません（%2）、スキン画像ファイル %3 "
                                     "は新しくなっています（情報ファイルは次の結合のはじめに新しくなります）")
                          .arg(infoFile, renamed.reason(), imageFile));
    }
    fileaccess::Status synced = image.folder.sync();
    if (synced.ok() && !oneFolder)
        synced = info.folder.sync();
    imageJournal.finish();
    if (!oneFolder)
        infoJournal.finish();
    mLastImage = image.folder.pathOf(image.name);
    mLastImageStamp = image.folder.stamp(image.name).optional();
    check(synced,
          QStringLiteral("スキン画像ファイル %1 と情報ファイル %2 "
                         "は新しくなりましたが、ディスクに書き込まれたかを確かめられません（%3）"),
          imageFile, infoFile);
}

void SkinBuilder::appendSlot(int n, const QString &path, fileaccess::NewFile &image, const ImageIdentity &identity)
{
    if (path.isEmpty())
        throw IoError(
            QStringLiteral("スロット %1（%2）のファイルが指定されていません").arg(n).arg(SkinProject::slot(n).caption));
    if (identity.isImage(path, stampOfPath(path)))
        refuseSelfCopy(n, path, identity.path);
    fileaccess::InputFile slot(path);
    fileaccess::check(slot.status(), QStringLiteral("スロット %1 のファイル %2 を開けません（%3）"), QString::number(n),
                      path);
    // Checked again on the open file: the name may have been swapped meanwhile.
    if (identity.isImage(path, slot.stamp()))
        refuseSelfCopy(n, path, identity.path);

    qint64 copied = 0;
    bool readFailed = false;
    const fileaccess::Status copy = image.copyFrom(slot, -1, copied, readFailed);
    if (!mStats.setFromLength(n, copied))
        throw IoError(QStringLiteral("スロット %1 のファイル %2 は大きすぎて、読み込み回数を情報ファイルに書けません")
                          .arg(n)
                          .arg(path));
    if (readFailed)
        fileaccess::check(copy, QStringLiteral("スロット %1 のファイル %2 を読み込めません（%3）"), QString::number(n),
                          path);
    fileaccess::check(copy, CannotWrite, ImageWhat, identity.path);
    // The disk writes this slot while the next is copied, rather than all of them at the end.
    image.startWriteback();
}

void SkinBuilder::split(const std::function<QString()> &chooseFile, const QString &outputFolder,
                        ProgressObserver &progress)
{
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);
    const QString chosen = chooseFile();
    if (chosen.isEmpty())
        return;
    splitStaged(chosen, outputFolder.isEmpty() ? QStringLiteral(".") : outputFolder, statsFor(chosen), progress);
}

ReadStats SkinBuilder::statsFor(const QString &imageFile) const
{
    fileaccess::InputFile image(imageFile);
    fileaccess::check(image.status(), CannotOpen, imageFile);
    const qint64 size = image.stamp().size;
    QStringList why;
    const auto fits = [&](const ReadStats &stats, const QString &from) {
        if (stats.totalLength() == size)
            return true;
        why.append(QStringLiteral("%1 の読み込みの統計は %2 バイトで、%3 バイトではありません")
                       .arg(from)
                       .arg(stats.totalLength())
                       .arg(size));
        return false;
    };
    const QString name = fileaccess::nameOf(imageFile);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString beside =
        imageFile.left(imageFile.size() - name.size()) + (dot < 0 ? name : name.left(dot)) + QStringLiteral(".txt");
    QStringList infoFiles{beside};
    if (!mLastInfoFile.isEmpty() && mLastInfoFile != beside)
        infoFiles.append(mLastInfoFile);
    for (const QString &infoFile : std::as_const(infoFiles)) {
        try {
            const infofile::StatsReading reading =
                infofile::readStats(infofile::checkedLines(infofile::readBytes(infoFile), infoFile));
            if (!reading.problems.isEmpty())
                why.append(QStringLiteral("情報ファイル %1 の読み込みの統計が正しくありません").arg(infoFile));
            else if (fits(reading.stats, infoFile))
                return reading.stats;
        } catch (const IoError &e) {
            why.append(e.text());
        }
    }
    // This run's statistics cut the image the last Combine wrote, also when it was copied since.
    if (mLastImageStamp && stampOfPath(mLastImage) == mLastImageStamp && size == mStats.totalLength()) {
        fileaccess::InputFile written(mLastImage);
        if (written.isOpen() && written.stamp() == *mLastImageStamp && sameBytes(image, written))
            return mStats;
    }
    throw IoError(QStringLiteral("ファイル %1 を解凍できません、その読み込みの統計を持つ情報ファイルがありません（%2）")
                      .arg(imageFile, why.join(QStringLiteral("、"))));
}

void SkinBuilder::copyPiece(fileaccess::OutputFile &out, const QString &piece, std::int64_t length,
                            fileaccess::InputFile &input, const QString &chosen)
{
    qint64 copied = 0;
    bool readFailed = false;
    const fileaccess::Status copy = out.copyFrom(input, length, copied, readFailed);
    if (readFailed)
        fileaccess::check(copy, QStringLiteral("ファイル %1 を読み込めません（%2）"), chosen);
    fileaccess::check(copy, CannotWrite, PieceWhat, piece);
    if (copied < length)
        throw IoError(
            QStringLiteral("ファイル %1 は途中で終わっています（%2 には %3 バイト必要ですが、%4 バイトしかありません）")
                .arg(chosen, piece)
                .arg(length)
                .arg(copied));
}

void SkinBuilder::split(const QString &imageFile, const QString &folder, const ReadStats &stats,
                        ProgressObserver &progress)
{
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);
    splitStaged(imageFile, folder, stats, progress);
}

void SkinBuilder::splitStaged(const QString &imageFile, const QString &folder, const ReadStats &stats,
                              ProgressObserver &progress)
{
    using fileaccess::check;
    fileaccess::Folder out(folder);
    check(out.error(), QStringLiteral("フォルダー %1 を開けません（%2）"), folder);
    const auto piecePath = [&](int n) { return out.pathOf(SkinBuilder::pieceName(n)); };
    check(out.lock(), CannotCreatePiece, piecePath(1));
    StagedPieces staging(out);
    staging.recover();

    fileaccess::InputFile input(imageFile);
    check(input.status(), CannotOpen, imageFile);
    std::array<std::optional<fileaccess::FileStamp>, SkinProject::SlotCount> existing;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        auto &old = existing[std::size_t(n - 1)];
        check(out.refusalToReplace(SkinBuilder::pieceName(n), &old), CannotCreatePiece, piecePath(n));
        if (old && old->sameFile(input.stamp()))
            throw IoError(QStringLiteral("%1 は解凍するファイル %2 そのものなので、上書きできません")
                              .arg(piecePath(n), imageFile));
    }
    check(staging.create(), CannotCreatePiece, piecePath(1));

    std::array<fileaccess::FileStamp, SkinProject::SlotCount> written;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        fileaccess::NewFile file(staging.staging(), SkinBuilder::pieceName(n));
        const auto &old = existing[std::size_t(n - 1)];
        check(file.create(old ? std::optional<std::uint32_t>(old->mode) : std::nullopt), CannotCreatePiece,
              piecePath(n));
        copyPiece(file, piecePath(n), stats.slotLength(n), input, imageFile);
        written[std::size_t(n - 1)] = check(file.stamp(), CannotWrite, PieceWhat, piecePath(n));
        check(file.finish(), CannotWrite, PieceWhat, piecePath(n));
        file.release(); // renamed into place below, or removed with the staging folder
    }

    // The earlier pieces keep a second name until every new one is in place, so that a failure
    // midway can put them all back.
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        if (existing[std::size_t(n - 1)])
            check(out.linkInto(SkinBuilder::pieceName(n), staging.staging(), StagedPieces::backupName(n)), CannotWrite,
                  PieceWhat, piecePath(n));
    }
    check(staging.commit(written), CannotWrite, PieceWhat, piecePath(1));
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const fileaccess::Status renamed =
            staging.staging().renameInto(SkinBuilder::pieceName(n), out, SkinBuilder::pieceName(n));
        if (renamed.ok())
            continue;
        if (!staging.withdraw().ok()) {
            staging.keep();
            throw IoError(QStringLiteral("ファイル %1 に書き込めません（%2）、残りは次の解凍のはじめに新しくなります")
                              .arg(piecePath(n), renamed.reason()));
        }
        bool undone = true;
        for (int k = 1; k < n; ++k) {
            undone = (existing[std::size_t(k - 1)]
                          ? staging.staging().renameInto(StagedPieces::backupName(k), out, SkinBuilder::pieceName(k))
                          : out.remove(SkinBuilder::pieceName(k)))
                         .ok()
                && undone;
        }
        if (undone)
            throw IoError(QStringLiteral("ファイル %1 に書き込めません（%2）、ss1.bmp から ss19.bmp は元のままです")
                              .arg(piecePath(n), renamed.reason()));
        staging.keep(); // the earlier pieces' second names stay there
        throw IoError(
            QStringLiteral("ファイル %1 に書き込めません（%2）、ss1.bmp から ss%3.bmp は新しくなっている場合があります")
                .arg(piecePath(n), renamed.reason())
                .arg(n - 1));
    }
    check(
        out.sync(),
        QStringLiteral("ss1.bmp から ss19.bmp は新しくなりましたが、ディスクに書き込まれたかを確かめられません（%1）"));
}

} // namespace novu
