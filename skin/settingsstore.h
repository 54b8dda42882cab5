#pragma once

#include "skin/fileaccess.h"
#include "skin/inifile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace novu {

/// The settings file "tavi.ini" beside the program: the 19 slot paths (file1..file19) and the
/// browse location (defdir) in section "tavi". Every read sees the file as it is and every write
/// goes to the file at once; what was read is kept only while the file is provably the same
/// (device, inode, size, change times), so a large file is not read and parsed again for every
/// key, and a change by anyone else is seen at the next read.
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

private:
    /// The file as last read: nothing for a file that does not exist.
    struct Snapshot
    {
        std::optional<fileaccess::FileStamp> stamp;
        IniFile ini;
        /// False while the file was changed so recently that a change within the same tick of its
        /// clock would leave the stamp as it is: then it is read again next time.
        bool settled = false;
    };

    /// The file as it is now; nothing when it exists but cannot be read (error tells why).
    const Snapshot *current(int &error) const;
    std::optional<QString> read(const QByteArray &key) const;
    void write(const QByteArray &key, const QString &value);
    [[noreturn]] void fail() const;

    QString mPath;
    QString mProgramFolder;
    mutable std::optional<Snapshot> mSnapshot;
};

} // namespace novu
