// The file-access layer on real special files, bounds and permission bits. Tests run as root,
// where the kernel lets every write through, so the write-protected cases show the layer's own
// check.
#include "posixonly.h"
#include "skin/fileaccess.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace novu;
using novu::testing::fileBytes;
using novu::testing::writeAll;
using namespace Qt::StringLiterals;
namespace fa = novu::fileaccess;

namespace {

// Gives the byte form of a path that the system calls take. The QByteArray is a temporary, so its
// constData() may only be used inside the same full expression, as the calls here do.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

/// A kind of file the readers must refuse without waiting or reading: made in dir, its path given.
struct SpecialFile
{
    const char *name;
    std::function<QString(const QTemporaryDir &)> make;
    // Compared with the error of both readers. Positive numbers are errno values such as ENOENT;
    // the layer's own reasons are the fa:: constants.
    int reason;
    bool posixOnly = false; ///< a kind Windows has no file of
};

// GoogleTest finds this by argument-dependent lookup and prints the short name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const SpecialFile &c, std::ostream *os)
{
    *os << c.name;
}

// Makes a pipe that nobody writes to. A plain blocking open for reading would wait for a writer
// and hang the test, so merely finishing is part of the proof.
QString fifo(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"pipe.txt"_s);
#ifndef _WIN32
    EXPECT_EQ(::mkfifo(encoded(path).constData(), 0644), 0);
#endif
    return path;
}

QString socketFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"sock"_s);
#ifndef _WIN32
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy stops one byte short of the array, and the zeroed struct supplies the terminator.
    std::strncpy(address.sun_path, encoded(path).constData(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding is what creates the file in the folder; nothing needs to listen on it.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(fd); // the socket file stays
#endif
    return path;
}

class Refused : public ::testing::TestWithParam<SpecialFile>
{ };

TEST_P(Refused, AtOnceByTheReaderAndTheWholeFileReader)
{
    if (GetParam().posixOnly)
        NOVU_POSIX_ONLY("Windows has no file of this kind");
    QTemporaryDir dir;
    const QString path = GetParam().make(dir);
    const fa::InputFile input(path);
    EXPECT_FALSE(input.isOpen());
    EXPECT_EQ(input.error(), GetParam().reason) << fa::reasonText(input.error()).toStdString();
    // The same path goes through the second entry point with the largest bound, so both must
    // refuse for the same reason.
    const auto whole = fa::readWhole(path, fa::MaxWholeFileBytes);
    EXPECT_FALSE(whole);
    EXPECT_EQ(whole.error(), GetParam().reason);
}

// The NUL case appends a zero character to an otherwise good name: as a C string the path would
// end there and silently mean the file "a". The last lambda makes the test names, which GoogleTest
// wants unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Refused,
    ::testing::Values(
        SpecialFile{"NamedPipe", fifo, fa::IsPipe, true},
        SpecialFile{"DeviceThatNeverEnds", [](const QTemporaryDir &) { return u"/dev/zero"_s; }, fa::IsDevice, true},
        SpecialFile{"Socket", socketFile, fa::IsSocket, true},
        SpecialFile{"Folder", [](const QTemporaryDir &dir) { return dir.path(); }, EISDIR},
        SpecialFile{"Missing", [](const QTemporaryDir &dir) { return dir.filePath(u"none"_s); }, ENOENT},
        SpecialFile{"NulInTheName", [](const QTemporaryDir &dir) { return dir.filePath(u"a"_s) + QChar(0); },
                    fa::BadName}),
    [](const ::testing::TestParamInfo<SpecialFile> &info) { return std::string(info.param.name); });

// The bound is inclusive: a file of exactly MaxWholeFileBytes is read whole, one byte more is
// refused.
TEST(WholeFile, IsReadUpToTheBoundAndRefusedBeyondIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(fa::MaxWholeFileBytes)); // sparse: quick to make
    file.close();
    fa::FileStamp stamp;
    const auto bytes = fa::readWhole(path, fa::MaxWholeFileBytes, &stamp);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), fa::MaxWholeFileBytes);
    EXPECT_EQ(stamp.size, fa::MaxWholeFileBytes);
    ASSERT_TRUE(QFile::resize(path, fa::MaxWholeFileBytes + 1));
    const auto tooLarge = fa::readWhole(path, fa::MaxWholeFileBytes);
    EXPECT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error(), fa::TooLarge);
    // The message spells the limit out, so a change of the constant has to reach this text too.
    EXPECT_TRUE(tooLarge.status().reason().contains(u"16 MiB"_s)) << tooLarge.status().reason().toStdString();
}

// Every reason is the program's own Japanese text, never the system's English one.
TEST(Reasons, AreJapaneseForEverySystemErrorAndEveryOwnReason)
{
    // Collects errno values 1 to 133, then the layer's own reasons. The second loop counts from
    // BadName to IsPipe and so relies on these being the lowest and highest of an unbroken run; a
    // reason numbered outside it would go untested.
    std::vector<int> reasons;
    for (int e = 1; e < 134; ++e)
        reasons.push_back(e);
    for (int own = fa::BadName; own <= fa::IsPipe; ++own)
        reasons.push_back(own);
    for (int reason : reasons) {
        const QString text = fa::reasonText(reason);
        const QString english = reason > 0 ? QString::fromLocal8Bit(std::strerror(reason)) : QString();
        // The guard on reason is needed because english is empty for the layer's own reasons, and
        // contains() with an empty string is true for every text.
        EXPECT_FALSE(reason > 0 && text.contains(english)) << reason << ": " << text.toStdString();
        // Kana and kanji lie above U+3000 and ASCII far below, so a single such character marks
        // the text as Japanese.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x3000; }))
            << reason << ": " << text.toStdString();
    }
}

struct Protection
{
    const char *name;
    int fileMode; ///< -1: no file of that name
    mode_t folderMode;
    // What refusalToReplace must return: 0 when the write may go ahead, otherwise the reason.
    int expected;
};

void PrintTo(const Protection &c, std::ostream *os)
{
    *os << c.name;
}

class ProtectionCheck : public ::testing::TestWithParam<Protection>
{ };

TEST_P(ProtectionCheck, RefusesWhatHasNoWriteBit)
{
    NOVU_POSIX_ONLY("permission bits; Windows keeps only a read-only attribute");
    QTemporaryDir dir;
    const Protection &c = GetParam();
    const QString folder = dir.filePath(u"f"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"f"_s));
    // The file is made while the folder still has its write bit; for a user other than root it
    // could not be created after the chmod below.
    if (c.fileMode >= 0) {
        ASSERT_TRUE(writeAll(folder + u"/out.bmp"_s, "old"));
        ASSERT_EQ(::chmod(encoded(folder + u"/out.bmp"_s).constData(), mode_t(c.fileMode)), 0);
    }
    // Mode 0755 is put back at the end of the test, so that the temporary folder can be emptied by
    // any user.
    ASSERT_EQ(::chmod(encoded(folder).constData(), c.folderMode), 0);
    const fa::Folder open(folder);
    std::optional<fa::FileStamp> existing;
    EXPECT_EQ(open.refusalToReplace(u"out.bmp"_s, &existing), c.expected);
    // Once a replacement is allowed, existing tells the two cases apart: filled in for mode 0644,
    // still empty for -1, where there is no file.
    if (c.expected == 0) {
        EXPECT_EQ(existing.has_value(), c.fileMode >= 0);
    }
    ::chmod(encoded(folder).constData(), 0755);
}

// One write bit of any class is enough, as 0464 shows with only the group's. The folder's bits
// count as well: a 0644 file in a 0555 folder is refused for the folder.
INSTANTIATE_TEST_SUITE_P(
    Modes, ProtectionCheck,
    ::testing::Values(Protection{"WritableFile", 0644, 0755, 0}, Protection{"GroupWritableOnly", 0464, 0755, 0},
                      Protection{"ReadOnlyFile", 0444, 0755, fa::WriteProtected},
                      Protection{"NoBitsAtAll", 0000, 0755, fa::WriteProtected},
                      Protection{"NewFileInAWritableFolder", -1, 0755, 0},
                      Protection{"NewFileInAReadOnlyFolder", -1, 0555, fa::FolderWriteProtected},
                      Protection{"WritableFileInAReadOnlyFolder", 0644, 0555, fa::FolderWriteProtected}),
    [](const ::testing::TestParamInfo<Protection> &info) { return std::string(info.param.name); });

// The mask drops the file type, so a regular file's 0100640 comes back as 0640.
mode_t modeOf(const QString &path)
{
    struct stat st
    { };
    EXPECT_EQ(::stat(encoded(path).constData(), &st), 0);
    return st.st_mode & 0777;
}

// Walks the order a NewFile needs: create, write, finish, commit. Each step returns 0 on success,
// and the temporary takes the target's name only at the commit.
TEST(NewFile, ReplacesTheTargetKeepingTheModeItIsGivenAndLeavesNoTemporary)
{
    NOVU_POSIX_ONLY("permission bits; Windows keeps only a read-only attribute");
    QTemporaryDir dir;
    ASSERT_TRUE(writeAll(dir.filePath(u"target"_s), "old"));
    ASSERT_EQ(::chmod(encoded(dir.filePath(u"target"_s)).constData(), 0640), 0);
    // If create kept the old contents, the tail of this longer text would follow the three new
    // bytes in the target.
    ASSERT_TRUE(writeAll(dir.filePath(u".tmp"_s), "a stale temporary, longer than the new bytes"));
    fa::Folder folder(dir.path());
    {
        // The inner scope runs the destructor before the folder is listed.
        fa::NewFile file(folder, u".tmp"_s);
        ASSERT_EQ(file.create(mode_t(0640)), 0);
        ASSERT_EQ(file.write("new", 3), 0);
        ASSERT_EQ(file.finish(), 0);
        ASSERT_EQ(file.commit(u"target"_s), 0);
    }
    EXPECT_EQ(fileBytes(dir.filePath(u"target"_s)), "new");
    EXPECT_EQ(modeOf(dir.filePath(u"target"_s)), mode_t(0640));
    // Hidden has to be asked for, because a name with a leading dot such as .tmp would otherwise
    // be left out and a leftover missed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"target"_s});
    {
        fa::NewFile file(folder, u".tmp"_s);
        ASSERT_EQ(file.create(std::nullopt), 0);
        ASSERT_EQ(file.write("x", 1), 0);
    } // never committed: removed
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"target"_s});
}

// Goes from second to first to real/file.ini. The relative target counts from the folder of the
// link, not from the working directory, and need not exist. A path that is no link comes back
// unchanged.
TEST(Links, AreFollowedToTheFileTheyEndAt)
{
    NOVU_POSIX_ONLY("symbolic links, which Qt makes as shortcuts on Windows");
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"real"_s));
    ASSERT_TRUE(QFile::link(u"real/file.ini"_s, dir.filePath(u"first"_s))); // relative, dangling
    ASSERT_TRUE(QFile::link(dir.filePath(u"first"_s), dir.filePath(u"second"_s)));
    EXPECT_EQ(fa::resolveLinks(dir.filePath(u"second"_s)), dir.path() + u"/real/file.ini"_s);
    EXPECT_EQ(fa::resolveLinks(dir.filePath(u"plain"_s)), dir.filePath(u"plain"_s));
}

} // namespace
