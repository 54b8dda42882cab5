#include "skin/skinbuilder.h"

#include "skin/errors.h"
#include "skin/fileaccess.h"
#include "skin/infofile.h"
#include "skin/pairjournal.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <optional>

namespace novu {

namespace {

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

void refuseIfRunning(bool running)
{
    if (running)
        throw IoError(QStringLiteral("結合または解凍の実行中は、新たに開始できません"));
}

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
    const QList<QStringView> parts = QStringView(name).split(u'/');
    for (QStringView part : parts)
        for (QStringView piece : part.split(u'\\'))
            if (piece == u"..")
                refuse(QStringLiteral("「..」を含む"));
    if (name.contains(QChar(0)))
        refuse(QStringLiteral("使えない文字を含む"));
}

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

std::optional<fileaccess::FileStamp> stampOfPath(const QString &path)
{
    return fileaccess::stampOf(path).optional();
}

/// The staging folder of novu-skin's split, beside the pieces: the names in it, and its removal
/// (after every run, and before one, when an interrupted run left it).
class StagedPieces
{
public:
    static inline const QString StagingName = QStringLiteral(".novu-split");

    explicit StagedPieces(fileaccess::Folder &folder) : mFolder(folder) { }
    ~StagedPieces() { clear(); }
    StagedPieces(const StagedPieces &) = delete;
    StagedPieces &operator=(const StagedPieces &) = delete;

    static QString pieceName(int n) { return QStringLiteral("ss%1.bmp").arg(n); }
    static QString staged(const QString &name) { return StagingName + u'/' + name; }
    static QString backupName(int n) { return QStringLiteral("ss%1.old").arg(n); }

    /// Removes the staging folder and what it holds.
    fileaccess::Status clear()
    {
        fileaccess::Folder staging(mFolder.pathOf(StagingName));
        if (!staging.isOpen())
            return staging.error().error() == ENOENT ? fileaccess::Status() : staging.error();
        for (int n = 1; n <= SkinProject::SlotCount; ++n) {
            for (const QString &name : {pieceName(n), backupName(n)}) {
                if (const fileaccess::Status status = staging.remove(name); !status.ok())
                    return status;
            }
        }
        return mFolder.removeFolder(StagingName);
    }

private:
    fileaccess::Folder &mFolder;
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
        if (cleanAbsolute(slotPath) == cleanAbsolute(path))
            return true;
        return slot && ((target && slot->sameFile(*target)) || slot->sameFile(temporary));
    }
};

SkinBuilder::SkinBuilder(QString programFolder) : mProgramFolder(std::move(programFolder)) { }

QString SkinBuilder::imagePath(const SkinProject &project) const
{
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

    checkOutputName(project.outputName());
    const QString imageFile = imagePath(project);
    fileaccess::Folder program(mProgramFolder);
    check(program.error(), CannotCreateImage, imageFile);
    check(program.lock(), CannotCreateImage, imageFile);
    PairJournal journal(program);
    check(journal.recover(), QStringLiteral("フォルダー %1 で前回中断された結合を片付けられません（%2）"),
          mProgramFolder);

    Target image(imageFile);
    image.require(CannotCreateImage, imageFile);
    check(journal.begin(image.folder.path()), CannotCreateImage, imageFile);
    fileaccess::NewFile imageTemp(image.folder, PairJournal::ImageTemporary);
    check(imageTemp.create(image.mode()), CannotCreateImage, imageFile);
    const fileaccess::FileStamp temporary = check(imageTemp.stamp(), CannotCreateImage, imageFile);
    const ImageIdentity identity{imageFile, image.existing, temporary};

    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        appendSlot(n, project.slotPath(n), imageTemp, identity);
    }
    check(imageTemp.finish(), CannotWrite, ImageWhat, imageFile);

    // The info file's name is taken now, after the last slot, like its texts.
    checkOutputName(project.outputName());
    const QString infoFile = infoPath(project);
    const QByteArray infoBytes = infofile::encode(project, mStats);
    Target info(infoFile);
    info.require(CannotCreateInfo, infoFile);
    if (info.existing && image.existing && info.existing->sameFile(*image.existing))
        throw IoError(QStringLiteral("情報ファイル %1 はスキン画像ファイル %2 と同じファイルなので、書き込めません")
                          .arg(infoFile, imageFile));
    fileaccess::NewFile infoTemp(info.folder, PairJournal::InfoTemporary);
    check(journal.noteFolder(info.folder.path()), CannotCreateInfo, infoFile);
    check(infoTemp.create(info.mode()), CannotCreateInfo, infoFile);
    check(infoTemp.write(infoBytes.constData(), infoBytes.size()), CannotWrite, InfoWhat, infoFile);
    check(infoTemp.finish(), CannotWrite, InfoWhat, infoFile);

    check(journal.commit(image.folder, image.name, temporary, info.folder, info.name, image.existing.has_value()),
          CannotWrite, ImageWhat, imageFile);
    // The two renames follow each other with nothing between them: a crash in between leaves a
    // state that the journal lets the next Combine finish.
    check(imageTemp.commit(image.name), CannotWrite, ImageWhat, imageFile);
    if (const fileaccess::Status renamed = infoTemp.commit(info.name); !renamed.ok()) {
        const bool undone = journal.hasBackup() ? image.folder.rename(PairJournal::ImageBackup, image.name).ok()
                                                : !image.existing && image.folder.remove(image.name).ok();
        if (undone)
            throw IoError(QStringLiteral("情報ファイル %1 に書き込めません（%2）、スキン画像ファイルは元のままです")
                              .arg(infoFile, renamed.reason()));
        journal.keep();
        infoTemp.release();
        throw IoError(QStringLiteral("情報ファイル %1 に書き込めません（%2）、スキン画像ファイル %3 "
                                     "は新しくなっています（情報ファイルは次の結合のはじめに新しくなります）")
                          .arg(infoFile, renamed.reason(), imageFile));
    }
    fileaccess::Status synced = image.folder.sync();
    if (synced.ok() && info.folder.path() != image.folder.path())
        synced = info.folder.sync();
    journal.finish();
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
    split(chooseFile, outputFolder, mStats, progress);
}

void SkinBuilder::split(const std::function<QString()> &chooseFile, const QString &outputFolder, const ReadStats &stats,
                        ProgressObserver &progress)
{
    using fileaccess::check;
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);
    const QString chosen = chooseFile();
    if (chosen.isEmpty())
        return;
    fileaccess::InputFile input(chosen);
    check(input.status(), CannotOpen, chosen);
    QString prefix = outputFolder;
    if (!prefix.isEmpty() && !prefix.endsWith(u'/'))
        prefix += u'/';
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        const QString piece = prefix + QStringLiteral("ss%1.bmp").arg(n);
        const auto existing = stampOfPath(piece);
        if (existing && existing->sameFile(input.stamp()))
            throw IoError(
                QStringLiteral("%1 は解凍するファイル %2 そのものなので、上書きできません").arg(piece, chosen));
        fileaccess::InPlaceFile out;
        check(out.open(piece), CannotCreatePiece, piece);
        copyPiece(out, piece, stats.slotLength(n), input, chosen);
        check(out.close(), CannotWrite, PieceWhat, piece);
    }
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

void SkinBuilder::splitAll(const QString &imageFile, const QString &folder, const ReadStats &stats,
                           ProgressObserver &progress)
{
    using fileaccess::check;
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);
    fileaccess::Folder out(folder);
    check(out.error(), QStringLiteral("フォルダー %1 を開けません（%2）"), folder);
    const auto piecePath = [&](int n) { return out.pathOf(StagedPieces::pieceName(n)); };
    check(out.lock(), CannotCreatePiece, piecePath(1));
    StagedPieces staging(out);
    check(staging.clear(), QStringLiteral("前回中断された解凍のフォルダー %1 を消せません（%2）"),
          out.pathOf(StagedPieces::StagingName));

    fileaccess::InputFile input(imageFile);
    check(input.status(), CannotOpen, imageFile);
    std::array<std::optional<fileaccess::FileStamp>, SkinProject::SlotCount> existing;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        auto &old = existing[std::size_t(n - 1)];
        check(out.refusalToReplace(StagedPieces::pieceName(n), &old), CannotCreatePiece, piecePath(n));
        if (old && old->sameFile(input.stamp()))
            throw IoError(QStringLiteral("%1 は解凍するファイル %2 そのものなので、上書きできません")
                              .arg(piecePath(n), imageFile));
    }
    check(out.makeFolder(StagedPieces::StagingName), CannotCreatePiece, piecePath(1));
    fileaccess::Folder staged(out.pathOf(StagedPieces::StagingName));
    check(staged.error(), CannotCreatePiece, piecePath(1));

    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        fileaccess::NewFile file(staged, StagedPieces::pieceName(n));
        const auto &old = existing[std::size_t(n - 1)];
        check(file.create(old ? std::optional<std::uint32_t>(old->mode) : std::nullopt), CannotCreatePiece,
              piecePath(n));
        copyPiece(file, piecePath(n), stats.slotLength(n), input, imageFile);
        check(file.finish(), CannotWrite, PieceWhat, piecePath(n));
        file.release(); // renamed into place below, or removed with the staging folder
    }

    // The earlier pieces keep a second name until every new one is in place, so that a failure
    // midway can put them all back.
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        if (existing[std::size_t(n - 1)])
            check(out.link(StagedPieces::pieceName(n), StagedPieces::staged(StagedPieces::backupName(n))), CannotWrite,
                  PieceWhat, piecePath(n));
    }
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const fileaccess::Status renamed =
            out.rename(StagedPieces::staged(StagedPieces::pieceName(n)), StagedPieces::pieceName(n));
        if (renamed.ok())
            continue;
        bool undone = true;
        for (int k = 1; k < n; ++k) {
            undone = (existing[std::size_t(k - 1)]
                          ? out.rename(StagedPieces::staged(StagedPieces::backupName(k)), StagedPieces::pieceName(k))
                          : out.remove(StagedPieces::pieceName(k)))
                         .ok()
                && undone;
        }
        if (undone)
            throw IoError(QStringLiteral("ファイル %1 に書き込めません（%2）、ss1.bmp から ss19.bmp は元のままです")
                              .arg(piecePath(n), renamed.reason()));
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
