#pragma once

// Every read and write of a file from outside goes through here. Files are opened without
// blocking and must be regular files (a named pipe would freeze the window in open(), /dev/zero
// would fill memory or the disk); files read whole are bounded; every write, sync, rename and
// close is checked; the permission bits are checked by the program itself, since the kernel lets
// root write anything; and one table gives the system's reasons in the window's language. Each
// operation returns a Status (or a Result holding its value), which check() turns into the
// user's message. The system's own calls are in osfiles.h, one implementation per system.

#include "skin/errors.h"
#include "skin/osfiles.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace novu::fileaccess {

/// Reasons of the program's own, beside errno values: negative, so that they never meet one.
enum Reason : int {
    IsPipe = -1,
    IsDevice = -2,
    IsSocket = -3,
    NotAFile = -4,       ///< a folder is EISDIR; this is any other kind that is no regular file
    TooLarge = -5,       ///< beyond the bound of a file read whole
    WriteProtected = -6, ///< no write permission bit for us, also as root
    FolderWriteProtected = -7,
    InUse = -8,        ///< another Combine or Split writes into the same folder
    WriteStopped = -9, ///< a write that stored nothing and reported no error
    BadName = -10,     ///< a name with a NUL character, which no file system holds
    IsLink = -11,      ///< a symbolic link where the program keeps a file of its own
};

/// The skin info file and the settings file are read whole: real ones are a few KB, so anything
/// beyond this is refused before it can freeze the window or fill its memory.
inline constexpr qint64 MaxWholeFileBytes = qint64(16) << 20;

/// The reason part of an input/output message, for an errno value or a Reason. The same words
/// in the window and in novu-skin; never the system's English text.
QString reasonText(int reason);

/// The outcome of a file operation: success, or the errno value or Reason it failed with.
class Status
{
public:
    constexpr Status() = default;
    /// 0 is success. Implicit, so that the layer's calls read as the system's.
    constexpr Status(int error) : mError(error) { }

    constexpr bool ok() const { return mError == 0; }
    constexpr int error() const { return mError; }
    /// The reason in the window's words (reasonText()).
    QString reason() const { return reasonText(mError); }
    friend constexpr bool operator==(Status, Status) = default;

private:
    int mError = 0;
};

/// A value, or the Status of the operation that could not give it.
template <typename T> class Result
{
public:
    Result(T value) : mValue(std::move(value)) { }
    /// A failure: status is not ok.
    Result(Status failure) : mStatus(failure) { }

    bool ok() const { return mValue.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status &status() const { return mStatus; }
    int error() const { return mStatus.error(); }

    const T &operator*() const & { return *mValue; }
    T &operator*() & { return *mValue; }
    T &&operator*() && { return std::move(*mValue); }
    const T *operator->() const { return &*mValue; }
    /// The value as an optional: nothing on failure.
    const std::optional<T> &optional() const { return mValue; }

private:
    std::optional<T> mValue;
    Status mStatus;
};

/// Throws IoError when status failed: format's placeholders take args, then the reason, in one
/// pass (so that a name holding "%1" stays as it is).
template <typename... Args> void check(Status status, const QString &format, const Args &...args)
{
    if (!status.ok())
        throw IoError(format.arg(args..., status.reason()));
}

/// The value of result, or IoError as check() of its status.
template <typename T, typename... Args> T check(Result<T> result, const QString &format, const Args &...args)
{
    check(result.status(), format, args...);
    return *std::move(result);
}

/// The system calls the layer makes, as the fault seam names them.
enum class Call {
    Open,
    Stat,
    ReadLink,
    Read,
    Write,
    Truncate,
    Chmod,
    Sync,
    Rename,
    Link,
    Unlink,
    MakeFolder,
    RemoveFolder,
    Lock,
    Close
};

/// Test seam: when set, runs before every system call the layer makes; a nonzero result is an
/// errno with which the call fails without being made. Tests use it to fail (or end the process
/// at) each call in turn.
using FaultHook = std::function<int(Call)>;
void setFaultHook(FaultHook hook);

/// What a file is and how it stood when it was looked at: the same device, inode, size and
/// change times mean nobody has written it since.
struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    std::uint32_t mode = 0; ///< the permission bits (0777)
    os::Kind kind = os::Kind::Other;
    std::uint32_t owner = 0;
    std::uint32_t links = 0;

    bool sameFile(const FileStamp &other) const { return device == other.device && inode == other.inode; }
    bool operator==(const FileStamp &) const = default;
};

/// The stamp of the file a path names, following links (ENOENT when there is none).
Result<FileStamp> stampOf(const QString &path);

/// The file a chain of symbolic links ends at (the path itself when it is none, or names nothing
/// yet), so that a replacement goes to the file the link points to and the link stays.
QString resolveLinks(const QString &path);

/// The folder part of a path ("." for a bare name) and the name part.
QString folderOf(const QString &path);
QString nameOf(const QString &path);

/// An open descriptor, closed when it goes.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(os::Handle fd) : mFd(fd) { }
    ~Descriptor();
    Descriptor(Descriptor &&other) noexcept : mFd(other.mFd) { other.mFd = -1; }
    Descriptor &operator=(Descriptor &&other) noexcept;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    os::Handle get() const { return mFd; }
    bool isValid() const { return mFd != os::NoHandle; }
    /// The outcome of the close (the descriptor is gone either way).
    Status close();

private:
    os::Handle mFd = os::NoHandle;
};

/// An existing regular file opened for reading. Anything else (a folder, a pipe, a device) is
/// refused at once, without waiting for a writer or reading a byte.
class InputFile
{
public:
    explicit InputFile(const QString &path);
    /// A name in a folder held open; a link is refused, never followed.
    InputFile(const class Folder &folder, const QString &name);

    bool isOpen() const { return mFd.isValid(); }
    int error() const { return mError; }
    Status status() const { return mError; }
    os::Handle descriptor() const { return mFd.get(); }
    /// As fstat saw the open file.
    const FileStamp &stamp() const { return mStamp; }

    /// Up to size bytes from the current position; 0 at the end; -1 on failure, with error() set.
    qint64 read(char *data, qint64 size);
    /// Up to size bytes from offset, as read().
    qint64 readAt(char *data, qint64 size, qint64 offset);

private:
    void take(Descriptor fd);

    Descriptor mFd;
    int mError = 0;
    FileStamp mStamp;
};

/// The whole of the regular file at path, refused with TooLarge when it holds more than maxBytes.
/// stamp, when given, is the open file's.
Result<QByteArray> readWhole(const QString &path, qint64 maxBytes, FileStamp *stamp = nullptr);

/// A folder held open: its names are used relative to it, so they keep meaning the same place
/// while a command runs, and it can be locked and synced.
class Folder
{
public:
    explicit Folder(const QString &path);
    /// A folder inside parent by a bare name; a link of that name is refused (ELOOP or ENOTDIR),
    /// never followed.
    Folder(const Folder &parent, const QString &name);

    bool isOpen() const { return mFd.isValid(); }
    Status error() const { return mError; }
    os::Handle descriptor() const { return mFd.get(); }
    const QString &path() const { return mPath; }
    /// path() and a name in it.
    QString pathOf(const QString &name) const;
    /// Whether other is this very folder, by whatever path either was opened.
    bool sameFolder(const Folder &other) const;

    /// Takes the folder for this process until it is closed: InUse when another holds it.
    Status lock();
    Status sync();
    /// The stamp of a name in the folder, not following a final link.
    Result<FileStamp> stamp(const QString &name) const;
    Status rename(const QString &from, const QString &to);
    Status renameInto(const QString &from, Folder &other, const QString &to);
    Status link(const QString &from, const QString &to);
    Status linkInto(const QString &from, Folder &other, const QString &to);
    /// Ok also when there was nothing of that name.
    Status remove(const QString &name);
    Status makeFolder(const QString &name);
    /// Ok also when there was nothing of that name.
    Status removeFolder(const QString &name);

    /// 0 when the program lets itself put a new file in place of the name: the folder takes new
    /// names and, when the name exists, it is a regular file that has a write bit for us. The bits
    /// are checked here for root too. existing is set to the file's stamp when there is one.
    Status refusalToReplace(const QString &name, std::optional<FileStamp> *existing = nullptr) const;

private:
    QString mPath;
    Descriptor mFd;
    int mError = 0;
};

/// A file being written: every write is whole or an error, and it can take another file's bytes.
class OutputFile
{
public:
    os::Handle descriptor() const { return mFd.get(); }
    /// The bytes, all of them.
    Status write(const char *data, qint64 size);
    /// input's bytes from its position, up to limit of them (all when limit < 0): 0 or the errno,
    /// with readFailed telling which side failed. copied counts what arrived, also when an error
    /// stops the copy.
    Status copyFrom(InputFile &input, qint64 limit, qint64 &copied, bool &readFailed);
    Status sync();
    /// Lets the system start writing what is written so far, without waiting: the sync at the end
    /// then has less left to wait for. Only a hint: nothing depends on it.
    void startWriteback();
    Status close();
    /// The open file's stamp.
    Result<FileStamp> stamp() const;

protected:
    OutputFile() = default;
    Descriptor mFd;
};

/// A new file under a short temporary name in its folder, renamed over its target once complete,
/// so that a failure at any step leaves the target as it was. A short name is important: a
/// target whose name is near the system's limit must still get a temporary beside it.
class NewFile : public OutputFile
{
public:
    /// name: the temporary's name in folder. The temporary is always a new file: whatever has the
    /// name before (a leftover, a link, a second name of another file) is removed, never opened.
    NewFile(Folder &folder, QString name);
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    enum class Lock { None, Wait };
    /// Creates the temporary, with the mode given (that of the file it replaces) or the mode a new
    /// file gets. Lock::Wait holds the temporary under an exclusive lock until it is renamed or
    /// removed, so that two processes writing the same temporary take turns: one whose writer is
    /// still at work is waited for, not removed.
    Status create(std::optional<std::uint32_t> mode, Lock lock = Lock::None);
    /// fdatasync, then close unless locked (a locked temporary closes once renamed).
    Status finish();
    /// Renames the temporary over target in the same folder; the temporary is then gone. after,
    /// when given, gets the stamp of the file now in place (a locked temporary's only; its inode
    /// stays 0 when it cannot be had).
    Status commit(const QString &target, FileStamp *after = nullptr);
    /// As commit(), into another folder of the same file system.
    Status commitInto(Folder &other, const QString &target, FileStamp *after = nullptr);
    /// Gives the name up without removing it: someone else (a recovery) will decide.
    void release() { mOwned = false; }

    const QString &name() const { return mName; }
    /// Removes the temporary now; ok also when it is gone already.
    Status discard();

private:
    Status createWaiting();

    Folder &mFolder;
    QString mName;
    bool mOwned = false;
    bool mLocked = false;
};

} // namespace novu::fileaccess
