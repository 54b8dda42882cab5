#include "skin/osfiles.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <io.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

// The Win32 side of the file access. Paths are wide-character strings throughout (never the ANSI
// code page, which loses Japanese names outside it). A handle is a C library descriptor over a
// Win32 handle, in binary mode, so that Qt can read an open file as it reads a POSIX one.
// Windows has no calls relative to a folder: a name in a folder held open is the path the system
// gives for that folder at the moment (which follows the folder when it is renamed) and the name.

namespace novu::fileaccess::os {

namespace {

/// The errno value closest to a Win32 error, so that one table of reasons serves both systems.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
    case ERROR_USER_MAPPED_FILE: return EBUSY;
    case ERROR_LOCK_VIOLATION: return EWOULDBLOCK;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_NEGATIVE_SEEK: return EINVAL;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_TOO_MANY_LINKS: return EMLINK;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return EOPNOTSUPP;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_OPERATION_ABORTED: return EINTR;
    default: return EIO;
    }
}

int lastError()
{
    return errnoOf(GetLastError());
}

int result(BOOL ok)
{
    return ok ? 0 : lastError();
}

HANDLE win32(Handle handle)
{
    return HANDLE(_get_osfhandle(int(handle)));
}

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path.isEmpty() ? QStringLiteral(".") : path).toStdWString();
}

/// The path of an open folder, as the system names it now.
int pathOf(Handle folder, std::wstring &path)
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(win32(folder), buffer.data(), DWORD(buffer.size()), 0);
        if (length == 0)
            return lastError();
        if (length < buffer.size()) {
            // Without the \\?\ prefix, which would take "." and ".." in a name as names.
            path.assign(buffer.data(), length);
            if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
                path = L"\\\\" + path.substr(8);
            else if (path.rfind(L"\\\\?\\", 0) == 0)
                path = path.substr(4);
            return 0;
        }
        buffer.resize(length + 1);
    }
}

/// A name inside a folder as a path: the folder's own path and the name.
int pathAt(Handle folder, const QString &name, std::wstring &path)
{
    if (folder == CurrentFolder) {
        path = wide(name);
        return 0;
    }
    if (const int error = pathOf(folder, path))
        return error;
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    path += wide(name);
    return 0;
}

/// Takes over a Win32 handle as a descriptor; 0 or the errno.
int adopt(HANDLE native, Handle &handle)
{
    if (native == INVALID_HANDLE_VALUE)
        return lastError();
    const int fd = _open_osfhandle(intptr_t(native), _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        CloseHandle(native);
        return EMFILE;
    }
    handle = fd;
    return 0;
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int openNative(const std::wstring &path, DWORD access, DWORD share, DWORD disposition, DWORD flags, Handle &handle)
{
    const int error = adopt(CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr), handle);
    // Windows refuses a folder opened as a file as it refuses a file it may not open: say which.
    if (error == EACCES && !(flags & FILE_FLAG_BACKUP_SEMANTICS)) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return EISDIR;
    }
    return error;
}

/// Keeps a handle just opened when what it opened is of a kind refusal gives 0 for; closes it
/// otherwise, with that refusal. The checks CreateFileW cannot make itself (O_DIRECTORY, and
/// O_NOFOLLOW with FILE_FLAG_OPEN_REPARSE_POINT).
int keepIf(Handle &handle, int (*refusal)(Kind))
{
    Info info;
    int error = infoOf(handle, info);
    if (error == 0)
        error = refusal(info.kind);
    if (error) {
        _close(int(handle));
        handle = NoHandle;
    }
    return error;
}

std::int64_t nanosecondsOf(LARGE_INTEGER t)
{
    // 100 ns ticks since 1601, as nanoseconds since 1970 as on POSIX.
    constexpr std::int64_t EpochDifference = 116444736000000000;
    return (t.QuadPart - EpochDifference) * 100;
}

/// The folder locks of this process by the descriptor of their folder. Windows locks no folder:
/// a lock is a named mutex of the folder's identity, given up when the descriptor closes, as a
/// POSIX lock on the folder is.
struct FolderLock
{
    HANDLE mutex;
    std::uint64_t device, inode;
};

struct FolderLocks
{
    std::mutex mutex;
    std::map<Handle, FolderLock> byHandle;
};

FolderLocks &folderLocks()
{
    static FolderLocks locks;
    return locks;
}

void releaseFolderLock(Handle handle)
{
    FolderLocks &locks = folderLocks();
    const std::lock_guard guard(locks.mutex);
    const auto found = locks.byHandle.find(handle);
    if (found == locks.byHandle.end())
        return;
    ReleaseMutex(found->second.mutex);
    CloseHandle(found->second.mutex);
    locks.byHandle.erase(found);
}

int lockFolder(Handle handle, const Info &info)
{
    // A mutex is its owning thread's again and again; a POSIX lock is refused to a second
    // descriptor of the same folder in the same process, and so is this.
    {
        FolderLocks &locks = folderLocks();
        const std::lock_guard guard(locks.mutex);
        for (const auto &[held, lock] : locks.byHandle)
            if (held != handle && lock.device == info.device && lock.inode == info.inode)
                return EWOULDBLOCK;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Local\\novu-skin-tool-folder-%08llx-%016llx", (unsigned long long)info.device,
             (unsigned long long)info.inode);
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    if (!mutex)
        return lastError();
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return EWOULDBLOCK;
    }
    FolderLocks &locks = folderLocks();
    const std::lock_guard guard(locks.mutex);
    locks.byHandle[handle] = {mutex, info.device, info.inode};
    return 0;
}

int infoOfPathNative(const std::wstring &path, Follow follow, Info &info)
{
    Handle handle = NoHandle;
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow == Follow::NoLinks ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    if (const int error = openNative(path, FILE_READ_ATTRIBUTES, ShareAll, OPEN_EXISTING, flags, handle))
        return error;
    const int error = infoOf(handle, info);
    _close(int(handle));
    return error;
}

/// A new file that another of our processes holds (a shared temporary) is waited for, as the
/// POSIX lock is; any other program's is given up on after a while.
constexpr auto SharingWait = std::chrono::seconds(20);

} // namespace

// Windows names are UTF-16, which UTF-8 holds whole.
QByteArray encodeName(const QString &name)
{
    return name.toUtf8();
}

QString decodeName(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

int openForReading(const QString &path, Handle &handle)
{
    // Others may go on reading, writing, renaming or removing the file meanwhile, as on POSIX; a
    // folder opens too, so that the caller can say it is one.
    return openNative(wide(path), GENERIC_READ, ShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, handle);
}

int openForReadingAt(Handle folder, const QString &name, Handle &handle)
{
    std::wstring path;
    if (const int error = pathAt(folder, name, path))
        return error;
    if (const int error = openNative(path, GENERIC_READ, ShareAll, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, handle))
        return error;
    return keepIf(handle, [](Kind kind) { return kind == Kind::Link ? ELOOP : 0; });
}

int openFolder(const QString &path, Handle &handle)
{
    const int error = openNative(wide(path), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, ShareAll,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, handle);
    if (error)
        return error;
    return keepIf(handle, [](Kind kind) { return kind == Kind::Folder ? 0 : ENOTDIR; });
}

int openFolderAt(Handle folder, const QString &name, Handle &handle)
{
    std::wstring path;
    if (const int error = pathAt(folder, name, path))
        return error;
    const int error = openNative(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, ShareAll,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, handle);
    if (error)
        return error;
    return keepIf(handle, [](Kind kind) { return kind == Kind::Folder ? 0 : kind == Kind::Link ? ELOOP : ENOTDIR; });
}

int createAt(Handle folder, const QString &name, bool exclusive, Handle &handle)
{
    std::wstring path;
    if (const int error = pathAt(folder, name, path))
        return error;
    // Other programs are kept from writing the file meanwhile; it may be renamed while open
    // (FILE_SHARE_DELETE), which putting it in place needs.
    const auto until = std::chrono::steady_clock::now() + SharingWait;
    for (;;) {
        const int error = openNative(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                     exclusive ? CREATE_NEW : OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, handle);
        if (error == 0)
            break;
        if (error != EBUSY || std::chrono::steady_clock::now() > until)
            return error;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return keepIf(handle, [](Kind kind) { return kind == Kind::Link ? ELOOP : 0; });
}

int createOrEmpty(const QString &path, Handle &handle)
{
    // OPEN_ALWAYS and then emptied: CREATE_ALWAYS would also drop the file's attributes.
    if (const int error =
            openNative(wide(path), GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, handle))
        return error;
    Info info;
    if (infoOf(handle, info) == 0 && info.kind != Kind::File)
        return 0; // the caller refuses it; nothing is emptied
    if (const int error = truncate(handle)) {
        _close(int(handle));
        handle = NoHandle;
        return error;
    }
    return 0;
}

int close(Handle handle)
{
    releaseFolderLock(handle);
    return ::_close(int(handle)) == 0 ? 0 : errno;
}

int infoOf(Handle handle, Info &info)
{
    const HANDLE native = win32(handle);
    BY_HANDLE_FILE_INFORMATION file{};
    FILE_BASIC_INFO basic{};
    const DWORD type = GetFileType(native);
    info = {};
    if (type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
        info.kind = type == FILE_TYPE_PIPE ? Kind::Pipe : Kind::Device;
        return 0;
    }
    if (!GetFileInformationByHandle(native, &file)
        || !GetFileInformationByHandleEx(native, FileBasicInfo, &basic, sizeof basic))
        return lastError();
    info.device = file.dwVolumeSerialNumber;
    info.inode = (std::uint64_t(file.nFileIndexHigh) << 32) | file.nFileIndexLow;
    info.size = std::int64_t((std::uint64_t(file.nFileSizeHigh) << 32) | file.nFileSizeLow);
    info.modifiedNs = nanosecondsOf(basic.LastWriteTime);
    info.changedNs = nanosecondsOf(basic.ChangeTime);
    if (file.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        info.kind = Kind::Link; // only seen where links are not followed
    else if (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        info.kind = Kind::Folder;
    else
        info.kind = Kind::File;
    // Of the permission bits, Windows keeps only whether a file may be written.
    info.permissions = info.kind == Kind::Folder            ? 0777
        : (file.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444
                                                            : 0666;
    info.owner = currentUser();
    info.links = file.nNumberOfLinks;
    return 0;
}

int infoAt(Handle folder, const QString &name, Follow follow, Info &info)
{
    std::wstring path;
    if (const int error = pathAt(folder, name, path))
        return error;
    return infoOfPathNative(path, follow, info);
}

int infoOfPath(const QString &path, Follow follow, Info &info)
{
    return infoOfPathNative(wide(path), follow, info);
}

int readLink(const QString &path, QString &target)
{
    // The file the link leads to, as the system finds it: a link's own text would need the
    // reparse data, and the one use of it is to reach that file.
    Handle handle = NoHandle;
    if (const int error =
            openNative(wide(path), FILE_READ_ATTRIBUTES, ShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, handle))
        return error;
    std::wstring resolved;
    const int error = pathOf(handle, resolved);
    _close(int(handle));
    if (error)
        return error;
    target = QDir::fromNativeSeparators(QString::fromStdWString(resolved));
    return 0;
}

int mayWrite(Handle folder, const QString &name, bool isFolder)
{
    std::wstring path;
    if (const int error = pathAt(folder, name, path))
        return error;
    if (!isFolder) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return lastError();
        return (attributes & FILE_ATTRIBUTE_READONLY) ? EACCES : 0;
    }
    // A folder's read-only attribute means nothing to Windows itself, and its access rules are
    // too many to judge here: a file made and removed at once asks the system.
    wchar_t probe[64];
    swprintf(probe, 64, L"\\.novu-write-check-%lu", GetCurrentProcessId());
    const HANDLE made =
        CreateFileW((path + probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
        const int error = lastError();
        return error == EEXIST ? 0 : error;
    }
    CloseHandle(made);
    return 0;
}

bool isPrivileged()
{
    // The read-only attribute binds administrators too: nothing passes a check it should not.
    return false;
}

std::uint32_t currentUser()
{
    // Windows files have owners of another kind (security identifiers): every file counts as
    // the user's own, as the system's access checks decide the rest.
    return 0;
}

std::uint32_t newFilePermissions()
{
    return 0666;
}

int read(Handle handle, char *data, std::int64_t size, std::int64_t &got)
{
    DWORD done = 0;
    const DWORD want = DWORD(std::min<std::int64_t>(size, std::int64_t(1) << 30));
    got = 0;
    if (!ReadFile(win32(handle), data, want, &done, nullptr)) {
        const DWORD error = GetLastError();
        return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : errnoOf(error);
    }
    got = done;
    return 0;
}

int readAt(Handle handle, char *data, std::int64_t size, std::int64_t offset, std::int64_t &got)
{
    // A read at an offset moves the position of a handle opened for plain reads; pread does not.
    const HANDLE native = win32(handle);
    LARGE_INTEGER zero{}, position{};
    if (!SetFilePointerEx(native, zero, &position, FILE_CURRENT))
        return lastError();
    OVERLAPPED at{};
    at.Offset = DWORD(std::uint64_t(offset));
    at.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
    DWORD done = 0;
    const DWORD want = DWORD(std::min<std::int64_t>(size, std::int64_t(1) << 30));
    got = 0;
    const BOOL ok = ReadFile(native, data, want, &done, &at);
    const DWORD error = ok ? 0 : GetLastError();
    SetFilePointerEx(native, position, nullptr, FILE_BEGIN);
    if (!ok)
        return error == ERROR_HANDLE_EOF ? 0 : errnoOf(error);
    got = done;
    return 0;
}

int write(Handle handle, const char *data, std::int64_t size, std::int64_t &written)
{
    DWORD done = 0;
    const DWORD want = DWORD(std::min<std::int64_t>(size, std::int64_t(1) << 30));
    written = 0;
    if (!WriteFile(win32(handle), data, want, &done, nullptr))
        return lastError();
    written = done;
    return 0;
}

int truncate(Handle handle)
{
    const HANDLE native = win32(handle);
    LARGE_INTEGER zero{};
    return result(SetFilePointerEx(native, zero, nullptr, FILE_BEGIN) && SetEndOfFile(native));
}

int setPermissions(Handle handle, std::uint32_t permissions)
{
    FILE_BASIC_INFO basic{};
    const HANDLE native = win32(handle);
    if (!GetFileInformationByHandleEx(native, FileBasicInfo, &basic, sizeof basic))
        return lastError();
    if (permissions & 0222)
        basic.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
    else
        basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return result(SetFileInformationByHandle(native, FileBasicInfo, &basic, sizeof basic));
}

int syncData(Handle handle)
{
    return result(FlushFileBuffers(win32(handle)));
}

int syncFolder(Handle)
{
    // A folder cannot be flushed on Windows: the renames are written through instead.
    return 0;
}

void startWriteback(Handle)
{
    // Windows takes no such hint: the sync at the end does all of it.
}

int lock(Handle handle, bool wait)
{
    Info info;
    if (const int error = infoOf(handle, info))
        return error;
    if (info.kind == Kind::Folder)
        return lockFolder(handle, info);
    OVERLAPPED whole{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    return result(LockFileEx(win32(handle), flags, 0, MAXDWORD, MAXDWORD, &whole));
}

int renameAt(Handle fromFolder, const QString &from, Handle toFolder, const QString &to)
{
    std::wstring a, b;
    if (const int error = pathAt(fromFolder, from, a))
        return error;
    if (const int error = pathAt(toFolder, to, b))
        return error;
    // Replaces an existing target in one step, and returns once the rename is on the disk.
    return result(MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

int linkAt(Handle fromFolder, const QString &from, Handle toFolder, const QString &to)
{
    std::wstring a, b;
    if (const int error = pathAt(fromFolder, from, a))
        return error;
    if (const int error = pathAt(toFolder, to, b))
        return error;
    return result(CreateHardLinkW(b.c_str(), a.c_str(), nullptr));
}

int removeAt(Handle folder, const QString &name)
{
    std::wstring path;
    if (const int error = pathAt(folder, name, path))
        return error;
    if (DeleteFileW(path.c_str()))
        return 0;
    const int error = lastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (error == EACCES && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return EISDIR; // as unlinkat says of a folder
    // POSIX removes a name whatever the file's own bits say; Windows wants read-only dropped first.
    if (error == EACCES && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
        && !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        && SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY)))
        return result(DeleteFileW(path.c_str()));
    return error;
}

int removeFolderAt(Handle folder, const QString &name)
{
    std::wstring path;
    if (const int error = pathAt(folder, name, path))
        return error;
    return result(RemoveDirectoryW(path.c_str()));
}

int makeFolderAt(Handle folder, const QString &name)
{
    std::wstring path;
    if (const int error = pathAt(folder, name, path))
        return error;
    return result(CreateDirectoryW(path.c_str(), nullptr));
}

} // namespace novu::fileaccess::os
