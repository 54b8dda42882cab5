#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace novu {

/// The settings file "tavi.ini" beside the program: the 19 slot paths (file1..file19) and the
/// browse location (defdir) in section "tavi". Keeps no copy: every read sees the file as it is,
/// every write goes to the file at once.
class SettingsStore
{
public:
    SettingsStore(QString iniPath, QString programFolder);

    QString ReadSlotPath(int n) const;                  ///< empty when missing
    void WriteSlotPath(int n, const QString &text);     ///< throws SettingsError
    QString ReadBrowseLocation() const;                 ///< the program folder when missing
    void WriteBrowseLocation(const QString &folder);    ///< throws SettingsError

    const QString &path() const { return mPath; }

private:
    std::optional<QString> read(const QByteArray &key) const;
    void write(const QByteArray &key, const QString &value);
    bool mayWrite() const;
    [[noreturn]] void fail() const;

    QString mPath;
    QString mProgramFolder;
};

} // namespace novu
