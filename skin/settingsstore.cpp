#include "skin/settingsstore.h"

#include "skin/errors.h"
#include "skin/inifile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace novu {

namespace {

constexpr QByteArrayView SettingsSection = "tavi";
constexpr QByteArrayView BrowseKey = "defdir";
// Like the profile service's 2048-character buffer, which holds one character less than its size.
constexpr int MaxReadLength = 2047;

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

// The temporary beside the settings file that a write fills and renames over it. Its lock lets
// two running copies of the program take turns at the file.
const QString TemporaryName = QStringLiteral(".novu-settings");

// How long after a change the same stamp may still hide another: a file system whose times carry
// fractions of a second steps its clock at least every few milliseconds (the kernel's tick),
// FAT's only every 2 s, and a stamp of whole seconds tells the coarse kind.
constexpr qint64 FineTickNs = 20'000'000;
constexpr qint64 CoarseTickNs = 2'000'000'000;

qint64 tickOf(const fileaccess::FileStamp &stamp)
{
    constexpr qint64 Second = 1'000'000'000;
    return stamp.modifiedNs % Second != 0 || stamp.changedNs % Second != 0 ? FineTickNs : CoarseTickNs;
}

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// True when no change after readAt can leave the stamp as it is: its tick was over by then.
bool settledAt(const fileaccess::FileStamp &stamp, qint64 readAt)
{
    return std::max(stamp.modifiedNs, stamp.changedNs) + tickOf(stamp) < readAt;
}

} // namespace

SettingsStore::SettingsStore(QString iniPath, QString programFolder)
    : mPath(std::move(iniPath)), mProgramFolder(std::move(programFolder))
{ }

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
    return read(BrowseKey.toByteArray()).value_or(mProgramFolder);
}

void SettingsStore::WriteBrowseLocation(const QString &folder)
{
    write(BrowseKey.toByteArray(), folder);
}

const SettingsStore::Snapshot *SettingsStore::current(int &error, Freshness freshness) const
{
    const auto stamp = fileaccess::stampOf(mPath);
    if (!stamp) {
        mSnapshot.reset();
        if (stamp.error() != ENOENT) {
            error = stamp.error();
            return nullptr;
        }
        mSnapshot = Snapshot{std::nullopt, IniFile(), true};
        return &*mSnapshot;
    }
    const bool sameStamp = mSnapshot && mSnapshot->stamp == *stamp;
    if (sameStamp && mSnapshot->settled)
        return &*mSnapshot;
    const qint64 readAt = nowNs();
    // Within the tick of the file's last change a read trusts the stamp; a write, which builds on
    // what it finds, and the first read after the tick compare the bytes (parsing them only when
    // they differ), so a change that kept the stamp is still seen. (Since Linux 6.13, ext4, xfs,
    // btrfs and tmpfs give a change after a stat a finer time, so there the stamp differs at once.)
    if (sameStamp && freshness == Freshness::StampAlone && !settledAt(*stamp, readAt))
        return &*mSnapshot;
    fileaccess::FileStamp opened;
    const auto bytes = fileaccess::readWhole(mPath, fileaccess::MaxWholeFileBytes, &opened);
    if (!bytes) {
        error = bytes.error();
        mSnapshot.reset();
        return nullptr;
    }
    if (sameStamp && opened == *stamp && *bytes == mSnapshot->ini.bytes())
        mSnapshot->settled = settledAt(opened, readAt);
    else
        mSnapshot = Snapshot{opened, IniFile(*bytes), settledAt(opened, readAt)};
    return &*mSnapshot;
}

std::optional<QString> SettingsStore::read(const QByteArray &key) const
{
    // A read only ever opens the file for reading, so it cannot create or change it.
    int error = 0;
    const Snapshot *file = current(error);
    if (!file)
        return std::nullopt;
    const auto value = file->ini.value(SettingsSection, key);
    if (!value)
        return std::nullopt;
    return firstCharacters(fileaccess::os::decodeName(*value), MaxReadLength);
}

void SettingsStore::write(const QByteArray &key, const QString &value)
{
    // Stored as the file system names files, with the bytes that do not decode (a Shift-JIS path
    // from the older program) given back exactly as they were read.
    const QByteArray encoded = fileaccess::os::encodeName(value);
    if (fileaccess::os::decodeName(encoded) != value)
        fail(QStringLiteral("値に設定ファイルで書けない文字があります"));
    // A link stays a link: the file it points to is the one replaced. A file or folder we may not
    // write refuses every write, even of the value it holds already.
    const QString target = fileaccess::resolveLinks(mPath);
    fileaccess::Folder folder(fileaccess::folderOf(target));
    const QString name = fileaccess::nameOf(target);
    std::optional<fileaccess::FileStamp> existing;
    if (mPath.isEmpty())
        fail(fileaccess::Status(ENOENT).reason());
    if (!folder.isOpen())
        fail(folder.error().reason());
    if (const fileaccess::Status refused = folder.refusalToReplace(name, &existing); !refused.ok())
        fail(refused.reason());
    int error = 0;
    const Snapshot *seen = current(error, Freshness::Bytes);
    if (!seen)
        fail(fileaccess::Status(error).reason()); // rewriting a file we could not read would lose its other lines
    if (seen->stamp && seen->ini.value(SettingsSection, key) == encoded)
        return; // the same value again: nothing to rewrite
    fileaccess::NewFile temporary(folder, TemporaryName);
    const auto mode = existing ? std::optional<std::uint32_t>(existing->mode) : std::nullopt;
    const auto temporaryFailed = [&](const fileaccess::Status &status) {
        fail(QStringLiteral("一時ファイル %1 を使えません、%2").arg(folder.pathOf(TemporaryName), status.reason()));
    };
    if (const fileaccess::Status created = temporary.create(mode, fileaccess::NewFile::Lock::Wait); !created.ok())
        temporaryFailed(created);
    // Another copy of the program may have written the file while we waited: build on what is
    // there now, so that its change is kept.
    const Snapshot *now = current(error, Freshness::Bytes);
    if (!now)
        fail(fileaccess::Status(error).reason());
    if (now->stamp && now->ini.value(SettingsSection, key) == encoded)
        return;
    IniFile ini = now->ini;
    if (!ini.setValue(SettingsSection, key, encoded))
        fail(ini.encoding() == IniFile::Encoding::EightBit
                 ? QStringLiteral("値を 1 行で書けません")
                 : QStringLiteral("UTF-16 のファイルに、その文字コードで書けない値は書けません"));
    const QByteArray bytes = ini.bytes();
    fileaccess::FileStamp written;
    fileaccess::Status status = temporary.write(bytes.constData(), bytes.size());
    if (status.ok())
        status = temporary.finish();
    if (!status.ok())
        temporaryFailed(status);
    if (const fileaccess::Status renamed = temporary.commit(name, &written); !renamed.ok())
        fail(renamed.reason());
    if (written.inode != 0)
        mSnapshot = Snapshot{written, std::move(ini), true};
    else
        mSnapshot.reset();
}

void SettingsStore::requireReadable() const
{
    int error = 0;
    const Snapshot *file = current(error);
    if (!file || !file->stamp)
        failToRead(file ? ENOENT : error);
}

void SettingsStore::requireReadableIfPresent() const
{
    int error = 0;
    if (!current(error))
        failToRead(error);
}

void SettingsStore::failToRead(int error) const
{
    throw IoError(QStringLiteral("設定ファイル %1 を読み込めません（%2）").arg(mPath, fileaccess::reasonText(error)));
}

void SettingsStore::fail(const QString &reason) const
{
    throw SettingsError(mPath + QStringLiteral(" に書き込めません（%1）").arg(reason));
}

} // namespace novu
