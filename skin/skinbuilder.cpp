/*
 * Joins the slot files into one skin image with an info file, and cuts such an image back into
 * pieces. combine() copies the slots in order into a temporary, records each length in mStats as
 * it goes, encodes the info file from those statistics and then renames both files into place
 * under a journal. The split functions read the image once from front to back and take for each
 * piece the length the statistics give, so pieces must be cut in slot order. split() writes
 * straight to the piece names, while splitAll() stages the pieces and can put earlier ones back.
 * mRunning keeps these commands from overlapping, because each one pumps events between slots.
 */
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
    // Throws, so the checks below need no return after calling it.
    const auto refuse = [&](const QString &why) {
        throw IoError(
            QStringLiteral("出力ファイル名「%1」は%2ため使えません、プログラムのフォルダーの中の名前を指定してください")
                .arg(name, why));
    };
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        refuse(QStringLiteral("絶対パスの"));
    // Both separators count, whatever the platform, and only a whole component ".." is refused:
    // "a/../b" and "a\..\b" fail, while "a..b" and a subfolder such as "skins/blue" pass.
    const QList<QStringView> parts = QStringView(name).split(u'/');
    for (QStringView part : parts)
        for (QStringView piece : part.split(u'\\'))
            if (piece == u"..")
                refuse(QStringLiteral("「..」を含む"));
    // A NUL would end the name early wherever it is handed on as a C string, so the file used
    // would not be the one checked.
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

    /// 0 when it may be replaced, or the reason.
    int check()
    {
        // Also fills `existing`, so it has to run before mode() or `existing` is used.
        if (!folder.isOpen())
            return folder.error();
        return folder.refusalToReplace(name, &existing);
    }

    /// Why check() refused: a missing folder is named as such.
    QString reason(int error) const
    {
        if (!folder.isOpen() && error == ENOENT)
            return QStringLiteral("フォルダー %1 がありません").arg(folder.path());
        return fileaccess::reasonText(error);
    }

    std::optional<mode_t> mode() const { return existing ? std::optional<mode_t>(existing->mode) : std::nullopt; }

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

[[noreturn]] void cannotWrite(const QString &what, const QString &path, int error)
{
    throw IoError(QStringLiteral("%1 %2 に書き込めません（%3）").arg(what, path, fileaccess::reasonText(error)));
}

const QString ImageWhat = QStringLiteral("スキン画像ファイル");
const QString InfoWhat = QStringLiteral("情報ファイル");

// Drops the error: a file that is missing and one that cannot be examined both give nothing.
// Callers use the result to recognise a file and leave it to the open that follows to report the
// problem.
std::optional<fileaccess::FileStamp> stampOfPath(const QString &path)
{
    int error = 0;
    return fileaccess::stampOf(path, error);
}

/// The staging folder of novu-skin's split, beside the pieces: the names in it, and its removal
/// (after every run, and before one, when an interrupted run left it).
class StagedPieces
{
public:
    static inline const QString StagingName = QStringLiteral(".novu-split");

    // Keeps a reference, so the folder has to outlive this object; splitAll() declares it first
    // for that reason.
    explicit StagedPieces(fileaccess::Folder &folder) : mFolder(folder) { }
    // After a successful run the staged pieces have been renamed away and just the backups are
    // left to delete. An error is dropped here; whatever stays behind is met by the clear() at the
    // start of the next splitAll().
    ~StagedPieces() { clear(); }
    StagedPieces(const StagedPieces &) = delete;
    StagedPieces &operator=(const StagedPieces &) = delete;

    static QString pieceName(int n) { return QStringLiteral("ss%1.bmp").arg(n); }
    static QString staged(const QString &name) { return StagingName + u'/' + name; }
    static QString backupName(int n) { return QStringLiteral("ss%1.old").arg(n); }

    /// Removes the staging folder and what it holds. 0 or the errno.
    int clear()
    {
        fileaccess::Folder staging(mFolder.pathOf(StagingName));
        // No staging folder is the normal case and counts as success. Any other failure to open it
        // is reported, since leftovers could not be removed.
        if (!staging.isOpen())
            return staging.error() == ENOENT ? 0 : staging.error();
        for (int n = 1; n <= SkinProject::SlotCount; ++n) {
            for (const QString &name : {pieceName(n), backupName(n)}) {
                if (const int error = staging.remove(name))
                    return error;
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
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);

    checkOutputName(project.outputName());
    const QString imageFile = imagePath(project);
    const auto cannotCreate = [&](const QString &reason) {
        throw IoError(QStringLiteral("スキン画像ファイル %1 を作成できません（%2）").arg(imageFile, reason));
    };
    fileaccess::Folder program(mProgramFolder);
    if (!program.isOpen())
        cannotCreate(fileaccess::reasonText(program.error()));
    // Locked before the journal is looked at, so that a combine still at work in another process
    // is not taken for an interrupted one.
    if (const int error = program.lock())
        cannotCreate(fileaccess::reasonText(error));
    PairJournal journal(program);
    if (const int error = journal.recover())
        throw IoError(QStringLiteral("フォルダー %1 で前回中断された結合を片付けられません（%2）")
                          .arg(mProgramFolder, fileaccess::reasonText(error)));

    // Comes after recover(), which may itself put an image in place or take one back; the stamp
    // that check() stores has to describe the file as it stands after that.
    Target image(imageFile);
    if (const int error = image.check())
        cannotCreate(image.reason(error));
    // The image's folder can differ from the program folder, through a link or a subfolder in the
    // output name. The journal is told of it before a temporary is created there, and noteFolder()
    // does the same for the info file.
    if (const int error = journal.begin(image.folder.path()))
        cannotCreate(fileaccess::reasonText(error));
    fileaccess::NewFile imageTemp(image.folder, PairJournal::ImageTemporary);
    int error = imageTemp.create(image.mode());
    // The temporary's stamp serves twice: to recognise a slot that names the temporary, and to
    // identify the new image to the journal at its commit. It is not asked for when create()
    // failed, which keeps that first error for the message.
    const auto temporary = error ? std::nullopt : imageTemp.stamp(error);
    if (!temporary)
        cannotCreate(fileaccess::reasonText(error));
    const ImageIdentity identity{imageFile, image.existing, *temporary};

    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        // The path is read after the step, so a change made during the copying of earlier slots
        // still takes effect for this one.
        appendSlot(n, project.slotPath(n), imageTemp, identity);
    }
    if (const int e = imageTemp.finish())
        cannotWrite(ImageWhat, imageFile, e);

    // The info file's name is taken now, after the last slot, like its texts.
    checkOutputName(project.outputName());
    // Events pumped during the copying may have changed the name, hence the second check. The
    // image keeps the name it started with: if "a" becomes "b" meanwhile, the pair is a.bmp and
    // b.txt.
    const QString infoFile = infoPath(project);
    // Must follow the loop, because appendSlot() fills mStats one slot at a time.
    const QByteArray infoBytes = infofile::encode(project, mStats);
    Target info(infoFile);
    if (const int e = info.check())
        throw IoError(QStringLiteral("情報ファイル %1 を作成できません（%2）").arg(infoFile, info.reason(e)));
    // Links can make both names end at one file. The info file's rename would then replace the
    // image that was just put there.
    if (info.existing && image.existing && info.existing->sameFile(*image.existing))
        throw IoError(QStringLiteral("情報ファイル %1 はスキン画像ファイル %2 と同じファイルなので、書き込めません")
                          .arg(infoFile, imageFile));
    fileaccess::NewFile infoTemp(info.folder, PairJournal::InfoTemporary);
    // create() runs only when noteFolder() returned 0, so at most one of e and error is set, and
    // the message picks that one. The write and finish below follow the same pattern.
    if (const int e = journal.noteFolder(info.folder.path()); e || (error = infoTemp.create(info.mode())))
        throw IoError(QStringLiteral("情報ファイル %1 を作成できません（%2）")
                          .arg(infoFile, fileaccess::reasonText(e ? e : error)));
    if (const int e = infoTemp.write(infoBytes.constData(), infoBytes.size()); e || (error = infoTemp.finish()))
        cannotWrite(InfoWhat, infoFile, e ? e : error);

    // Both temporaries are complete here and neither final name has changed yet. The last argument
    // tells the journal whether there is an earlier image, the one the undo below may have to
    // bring back.
    if (const int e =
            journal.commit(image.folder, image.name, *temporary, info.folder, info.name, image.existing.has_value()))
        cannotWrite(ImageWhat, imageFile, e);
    // The two renames follow each other with nothing between them: a crash in between leaves a
    // state that the journal lets the next Combine finish.
    if (const int e = imageTemp.commit(image.name))
        cannotWrite(ImageWhat, imageFile, e);
    if (const int e = infoTemp.commit(info.name)) {
        const QString reason = fileaccess::reasonText(e);
        // With a backup, renaming it back replaces the new image. With no earlier image, removing
        // the new one restores the old state. An earlier image without a backup counts as not
        // undone, because removing the new image would leave none at all.
        const bool undone = journal.hasBackup() ? image.folder.rename(PairJournal::ImageBackup, image.name) == 0
                                                : !image.existing && image.folder.remove(image.name) == 0;
        if (undone)
            throw IoError(QStringLiteral("情報ファイル %1 に書き込めません（%2）、スキン画像ファイルは元のままです")
                              .arg(infoFile, reason));
        // The new image stays, so the journal and the finished info temporary must both outlive
        // this call: the next combine needs them to complete the pair.
        journal.keep();
        infoTemp.release();
        throw IoError(QStringLiteral("情報ファイル %1 に書き込めません（%2）、スキン画像ファイル %3 "
                                     "は新しくなっています（情報ファイルは次の結合のはじめに新しくなります）")
                          .arg(infoFile, reason, imageFile));
    }
    // A rename is an entry in its folder, so the folder has to be synced for it to last. The
    // second sync is skipped when both files share a folder.
    int syncError = image.folder.sync();
    if (!syncError && info.folder.path() != image.folder.path())
        syncError = info.folder.sync();
    // Runs even when a sync failed: both renames are done, so there is nothing left to recover,
    // and the error is thrown afterwards.
    journal.finish();
    if (syncError)
        throw IoError(QStringLiteral("スキン画像ファイル %1 と情報ファイル %2 "
                                     "は新しくなりましたが、ディスクに書き込まれたかを確かめられません（%3）")
                          .arg(imageFile, infoFile, fileaccess::reasonText(syncError)));
}

// Writes where the previous slot ended, so slots must be appended in order from 1. An empty path
// is an error, not an empty piece.
void SkinBuilder::appendSlot(int n, const QString &path, fileaccess::NewFile &image, const ImageIdentity &identity)
{
    if (path.isEmpty())
        throw IoError(
            QStringLiteral("スロット %1（%2）のファイルが指定されていません").arg(n).arg(SkinProject::slot(n).caption));
    // Checked before opening, so that a slot naming an image that does not exist yet is reported
    // as a self copy and not as a file that cannot be opened.
    if (identity.isImage(path, stampOfPath(path)))
        refuseSelfCopy(n, path, identity.path);
    fileaccess::InputFile slot(path);
    if (!slot.isOpen())
        throw IoError(QStringLiteral("スロット %1 のファイル %2 を開けません（%3）")
                          .arg(n)
                          .arg(path, fileaccess::reasonText(slot.error())));
    // Checked again on the open file: the name may have been swapped meanwhile.
    if (identity.isImage(path, slot.stamp()))
        refuseSelfCopy(n, path, identity.path);

    qint64 copied = 0;
    bool readFailed = false;
    // The length -1 asks for the slot's whole content, and `copied` returns how much that was. The
    // statistics come from this count, not from a size taken beforehand, so they match the bytes
    // in the image.
    const int error = image.copyFrom(slot, -1, copied, readFailed);
    // The count includes the final empty read and must fit 2147483647, which limits a slot to just
    // under 4 TiB.
    if (!mStats.setFromLength(n, copied))
        throw IoError(QStringLiteral("スロット %1 のファイル %2 は大きすぎて、読み込み回数を情報ファイルに書けません")
                          .arg(n)
                          .arg(path));
    // copyFrom() has one error for both sides; readFailed tells whether the slot or the image is
    // to blame.
    if (error && readFailed)
        throw IoError(QStringLiteral("スロット %1 のファイル %2 を読み込めません（%3）")
                          .arg(n)
                          .arg(path, fileaccess::reasonText(error)));
    if (error)
        cannotWrite(ImageWhat, identity.path, error);
    // The disk writes this slot while the next is copied, rather than all of them at the end.
    image.startWriteback();
}

void SkinBuilder::split(const std::function<QString()> &chooseFile, const QString &outputFolder,
                        ProgressObserver &progress)
{
    // mStats goes on by reference. It cannot change halfway, because mRunning refuses a combine
    // started from the pumped events.
    split(chooseFile, outputFolder, mStats, progress);
}

void SkinBuilder::split(const std::function<QString()> &chooseFile, const QString &outputFolder, const ReadStats &stats,
                        ProgressObserver &progress)
{
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);
    // Called with mRunning already set, so another command is refused while the choice is open. On
    // an empty answer the guard clears the flag again.
    const QString chosen = chooseFile();
    if (chosen.isEmpty())
        return;
    fileaccess::InputFile input(chosen);
    if (!input.isOpen())
        throw IoError(
            QStringLiteral("ファイル %1 を開けません（%2）").arg(chosen, fileaccess::reasonText(input.error())));
    QString prefix = outputFolder;
    // "out" becomes "out/", while an empty folder stays empty and gives the relative name
    // "ss1.bmp", which lies in the current folder.
    if (!prefix.isEmpty() && !prefix.endsWith(u'/'))
        prefix += u'/';
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        const QString piece = prefix + QStringLiteral("ss%1.bmp").arg(n);
        const auto existing = stampOfPath(piece);
        // Has to come before the open, since the piece is written in place and would destroy the
        // input. It is checked piece by piece: choosing ss3.bmp is refused once ss1.bmp and
        // ss2.bmp are written.
        if (existing && existing->sameFile(input.stamp()))
            throw IoError(
                QStringLiteral("%1 は解凍するファイル %2 そのものなので、上書きできません").arg(piece, chosen));
        fileaccess::InPlaceFile out;
        if (const int error = out.open(piece))
            throw IoError(
                QStringLiteral("ファイル %1 を作成できません（%2）").arg(piece, fileaccess::reasonText(error)));
        copyPiece(out, piece, stats.slotLength(n), input, chosen);
        // Closed explicitly because a write error may show up only at the close.
        if (const int error = out.close())
            cannotWrite(QStringLiteral("ファイル"), piece, error);
    }
}

// Reads on from where the previous piece ended, with no seeking. With lengths 5000 and 4096, the
// first piece gets bytes 0 to 4999 and the second 5000 to 9095. Bytes after the last piece stay
// unread.
void SkinBuilder::copyPiece(fileaccess::OutputFile &out, const QString &piece, std::int64_t length,
                            fileaccess::InputFile &input, const QString &chosen)
{
    qint64 copied = 0;
    bool readFailed = false;
    const int error = out.copyFrom(input, length, copied, readFailed);
    if (error && readFailed)
        throw IoError(QStringLiteral("ファイル %1 を読み込めません（%2）").arg(chosen, fileaccess::reasonText(error)));
    if (error)
        cannotWrite(QStringLiteral("ファイル"), piece, error);
    // The input ending early is no error to copyFrom(), so the shortfall is found by comparing
    // counts.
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
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);
    fileaccess::Folder out(folder);
    if (!out.isOpen())
        throw IoError(
            QStringLiteral("フォルダー %1 を開けません（%2）").arg(folder, fileaccess::reasonText(out.error())));
    // Returns the exception for the caller to throw. Failures that concern the whole folder, such
    // as the lock, are reported under the name of piece 1.
    const auto pieceError = [&](const QString &text, int n, int error) {
        return IoError(text.arg(out.pathOf(StagedPieces::pieceName(n)), fileaccess::reasonText(error)));
    };
    const QString cannotCreate = QStringLiteral("ファイル %1 を作成できません（%2）");
    // Taken before the staging folder is cleared, or a second run could delete the one that a
    // first run is still filling.
    if (const int error = out.lock())
        throw pieceError(cannotCreate, 1, error);
    StagedPieces staging(out);
    if (const int error = staging.clear())
        throw IoError(QStringLiteral("前回中断された解凍のフォルダー %1 を消せません（%2）")
                          .arg(out.pathOf(StagedPieces::StagingName), fileaccess::reasonText(error)));

    fileaccess::InputFile input(imageFile);
    if (!input.isOpen())
        throw IoError(
            QStringLiteral("ファイル %1 を開けません（%2）").arg(imageFile, fileaccess::reasonText(input.error())));
    // The earlier pieces, with piece n at index n-1 and nothing where there was none. Used for the
    // new file's mode, for the backups and to choose how each piece is undone.
    std::array<std::optional<fileaccess::FileStamp>, SkinProject::SlotCount> existing;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        // All pieces are checked before the staging folder is made, so a refusal at piece 19 has
        // written nothing.
        if (const int error = out.refusalToReplace(StagedPieces::pieceName(n), &existing[std::size_t(n - 1)]))
            throw pieceError(cannotCreate, n, error);
        if (existing[std::size_t(n - 1)] && existing[std::size_t(n - 1)]->sameFile(input.stamp()))
            throw IoError(QStringLiteral("%1 は解凍するファイル %2 そのものなので、上書きできません")
                              .arg(out.pathOf(StagedPieces::pieceName(n)), imageFile));
    }
    if (const int error = out.makeFolder(StagedPieces::StagingName))
        throw pieceError(cannotCreate, 1, error);
    fileaccess::Folder staged(out.pathOf(StagedPieces::StagingName));
    if (!staged.isOpen())
        throw pieceError(cannotCreate, 1, staged.error());

    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        const QString piece = out.pathOf(StagedPieces::pieceName(n));
        fileaccess::NewFile file(staged, StagedPieces::pieceName(n));
        const auto &old = existing[std::size_t(n - 1)];
        if (const int error = file.create(old ? std::optional<mode_t>(old->mode) : std::nullopt))
            throw pieceError(cannotCreate, n, error);
        copyPiece(file, piece, stats.slotLength(n), input, imageFile);
        if (const int error = file.finish())
            cannotWrite(QStringLiteral("ファイル"), piece, error);
        file.release(); // renamed into place below, or removed with the staging folder
    }

    // The earlier pieces keep a second name until every new one is in place, so that a failure
    // midway can put them all back.
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        if (!existing[std::size_t(n - 1)])
            continue;
        // A second name needs no copy of the data and leaves the piece in place under its own name
        // until the rename below replaces it.
        if (const int error = out.link(StagedPieces::pieceName(n), StagedPieces::staged(StagedPieces::backupName(n))))
            cannotWrite(QStringLiteral("ファイル"), out.pathOf(StagedPieces::pieceName(n)), error);
    }
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const int error = out.rename(StagedPieces::staged(StagedPieces::pieceName(n)), StagedPieces::pieceName(n));
        if (error == 0)
            continue;
        bool undone = true;
        // If piece 3 fails, pieces 1 and 2 are put back: renamed from ss1.old and ss2.old, or
        // removed where there was no earlier one. Piece 3 needs nothing, as its rename did not
        // happen.
        for (int k = 1; k < n; ++k) {
            // `undone` is tested last, so the remaining pieces are still put back after one of
            // them fails.
            undone = (existing[std::size_t(k - 1)]
                          ? out.rename(StagedPieces::staged(StagedPieces::backupName(k)), StagedPieces::pieceName(k))
                          : out.remove(StagedPieces::pieceName(k)))
                    == 0
                && undone;
        }
        const QString piece = out.pathOf(StagedPieces::pieceName(n));
        if (undone)
            throw IoError(QStringLiteral("ファイル %1 に書き込めません（%2）、ss1.bmp から ss19.bmp は元のままです")
                              .arg(piece, fileaccess::reasonText(error)));
        // Reached with n of at least 2: at n = 1 there is nothing to put back and `undone` stays
        // true.
        throw IoError(
            QStringLiteral("ファイル %1 に書き込めません（%2）、ss1.bmp から ss%3.bmp は新しくなっている場合があります")
                .arg(piece, fileaccess::reasonText(error))
                .arg(n - 1));
    }
    // One sync covers all the renames, because every piece lies in this folder. The pieces stay in
    // place if it fails.
    if (const int error = out.sync())
        throw IoError(
            QStringLiteral(
                "ss1.bmp から ss19.bmp は新しくなりましたが、ディスクに書き込まれたかを確かめられません（%1）")
                .arg(fileaccess::reasonText(error)));
}

} // namespace novu
