#pragma once

// The operating system's side of the file access: the few calls it makes, each returning 0 or an
// errno value (an implementation for a system with other error codes maps them to these, so that
// the one reason table serves every system). fileaccess.cpp is written against this alone; each
// system has its implementation in a file of its own (osfiles_posix.cpp), chosen by CMake.
//
// Names handed in are either a path (absolute, or relative to the process's current folder) or,
// for the calls ending in At, one name inside a folder held open. The calls never retry and never
// go through the fault seam: fileaccess.cpp does both.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace novu::fileaccess::os {

/// A name as the system stores it, and back. On POSIX the locale's encoding (UTF-8), with every
/// byte that does not decode kept as the reserved code point U+F700 + byte, so that a name in
/// another encoding (a Shift-JIS path the older program stored) comes back byte for byte.
QByteArray encodeName(const QString &name);
QString decodeName(const QByteArray &bytes);

/// An open file or folder: a descriptor, or whatever the system hands out, widened.
using Handle = std::intptr_t;
inline constexpr Handle NoHandle = -1;
/// Stands for the process's current folder in the calls ending in At.
inline constexpr Handle CurrentFolder = -2;

enum class Kind { File, Folder, Link, Pipe, Device, Socket, Other };

/// What the system says of a file.
struct Info
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    Kind kind = Kind::Other;
    std::uint32_t permissions = 0; ///< the rwx bits for owner, group and others (0777)
    std::uint32_t owner = 0;       ///< the owner's user number
    std::uint32_t links = 0;       ///< the number of names the file has
};

enum class Follow { Links, NoLinks };

// Opening. Every open is without blocking (a pipe does not wait for a writer), gives no
// controlling terminal, and is not inherited by programs started later.
int openForReading(const QString &path, Handle &handle);
/// A name inside a folder, for reading; a final link is refused (ELOOP).
int openForReadingAt(Handle folder, const QString &name, Handle &handle);
int openFolder(const QString &path, Handle &handle);
/// A folder inside a folder; a final link is refused (ELOOP or ENOTDIR).
int openFolderAt(Handle folder, const QString &name, Handle &handle);
/// For writing. exclusive: the name must be new (EEXIST otherwise); a final link is always refused.
int createAt(Handle folder, const QString &name, bool exclusive, Handle &handle);
/// For writing, created or emptied, following links, as a user-given path is.
int createOrEmpty(const QString &path, Handle &handle);
int close(Handle handle);

// What is there.
int infoOf(Handle handle, Info &info);
int infoAt(Handle folder, const QString &name, Follow follow, Info &info);
int infoOfPath(const QString &path, Follow follow, Info &info);
/// The target of a symbolic link, as the system stores it.
int readLink(const QString &path, QString &target);
/// 0 when this process may write the name (a folder: add and remove names in it), EACCES or
/// EPERM when not; root passes this check for anything, so the caller also looks at the bits.
int mayWrite(Handle folder, const QString &name, bool isFolder);
/// Whether the process runs with the rights of the system's administrator.
bool isPrivileged();
/// The user number the process's new files get.
std::uint32_t currentUser();
/// The permission bits a new file gets from the process (0666 less its mask).
std::uint32_t newFilePermissions();

// Reading and writing.
int read(Handle handle, char *data, std::int64_t size, std::int64_t &got);
int readAt(Handle handle, char *data, std::int64_t size, std::int64_t offset, std::int64_t &got);
int write(Handle handle, const char *data, std::int64_t size, std::int64_t &written);
int truncate(Handle handle);
int setPermissions(Handle handle, std::uint32_t permissions);
/// The file's bytes on the disk (not necessarily its times).
int syncData(Handle handle);
/// A folder's names on the disk.
int syncFolder(Handle handle);
/// Lets the system start writing what is written so far; only a hint.
void startWriteback(Handle handle);
/// An exclusive lock on the open file or folder: EWOULDBLOCK when another holds it and wait is
/// false; ENOLCK, EOPNOTSUPP or EINVAL where the file system has no locks.
int lock(Handle handle, bool wait);

// Names in folders.
int renameAt(Handle fromFolder, const QString &from, Handle toFolder, const QString &to);
/// A second name for a file, in the same or another folder (no link is followed).
int linkAt(Handle fromFolder, const QString &from, Handle toFolder, const QString &to);
/// Removes a name that is no folder (a link itself, never what it points to).
int removeAt(Handle folder, const QString &name);
int removeFolderAt(Handle folder, const QString &name);
int makeFolderAt(Handle folder, const QString &name);

} // namespace novu::fileaccess::os
