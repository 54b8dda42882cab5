/*
 * Joins the slot files of a project into one image file with an info file beside it, and cuts such
 * an image back into pieces. combine() streams the slots through BlockReader and ImageWriter and
 * records in mStats how many reads each took and the size of its short block. split() turns such
 * numbers back into lengths and copies that many bytes per piece, in slot order. Both outputs of
 * combine() stay temporaries until commitPair() replaces the pair, image first. mRunning refuses a
 * second command while one is underway.
 */
#include "combine.h"

#include "errors.h"
#include "infofile.h"
#include "rawfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unistd.h>
#include <vector>

namespace novu {

namespace {

constexpr int Steps = SkinProject::SlotCount;

/// Marks the builder busy for the length of a command, also when it ends by an exception.
class RunningGuard
{
public:
    // Holds a reference, so the flag must outlive the guard.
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

// Called only once mRunning is set: whatever the observer lets run in pumpEvents() may ask for
// another command, which must then be refused.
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
        throw IoError(QStringLiteral("出力ファイル名「%1」は%2ため使えません、プログラムのフォルダーの中の名前を指定してください")
                          .arg(name, why));
    };
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        refuse(QStringLiteral("絶対パスの"));
    // Whole pieces between either kind of separator are compared, so "a/../b" and "a\..\b" are
    // refused while "a..b" passes.
    const QList<QStringView> parts = QStringView(name).split(u'/');
    for (QStringView part : parts)
        for (QStringView piece : part.split(u'\\'))
            if (piece == u"..")
                refuse(QStringLiteral("「..」を含む"));
    // A NUL would end the name early once it reaches a system call as a C string.
    if (name.contains(QChar(0)))
        refuse(QStringLiteral("使えない文字を含む"));
}

// Makes two spellings of one path comparable as text: "a/./b" and "a/x/../b" give the same result.
// Symbolic links are not resolved, which is why isImage() compares file ids as well.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

/// The skin image file as it is being written: the temporary beside the target and, when the
/// target already exists, the file it replaces. A slot that is either would copy itself.
struct ImageIdentity
{
    QString path;
    std::optional<detail::FileId> target;
    std::optional<detail::FileId> temporary;

    // The text comparison also catches a target that does not exist yet and so has no id; the ids
    // catch other names of the same file, such as links. The test of slot comes first because two
    // empty optionals compare equal: without it, a slot with no id would match a target with no
    // id.
    bool isImage(const QString &slotPath, const std::optional<detail::FileId> &slot) const
    {
        if (cleanAbsolute(slotPath) == cleanAbsolute(path))
            return true;
        return slot && (slot == target || slot == temporary);
    }
};

/// The skin image file being written: a temporary beside it, written through one large buffer
/// so that the 2048-byte blocks do not each cost a system call.
class ImageWriter
{
public:
    static constexpr qint64 BufferSize = 1 << 20;

    explicit ImageWriter(const QString &path) : mFile(path) {}

    bool open()
    {
        // Unbuffered, because a second buffer inside QSaveFile could delay a write, and its errno,
        // past the check in flush().
        if (!mFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        mBuffer.resize(BufferSize);
        return true;
    }
    int handle() const { return int(mFile.handle()); }
    // QSaveFile knows nothing of the bytes still in mBuffer, so flush() must succeed before this
    // file is committed.
    QSaveFile &file() { return mFile; }

    /// False when the bytes, or bytes before them, could not all be written.
    bool append(const char *data, qint64 size)
    {
        // Writes only when the new piece no longer fits: 512 blocks of 2048 bytes fill the buffer
        // and the 513th triggers the write. A single piece must not be larger than BufferSize, as
        // the copy below relies on it fitting.
        if (mUsed + size > BufferSize && !flush())
            return false;
        std::copy(data, data + size, mBuffer.data() + mUsed);
        mUsed += size;
        return true;
    }

    bool flush()
    {
        // Cleared first, so that a failure that sets no errno is not reported with an old one;
        // saved right after the write, before other calls can change it.
        errno = 0;
        const qint64 written = mUsed == 0 ? 0 : mFile.write(mBuffer.data(), mUsed);
        mError = errno;
        const bool ok = written == mUsed;
        // The bytes are dropped after a failure too. That loses nothing, since combine() then
        // throws and the uncommitted QSaveFile leaves the target as it was.
        mUsed = 0;
        return ok;
    }

    QString failureReason() const { return detail::writeFailureReason(mError, mFile); }

private:
    QSaveFile mFile;
    std::vector<char> mBuffer;
    qint64 mUsed = 0;
    int mError = 0;
};

/// Reads a slot file ahead in large pieces and hands it out in blocks. A block is short only at
/// the end of the file, so the read statistics always give the file's length, even where the
/// system returns fewer bytes than asked.
class BlockReader
{
public:
    static constexpr qint64 AheadSize = 128 * BlockSize;

    BlockReader() : mAhead(AheadSize) {}

    // Empties the read-ahead window, so the first read() goes to the new file. Only a pointer is
    // kept: the file must live until its last read.
    void start(detail::ReadFile &file)
    {
        mFile = &file;
        mPos = mEnd = 0;
    }

    /// Up to size bytes, fewer only at the end; -1 on failure.
    qint64 read(char *data, qint64 size)
    {
        qint64 got = 0;
        // Gathers until size is reached, so a short system read does not make a short block. A
        // 5000-byte file in 2048-byte blocks gives 2048, 2048, 904 and then 0.
        while (got < size) {
            if (mPos == mEnd) {
                const qint64 r = mFile->read(mAhead.data(), AheadSize);
                if (r < 0)
                    return -1;
                // The window stays empty at the end, so the next call asks the file again and
                // returns the 0 that ends appendSlot()'s loop.
                if (r == 0)
                    break;
                mPos = 0;
                mEnd = r;
            }
            const qint64 take = std::min(size - got, mEnd - mPos);
            std::copy(mAhead.data() + mPos, mAhead.data() + mPos + take, data + got);
            mPos += take;
            got += take;
        }
        return got;
    }

private:
    std::vector<char> mAhead;
    detail::ReadFile *mFile = nullptr;
    qint64 mPos = 0;
    qint64 mEnd = 0;
};

namespace {

[[noreturn]] void refuseSelfCopy(int n, const QString &slotPath, const QString &imagePath)
{
    throw IoError(QStringLiteral("スロット %1 のファイル %2 は書き出し中のスキン画像ファイル %3 そのものなので、結合できません")
                      .arg(n)
                      .arg(slotPath, imagePath));
}

/// Keeps the skin image file that a Combine replaces, so that it can be put back if the skin
/// info file then cannot be replaced: the pair must always match.
class ImageBackup
{
public:
    explicit ImageBackup(const QString &imagePath)
    {
        const QFileInfo info(imagePath);
        // mHadImage stays false, and restore() then goes back by deleting the new image.
        if (!info.exists())
            return;
        mHadImage = true;
        // Resolved because link() on Linux would otherwise give a second name to a symbolic link,
        // not to the file behind it.
        mTarget = info.canonicalFilePath();
        // A hard link keeps the old content without copying it: the commit renames a new file over
        // mTarget and the old one lives on under the backup name. Only a name already taken is
        // worth another random try. After any other error, such as a file system without hard
        // links, mBackup stays empty and the Combine goes on with no way back.
        for (int attempt = 0; attempt < 8 && mBackup.isEmpty(); ++attempt) {
            const QString name = mTarget + QStringLiteral(".old-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            if (::link(QFile::encodeName(mTarget).constData(), QFile::encodeName(name).constData()) == 0)
                mBackup = name;
            else if (errno != EEXIST)
                break;
        }
    }
    ~ImageBackup()
    {
        if (!mBackup.isEmpty())
            QFile::remove(mBackup);
    }
    ImageBackup(const ImageBackup &) = delete;
    ImageBackup &operator=(const ImageBackup &) = delete;

    /// Puts the earlier state back after the new image was committed; false when it cannot.
    bool restore(const QString &imagePath)
    {
        if (!mHadImage)
            return QFile::remove(imagePath);
        if (mBackup.isEmpty())
            return false;
        // Replaces the new image in one step and uses up the backup name, so the destructor has
        // nothing left to remove.
        if (::rename(QFile::encodeName(mBackup).constData(), QFile::encodeName(mTarget).constData()) != 0)
            return false;
        mBackup.clear();
        return true;
    }

private:
    bool mHadImage = false;
    QString mTarget;
    QString mBackup;
};

} // namespace

// Every slot ends with one read of 0 bytes, which is counted too. 5000 bytes in 2048-byte blocks
// give count 4 and tail 904: (4 - 2) * 2048 + 904. 4096 bytes give count 3 and tail 0: (3 - 1) *
// 2048. An empty file gives count 1 and length 0. A count of 0, a slot not read yet, would be
// negative and is raised to 0. n starts at 1; at() throws for a slot outside the range.
std::int64_t ReadStats::slotLength(int n) const
{
    const std::int64_t count = readCount.at(std::size_t(n - 1));
    const std::int64_t tail = tailSize.at(std::size_t(n - 1));
    const std::int64_t length = tail == 0 ? (count - 1) * BlockSize : (count - 2) * BlockSize + tail;
    return std::max<std::int64_t>(length, 0);
}

SkinBuilder::SkinBuilder(QString programFolder) : mProgramFolder(std::move(programFolder)) {}

// No separator is added between the two, so mProgramFolder must bring its own trailing slash.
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
    // Tested before the guard exists, since a guard built by a refused call would clear the flag
    // of the running command on its way out.
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);

    checkOutputName(project.outputName());
    const QString imageFile = imagePath(project);
    ImageWriter image(imageFile);
    if (!image.open())
        throw IoError(QStringLiteral("スキン画像ファイル %1 を作成できません（%2）")
                          .arg(imageFile, detail::createFailureReason(imageFile, image.file())));
    // The path still leads to the earlier image here, because QSaveFile writes to a temporary
    // until the commit.
    const ImageIdentity identity{imageFile, detail::idOfPath(imageFile),
                                 detail::idOfDescriptor(image.handle())};

    std::array<char, BlockSize> buffer;
    BlockReader reader;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        // The slot's path is fetched after step(), so a change made during pumpEvents() still
        // counts for slots not yet reached.
        appendSlot(n, project.slotPath(n), image, identity, reader, buffer);
    }
    // Up to BufferSize bytes are still waiting in memory after the last slot.
    if (!image.flush())
        throw IoError(QStringLiteral("スキン画像ファイル %1 に書き込めません（%2）")
                          .arg(imageFile, image.failureReason()));

    // The info file's name is taken now, after the last slot, like its texts.
    checkOutputName(project.outputName());
    const QString infoFile = infoPath(project);
    QSaveFile info(infoFile);
    // Staged before either commit: an exception from here leaves the earlier pair in place.
    infofile::stage(info, project, mStats);
    commitPair(image.file(), imageFile, info, infoFile);
}

void SkinBuilder::appendSlot(int n, const QString &path, ImageWriter &image,
                             const ImageIdentity &identity, BlockReader &reader,
                             std::array<char, BlockSize> &buffer)
{
    if (path.isEmpty())
        throw IoError(QStringLiteral("スロット %1（%2）のファイルが指定されていません")
                          .arg(n)
                          .arg(SkinProject::slot(n).caption));
    if (identity.isImage(path, detail::idOfPath(path)))
        refuseSelfCopy(n, path, identity.path);
    detail::ReadFile slot(path);
    if (!slot.isOpen())
        throw IoError(QStringLiteral("スロット %1 のファイル %2 を開けません（%3）")
                          .arg(n)
                          .arg(path, detail::reasonText(slot.error())));
    // Checked again on the open file: the name may have been swapped meanwhile.
    if (identity.isImage(path, detail::idOfDescriptor(slot.descriptor())))
        refuseSelfCopy(n, path, identity.path);

    reader.start(slot);
    std::int32_t &count = mStats.readCount[std::size_t(n - 1)];
    std::int32_t &tail = mStats.tailSize[std::size_t(n - 1)];
    // mStats outlives a Combine, so the slot's earlier numbers must go before counting.
    count = 0;
    tail = 0;
    for (;;) {
        const qint64 r = reader.read(buffer.data(), BlockSize);
        if (r < 0)
            throw IoError(QStringLiteral("スロット %1 のファイル %2 を読み込めません（%3）")
                              .arg(n)
                              .arg(path, detail::reasonText(slot.error())));
        // The closing read of 0 bytes passes through here as well and is counted; slotLength()
        // takes it off again. A failed append gives -1, which can never equal r.
        const qint64 w = image.append(buffer.data(), r) ? r : -1;
        ++count;
        // BlockReader returns at most one short block per file, so tail is set once at most and
        // stays 0 for a length that is a multiple of BlockSize.
        if (r != 0 && r != BlockSize)
            tail = std::int32_t(r);
        if (w != r)
            throw IoError(QStringLiteral("スキン画像ファイル %1 に書き込めません（%2）")
                              .arg(identity.path, image.failureReason()));
        if (r == 0)
            return;
    }
}

void SkinBuilder::commitPair(QSaveFile &image, const QString &imageFile, QSaveFile &info,
                             const QString &infoFile)
{
    // Must come before the image's commit, after which the old content might have no name left to
    // link to.
    ImageBackup backup(imageFile);
    errno = 0;
    if (!image.commit())
        throw IoError(QStringLiteral("スキン画像ファイル %1 に書き込めません（%2）")
                          .arg(imageFile, detail::writeFailureReason(errno, image)));
    errno = 0;
    if (!info.commit()) {
        // Built before restore(), whose own system calls may change errno.
        const QString reason = detail::writeFailureReason(errno, info);
        if (backup.restore(imageFile))
            throw IoError(QStringLiteral("情報ファイル %1 に書き込めません（%2）、スキン画像ファイルは元のままです")
                              .arg(infoFile, reason));
        throw IoError(QStringLiteral("情報ファイル %1 に書き込めません（%2）、スキン画像ファイル %3 は新しくなっています")
                          .arg(infoFile, reason, imageFile));
    }
}

void SkinBuilder::split(const std::function<QString()> &chooseFile, const QString &outputFolder,
                        ProgressObserver &progress)
{
    split(chooseFile, outputFolder, mStats, progress);
}

void SkinBuilder::split(const std::function<QString()> &chooseFile, const QString &outputFolder,
                        const ReadStats &stats, ProgressObserver &progress)
{
    refuseIfRunning(mRunning);
    RunningGuard running(mRunning);
    step(progress, 0);
    // The guard is already active, so a command started while the user is still choosing is
    // refused.
    const QString chosen = chooseFile();
    // No choice ends the command before any file is opened or created.
    if (chosen.isEmpty())
        return;
    detail::ReadFile input(chosen);
    if (!input.isOpen())
        throw IoError(QStringLiteral("ファイル %1 を開けません（%2）")
                          .arg(chosen, detail::reasonText(input.error())));
    const auto inputId = detail::idOfDescriptor(input.descriptor());
    QString prefix = outputFolder;
    if (!prefix.isEmpty() && !prefix.endsWith(u'/'))
        prefix += u'/';
    std::array<char, BlockSize> buffer;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        step(progress, n);
        const QString piece = prefix + QStringLiteral("ss%1.bmp").arg(n);
        // Checked before writePiece() opens the piece, since truncating it would empty the input.
        if (inputId && detail::idOfPath(piece) == inputId)
            throw IoError(QStringLiteral("%1 は解凍するファイル %2 そのものなので、上書きできません").arg(piece, chosen));
        // The input keeps its position from piece to piece, so each begins where the one before
        // ended.
        writePiece(piece, stats.slotLength(n), input, chosen, buffer);
    }
}

void SkinBuilder::writePiece(const QString &piece, std::int64_t length, detail::ReadFile &input,
                             const QString &chosen, std::array<char, BlockSize> &buffer)
{
    QFile out(piece);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IoError(QStringLiteral("ファイル %1 を作成できません（%2）")
                          .arg(piece, detail::createFailureReason(piece, out)));
    // A length of 0 skips the loop and leaves an empty piece.
    for (std::int64_t copied = 0; copied < length;) {
        const qint64 want = std::min<std::int64_t>(BlockSize, length - copied);
        const qint64 r = input.read(buffer.data(), want);
        if (r < 0)
            throw IoError(QStringLiteral("ファイル %1 を読み込めません（%2）")
                              .arg(chosen, detail::reasonText(input.error())));
        // The input ended before the recorded length was reached, so it does not fit these
        // statistics.
        if (r == 0)
            throw IoError(QStringLiteral("ファイル %1 は途中で終わっています（%2 には %3 バイト必要ですが、%4 バイトしかありません）")
                              .arg(chosen, piece)
                              .arg(length)
                              .arg(copied));
        errno = 0;
        if (out.write(buffer.data(), r) != r)
            throw IoError(QStringLiteral("ファイル %1 に書き込めません（%2）")
                              .arg(piece, detail::writeFailureReason(errno, out)));
        copied += r;
    }
    // QFile buffers what it is given, so a full disk may show only here; the destructor's close
    // could not report it.
    errno = 0;
    if (!out.flush())
        throw IoError(QStringLiteral("ファイル %1 に書き込めません（%2）")
                          .arg(piece, detail::writeFailureReason(errno, out)));
}

} // namespace novu
