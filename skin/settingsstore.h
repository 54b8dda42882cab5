#pragma once

#include "skin/fileaccess.h"
#include "skin/inifile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace novu {

/// The settings file "tavi.ini" beside the program: the 19 slot paths (file1..file19) and the
/// browse location (defdir) in section "tavi". Every read sees the file as it is and every write
/// goes to the file at once. The file is parsed once for each stamp it shows (device, inode, size,
/// modification and change times to the nanosecond), however recently it changed, and read again
/// only when the stamp changes, which another program's write does, or once its clock's tick is
/// over: a change within the same tick as the one before (same size, same times) is still seen
/// then, and a write always compares the bytes it builds on.
class SettingsStore
{
public:
    SettingsStore(QString iniPath, QString programFolder);

    QString ReadSlotPath(int n) const;               ///< empty when missing
    void WriteSlotPath(int n, const QString &text);  ///< throws SettingsError
    QString ReadBrowseLocation() const;              ///< the program folder when missing
    void WriteBrowseLocation(const QString &folder); ///< throws SettingsError

    const QString &path() const { return mPath; }

    /// Reads never fail, so a file that is missing or cannot be read gives defaults. For callers
    /// that must tell the user instead: throws IoError naming the file and the reason.
    void requireReadable() const;
    /// The same, except that a missing file (a first start) is fine: at start, so that a file that
    /// is there but refused (too large to be a settings file, unreadable) is told once, not taken
    /// silently for an empty one.
    void requireReadableIfPresent() const;

private:
    /// The file as last read: nothing for a file that does not exist.
    struct Snapshot
    {
        std::optional<fileaccess::FileStamp> stamp;
        IniFile ini;
        /// False while the file was changed so recently that a change within the same tick of its
        /// clock would leave the stamp as it is.
        bool settled = false;
    };

    /// How sure current() must be that the file is as it was read.
    enum class Freshness {
        StampAlone, ///< an unchanged stamp is enough until the tick of the last change is over
        Bytes,      ///< the bytes are compared while that tick may not be over
    };
    /// The file as it is now; nothing when it exists but cannot be read (error tells why).
    const Snapshot *current(int &error, Freshness freshness = Freshness::StampAlone) const;
    std::optional<QString> read(const QByteArray &key) const;
    void write(const QByteArray &key, const QString &value);
    /// "path に書き込めません" with the reason.
    [[noreturn]] void fail(const QString &reason) const;
    [[noreturn]] void failToRead(int error) const;

    QString mPath;
    QString mProgramFolder;
    mutable std::optional<Snapshot> mSnapshot;
};

} // namespace novu
