/*
 * Wraps the Linux file calls so that a failure comes back as a number, either errno or one of the
 * layer's own reasons, which reasonText() turns into text for the user. InputFile reads only
 * regular files, and InPlaceFile overwrites one directly. Folder works relative to an open
 * descriptor, so it keeps meaning the same folder even if its path is renamed. NewFile goes
 * through create(), writing, finish() and commit(), which renames the temporary over the target;
 * without a commit, its destructor tries to remove the temporary.
 */
#include "skin/fileaccess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace novu::fileaccess {

namespace {

// A function-local static exists from its first use, whatever order the program's other statics
// are built in. An empty hook means no faults.
FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

/// Every system call of the layer goes through here, so that a test can fail any one of them.
template <typename Function> auto sys(Call call, Function &&function) -> decltype(function())
{
    // A hook result of 0 lets the call run. Any other number becomes errno and the call is not
    // made: a hook giving ENOSPC for Call::Write looks to the caller just like a full disk.
    if (const FaultHook &hook = faultHook()) {
        if (const int error = hook(call)) {
            errno = error;
            return -1;
        }
    }
    return function();
}

/// A call that an interrupting signal may cut short is simply made again.
template <typename Function> auto retried(Call call, Function &&function) -> decltype(function())
{
    // errno is looked at only after a negative result, since a successful call does not reset it.
    // The function must be fit for repeating.
    for (;;) {
        const auto result = sys(call, function);
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

// A C string would end at the NUL and name another file, so such a path is refused. An empty path
// means the current folder. error is written only on failure, so callers test the optional, not
// error.
std::optional<QByteArray> encoded(const QString &path, int &error)
{
    if (path.contains(QChar(0))) {
        error = BadName;
        return std::nullopt;
    }
    return QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
}

// One 64-bit number for the whole time: 1.5 seconds become 1500000000.
qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The change time is kept as well, because a program can set a file's modification time back but
// not this one directly.
FileStamp stampFrom(const struct stat &st)
{
    return {st.st_dev, st.st_ino, qint64(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim), st.st_mode};
}

/// Why a file of this kind is not read or written as a file; 0 for a regular file.
int kindRefusal(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    if (S_ISDIR(mode))
        return EISDIR;
    if (S_ISFIFO(mode))
        return IsPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return IsDevice;
    if (S_ISSOCK(mode))
        return IsSocket;
    return NotAFile;
}

/// Our own check of the write permission: root passes the kernel's check for any file, so for
/// root a file without any write bit counts as write-protected, as it does for everyone else.
int writeRefusal(int folder, const char *name, mode_t mode, int refusal)
{
    if (::geteuid() == 0 && (mode & 0222) == 0)
        return refusal;
    // Creating or renaming an entry in a folder needs the search permission besides the write
    // permission.
    const int mask = S_ISDIR(mode) ? W_OK | X_OK : W_OK;
    // AT_EACCESS asks for the effective user, in whose name the writing is done, instead of the
    // real one.
    if (sys(Call::Stat, [&] { return ::faccessat(folder, name, mask, AT_EACCESS); }) == 0)
        return 0;
    // Only a permission error becomes the caller's reason; others, such as EROFS, pass through and
    // keep their own text.
    return errno == EACCES || errno == EPERM ? refusal : errno;
}

/// The mode a new file gets: 0666 less the process's umask, read once (umask() itself would
/// change it).
mode_t newFileMode()
{
    // Worked out at the first call and kept, so a later change of the umask is not seen.
    static const mode_t mode = [] {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key) {
            if (key == "Umask:") {
                std::string octal;
                status >> octal;
                // The line holds octal digits: "0022" leaves 0666 & ~022 = 0644.
                return mode_t(0666 & ~std::stoul(octal, nullptr, 8));
            }
            // Skips the rest of the line, so that the next word read is again a key.
            status.ignore(1 << 12, '\n');
        }
        // Reached only when no Umask line was found. The mask can then be read only by setting
        // another, so it is put back at once.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

} // namespace

void setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

// The layer's own reasons share this switch with the errno values, so their numbers must differ
// from all errno values listed here.
QString reasonText(int reason)
{
    switch (reason) {
    case IsPipe: return QStringLiteral("名前付きパイプで、ふつうのファイルではありません");
    case IsDevice: return QStringLiteral("装置ファイルで、ふつうのファイルではありません");
    case IsSocket: return QStringLiteral("ソケットで、ふつうのファイルではありません");
    case NotAFile: return QStringLiteral("ふつうのファイルではありません");
    // The shift turns bytes into whole MiB: 3145728 >> 20 is 3.
    case TooLarge: return QStringLiteral("%1 MiB を超えるファイルは読み込みません").arg(MaxWholeFileBytes >> 20);
    case WriteProtected: return QStringLiteral("書き込み禁止になっています");
    case FolderWriteProtected: return QStringLiteral("フォルダーが書き込み禁止になっています");
    case InUse: return QStringLiteral("ほかのプログラムが同じフォルダーに書き込み中です");
    case WriteStopped: return QStringLiteral("書き込みが途中で止まりました");
    case BadName: return QStringLiteral("名前に使えない文字（NUL）を含みます");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダーが見つかりません");
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが拒否されました");
    case EISDIR: return QStringLiteral("フォルダーです");
    case ENOTDIR: return QStringLiteral("パスの途中にフォルダーでないものがあります");
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT: return QStringLiteral("ディスクの使用量の制限を超えました");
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
    case ESTALE: return QStringLiteral("ネットワーク上のファイルがなくなりました");
    case EINTR: return QStringLiteral("中断されました");
    case EBADF: return QStringLiteral("ファイルが開いていません");
    // The bare number still lets an unlisted errno be looked up.
    default: return QStringLiteral("システムエラー %1").arg(reason);
    }
}

// stat() follows links, so this describes the file behind a symbolic link, whereas Folder::stamp()
// describes the link itself.
std::optional<FileStamp> stampOf(const QString &path, int &error)
{
    const auto name = encoded(path, error);
    if (!name)
        return std::nullopt;
    struct stat st
    { };
    if (sys(Call::Stat, [&] { return ::stat(name->constData(), &st); }) != 0) {
        error = errno;
        return std::nullopt;
    }
    return stampFrom(st);
}

// Follows a link at the end of the path step by step, so a link to a file that does not exist yet
// still yields that file's path. Links among the folders before it are left as written. Errors are
// not reported: the path reached so far is the result.
QString resolveLinks(const QString &path)
{
    int error = 0;
    QString current = path;
    // The bound ends the walk when links lead round in a circle.
    for (int depth = 0; depth < 40; ++depth) {
        const auto name = encoded(current, error);
        struct stat st
        { };
        if (!name || sys(Call::Stat, [&] { return ::lstat(name->constData(), &st); }) != 0 || !S_ISLNK(st.st_mode))
            return current;
        // For a link st_size is normally the length of its target, but some file systems give 0,
        // and then 255 is tried. The extra byte reveals a cut: a result that fills the buffer may
        // be incomplete and is not used.
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t length =
            sys(Call::ReadLink, [&] { return ::readlink(name->constData(), target.data(), target.size()); });
        if (length <= 0 || size_t(length) >= target.size())
            return current;
        // readlink() writes no closing NUL, so the length must be passed along.
        const QString next = QFile::decodeName(QByteArray(target.data(), qsizetype(length)));
        // A relative target counts from the link's own folder: /a/link pointing to b/c leads to
        // /a/b/c.
        current = next.startsWith(u'/') ? next : folderOf(current) + u'/' + next;
    }
    return current;
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".".
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    // Without a slash lastIndexOf() gives -1, so mid(0) returns the whole path; "/a/" gives an
    // empty name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

Descriptor::~Descriptor()
{
    close();
}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
    // The descriptor held so far is closed first, or it would leak. Without the test, moving an
    // object onto itself would close the descriptor it is meant to keep.
    if (this != &other) {
        close();
        mFd = other.mFd;
        other.mFd = -1;
    }
    return *this;
}

int Descriptor::close()
{
    if (mFd < 0)
        return 0;
    // Cleared before closing, so a second call or the destructor does nothing. Closing the old
    // number again could hit a file opened since under the same number.
    const int fd = mFd;
    mFd = -1;
    // Linux frees the descriptor even when close reports an error, so it is never closed again;
    // a failure injected by the seam frees it all the same.
    const int injected = sys(Call::Close, [] { return 0; }) == 0 ? 0 : errno;
    // After EINTR the descriptor is gone as well, so this is no failure. Other errors are passed
    // on, as a close may be the first to report a lost write.
    if (::close(fd) != 0 && errno != EINTR)
        return errno;
    return injected;
}

InputFile::InputFile(const QString &path)
{
    const auto name = encoded(path, mError);
    if (!name)
        return;
    // O_NONBLOCK: opening a named pipe must not wait for a writer. It changes nothing for the
    // regular files that are all we read.
    Descriptor fd(
        sys(Call::Open, [&] { return ::open(name->constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    if (!fd.isValid()) {
        mError = errno;
        // A socket cannot be opened at all: say what it is rather than "no such device".
        struct stat st
        { };
        if (mError == ENXIO && sys(Call::Stat, [&] { return ::stat(name->constData(), &st); }) == 0
            && kindRefusal(st.st_mode))
            mError = kindRefusal(st.st_mode);
        return;
    }
    struct stat st
    { };
    // Asks the open descriptor, not the name, so what is checked is what will be read even if the
    // name now leads elsewhere.
    if (sys(Call::Stat, [&] { return ::fstat(fd.get(), &st); }) != 0) {
        mError = errno;
        return;
    }
    if (const int refusal = kindRefusal(st.st_mode)) {
        mError = refusal;
        return;
    }
    mStamp = stampFrom(st);
    // Handed over only after every check; on a refusal the local descriptor closes itself.
    mFd = std::move(fd);
}

// May return fewer bytes than asked before the end of the file; only 0 means the end, so callers
// must loop.
qint64 InputFile::read(char *data, qint64 size)
{
    const ssize_t r = retried(Call::Read, [&] { return ::read(mFd.get(), data, size_t(size)); });
    if (r < 0)
        mError = errno;
    return r;
}

qint64 InputFile::readAt(char *data, qint64 size, qint64 offset)
{
    // pread() leaves the file position alone, so readAt() does not disturb a sequence of read()
    // calls.
    const ssize_t r = retried(Call::Read, [&] { return ::pread(mFd.get(), data, size_t(size), off_t(offset)); });
    if (r < 0)
        mError = errno;
    return r;
}

std::optional<QByteArray> readWhole(const QString &path, qint64 maxBytes, int &error, FileStamp *stamp)
{
    InputFile file(path);
    if (!file.isOpen()) {
        error = file.error();
        return std::nullopt;
    }
    // Refuses by the reported size before any memory is taken; the loop below still guards against
    // a file that grows.
    if (file.stamp().size > maxBytes) {
        error = TooLarge;
        return std::nullopt;
    }
    // The size is only a hint: the file may grow while it is read, and some report none.
    QByteArray bytes(qsizetype(std::min(file.stamp().size, maxBytes) + 1), Qt::Uninitialized);
    // The buffer is one byte larger than the reported size: for 100 bytes the first read asks for
    // 101 and gets 100, the next gets 0, and no growth is needed.
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) {
                error = TooLarge;
                return std::nullopt;
            }
            // Doubling with 4096 on top gets a file that reports no size going quickly: 1, 4098,
            // 12292. The cap of maxBytes + 1 leaves one byte that tells a file of exactly the
            // limit from a larger one.
            bytes.resize(std::min<qsizetype>(got * 2 + 4096, maxBytes + 1));
        }
        const qint64 r = file.read(bytes.data() + got, bytes.size() - got);
        if (r < 0) {
            error = file.error();
            return std::nullopt;
        }
        if (r == 0)
            break;
        got += r;
    }
    if (got > maxBytes) {
        error = TooLarge;
        return std::nullopt;
    }
    bytes.truncate(got);
    // The stamp dates from the opening, so a change of size or times during the read shows when it
    // is compared with a later one.
    if (stamp)
        *stamp = file.stamp();
    return bytes;
}

Folder::Folder(const QString &path) : mPath(path)
{
    const auto name = encoded(path, mError);
    if (!name)
        return;
    // O_DIRECTORY makes anything but a folder fail with ENOTDIR.
    mFd = Descriptor(sys(Call::Open, [&] { return ::open(name->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!mFd.isValid())
        mError = errno;
}

QString Folder::pathOf(const QString &name) const
{
    // The root already ends in a slash, and a second one would give "//name".
    return mPath.endsWith(u'/') ? mPath + name : mPath + u'/' + name;
}

int Folder::lock()
{
    // LOCK_NB reports a folder in use at once instead of waiting. The lock hangs on the open
    // descriptor and ends when that is closed.
    if (retried(Call::Lock, [&] { return ::flock(mFd.get(), LOCK_EX | LOCK_NB); }) == 0)
        return 0;
    if (errno == EWOULDBLOCK)
        return InUse;
    // A file system without locks (some network shares) still lets the command run.
    return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL ? 0 : errno;
}

// Syncing a file does not cover its name; after a rename or link, the folder must be synced too
// for the new entry to survive a power failure.
int Folder::sync()
{
    return sys(Call::Sync, [&] { return ::fsync(mFd.get()); }) == 0 ? 0 : errno;
}

std::optional<FileStamp> Folder::stamp(const QString &name, int &error) const
{
    const auto bytes = encoded(name, error);
    if (!bytes)
        return std::nullopt;
    struct stat st
    { };
    if (sys(Call::Stat, [&] { return ::fstatat(mFd.get(), bytes->constData(), &st, AT_SYMLINK_NOFOLLOW); }) != 0) {
        error = errno;
        return std::nullopt;
    }
    return stampFrom(st);
}

int Folder::rename(const QString &from, const QString &to)
{
    return renameInto(from, *this, to);
}

// An existing file named to is replaced in one step, so others see either the old or the new one.
// Both folders must be on one file system, or the answer is EXDEV.
int Folder::renameInto(const QString &from, Folder &other, const QString &to)
{
    int error = 0;
    const auto a = encoded(from, error);
    const auto b = encoded(to, error);
    if (!a || !b)
        return error;
    return sys(Call::Rename, [&] { return ::renameat(mFd.get(), a->constData(), other.mFd.get(), b->constData()); })
            == 0
        ? 0
        : errno;
}

// Unlike rename(), this fails with EEXIST when the new name is taken, and so never replaces
// anything.
int Folder::link(const QString &from, const QString &to)
{
    int error = 0;
    const auto a = encoded(from, error);
    const auto b = encoded(to, error);
    if (!a || !b)
        return error;
    return sys(Call::Link, [&] { return ::linkat(mFd.get(), a->constData(), mFd.get(), b->constData(), 0); }) == 0
        ? 0
        : errno;
}

// A name already gone counts as removed, so a cleanup can be repeated after it was cut short.
int Folder::remove(const QString &name)
{
    int error = 0;
    const auto bytes = encoded(name, error);
    if (!bytes)
        return error;
    if (sys(Call::Unlink, [&] { return ::unlinkat(mFd.get(), bytes->constData(), 0); }) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

int Folder::makeFolder(const QString &name)
{
    int error = 0;
    const auto bytes = encoded(name, error);
    if (!bytes)
        return error;
    // The process's umask is taken off the 0777.
    return sys(Call::MakeFolder, [&] { return ::mkdirat(mFd.get(), bytes->constData(), 0777); }) == 0 ? 0 : errno;
}

int Folder::removeFolder(const QString &name)
{
    int error = 0;
    const auto bytes = encoded(name, error);
    if (!bytes)
        return error;
    // AT_REMOVEDIR removes only an empty folder; one with entries gives ENOTEMPTY. A missing
    // folder counts as done.
    if (sys(Call::RemoveFolder, [&] { return ::unlinkat(mFd.get(), bytes->constData(), AT_REMOVEDIR); }) == 0
        || errno == ENOENT)
        return 0;
    return errno;
}

// Tells before any work is done whether name could be replaced by a rename. The file's own write
// permission has to be checked here, because a rename asks only for the folder's. A missing file
// goes straight to the folder check and leaves existing unset.
int Folder::refusalToReplace(const QString &name, std::optional<FileStamp> *existing) const
{
    int error = 0;
    const auto bytes = encoded(name, error);
    if (!bytes)
        return error;
    struct stat st
    { };
    if (sys(Call::Stat, [&] { return ::fstatat(mFd.get(), bytes->constData(), &st, AT_SYMLINK_NOFOLLOW); }) == 0) {
        // Links are not followed, so a symbolic link under this name is refused as NotAFile.
        if (const int refusal = kindRefusal(st.st_mode))
            return refusal;
        if (const int refusal = writeRefusal(mFd.get(), bytes->constData(), st.st_mode, WriteProtected))
            return refusal;
        if (existing)
            *existing = stampFrom(st);
    } else if (errno != ENOENT) {
        return errno;
    }
    // st is used again, now for the folder itself, whose entry the rename would change.
    if (sys(Call::Stat, [&] { return ::fstat(mFd.get(), &st); }) != 0)
        return errno;
    return writeRefusal(mFd.get(), ".", st.st_mode, FolderWriteProtected);
}

int OutputFile::write(const char *data, qint64 size)
{
    // The system may accept only part: of 10000 bytes it takes 4096, and the loop goes on with the
    // remaining 5904.
    while (size > 0) {
        const ssize_t w = retried(Call::Write, [&] { return ::write(mFd.get(), data, size_t(size)); });
        if (w < 0)
            return errno;
        // Nothing taken and no error: trying again could go on for ever.
        if (w == 0)
            return WriteStopped;
        data += w;
        size -= w;
    }
    return 0;
}

int OutputFile::copyFrom(InputFile &input, qint64 limit, qint64 &copied, bool &readFailed)
{
    readFailed = false;
    copied = 0;
    // A negative limit means up to the end of the input, and then the amount left never runs out.
    const auto left = [&] { return limit < 0 ? std::numeric_limits<qint64>::max() : limit - copied; };
    // In the kernel while it can: the bytes never pass through the program, which keeps a large
    // copy near the cost of the disk. The system cannot say which side failed, and some files
    // (those of /proc, with no size) give nothing this way: both are left to the plain copy below,
    // which also reads once more to see the end.
    if (input.stamp().size > 0) {
        while (left() > 0) {
            // Pieces of at most 1 GiB, which also keeps the huge unlimited value out of the call.
            const size_t want = size_t(std::min<qint64>(left(), qint64(1) << 30));
            const ssize_t r = retried(Call::Copy, [&] {
                // The null offsets make the kernel use and advance both file positions, so the
                // plain copy below carries on exactly where this one stopped.
                return ::copy_file_range(input.descriptor(), nullptr, mFd.get(), nullptr, want, 0);
            });
            if (r <= 0)
                break;
            copied += r;
        }
    }
    constexpr qint64 BufferSize = 1 << 20;
    std::vector<char> buffer;
    while (left() > 0) {
        const qint64 want = std::min(BufferSize, left());
        // Allocated only when the plain copy has something to do, and never larger than the rest
        // of the limit needs.
        if (qint64(buffer.size()) < want)
            buffer.resize(size_t(want));
        const qint64 r = input.read(buffer.data(), want);
        if (r < 0) {
            // Tells the caller that the number returned concerns the input, not the output.
            readFailed = true;
            return input.error();
        }
        // An input that ends before the limit is no error here; the caller can see it from copied.
        if (r == 0)
            return 0;
        if (const int error = write(buffer.data(), r))
            return error;
        copied += r;
    }
    return 0;
}

int OutputFile::sync()
{
    // fdatasync() writes the bytes and the size needed to read them back, but can leave out
    // details such as the modification time.
    return sys(Call::Sync, [&] { return ::fdatasync(mFd.get()); }) == 0 ? 0 : errno;
}

// Starts the writing without waiting for it, so a later sync() has less to do. A length of 0 means
// up to the end of the file. The result is dropped, as sync() is the call that answers for the
// bytes.
void OutputFile::startWriteback()
{
    sys(Call::Sync, [&] { return ::sync_file_range(mFd.get(), 0, 0, SYNC_FILE_RANGE_WRITE); });
}

int OutputFile::close()
{
    return mFd.close();
}

std::optional<FileStamp> OutputFile::stamp(int &error) const
{
    struct stat st
    { };
    if (sys(Call::Stat, [&] { return ::fstat(mFd.get(), &st); }) != 0) {
        error = errno;
        return std::nullopt;
    }
    return stampFrom(st);
}

// Keeps a reference to the folder, which must outlive this object because the destructor may still
// remove a file from it.
NewFile::NewFile(Folder &folder, QString name) : mFolder(folder), mName(std::move(name)) { }

NewFile::~NewFile()
{
    discard();
}

int NewFile::create(std::optional<mode_t> mode, Lock lock)
{
    int error = 0;
    const auto name = encoded(mName, error);
    if (!name)
        return error;
    const int folder = mFolder.descriptor();
    // With a lock, the temporary we locked may have been renamed into place by the process that
    // held it before us: then it is no temporary any more, and we start again on a new one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        Descriptor fd(sys(Call::Open, [&] {
            return ::openat(folder, name->constData(),
                            O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        }));
        if (!fd.isValid())
            return errno;
        mOwned = true;
        struct stat st
        { };
        if (lock == Lock::Wait) {
            // On a file system without locks the work goes on unlocked.
            if (retried(Call::Lock, [&] { return ::flock(fd.get(), LOCK_EX); }) != 0 && errno != ENOLCK
                && errno != EOPNOTSUPP)
                return errno;
            struct stat named
            { };
            if (sys(Call::Stat, [&] { return ::fstat(fd.get(), &st); }) != 0)
                return errno;
            if (sys(Call::Stat, [&] { return ::fstatat(folder, name->constData(), &named, AT_SYMLINK_NOFOLLOW); })
                != 0) {
                if (errno != ENOENT)
                    return errno;
                continue;
            }
            // The same device and inode mean that the name still leads to the file locked here.
            // Otherwise the next round drops this descriptor, and its lock with it.
            if (named.st_dev != st.st_dev || named.st_ino != st.st_ino)
                continue;
        } else if (sys(Call::Stat, [&] { return ::fstat(fd.get(), &st); }) != 0) {
            return errno;
        }
        if (const int refusal = kindRefusal(st.st_mode))
            return refusal;
        // Emptied only now and not by O_TRUNC at opening, when a process holding the lock could
        // still have been writing its bytes.
        if (sys(Call::Truncate, [&] { return ::ftruncate(fd.get(), 0); }) != 0)
            return errno;
        // A leftover file keeps its old mode, and a new one had the umask taken off, so the wanted
        // mode is set explicitly where it differs.
        const mode_t wanted = mode ? (*mode & 0777) : newFileMode();
        if ((st.st_mode & 0777) != wanted && sys(Call::Chmod, [&] { return ::fchmod(fd.get(), wanted); }) != 0)
            return errno;
        mFd = std::move(fd);
        mLocked = lock == Lock::Wait;
        return 0;
    }
    // In all 16 rounds the file was renamed or removed while its lock was awaited.
    return InUse;
}

int NewFile::finish()
{
    if (const int error = sync())
        return error;
    // A locked file stays open, since closing would free the lock and let a waiting process empty
    // the file before the rename.
    return mLocked ? 0 : close();
}

int NewFile::commit(const QString &target, FileStamp *after)
{
    return commitInto(mFolder, target, after);
}

int NewFile::commitInto(Folder &other, const QString &target, FileStamp *after)
{
    if (const int error = mFolder.renameInto(mName, other, target))
        return error;
    // The temporary's name is no longer ours, so discard() must not remove whatever stands under
    // it later.
    mOwned = false;
    int error = 0;
    // A file closed by finish() has no descriptor left to ask, and after then stays as it was.
    if (after && mFd.isValid()) {
        // Taken after the rename, which changes the inode's change time.
        if (const auto stamp = this->stamp(error))
            *after = *stamp;
    }
    // A locked temporary is closed only now, so that nobody else took it over before the rename.
    // Its bytes were synced before, so a failing close can no longer lose them.
    close();
    return 0;
}

int NewFile::discard()
{
    close();
    if (!mOwned)
        return 0;
    // After a failed removal mOwned stays true, so the destructor tries once more.
    const int error = mFolder.remove(mName);
    if (error == 0)
        mOwned = false;
    return error;
}

// Writes into the file itself, so its owner, mode and links remain. The old content is lost at the
// moment of opening, which is why the refusals that can be foreseen are checked first.
int InPlaceFile::open(const QString &path)
{
    int error = 0;
    const auto name = encoded(path, error);
    if (!name)
        return error;
    struct stat st
    { };
    if (sys(Call::Stat, [&] { return ::stat(name->constData(), &st); }) == 0) {
        if (const int refusal = kindRefusal(st.st_mode))
            return refusal;
        if (const int refusal = writeRefusal(AT_FDCWD, name->constData(), st.st_mode, WriteProtected))
            return refusal;
    } else if (errno != ENOENT) {
        return errno;
    } else {
        // A file that does not exist yet needs a folder that can take a new entry.
        const QByteArray folder = QFile::encodeName(folderOf(path));
        if (sys(Call::Stat, [&] { return ::stat(folder.constData(), &st); }) != 0)
            return errno;
        if (const int refusal = writeRefusal(AT_FDCWD, folder.constData(), st.st_mode, FolderWriteProtected))
            return refusal;
    }
    // O_NONBLOCK keeps the opening from waiting if a pipe has taken the name since the check.
    Descriptor fd(sys(Call::Open, [&] {
        return ::open(name->constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    }));
    if (!fd.isValid())
        return errno;
    if (sys(Call::Stat, [&] { return ::fstat(fd.get(), &st); }) != 0)
        return errno;
    // Swapped for a special file since it was looked at: nothing was written to it.
    if (const int refusal = kindRefusal(st.st_mode))
        return refusal;
    // Only a file that passed the last check is kept; otherwise fd closes itself on return.
    mFd = std::move(fd);
    return 0;
}

} // namespace novu::fileaccess
