// SettingsStore over a real "tavi.ini" in a temporary folder. Tests run as root, where the kernel
// lets every write through, so the read-only cases check the store's own refusal.
#include "skin/errors.h"
#include "skin/fileaccess.h"
#include "skin/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "posixonly.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using novu::SettingsError;
using novu::SettingsStore;

namespace {

// Octal 0444: everyone may read and nobody may write, not even the owner.
constexpr auto ReadOnlyMode = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
// Octal 0555. The execute bits stay because on a folder they grant access to the entries inside.
// Only the creation and removal of entries is denied.
constexpr auto ReadOnlyFolderMode = ReadOnlyMode | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// The file's mode bits, without Qt's bits for the current user (which root always has).
QFile::Permissions modeOf(const QString &path)
{
    // ReadOnlyMode names owner, group and other bits alone, so an equality check against it would
    // fail with the user bits left in.
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

class SettingsStoreTest : public testing::Test
{
protected:
    // The closing slash matters: the same text is passed to the store as its default browse
    // location and compared with what ReadBrowseLocation() returns.
    QString folder() const { return mDir.path() + u'/'; }
    QString iniPath() const { return folder() + u"tavi.ini"_s; }
    // Builds a new object at each call, so a test can hold one store for long and compare it with
    // what a fresh one finds in the file.
    SettingsStore store() const { return SettingsStore(iniPath(), folder()); }
    QStringList entries() const
    {
        // Hidden entries are listed too, so a leftover whose name starts with a dot, such as
        // ".novu-settings", also fails the checks on this list.
        return QDir(mDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
    // runs on. The file is closed when the helper ends, so the store sees all the bytes.
    void put(const QByteArray &bytes) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray contents() const
    {
        QFile file(iniPath());
        // A missing file, an unreadable one and an empty one all give empty bytes here. Tests that
        // must tell them apart also look at entries().
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every write is refused with the path and the reason in the message, and the file stays as
    // it was.
    void expectEveryWriteRefused(SettingsStore &settings, const QString &reason) const
    {
        const QByteArray before = contents();
        const QString message = iniPath() + u" に書き込めません（"_s + reason + u"）"_s;
        for (int n : {1, 7, 19}) {
            try {
                settings.WriteSlotPath(n, u"/new/path.bmp"_s);
                ADD_FAILURE() << "slot " << n << " was written";
            } catch (const SettingsError &e) {
                EXPECT_EQ(e.text(), message);
            }
        }
        EXPECT_THROW(settings.WriteBrowseLocation(u"/new/"_s), SettingsError);
        EXPECT_EQ(contents(), before);
    }

    QTemporaryDir mDir;
};

TEST_F(SettingsStoreTest, WithoutAFileReadsGiveDefaultsAndCreateNothing)
{
    const SettingsStore settings = store();
    // All 19 slots read as empty, while the browse location falls back to the folder given to the
    // constructor.
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(settings.ReadSlotPath(n), QString()) << n;
    EXPECT_EQ(settings.ReadBrowseLocation(), folder());
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(SettingsStoreTest, FirstWritesBuildTheFileWithCrLf)
{
    SettingsStore settings = store();
    settings.WriteSlotPath(1, u"/pics/body.bmp"_s);
    settings.WriteBrowseLocation(u"/pics/"_s);
    settings.WriteSlotPath(10, u"/pics/logo.bmp"_s);
    // file10 exists by now, so a key lookup that compared only the start of a line could confuse
    // it with file1. The new value must replace the old one in its own line, which stays first,
    // ahead of defdir and file10.
    settings.WriteSlotPath(1, u"/pics/body2.bmp"_s);
    EXPECT_EQ(contents(), QByteArray("[tavi]\r\nfile1=/pics/body2.bmp\r\ndefdir=/pics/\r\nfile10=/pics/logo.bmp\r\n"));
    EXPECT_EQ(entries(), QStringList{u"tavi.ini"_s}); // no temporary left behind
}

TEST_F(SettingsStoreTest, EachSlotHasItsOwnKey)
{
    SettingsStore settings = store();
    // Counting down puts file19 to file10 in the file before file1 is added. A lookup by prefix
    // would then take one of those lines for file1 and overwrite it.
    for (int n = 19; n >= 1; --n)
        settings.WriteSlotPath(n, u"/slot/"_s + QString::number(n));
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(settings.ReadSlotPath(n), u"/slot/"_s + QString::number(n));
    EXPECT_EQ(settings.ReadBrowseLocation(), folder());
}

TEST_F(SettingsStoreTest, ValuesReadBackExactly)
{
    const QString values[] = {
        u"  /leading/blanks.bmp"_s,
        u"/trailing/blank.bmp "_s,
        u"\"/quoted/path.bmp\""_s,
        u"'x'"_s,
        u"a=b ; not a comment"_s,
        u"/写真/スキン 1.bmp"_s,
        u"/emoji/\U0001F600.bmp"_s,
        u"\t"_s,
        u"partly typ"_s,
        QString(),
    };
    SettingsStore settings = store();
    for (const QString &value : values) {
        settings.WriteSlotPath(3, value);
        settings.WriteBrowseLocation(value);
        EXPECT_EQ(settings.ReadSlotPath(3), value);
        EXPECT_EQ(store().ReadBrowseLocation(), value);
    }
    settings.WriteSlotPath(5, u"/写真/"_s);
    EXPECT_TRUE(contents().contains("\r\nfile5=" + novu::fileaccess::os::encodeName(u"/写真/"_s) + "\r\n"));
}

TEST_F(SettingsStoreTest, EmptyValueKeepsTheKeyAndIsNoDefault)
{
    // Tells a missing key from an empty one. Without a defdir line the location is folder(), but a
    // line "defdir=" gives the empty text. Clearing a value must therefore leave its line in
    // place.
    SettingsStore settings = store();
    settings.WriteSlotPath(4, u"/a.bmp"_s);
    settings.WriteSlotPath(4, QString());
    settings.WriteBrowseLocation(QString());
    EXPECT_EQ(contents(), QByteArray("[tavi]\r\nfile4=\r\ndefdir=\r\n"));
    EXPECT_EQ(settings.ReadSlotPath(4), QString());
    EXPECT_EQ(settings.ReadBrowseLocation(), QString());
}

TEST_F(SettingsStoreTest, ReadsAreCutTo2047CharactersNeverInsideOne)
{
    const QString a2046(2046, u'a');
    const struct
    {
        QString stored, read;
    } rows[] = {
        {QString(3000, u'x'), QString(2047, u'x')},
        {QString(2047, u'x'), QString(2047, u'x')},
        {a2046 + u"日本"_s, a2046 + u"日"_s},
        {a2046 + u"\U0001F600\U0001F601"_s, a2046 + u"\U0001F600"_s},
        {u"\U0001F600"_s.repeated(2100), u"\U0001F600"_s.repeated(2047)},
    };
    SettingsStore settings = store();
    for (const auto &row : rows) {
        settings.WriteSlotPath(2, row.stored);
        EXPECT_EQ(settings.ReadSlotPath(2), row.read) << row.stored.size();
        EXPECT_TRUE(contents().contains(novu::fileaccess::os::encodeName(row.stored))); // the file holds it whole
    }
}

TEST_F(SettingsStoreTest, EverythingElseInTheFileIsKeptByteForByte)
{
    // The byte 0xff never occurs in UTF-8, so decoding and encoding the whole file again would
    // damage the line that holds it. The sections before and after the one in use carry the same
    // key names to show that their lines are neither read nor changed.
    put("\xef\xbb\xbf; made by hand\n[other]\nfile1=elsewhere\n\n[TAVI]\nFile2 = old\n\xff\x82\xa0=raw\n"
        "defdir=/kept/\n\n[tavi]\nfile3=second section is never used\n");
    SettingsStore settings = store();
    EXPECT_EQ(settings.ReadSlotPath(1), QString());
    // Section and key match whatever their case, and the blank before the equals sign is ignored.
    // The blank after it belongs to the value.
    EXPECT_EQ(settings.ReadSlotPath(2), u" old"_s);
    EXPECT_EQ(settings.ReadSlotPath(3), QString());
    EXPECT_EQ(settings.ReadBrowseLocation(), u"/kept/"_s);
    settings.WriteSlotPath(2, u"/new.bmp"_s);
    // A new key goes after the last line of the first matching section, ahead of the blank line
    // that parts it from the next one. It ends in a bare line feed, like the rest of this file.
    settings.WriteSlotPath(3, u"/three.bmp"_s);
    EXPECT_EQ(contents(),
              QByteArray("\xef\xbb\xbf; made by hand\n[other]\nfile1=elsewhere\n\n[TAVI]\nFile2 =/new.bmp\n"
                         "\xff\x82\xa0=raw\ndefdir=/kept/\nfile3=/three.bmp\n\n[tavi]\n"
                         "file3=second section is never used\n"));
}

TEST_F(SettingsStoreTest, ReadOnlyFileRefusesWritesAndStillReads)
{
    put("[tavi]\r\nfile1=/kept.bmp\r\n");
    ASSERT_TRUE(QFile::setPermissions(iniPath(), ReadOnlyMode));
    SettingsStore settings = store();
    expectEveryWriteRefused(settings, u"書き込み禁止になっています"_s);
    EXPECT_EQ(settings.ReadSlotPath(1), u"/kept.bmp"_s);
    EXPECT_EQ(modeOf(iniPath()), ReadOnlyMode);
}

TEST_F(SettingsStoreTest, ReadOnlyFolderRefusesWritesAndCreatesNothing)
{
    NOVU_POSIX_ONLY("a folder's permission bits; Windows ignores a folder's read-only attribute");
    ASSERT_TRUE(QFile::setPermissions(mDir.path(), ReadOnlyFolderMode));
    SettingsStore settings = store();
    expectEveryWriteRefused(settings, u"フォルダーが書き込み禁止になっています"_s);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(settings.ReadBrowseLocation(), folder());
    QFile::setPermissions(mDir.path(), ReadOnlyFolderMode | QFile::WriteOwner);
}

// The new file is made beside the old one, so a read-only folder refuses even a writable file.
TEST_F(SettingsStoreTest, ReadOnlyFolderRefusesWritesToAWritableFile)
{
    NOVU_POSIX_ONLY("a folder's permission bits; Windows ignores a folder's read-only attribute");
    put("[tavi]\r\nfile1=/kept.bmp\r\n");
    ASSERT_TRUE(QFile::setPermissions(mDir.path(), ReadOnlyFolderMode));
    SettingsStore settings = store();
    expectEveryWriteRefused(settings, u"フォルダーが書き込み禁止になっています"_s);
    EXPECT_EQ(settings.ReadSlotPath(1), u"/kept.bmp"_s);
    QFile::setPermissions(mDir.path(), ReadOnlyFolderMode | QFile::WriteOwner);
}

TEST_F(SettingsStoreTest, MissingFolderOrAFolderInThePlaceOfTheFileRefusesWrites)
{
    const QString missing = folder() + u"gone/tavi.ini"_s;
    SettingsStore inMissing(missing, folder());
    EXPECT_THROW(inMissing.WriteSlotPath(1, u"x"_s), SettingsError);
    EXPECT_TRUE(entries().isEmpty());

    ASSERT_TRUE(QDir(mDir.path()).mkdir(u"tavi.ini"_s));
    SettingsStore settings = store();
    EXPECT_EQ(settings.ReadSlotPath(1), QString());
    EXPECT_EQ(settings.ReadBrowseLocation(), folder());
    expectEveryWriteRefused(settings, u"フォルダーです"_s);
}

// A line break would split the line (and could plant other keys); a lone surrogate has no bytes in
// the file system's encoding. Neither could read back as written.
TEST_F(SettingsStoreTest, UnstorableValueIsRefusedAndStoresNothing)
{
    put("[tavi]\r\nfile1=/kept.bmp\r\n");
    SettingsStore settings = store();
    EXPECT_THROW(settings.WriteSlotPath(1, u"/a.bmp\r\nfile2=/injected.bmp"_s), SettingsError);
    EXPECT_THROW(settings.WriteBrowseLocation(u"/a\n"_s), SettingsError);
    // A high surrogate followed by a dot, so its other half is absent. It is added as a QChar
    // because an escape in a string literal may not name a surrogate.
    EXPECT_THROW(settings.WriteSlotPath(3, u"/a"_s + QChar(0xd800) + u".bmp"_s), SettingsError);
    EXPECT_EQ(contents(), QByteArray("[tavi]\r\nfile1=/kept.bmp\r\n"));
}

TEST_F(SettingsStoreTest, RewriteKeepsTheFileModeAndSameValueLeavesTheFileAlone)
{
    NOVU_POSIX_ONLY("permission bits and inode numbers");
    put("[tavi]\r\nfile1=/a.bmp\r\n");
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(iniPath(), mode));
    SettingsStore settings = store();
    settings.WriteSlotPath(1, u"/b.bmp"_s);
    EXPECT_EQ(modeOf(iniPath()), mode);

    struct stat before
    {
    }, after{};
    ASSERT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &before), 0);
    settings.WriteSlotPath(1, u"/b.bmp"_s);
    ASSERT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// A pipe would freeze the window in open(), a device or a huge file would fill its memory: each is
// read as no settings at once, and refuses every write without touching the file.
TEST_F(SettingsStoreTest, SpecialAndHugeFilesReadAsDefaultsAndRefuseWrites)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &)> make;
    } rows[] = {
#ifndef _WIN32 // no named pipes or device files there
        {"NamedPipe", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }},
        {"LinkToADevice", [](const QString &path) { ASSERT_TRUE(QFile::link(u"/dev/zero"_s, path)); }},
#endif
        {"LargerThan16MiB",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_EQ(file.write("[tavi]\r\nfile1=/big.bmp\r\n"), 24);
             ASSERT_TRUE(file.resize((qint64(16) << 20) + 1));
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(iniPath());
        row.make(iniPath());
        SettingsStore settings = store();
        EXPECT_EQ(settings.ReadSlotPath(1), QString());
        EXPECT_EQ(settings.ReadBrowseLocation(), folder());
        EXPECT_THROW(settings.WriteSlotPath(1, u"/new.bmp"_s), SettingsError);
        EXPECT_THROW(settings.requireReadable(), novu::IoError);
        EXPECT_FALSE(QFileInfo::exists(folder() + u".novu-settings"_s));
    }
    EXPECT_EQ(QFileInfo(iniPath()).size(), (qint64(16) << 20) + 1);
}

// UTF-16 with a byte order mark, as Windows' Notepad saves "Unicode": read, and written back in
// UTF-16 with every other line as it was.
TEST_F(SettingsStoreTest, Utf16FileIsReadAndWrittenInUtf16)
{
    // Builds the bytes by hand, one UTF-16 unit at a time, so the expected text does not depend on
    // a converter. For example ü, U+00FC, becomes 00 fc in big-endian and fc 00 in little-endian
    // order.
    const auto utf16 = [](const QString &text, bool big) {
        QByteArray bytes = big ? QByteArray("\xfe\xff") : QByteArray("\xff\xfe");
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xff);
            bytes.append(big ? high : low).append(big ? low : high);
        }
        return bytes;
    };
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        put(utf16(u"; 設定\r\n[tavi]\r\nfile1=/写真/a.bmp\r\n"_s, big));
        SettingsStore settings = store();
        EXPECT_EQ(settings.ReadSlotPath(1), u"/写真/a.bmp"_s);
        settings.WriteSlotPath(2, u"/ü.bmp"_s);
        settings.WriteSlotPath(1, u"/b.bmp"_s);
        EXPECT_EQ(contents(), utf16(u"; 設定\r\n[tavi]\r\nfile1=/b.bmp\r\nfile2=/ü.bmp\r\n"_s, big));
        EXPECT_EQ(store().ReadSlotPath(2), u"/ü.bmp"_s);
    }
    // One that would not come back unchanged (a last odd byte) is read, but never rewritten.
    const QByteArray odd = utf16(u"[tavi]\r\nfile1=/a.bmp\r\n"_s, false) + 'x';
    put(odd);
    SettingsStore settings = store();
    EXPECT_EQ(settings.ReadSlotPath(1), u"/a.bmp"_s);
    EXPECT_THROW(settings.WriteSlotPath(1, u"/b.bmp"_s), SettingsError);
    EXPECT_EQ(contents(), odd);
}

// What the store read is kept only while the file is the same: another program's change is seen
// at the next read, whether it replaced the file or wrote it in place at the same size.
TEST_F(SettingsStoreTest, AChangeByAnotherProgramIsSeenAtTheNextRead)
{
    const auto rewriteInPlace = [this](const QByteArray &bytes) {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)); // the same file, not emptied
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const auto backdate = [this](qint64 seconds) {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime));
    };
    put("[tavi]\r\nfile1=/aaa.bmp\r\n");
    SettingsStore settings = store();
    EXPECT_EQ(settings.ReadSlotPath(1), u"/aaa.bmp"_s);
    rewriteInPlace("[tavi]\r\nfile1=/bbb.bmp\r\n"); // at once: within the same tick of the clock
    EXPECT_EQ(settings.ReadSlotPath(1), u"/bbb.bmp"_s);

    // Long unchanged, so kept; then changed at the same size with the old time put back.
    backdate(1000000000);
    EXPECT_EQ(settings.ReadSlotPath(1), u"/bbb.bmp"_s);
    rewriteInPlace("[tavi]\r\nfile1=/ccc.bmp\r\n");
    backdate(1000000000);
    EXPECT_EQ(settings.ReadSlotPath(1), u"/ccc.bmp"_s);

    put("[tavi]\r\nfile1=/replaced.bmp\r\n");
    QFile::rename(iniPath(), iniPath() + u".x"_s);
    QFile::rename(iniPath() + u".x"_s, iniPath());
    EXPECT_EQ(settings.ReadSlotPath(1), u"/replaced.bmp"_s);
    QFile::remove(iniPath());
    EXPECT_EQ(settings.ReadSlotPath(1), QString());
}

// The file is read and parsed once for each state it is in, however recently it was written: a
// start right after a save reads it once for all its keys, not once a key. A file changed within
// its clock's last tick is compared once more after that tick (a change that kept its stamp would
// show then), and is trusted from then on.
TEST_F(SettingsStoreTest, TheFileIsReadOnceForEachStateItIsIn)
{
    using Clock = std::chrono::steady_clock;
    // Reads "within the tick" (20 ms on a file system with fine times) must come that soon after the
    // write; well inside it even where the file's times lag the clock by a kernel tick. A loaded
    // machine that paused this process longer tries again, so the counts never depend on its load.
    constexpr auto Soon = std::chrono::milliseconds(8);
    for (int attempt = 0;; ++attempt) {
        if (attempt == 100) {
#ifdef _WIN32
            // Wine's file calls (each a round trip to its server) take longer than that for the 20
            // reads; the counts are then not this test's to tell.
            GTEST_SKIP() << "the reads never came within " << Soon.count() << " ms of the write";
#else
            FAIL() << "the reads never came within " << Soon.count() << " ms of the write";
#endif
        }
        int opens = 0;
        novu::fileaccess::setFaultHook([&opens](novu::fileaccess::Call call) {
            opens += call == novu::fileaccess::Call::Open;
            return 0;
        });
        const auto tried = [&](Clock::time_point written) {
            const bool soon = Clock::now() - written < Soon;
            if (!soon)
                novu::fileaccess::setFaultHook({});
            return soon;
        };
        Clock::time_point written = Clock::now();
        put("[tavi]\r\nfile1=/a.bmp\r\nfile2=/b.bmp\r\ndefdir=/pictures/\r\n");
        const SettingsStore settings = store();
        const auto readAll = [&settings] {
            for (int n = 1; n <= 19; ++n)
                EXPECT_EQ(settings.ReadSlotPath(n), n == 1 ? u"/a.bmp"_s : n == 2 ? u"/b.bmp"_s : QString());
            EXPECT_EQ(settings.ReadBrowseLocation(), u"/pictures/"_s);
        };
        readAll();
        if (!tried(written))
            continue;
        EXPECT_EQ(opens, 1) << "a file written just now is read once for all its keys";
        std::this_thread::sleep_for(
            std::chrono::milliseconds(50)); // past the tick of a file system whose times carry fractions of a second
        readAll();
        readAll();
        EXPECT_EQ(opens, 2) << "compared once after the tick of its writing, then trusted";
        written = Clock::now();
        put("[tavi]\r\nfile1=/c.bmp\r\nfile2=/b.bmp\r\ndefdir=/pictures/\r\n");
        EXPECT_EQ(settings.ReadSlotPath(1), u"/c.bmp"_s);
        EXPECT_EQ(settings.ReadSlotPath(2), u"/b.bmp"_s);
        if (!tried(written))
            continue;
        EXPECT_EQ(opens, 3) << "another program's change is read once";
        novu::fileaccess::setFaultHook({});
        return;
    }
}

// A settings file that is there but refused is told; a missing one is a first start.
TEST_F(SettingsStoreTest, ReadableIfPresentTellsARefusedFileOnly)
{
    EXPECT_NO_THROW(store().requireReadableIfPresent());
    put("[tavi]\r\n");
    EXPECT_NO_THROW(store().requireReadableIfPresent());
    ASSERT_TRUE(QFile::resize(iniPath(), (qint64(16) << 20) + 1));
    try {
        store().requireReadableIfPresent();
        ADD_FAILURE() << "a file over 16 MiB is taken";
    } catch (const novu::IoError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  u"設定ファイル %1 を読み込めません（%2）"_s.arg(
                      iniPath(), novu::fileaccess::reasonText(novu::fileaccess::TooLarge)));
    }
}

// Two running copies of the program take turns: each write builds on the other's.
TEST_F(SettingsStoreTest, TwoStoresOnOneFileKeepEachOthersWrites)
{
    SettingsStore first = store();
    SettingsStore second = store();
    // Odd slots go through the first store and even ones through the second. When the first writes
    // file3, the second has just added file2; a write built on the first store's older copy would
    // drop that line.
    for (int n = 1; n <= 6; ++n)
        (n % 2 ? first : second).WriteSlotPath(n, u"/%1.bmp"_s.arg(n));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(first.ReadSlotPath(n), u"/%1.bmp"_s.arg(n)) << n;
    EXPECT_EQ(entries(), QStringList{u"tavi.ini"_s});
}

TEST_F(SettingsStoreTest, AnotherWorkingFolderIsNeverUsed)
{
    QTemporaryDir elsewhere;
    QFile decoy(elsewhere.filePath(u"tavi.ini"_s));
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    decoy.write("[tavi]\r\nfile1=/decoy.bmp\r\ndefdir=/decoy/\r\n");
    // Puts the bytes on disk before the store runs, so a store that looked in the working folder
    // would find them.
    decoy.close();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    SettingsStore settings = store();
    EXPECT_EQ(settings.ReadSlotPath(1), QString());
    EXPECT_EQ(settings.ReadBrowseLocation(), folder());
    settings.WriteSlotPath(2, u"/mine.bmp"_s);
    // The working folder belongs to the whole process, so it is put back before the temporary one
    // is deleted and before other tests run.
    QDir::setCurrent(previous);

    // Had the decoy been used as the base of the write, its file1 and defdir lines would appear
    // here too.
    EXPECT_EQ(contents(), QByteArray("[tavi]\r\nfile2=/mine.bmp\r\n"));
    ASSERT_TRUE(decoy.open(QIODevice::ReadOnly));
    EXPECT_EQ(decoy.readAll(), QByteArray("[tavi]\r\nfile1=/decoy.bmp\r\ndefdir=/decoy/\r\n"));
}

} // namespace

namespace {

// The older program stored its paths in Shift-JIS: bytes the file system's UTF-8 does not decode.
// They read back as the text that writes them again byte for byte, so a restore that writes each
// path back changes nothing, and a path can be stored in both directions.
TEST_F(SettingsStoreTest, BytesThatDoNotDecodeAreKeptByteForByteBothWays)
{
    NOVU_POSIX_ONLY("names that are bytes in no encoding; Windows names are UTF-16");
    const QByteArray shiftJis = "/skins/\x83\x58\x83\x4c\x83\x93/\x94\xd4.bmp";
    const QByteArray file = "[tavi]\r\nfile1=" + shiftJis + "\r\nfile2=/plain.bmp\r\n";
    put(file);
    SettingsStore settings = store();
    const QString read = settings.ReadSlotPath(1);
    EXPECT_FALSE(read.contains(QChar::ReplacementCharacter));
    settings.WriteSlotPath(1, read);
    settings.WriteSlotPath(2, u"/plain.bmp"_s);
    EXPECT_EQ(contents(), file) << "nothing rewritten";
    settings.WriteSlotPath(3, read);
    EXPECT_EQ(contents(), file + "file3=" + shiftJis + "\r\n");
    EXPECT_EQ(novu::fileaccess::os::encodeName(read), shiftJis) << "the name the file system is handed";
}

// Some editors save UTF-16 without a byte order mark: such a file is recognised by its zero bytes
// and stays UTF-16, never a file with 8-bit lines appended.
TEST_F(SettingsStoreTest, Utf16WithoutAByteOrderMarkStaysUtf16)
{
    const auto utf16 = [](const QString &text) {
        QByteArray bytes;
        for (const QChar c : text)
            bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        return bytes;
    };
    put(utf16(u"[tavi]\r\nfile1=/é.bmp\r\n"_s));
    SettingsStore settings = store();
    EXPECT_EQ(settings.ReadSlotPath(1), u"/é.bmp"_s);
    settings.WriteSlotPath(2, u"/two.bmp"_s);
    EXPECT_EQ(contents(), utf16(u"[tavi]\r\nfile1=/é.bmp\r\nfile2=/two.bmp\r\n"_s));
}

// A leftover temporary is never written: one that is a second name of another file, or a link,
// is removed, and the file it shares its bytes with stays as it was.
TEST_F(SettingsStoreTest, ALeftoverTemporaryIsRemovedAndWhatItNamesStays)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(u"victim"_s);
    for (const bool hardLink : {true, false}) {
        SCOPED_TRACE(hardLink ? "hard link" : "symbolic link");
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("precious");
        }
        const QString temporary = folder() + u".novu-settings"_s;
        QFile::remove(temporary);
#ifdef _WIN32
        if (!hardLink)
            continue; // Qt makes a shortcut file there, which is no link
#endif
        if (hardLink)
            std::filesystem::create_hard_link(victim.toStdU16String(), temporary.toStdU16String());
        else
            ASSERT_TRUE(QFile::link(victim, temporary));
        SettingsStore settings = store();
        const QString value = hardLink ? u"/a.bmp"_s : u"/b.bmp"_s;
        settings.WriteSlotPath(1, value);
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("precious"));
        EXPECT_EQ(settings.ReadSlotPath(1), value);
        EXPECT_EQ(entries(), QStringList{u"tavi.ini"_s});
    }
}

} // namespace
