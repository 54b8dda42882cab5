/*
 * Carries out each file operation with a POSIX or Linux call and reports 0 or the errno that call
 * left. Names pass through encoded() to become system bytes, and handles through fd() to become
 * descriptors. Outcomes come back through result(), opened() or stated(), which read errno before
 * anything else can change it. Out parameters are written only on success. The one value kept
 * between calls is the new-file permission mask, worked out on first use.
 */
#include "skin/osfiles.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace novu::fileaccess::os {

namespace {

// An empty name becomes ".", because POSIX refuses an empty path with ENOENT. The returned bytes
// must outlive the system call; a temporary does so within one full expression.
QByteArray encoded(const QString &name)
{
    return encodeName(name.isEmpty() ? QStringLiteral(".") : name);
}

// The same reserved range as the skin info file's undecodable bytes: it survives Qt's widgets.
constexpr char16_t ReservedBase = 0xF700;

/// The length of the UTF-8 sequence at bytes[i], or 0 when none starts there (overlong forms,
/// surrogates and code points beyond U+10FFFF included).
qsizetype utf8Length(const QByteArray &bytes, qsizetype i)
{
    // Reads past the end give 0, which is no continuation byte, so a sequence cut off by the end
    // counts as invalid.
    const auto at = [&](qsizetype k) { return k < bytes.size() ? quint8(bytes[k]) : 0u; };
    const auto continuation = [&](qsizetype k) { return (at(k) & 0xC0) == 0x80; };
    const unsigned b = at(i);
    if (b < 0x80)
        return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF)
        return continuation(i + 1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const unsigned c = at(i + 1);
        // E0 80..9F would be overlong, and ED A0..BF would encode surrogates: ED A0 80 is U+D800.
        if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c >= 0xA0))
            return 0;
        return continuation(i + 1) && continuation(i + 2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const unsigned c = at(i + 1);
        // F0 80..8F would be overlong; F4 90 80 80 would be U+110000, just past the last code
        // point.
        if ((b == 0xF0 && c < 0x90) || (b == 0xF4 && c >= 0x90))
            return 0;
        return continuation(i + 1) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
    }
    return 0;
}

int fd(Handle handle)
{
    return handle == CurrentFolder ? AT_FDCWD : int(handle);
}

int result(int r)
{
    return r == 0 ? 0 : errno;
}

int opened(int descriptor, Handle &handle)
{
    if (descriptor < 0)
        return errno;
    handle = descriptor;
    return 0;
}

// Widened before multiplying, so the product is computed in 64 bits: 1 s and 5 ns give 1000000005.
std::int64_t nanoseconds(const timespec &t)
{
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISLNK(mode))
        return Kind::Link;
    if (S_ISFIFO(mode))
        return Kind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::Other;
}

// The values are positional and must keep the order of Info's fields. The mask drops the set-id
// and sticky bits: 04755 becomes 0755.
Info infoFrom(const struct stat &st)
{
    return {std::uint64_t(st.st_dev),         std::uint64_t(st.st_ino), std::int64_t(st.st_size),
            nanoseconds(st.st_mtim),          nanoseconds(st.st_ctim),  kindOf(st.st_mode),
            std::uint32_t(st.st_mode & 0777), std::uint32_t(st.st_uid), std::uint32_t(st.st_nlink)};
}

// st is taken by reference, so the call that yields r has filled it by the time this body runs.
int stated(int r, const struct stat &st, Info &info)
{
    if (r != 0)
        return errno;
    info = infoFrom(st);
    return 0;
}

// With O_NONBLOCK, opening a pipe for writing fails with ENXIO when it has no reader, instead of
// waiting.
constexpr int OpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

} // namespace

// Ordinary text is converted in whole runs, which keeps surrogate pairs together; each reserved
// character between runs becomes one raw byte. The loop goes one step past the end to flush the
// last run.
QByteArray encodeName(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool reserved =
            i < name.size() && name[i].unicode() >= ReservedBase + 0x80 && name[i].unicode() <= ReservedBase + 0xFF;
        if (i < name.size() && !reserved)
            continue;
        out += QStringView(name).sliced(from, i - from).toUtf8();
        if (reserved)
            out += char(name[i].unicode() - ReservedBase);
        from = i + 1;
    }
    return out;
}

// Valid runs are converted together and each invalid byte on its own. Shift-JIS 83 41 becomes
// U+F783 and "A", which encodeName turns back into 83 41. Bytes below 0x80 are always valid, so
// only U+F780 to U+F7FF are produced here.
QString decodeName(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        if (const qsizetype length = utf8Length(bytes, i)) {
            i += length;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + from, i - from);
        out += QChar(char16_t(ReservedBase + quint8(bytes[i])));
        from = ++i;
    }
    out += QString::fromUtf8(bytes.constData() + from, bytes.size() - from);
    return out;
}

// This also succeeds on a folder, so a caller that needs a regular file must check the kind with
// infoOf().
int openForReading(const QString &path, Handle &handle)
{
    return opened(::open(encoded(path).constData(), O_RDONLY | OpenFlags), handle);
}

int openForReadingAt(Handle folder, const QString &name, Handle &handle)
{
    return opened(::openat(fd(folder), encoded(name).constData(), O_RDONLY | O_NOFOLLOW | OpenFlags), handle);
}

int openFolder(const QString &path, Handle &handle)
{
    return opened(::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), handle);
}

int openFolderAt(Handle folder, const QString &name, Handle &handle)
{
    return opened(::openat(fd(folder), encoded(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC),
                  handle);
}

// Without exclusive, an existing file keeps its contents until truncate() is called. The 0666,
// less the process's mask, applies only to a file created here.
int createAt(Handle folder, const QString &name, bool exclusive, Handle &handle)
{
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | OpenFlags | (exclusive ? O_EXCL : 0);
    return opened(::openat(fd(folder), encoded(name).constData(), flags, 0666), handle);
}

int createOrEmpty(const QString &path, Handle &handle)
{
    return opened(::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | OpenFlags, 0666), handle);
}

// EINTR therefore counts as success, while other errors, such as a failed late write, still reach
// the caller.
int close(Handle handle)
{
    // Linux frees the descriptor even when close reports an error, so it is never closed again.
    if (::close(fd(handle)) != 0 && errno != EINTR)
        return errno;
    return 0;
}

int infoOf(Handle handle, Info &info)
{
    struct stat st
    { };
    return stated(::fstat(fd(handle), &st), st, info);
}

int infoAt(Handle folder, const QString &name, Follow follow, Info &info)
{
    struct stat st
    { };
    const int flags = follow == Follow::NoLinks ? AT_SYMLINK_NOFOLLOW : 0;
    return stated(::fstatat(fd(folder), encoded(name).constData(), &st, flags), st, info);
}

int infoOfPath(const QString &path, Follow follow, Info &info)
{
    struct stat st
    { };
    const QByteArray name = encoded(path);
    // For a dangling link, stat gives ENOENT while lstat describes the link itself.
    return stated(follow == Follow::Links ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st), st, info);
}

int readLink(const QString &path, QString &target)
{
    const QByteArray name = encoded(path);
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(name.constData(), buffer.data(), buffer.size());
    if (length < 0)
        return errno;
    // readlink cuts a long target silently, so a full buffer is taken as cut off: 4095 bytes pass,
    // 4096 do not.
    if (size_t(length) >= buffer.size())
        return ENAMETOOLONG;
    target = decodeName(QByteArray(buffer.data(), qsizetype(length)));
    return 0;
}

int mayWrite(Handle folder, const QString &name, bool isFolder)
{
    // Changing names in a folder needs search permission as well as write. AT_EACCESS tests the
    // effective user, as opening a file does, not the real one.
    const int mask = isFolder ? W_OK | X_OK : W_OK;
    return result(::faccessat(fd(folder), encoded(name).constData(), mask, AT_EACCESS));
}

bool isPrivileged()
{
    return ::geteuid() == 0;
}

std::uint32_t currentUser()
{
    return std::uint32_t(::geteuid());
}

// Later changes of the mask go unnoticed.
std::uint32_t newFilePermissions()
{
    // Read once, from /proc: umask() itself would change the mask while other threads create files.
    static const std::uint32_t permissions = [] {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key) {
            if (key == "Umask:") {
                std::string octal;
                status >> octal;
                // The field is octal text: "0022" gives 0666 & ~022 = 0644.
                return std::uint32_t(0666 & ~std::stoul(octal, nullptr, 8));
            }
            status.ignore(1 << 12, '\n');
        }
        // Fallback when no Umask line was found: umask() tells the old mask only by setting a new
        // one, so the old one is put back at once.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return std::uint32_t(0666 & ~mask);
    }();
    return permissions;
}

// Success with got at 0 means the end of the file for a nonzero size; fewer bytes than asked for
// is no error.
int read(Handle handle, char *data, std::int64_t size, std::int64_t &got)
{
    const ssize_t r = ::read(fd(handle), data, size_t(size));
    if (r < 0)
        return errno;
    got = r;
    return 0;
}

int readAt(Handle handle, char *data, std::int64_t size, std::int64_t offset, std::int64_t &got)
{
    const ssize_t r = ::pread(fd(handle), data, size_t(size), off_t(offset));
    if (r < 0)
        return errno;
    got = r;
    return 0;
}

// May write only part of the data; the caller goes on from data + written.
int write(Handle handle, const char *data, std::int64_t size, std::int64_t &written)
{
    const ssize_t w = ::write(fd(handle), data, size_t(size));
    if (w < 0)
        return errno;
    written = w;
    return 0;
}

// The file position does not move: after 100 bytes written, the next write still lands at offset
// 100, leaving zeros before it.
int truncate(Handle handle)
{
    return result(::ftruncate(fd(handle), 0));
}

// Unlike the mode given at creation, these bits are not reduced by the process's mask.
int setPermissions(Handle handle, std::uint32_t permissions)
{
    return result(::fchmod(fd(handle), mode_t(permissions & 0777)));
}

int syncData(Handle handle)
{
    return result(::fdatasync(fd(handle)));
}

// Syncing a file does not ensure that its name is on the disk; a new or renamed entry needs this
// on its folder.
int syncFolder(Handle handle)
{
    return result(::fsync(fd(handle)));
}

void startWriteback(Handle handle)
{
    ::sync_file_range(fd(handle), 0, 0, SYNC_FILE_RANGE_WRITE);
}

// flock ties the lock to the open file description, so a second open of the same file conflicts
// even within this process.
int lock(Handle handle, bool wait)
{
    return result(::flock(fd(handle), wait ? LOCK_EX : LOCK_EX | LOCK_NB));
}

// Replaces an existing target in one step; between file systems it fails with EXDEV.
int renameAt(Handle fromFolder, const QString &from, Handle toFolder, const QString &to)
{
    return result(::renameat(fd(fromFolder), encoded(from).constData(), fd(toFolder), encoded(to).constData()));
}

int linkAt(Handle fromFolder, const QString &from, Handle toFolder, const QString &to)
{
    return result(::linkat(fd(fromFolder), encoded(from).constData(), fd(toFolder), encoded(to).constData(), 0));
}

int removeAt(Handle folder, const QString &name)
{
    return result(::unlinkat(fd(folder), encoded(name).constData(), 0));
}

// Only an empty folder can be removed.
int removeFolderAt(Handle folder, const QString &name)
{
    return result(::unlinkat(fd(folder), encoded(name).constData(), AT_REMOVEDIR));
}

int makeFolderAt(Handle folder, const QString &name)
{
    return result(::mkdirat(fd(folder), encoded(name).constData(), 0777));
}

} // namespace novu::fileaccess::os
