#include "skin/settingsstore.h"

#include "skin/errors.h"
#include "skin/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace novu {

namespace {

constexpr QByteArrayView kSection = "tavi";
constexpr QByteArrayView kBrowseKey = "defdir";
// Like the profile service's 2048-character buffer, which holds one character less than its size.
constexpr int kMaxReadLength = 2047;
constexpr auto kWriteBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

QByteArray slotKey(int n)
{
    return "file" + QByteArray::number(n);
}

// The first `max` characters, counting a surrogate pair as the one character it is.
QString firstCharacters(const QString &text, int max)
{
    qsizetype at = 0;
    for (int count = 0; count < max && at < text.size(); ++count) {
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        at += pair ? 2 : 1;
    }
    return text.first(at);
}

// The file's bytes; nothing when it does not exist or cannot be read whole.
std::optional<QByteArray> fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

SettingsStore::SettingsStore(QString iniPath, QString programFolder)
    : mPath(std::move(iniPath)), mProgramFolder(std::move(programFolder))
{
}

QString SettingsStore::ReadSlotPath(int n) const
{
    return read(slotKey(n)).value_or(QString());
}

void SettingsStore::WriteSlotPath(int n, const QString &text)
{
    write(slotKey(n), text);
}

QString SettingsStore::ReadBrowseLocation() const
{
    return read(kBrowseKey.toByteArray()).value_or(mProgramFolder);
}

void SettingsStore::WriteBrowseLocation(const QString &folder)
{
    write(kBrowseKey.toByteArray(), folder);
}

std::optional<QString> SettingsStore::read(const QByteArray &key) const
{
    // A read only ever opens the file for reading, so it cannot create or change it.
    const auto bytes = fileBytes(mPath);
    if (!bytes)
        return std::nullopt;
    const auto value = IniFile(*bytes).value(kSection, key);
    if (!value)
        return std::nullopt;
    return firstCharacters(QFile::decodeName(*value), kMaxReadLength);
}

void SettingsStore::write(const QByteArray &key, const QString &value)
{
    const QByteArray encoded = QFile::encodeName(value);
    // A text the file system's encoding cannot hold would not read back as written.
    if (QFile::decodeName(encoded) != value || !mayWrite())
        fail();
    const bool exists = QFileInfo::exists(mPath);
    const auto old = exists ? fileBytes(mPath) : std::optional<QByteArray>(QByteArray());
    if (!old)
        fail();  // rewriting a file we could not read would lose its other lines
    IniFile ini(*old);
    if (!ini.setValue(kSection, key, encoded))
        fail();
    const QByteArray bytes = ini.bytes();
    if (exists && bytes == *old)
        return;  // the same value again: nothing to rewrite
    // The new file replaces the old one only once it is complete; it keeps the old one's mode.
    QSaveFile file(mPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail();
}

// Our own check of the permission bits, since the kernel lets root write anything. The folder
// must be writable even when the file is, because the new file is made beside the old one.
bool SettingsStore::mayWrite() const
{
    if (mPath.isEmpty())
        return false;
    const QFileInfo file(mPath);
    if (file.exists() && (!file.isFile() || !(file.permissions() & kWriteBits)))
        return false;
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && (folder.permissions() & kWriteBits);
}

void SettingsStore::fail() const
{
    throw SettingsError(mPath + QStringLiteral(" に書き込めません"));
}

} // namespace novu
