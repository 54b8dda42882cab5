#pragma once

// Byte files through POSIX for the readers of Combine, Split and the skin info file: they need
// the system's reason for a failure (shown in Japanese) and the file's identity, which QFile
// does not give.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace novu::detail {

/// The reason part of an input/output message, for an errno value.
inline QString reasonText(int err)
{
    switch (err) {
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
    case EINVAL: return QStringLiteral("名前が正しくありません");
    default:
        return QStringLiteral("システムエラー %1: %2").arg(err).arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

/// Why a file to be written could not be created, as far as the file system tells.
inline QString createFailureReason(const QString &path, const QFileDevice &file)
{
    const QFileInfo info(path);
    if (info.isDir())
        return reasonText(EISDIR);
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("フォルダー %1 がありません").arg(info.absolutePath());
    return file.errorString();
}

/// Why a write failed: err is errno taken right after the failing call (0 when it set none).
inline QString writeFailureReason(int err, const QFileDevice &file)
{
    return err != 0 ? reasonText(err) : file.errorString();
}

/// Which file a descriptor or path is, by device and inode.
struct FileId
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId &) const = default;
};

inline std::optional<FileId> idOfPath(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

inline std::optional<FileId> idOfDescriptor(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

/// An existing file opened for reading as bytes; closed when it goes.
class ReadFile
{
public:
    /// On failure isOpen() is false and error() holds the reason's errno; a folder fails with
    /// EISDIR and a name with a NUL character with EINVAL.
    explicit ReadFile(const QString &path)
    {
        if (path.contains(QChar(0))) {
            mError = EINVAL;
            return;
        }
        mFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (mFd < 0) {
            mError = errno;
            return;
        }
        struct stat st {};
        if (::fstat(mFd, &st) == 0 && S_ISDIR(st.st_mode)) {
            close();
            mError = EISDIR;
        }
    }
    ~ReadFile() { close(); }
    ReadFile(const ReadFile &) = delete;
    ReadFile &operator=(const ReadFile &) = delete;

    bool isOpen() const { return mFd >= 0; }
    int error() const { return mError; }
    int descriptor() const { return mFd; }

    /// Up to size bytes; 0 at the end; -1 on failure, with error() set.
    qint64 read(char *data, qint64 size)
    {
        for (;;) {
            const ssize_t r = ::read(mFd, data, size_t(size));
            if (r >= 0)
                return r;
            if (errno != EINTR) {
                mError = errno;
                return -1;
            }
        }
    }

private:
    void close()
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = -1;
    }

    int mFd = -1;
    int mError = 0;
};

} // namespace novu::detail
