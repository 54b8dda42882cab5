/*
 * Wraps the os layer's file calls so that failures come back as Status values, numbered by errno
 * or by reasons of this layer's own, which reasonText() turns into Japanese text. Reading starts
 * with an InputFile, which opens a path or a name in a Folder and keeps the descriptor only when a
 * regular file stands behind it. Writing goes through a NewFile: create() makes the file under a
 * temporary name, write() or copyFrom() fills it, finish() syncs it and commit() renames it to its
 * target. One that is never committed removes its file when it is destroyed. A single process-wide
 * hook, asked by sys(), can stand in for the system's answers.
 */
#include "skin/fileaccess.h"

#include <cerrno>
#include <limits>
#include <memory>

namespace novu::fileaccess {

namespace {

// Kept as a function's static so that it exists at its first use, even from another static's
// initializer. An empty hook means that nothing is injected.
FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

/// Every system call of the layer goes through here, so that a test can fail any one of them.
template <typename Function> Status sys(Call call, Function &&function)
{
    // A hook that returns 0 lets the real call run. Any other number becomes the call's error and
    // the call is not made: ENOSPC for Call::Write leaves the file as it was.
    if (const FaultHook &hook = faultHook()) {
        if (const int error = hook(call))
            return error;
    }
    return function();
}

/// A call that an interrupting signal may cut short is simply made again.
template <typename Function> Status retried(Call call, Function &&function)
{
    // The function runs again from the start, so it must be harmless to repeat after EINTR. The
    // hook is asked again each round too, so one that answers EINTR without end would never let
    // this return.
    for (;;) {
        const Status status = sys(call, function);
        if (status.error() != EINTR)
            return status;
    }
}

/// A name the system can be handed: none holds a NUL.
Status nameCheck(const QString &name)
{
    // In a C string a NUL ends the name, so "a", NUL, "b" would reach the file "a" instead.
    return name.contains(QChar(0)) ? Status(BadName) : Status();
}

// The values are matched to FileStamp by position, so a change of order there has to be made here
// as well.
FileStamp stampFrom(const os::Info &info)
{
    return {info.device,      info.inode, info.size,  info.modifiedNs, info.changedNs,
            info.permissions, info.kind,  info.owner, info.links};
}

/// Why a file of this kind is not read or written as a file; ok for a regular file.
Status kindRefusal(os::Kind kind)
{
    switch (kind) {
    case os::Kind::File: return {};
    case os::Kind::Folder: return EISDIR;
    case os::Kind::Pipe: return IsPipe;
    case os::Kind::Device: return IsDevice;
    case os::Kind::Socket: return IsSocket;
    case os::Kind::Link: return IsLink;
    case os::Kind::Other: return NotAFile;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return NotAFile;
}

/// Our own check of the write permission: root passes the system's check for any file, so for
/// root a file without any write bit counts as write-protected, as it does for everyone else.
Status writeRefusal(os::Handle folder, const QString &name, const os::Info &info, int refusal)
{
    // 0222 is the write bit of owner, group and others: 0444 leaves 0 and is refused, 0644 leaves
    // 0200 and goes on to the system's check.
    if (os::isPrivileged() && (info.permissions & 0222) == 0)
        return refusal;
    const Status status = sys(Call::Stat, [&] { return os::mayWrite(folder, name, info.kind == os::Kind::Folder); });
    if (status.ok())
        return {};
    // Only a denied permission turns into the caller's reason. Any other error, such as EIO, keeps
    // its number so that the message names the real cause.
    return status.error() == EACCES || status.error() == EPERM ? Status(refusal) : status;
}

} // namespace

// Replaces the hook for the whole process without any locking, so set it while no other thread is
// using this layer.
void setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

// This layer's own reasons and errno values share one switch, so their numbers must stay distinct:
// two equal case labels would not compile.
QString reasonText(int reason)
{
    switch (reason) {
    case IsPipe: return QStringLiteral("名前付きパイプで、ふつうのファイルではありません");
    case IsDevice: return QStringLiteral("装置ファイルで、ふつうのファイルではありません");
    case IsSocket: return QStringLiteral("ソケットで、ふつうのファイルではありません");
    case NotAFile: return QStringLiteral("ふつうのファイルではありません");
    // Shifting by 20 turns bytes into MiB: 3145728 bytes would read as 3.
    case TooLarge: return QStringLiteral("%1 MiB を超えるファイルは読み込みません").arg(MaxWholeFileBytes >> 20);
    case WriteProtected: return QStringLiteral("書き込み禁止になっています");
    case FolderWriteProtected: return QStringLiteral("フォルダーが書き込み禁止になっています");
    case InUse: return QStringLiteral("ほかのプログラムが同じフォルダーに書き込み中です");
    case WriteStopped: return QStringLiteral("書き込みが途中で止まりました");
    case BadName: return QStringLiteral("名前に使えない文字（NUL）を含みます");
    case IsLink: return QStringLiteral("シンボリックリンクで、ふつうのファイルではありません");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダーが見つかりません");
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが拒否されました");
    case EISDIR: return QStringLiteral("フォルダーです");
    case ENOTDIR: return QStringLiteral("パスの途中にフォルダーでないものがあります");
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません");
#ifdef EDQUOT // not on Windows
    case EDQUOT: return QStringLiteral("ディスクの使用量の制限を超えました");
#endif
    case EFBIG: return QStringLiteral("ファイルが大きすぎます");
    case EROFS: return QStringLiteral("読み取り専用のファイルシステムです");
    case ENAMETOOLONG: return QStringLiteral("名前が長すぎます");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます");
    case EIO: return QStringLiteral("装置の入出力エラーです");
    case EINVAL: return QStringLiteral("このファイルには行えない操作です");
    case ELOOP: return QStringLiteral("シンボリックリンクが多すぎるか、輪になっています");
    case EEXIST: return QStringLiteral("同じ名前のものがすでにあります");
    case ENOTEMPTY: return QStringLiteral("フォルダーが空ではありません");
    case EBUSY: return QStringLiteral("使用中です");
    case ETXTBSY: return QStringLiteral("実行中のプログラムのファイルです");
    case EXDEV: return QStringLiteral("別のファイルシステムへは移せません");
    case ENXIO: return QStringLiteral("相手のいない装置または名前付きパイプです");
    case EAGAIN: return QStringLiteral("いまは使えません");
    case EMLINK: return QStringLiteral("リンクが多すぎます");
    case EOPNOTSUPP: return QStringLiteral("このファイルシステムではできない操作です");
    case ENOMEM: return QStringLiteral("メモリーが足りません");
#ifdef ESTALE // not on Windows
    case ESTALE: return QStringLiteral("ネットワーク上のファイルがなくなりました");
#endif
    case EINTR: return QStringLiteral("中断されました");
    case EBADF: return QStringLiteral("ファイルが開いていません");
    // An errno without a text of its own is shown by its number, so that it can still be looked
    // up.
    default: return QStringLiteral("システムエラー %1").arg(reason);
    }
}

// Follows links and so describes the file a link leads to, whereas Folder::stamp() describes the
// link itself.
Result<FileStamp> stampOf(const QString &path)
{
    if (const Status bad = nameCheck(path); !bad.ok())
        return bad;
    os::Info info;
    if (const Status status = sys(Call::Stat, [&] { return os::infoOfPath(path, os::Follow::Links, info); });
        !status.ok())
        return status;
    return stampFrom(info);
}

// Follows a chain of links one step at a time, looking only at the last part of the path; links
// among its folders stay as they are. It reports no error: where a step fails it returns the path
// reached so far, so a dangling link gives the name its missing target would have.
QString resolveLinks(const QString &path)
{
    QString current = path;
    // The bound ends a ring of links. After 40 steps the path reached is returned, though it may
    // still be a link.
    for (int depth = 0; depth < 40; ++depth) {
        os::Info info;
        if (!nameCheck(current).ok()
            || !sys(Call::Stat, [&] { return os::infoOfPath(current, os::Follow::NoLinks, info); }).ok()
            || info.kind != os::Kind::Link)
            return current;
        QString next;
        if (!sys(Call::ReadLink, [&] { return os::readLink(current, next); }).ok() || next.isEmpty())
            return current;
        // A relative target counts from the folder of the link, not from the current folder:
        // /cfg/s.ini pointing to ../data/s.ini gives /cfg/../data/s.ini. The ".." is left for the
        // system to resolve.
        current = next.startsWith(u'/') ? next : folderOf(current) + u'/' + next;
    }
    return current;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    // Without a slash lastIndexOf() gives -1, so mid(0) returns the whole text. A path that ends
    // in a slash gives an empty name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A failure to close is lost here. Where it matters, call close() first and look at its status.
Descriptor::~Descriptor()
{
    close();
}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
    if (this != &other) {
        close();
        mFd = other.mFd;
        // The source gives its handle up, so that only one of the two closes it.
        other.mFd = os::NoHandle;
    }
    return *this;
}

Status Descriptor::close()
{
    if (mFd == os::NoHandle)
        return {};
    const os::Handle fd = mFd;
    // Forgotten before the system call, whatever that returns: a second close() would otherwise
    // hit a number the system may have given to another file by then.
    mFd = os::NoHandle;
    // A failure injected by the seam frees the descriptor all the same, as the system does.
    const Status injected = sys(Call::Close, [] { return 0; });
    const Status closed = os::close(fd);
    // A real failure comes before an injected one.
    return closed.ok() ? injected : closed;
}

// A failure does not throw: it leaves the reason in mError and no descriptor, so callers must
// check isOpen() before they read.
InputFile::InputFile(const QString &path)
{
    if (const Status bad = nameCheck(path); !bad.ok()) {
        mError = bad.error();
        return;
    }
    os::Handle handle = os::NoHandle;
    if (const Status status = sys(Call::Open, [&] { return os::openForReading(path, handle); }); !status.ok()) {
        mError = status.error();
        // A socket cannot be opened at all: say what it is rather than "no such device".
        os::Info info;
        if (mError == ENXIO && sys(Call::Stat, [&] { return os::infoOfPath(path, os::Follow::Links, info); }).ok()
            && !kindRefusal(info.kind).ok())
            mError = kindRefusal(info.kind).error();
        return;
    }
    take(Descriptor(handle));
}

// Opens the name relative to the folder's descriptor, not its path, so a folder renamed in the
// meantime is still the one looked in.
InputFile::InputFile(const Folder &folder, const QString &name)
{
    if (const Status bad = nameCheck(name); !bad.ok()) {
        mError = bad.error();
        return;
    }
    os::Handle handle = os::NoHandle;
    if (const Status status = sys(Call::Open, [&] { return os::openForReadingAt(folder.descriptor(), name, handle); });
        !status.ok()) {
        mError = status.error();
        // Say what stands there rather than "too many links" or "no such device".
        os::Info info;
        if ((mError == ELOOP || mError == ENXIO)
            && sys(Call::Stat, [&] { return os::infoAt(folder.descriptor(), name, os::Follow::NoLinks, info); }).ok())
            mError = info.kind == os::Kind::Link ? int(IsLink) : kindRefusal(info.kind).error();
        return;
    }
    take(Descriptor(handle));
}

// Examines the opened descriptor and not the path, so the file checked is the very one read later,
// even if the name has changed hands. On a refusal mFd stays empty and the parameter closes the
// handle as it goes out of scope.
void InputFile::take(Descriptor fd)
{
    os::Info info;
    if (const Status status = sys(Call::Stat, [&] { return os::infoOf(fd.get(), info); }); !status.ok()) {
        mError = status.error();
        return;
    }
    if (const Status refusal = kindRefusal(info.kind); !refusal.ok()) {
        mError = refusal.error();
        return;
    }
    // The stamp describes the file as it was at opening; reading does not refresh it.
    mStamp = stampFrom(info);
    mFd = std::move(fd);
}

// Returns the bytes read, which may be fewer than asked for, 0 at the end of the file, or -1 with
// the reason in mError.
qint64 InputFile::read(char *data, qint64 size)
{
    std::int64_t got = 0;
    const Status status = retried(Call::Read, [&] { return os::read(mFd.get(), data, size, got); });
    if (!status.ok()) {
        mError = status.error();
        return -1;
    }
    return got;
}

qint64 InputFile::readAt(char *data, qint64 size, qint64 offset)
{
    std::int64_t got = 0;
    const Status status = retried(Call::Read, [&] { return os::readAt(mFd.get(), data, size, offset, got); });
    if (!status.ok()) {
        mError = status.error();
        return -1;
    }
    return got;
}

// Returns the complete content or a failure, never a part. The stamp is written only on success
// and dates from the opening, before the first byte was read.
Result<QByteArray> readWhole(const QString &path, qint64 maxBytes, FileStamp *stamp)
{
    InputFile file(path);
    if (!file.isOpen())
        return file.status();
    if (file.stamp().size > maxBytes)
        return Status(TooLarge);
    // The size is only a hint: the file may grow while it is read, and some report none.
    QByteArray bytes(qsizetype(std::min(file.stamp().size, maxBytes) + 1), Qt::Uninitialized);
    // The buffer has one byte more than the reported size. A file of 100 bytes fills 100 of 101,
    // and the next read returns 0 without the buffer having to grow.
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The buffer may hold maxBytes + 1 bytes, and that extra one tells a file of exactly
            // the limit from one beyond it.
            if (got > maxBytes)
                return Status(TooLarge);
            // A file that reports size 0 starts with 1 byte, then gets 4098, then 12292, and so on
            // up to maxBytes + 1.
            bytes.resize(std::min<qsizetype>(got * 2 + 4096, maxBytes + 1));
        }
        const qint64 r = file.read(bytes.data() + got, bytes.size() - got);
        if (r < 0)
            return file.status();
        if (r == 0)
            break;
        got += r;
    }
    if (got > maxBytes)
        return Status(TooLarge);
    bytes.truncate(got);
    if (stamp)
        *stamp = file.stamp();
    return bytes;
}

// The path is kept even when opening fails. Later operations work on the descriptor; the path
// serves pathOf() and the fallback in sameFolder().
Folder::Folder(const QString &path) : mPath(path)
{
    if (const Status bad = nameCheck(path); !bad.ok()) {
        mError = bad.error();
        return;
    }
    os::Handle handle = os::NoHandle;
    const Status status = sys(Call::Open, [&] { return os::openFolder(path, handle); });
    if (status.ok())
        mFd = Descriptor(handle);
    else
        mError = status.error();
}

Folder::Folder(const Folder &parent, const QString &name) : mPath(parent.pathOf(name))
{
    if (const Status bad = nameCheck(name); !bad.ok()) {
        mError = bad.error();
        return;
    }
    os::Handle handle = os::NoHandle;
    const Status status = sys(Call::Open, [&] { return os::openFolderAt(parent.descriptor(), name, handle); });
    if (status.ok())
        mFd = Descriptor(handle);
    else
        mError = status.error();
}

// "/d" and "a" give "/d/a", while the root "/" gives "/a" and not "//a".
QString Folder::pathOf(const QString &name) const
{
    return mPath.endsWith(u'/') ? mPath + name : mPath + u'/' + name;
}

// Compares what the two descriptors stand on, so different spellings of one folder are recognised.
// The path texts decide only when either stamp cannot be taken.
bool Folder::sameFolder(const Folder &other) const
{
    const auto mine = stamp(QStringLiteral(".")), theirs = other.stamp(QStringLiteral("."));
    return mine && theirs ? mine->sameFile(*theirs) : mPath == other.mPath;
}

// Does not wait: a lock held elsewhere gives InUse at once, unlike the waiting lock in
// NewFile::createWaiting().
Status Folder::lock()
{
    const Status status = retried(Call::Lock, [&] { return os::lock(mFd.get(), false); });
    if (status.ok())
        return {};
    if (status.error() == EWOULDBLOCK)
        return InUse;
    // A file system without locks (some network shares) still lets the command run.
    const int error = status.error();
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL ? Status() : status;
}

// commitInto() does not call this, so a caller that needs a rename to survive a power failure has
// to sync the folder afterwards.
Status Folder::sync()
{
    return sys(Call::Sync, [&] { return os::syncFolder(mFd.get()); });
}

Result<FileStamp> Folder::stamp(const QString &name) const
{
    if (const Status bad = nameCheck(name); !bad.ok())
        return bad;
    os::Info info;
    if (const Status status = sys(Call::Stat, [&] { return os::infoAt(mFd.get(), name, os::Follow::NoLinks, info); });
        !status.ok())
        return status;
    return stampFrom(info);
}

Status Folder::rename(const QString &from, const QString &to)
{
    return renameInto(from, *this, to);
}

Status Folder::renameInto(const QString &from, Folder &other, const QString &to)
{
    // A NUL in either name shows up in the joined text, so one check covers both.
    if (const Status bad = nameCheck(from + to); !bad.ok())
        return bad;
    return sys(Call::Rename, [&] { return os::renameAt(mFd.get(), from, other.mFd.get(), to); });
}

Status Folder::link(const QString &from, const QString &to)
{
    return linkInto(from, *this, to);
}

Status Folder::linkInto(const QString &from, Folder &other, const QString &to)
{
    if (const Status bad = nameCheck(from + to); !bad.ok())
        return bad;
    return sys(Call::Link, [&] { return os::linkAt(mFd.get(), from, other.mFd.get(), to); });
}

// A name that is already gone counts as removed, so cleaning up can be repeated.
Status Folder::remove(const QString &name)
{
    if (const Status bad = nameCheck(name); !bad.ok())
        return bad;
    const Status status = sys(Call::Unlink, [&] { return os::removeAt(mFd.get(), name); });
    return status.error() == ENOENT ? Status() : status;
}

// An existing name is not forgiven here: the error goes to the caller, who must decide whether
// that folder will do.
Status Folder::makeFolder(const QString &name)
{
    if (const Status bad = nameCheck(name); !bad.ok())
        return bad;
    return sys(Call::MakeFolder, [&] { return os::makeFolderAt(mFd.get(), name); });
}

Status Folder::removeFolder(const QString &name)
{
    if (const Status bad = nameCheck(name); !bad.ok())
        return bad;
    const Status status = sys(Call::RemoveFolder, [&] { return os::removeFolderAt(mFd.get(), name); });
    return status.error() == ENOENT ? Status() : status;
}

// Asks beforehand whether a file of this name could be replaced, and changes nothing. A missing
// name is no obstacle, but then existing is left untouched, so the caller should pass it in empty.
Status Folder::refusalToReplace(const QString &name, std::optional<FileStamp> *existing) const
{
    if (const Status bad = nameCheck(name); !bad.ok())
        return bad;
    os::Info info;
    const Status found = sys(Call::Stat, [&] { return os::infoAt(mFd.get(), name, os::Follow::NoLinks, info); });
    if (found.ok()) {
        // Links are not followed here, so a link is refused as IsLink. To replace what it points
        // to, pass the path through resolveLinks() first.
        if (const Status refusal = kindRefusal(info.kind); !refusal.ok())
            return refusal;
        if (const Status refusal = writeRefusal(mFd.get(), name, info, WriteProtected); !refusal.ok())
            return refusal;
        if (existing)
            *existing = stampFrom(info);
    } else if (found.error() != ENOENT) {
        return found;
    }
    // The folder is checked even when the file itself is writable, since a rename changes the
    // folder's entries and not the old file.
    if (const Status status = sys(Call::Stat, [&] { return os::infoOf(mFd.get(), info); }); !status.ok())
        return status;
    return writeRefusal(mFd.get(), QStringLiteral("."), info, FolderWriteProtected);
}

// Goes on after a short write: if 4 of 10 bytes were taken, the next round offers the 6 from data
// + 4. After a failure some of the bytes may already be in the file.
Status OutputFile::write(const char *data, qint64 size)
{
    while (size > 0) {
        std::int64_t written = 0;
        if (const Status status = retried(Call::Write, [&] { return os::write(mFd.get(), data, size, written); });
            !status.ok())
            return status;
        // Without this, a system that accepts nothing yet reports no error would keep the loop
        // turning forever.
        if (written == 0)
            return WriteStopped;
        data += written;
        size -= written;
    }
    return {};
}

// A negative limit copies to the end of the input. An input that ends before the limit is still a
// success, so a caller that needs an exact length must compare copied with it. On failure
// readFailed tells whether the status belongs to the input or to this file.
Status OutputFile::copyFrom(InputFile &input, qint64 limit, qint64 &copied, bool &readFailed)
{
    readFailed = false;
    copied = 0;
    const auto left = [&] { return limit < 0 ? std::numeric_limits<qint64>::max() : limit - copied; };
    // Through a 1 MiB buffer: measured against copy_file_range on 19 pieces of 8 MB, the in-kernel
    // copy took a quarter more CPU (bench/copy_bench), and this loop also names the failing side.
    constexpr qint64 BufferSize = 1 << 20;
    // Not cleared first: every byte written is one just read.
    const auto buffer = std::make_unique_for_overwrite<char[]>(size_t(std::min(BufferSize, left())));
    while (left() > 0) {
        // With a limit of 1.5 MiB the first round asks for 1 MiB and the second for the remaining
        // 0.5 MiB, so nothing beyond the limit is read.
        const qint64 want = std::min(BufferSize, left());
        const qint64 r = input.read(buffer.get(), want);
        if (r < 0) {
            readFailed = true;
            return input.status();
        }
        if (r == 0)
            return {};
        if (const Status status = write(buffer.get(), r); !status.ok())
            return status;
        copied += r;
    }
    return {};
}

Status OutputFile::sync()
{
    return sys(Call::Sync, [&] { return os::syncData(mFd.get()); });
}

// The outcome is dropped, so this is no substitute for sync(), whose status says whether the data
// arrived.
void OutputFile::startWriteback()
{
    sys(Call::Sync, [&] {
        os::startWriteback(mFd.get());
        return 0;
    });
}

// Some file systems report a failed write only on closing, so the status deserves a look.
Status OutputFile::close()
{
    return mFd.close();
}

// Asks the descriptor, so it works whatever name the file has by now, but only until close().
Result<FileStamp> OutputFile::stamp() const
{
    os::Info info;
    if (const Status status = sys(Call::Stat, [&] { return os::infoOf(mFd.get(), info); }); !status.ok())
        return status;
    return stampFrom(info);
}

// Only notes where the file is to go; nothing is made on disk before create().
NewFile::NewFile(Folder &folder, QString name) : mFolder(folder), mName(std::move(name)) { }

NewFile::~NewFile()
{
    discard();
}

// Without Lock::Wait the name must be this writer's alone, because whatever stands under it is
// removed unasked. The permissions are then set explicitly, from mode or else from the default for
// new files.
Status NewFile::create(std::optional<std::uint32_t> mode, Lock lock)
{
    if (const Status bad = nameCheck(mName); !bad.ok())
        return bad;
    if (lock == Lock::Wait) {
        if (const Status status = createWaiting(); !status.ok())
            return status;
    } else {
        // A leftover of the name is removed, never opened: it may be a link, or a second name of
        // somebody's file, which writing would change. unlink never follows a link.
        if (const Status removed = mFolder.remove(mName); !removed.ok())
            return removed;
        os::Handle handle = os::NoHandle;
        if (const Status status =
                sys(Call::Open, [&] { return os::createAt(mFolder.descriptor(), mName, true, handle); });
            !status.ok())
            return status;
        mFd = Descriptor(handle);
        // Set only once the file has been made here, so a create() that failed earlier leaves
        // discard() nothing to remove.
        mOwned = true;
    }
    os::Info info;
    if (const Status status = sys(Call::Stat, [&] { return os::infoOf(mFd.get(), info); }); !status.ok())
        return status;
    // The mask drops the set-user-ID, set-group-ID and sticky bits: 04755 becomes 0755.
    const std::uint32_t wanted = mode ? (*mode & 0777) : os::newFilePermissions();
    if (info.permissions != wanted) {
        if (const Status status = sys(Call::Chmod, [&] { return os::setPermissions(mFd.get(), wanted); }); !status.ok())
            return status;
    }
    return {};
}

// Each round tries to create the name exclusively. If it is taken, the round waits for the lock of
// the file there, removes that file if it still bears the name, and starts over. The descriptor is
// handed to mFd only when it is locked and the name still leads to it.
Status NewFile::createWaiting()
{
    const os::Handle folder = mFolder.descriptor();
    // True while the name still leads to the opened file. Device and inode together identify it,
    // since the name may have passed to another file during the wait for a lock.
    const auto named = [&](const os::Info &opened) {
        os::Info now;
        return sys(Call::Stat, [&] { return os::infoAt(folder, mName, os::Follow::NoLinks, now); }).ok()
            && now.device == opened.device && now.inode == opened.inode;
    };
    const auto lockFile = [&](const Descriptor &fd) {
        const Status status = retried(Call::Lock, [&] { return os::lock(fd.get(), true); });
        return status.ok() || status.error() == ENOLCK || status.error() == EOPNOTSUPP ? Status() : status;
    };
    // Each lost race costs a round. The bound keeps busy writers from holding this one here
    // forever, and InUse is the answer after 16.
    for (int attempt = 0; attempt < 16; ++attempt) {
        os::Handle handle = os::NoHandle;
        const Status created = sys(Call::Open, [&] { return os::createAt(folder, mName, true, handle); });
        if (created.ok()) {
            Descriptor fd(handle);
            if (const Status locked = lockFile(fd); !locked.ok())
                return locked;
            // Another writer may have taken our new file for a stale one before we locked it.
            os::Info info;
            if (const Status status = sys(Call::Stat, [&] { return os::infoOf(fd.get(), info); }); !status.ok())
                return status;
            // The name now leads elsewhere or nowhere, so nothing is removed: fd closes our
            // nameless file and the next round begins.
            if (!named(info))
                continue;
            mFd = std::move(fd);
            mOwned = true;
            mLocked = true;
            return {};
        }
        if (created.error() != EEXIST)
            return created;
        // Someone's temporary: a writer at work holds its lock until it is renamed or removed, so
        // once we hold it, a file still under the name is a leftover. What no writer made (a link,
        // a second name of another file, a pipe) is a leftover at once.
        os::Handle existing = os::NoHandle;
        const Status opened = sys(Call::Open, [&] { return os::openForReadingAt(folder, mName, existing); });
        if (!opened.ok() && opened.error() != ENOENT) {
            if (const Status removed = mFolder.remove(mName); !removed.ok())
                return removed;
            continue;
        }
        // The other writer renamed or removed its file between our two calls, so the name may be
        // free now.
        if (!opened.ok())
            continue;
        Descriptor fd(existing);
        os::Info info;
        if (const Status status = sys(Call::Stat, [&] { return os::infoOf(fd.get(), info); }); !status.ok())
            return status;
        if (info.kind == os::Kind::File && info.links == 1) {
            if (const Status locked = lockFile(fd); !locked.ok())
                return locked;
        }
        // If the writer we waited for has committed, the name is gone or belongs to a newer
        // temporary, which must not be removed.
        if (named(info)) {
            if (const Status removed = mFolder.remove(mName); !removed.ok())
                return removed;
        }
    }
    return InUse;
}

// Call this after the last write and before commit(). Without a lock the file is closed here, so
// that a failing close is known before the target is replaced; a locked one stays open until
// commitInto().
Status NewFile::finish()
{
    if (const Status status = sync(); !status.ok())
        return status;
    return mLocked ? Status() : close();
}

Status NewFile::commit(const QString &target, FileStamp *after)
{
    return commitInto(mFolder, target, after);
}

// When the rename fails the file is still owned, so discard() or the destructor removes it and the
// target stays as it was.
Status NewFile::commitInto(Folder &other, const QString &target, FileStamp *after)
{
    if (const Status status = mFolder.renameInto(mName, other, target); !status.ok())
        return status;
    // The temporary name is no longer ours. Were this left true, discard() could delete a file
    // another writer has since made under it.
    mOwned = false;
    // An unlocked file that went through finish() is already closed, and then after is left
    // untouched, as it is when the stamp fails.
    if (after && mFd.isValid()) {
        // Taken after the rename, which changes the inode's change time.
        if (const auto stamp = this->stamp())
            *after = *stamp;
    }
    // A locked temporary is closed only now, so that nobody else took it over before the rename.
    // Its bytes were synced before, so a failing close can no longer lose them.
    close();
    return {};
}

Status NewFile::discard()
{
    close();
    if (!mOwned)
        return {};
    // When the removal fails mOwned stays true, so a later discard() or the destructor tries
    // again.
    const Status status = mFolder.remove(mName);
    if (status.ok())
        mOwned = false;
    return status;
}

} // namespace novu::fileaccess
