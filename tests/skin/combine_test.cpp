/*
 * Checks that 19 slot files are joined into one image with an info text beside it, and that such
 * an image is cut back into the same 19 pieces. Each test works on real files in a temporary
 * folder and drives a SkinBuilder, which reports through a Recorder; the Recorder's hook runs
 * inside the call, so a test can change the project or start a second run midway. The failure
 * tests first make a good pair, then break the next run and compare every byte with what was there
 * before. The split tests depend on the lengths in an info file, so most of them combine first and
 * then cut what came out.
 */
#include "posixonly.h"
#include "skin/errors.h"
#include "skin/infofile.h"
#include "skin/skinbuilder.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/file.h>
#include <sys/resource.h>
#endif
#include <vector>

using namespace novu;
using novu::testing::fileBytes;
using novu::testing::writeAll;
using namespace Qt::StringLiterals;

namespace {

/// Distinct bytes per slot, so a piece in the wrong place shows.
QByteArray content(int n, qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    // Byte 0 is 31 for slot 1 and 62 for slot 2, and each further byte adds 7, modulo 256. As 31
    // is odd, two slots below 256 differ at every offset, so swapped or shifted pieces can't
    // compare equal by chance.
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 7 + n * 31) & 0xFF);
    return b;
}

/// Records the bar and runs a hook at each turn of the message loop.
class Recorder : public ProgressObserver
{
public:
    void setProgress(int maximum, int position) override
    {
        EXPECT_EQ(maximum, 19);
        positions.push_back(position);
    }
    void pumpEvents() override
    {
        ++pumps;
        // The hook gets the position reported last, or -1 before the first report. It runs while
        // the builder is still in combine or split, so what it changes is seen by the steps that
        // follow.
        if (onPump)
            onPump(positions.empty() ? -1 : positions.back());
    }
    std::vector<int> positions;
    int pumps = 0;
    std::function<void(int)> onPump;
};

class CombineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"prog"_s));
        // The trailing slash matters: the tests append file names straight to this text.
        program = dir.filePath(u"prog/"_s);
        // The builder needs the folder's path, which is known only here, hence the pointer.
        builder = std::make_unique<SkinBuilder>(program);
    }

    // Writes into the outer folder, not the program folder, so slot files never show up in
    // programFiles(). The same number again overwrites the earlier file. EXPECT is used because
    // ASSERT can't leave a function that returns a value.
    QString slotFile(int n, qsizetype size)
    {
        const QString path = dir.filePath(u"slot%1.bmp"_s.arg(n));
        EXPECT_TRUE(writeAll(path, content(n, size)));
        return path;
    }

    /// Gives every slot a file of the given size.
    void fillSlots(qsizetype size)
    {
        for (int n = 1; n <= 19; ++n)
            project.setSlotPath(n, slotFile(n, size));
    }

    QStringList programFiles() const
    {
        // Hidden files and folders are listed too, so a temporary left behind under a dot name
        // fails the comparisons. QDir sorts by name, which gives the expected lists their order.
        return QDir(program).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
    QString program;
    SkinProject project;
    Recorder progress;
    std::unique_ptr<SkinBuilder> builder;
};

TEST_F(CombineTest, ReadStatisticsAndImageForTheTypicalSizes)
{
    // Sizes at, just below and just above multiples of 2048, with empty files among them, one of
    // them first.
    const qsizetype sizes[] = {0, 1, 2048, 4096, 5000, 2047, 2049, 6144, 0, 10, 1, 2, 3, 4, 5, 4095, 4097, 100000, 7};
    QByteArray expected;
    for (int n = 1; n <= 19; ++n) {
        project.setSlotPath(n, slotFile(n, sizes[n - 1]));
        expected += content(n, sizes[n - 1]);
    }
    builder->combine(project, progress);
    // Pairs of read count and tail for slots 1 to 5. Files are read in blocks of 2048 bytes and
    // the last read, which finds nothing, counts as well: 5000 bytes give 2048, 2048, 904 and 0,
    // so 4 reads and a tail of 904; 4096 bytes give 3 reads and no tail; an empty file gives 1.
    const std::pair<int, int> known[] = {{1, 0}, {2, 1}, {2, 0}, {3, 0}, {4, 904}};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(builder->stats().readCount[std::size_t(n - 1)], known[n - 1].first) << n;
        EXPECT_EQ(builder->stats().tailSize[std::size_t(n - 1)], known[n - 1].second) << n;
    }
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(builder->stats().slotLength(n), sizes[n - 1]) << n;
    EXPECT_EQ(fileBytes(program + u"out.bmp"_s), expected);
    const QList<QByteArray> lines = infofile::splitLines(fileBytes(program + u"out.txt"_s));
    // The 19 read counts start at index 38 and the 19 tails at index 57, so slot n is at 38 + n -
    // 1 and 57 + n - 1. Slot 18 has 100000 bytes, which is 48 * 2048 + 1696.
    EXPECT_EQ(lines[38 + 5 - 1], "4");
    EXPECT_EQ(lines[57 + 5 - 1], "904");
    EXPECT_EQ(lines[57 + 18 - 1], "1696");
    EXPECT_EQ(programFiles(), (QStringList{u"out.bmp"_s, u"out.txt"_s}));
}

// The golden skins (tests/data/skins, see its README): each case's slot files, and the skin info
// file it reads first when it has one, give its out.txt and out.bmp byte for byte.
struct GoldenCase
{
    const char *name; ///< the case's folder under tests/data/skins
};

void PrintTo(const GoldenCase &row, std::ostream *out)
{
    *out << row.name;
}

// CombineTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class GoldenSkin : public CombineTest, public ::testing::WithParamInterface<GoldenCase>
{ };

TEST_P(GoldenSkin, CombineWritesTheExpectedFilesByteForByte)
{
    const QString folder = QStringLiteral(NOVU_SKINS_DIR "/") + QLatin1String(GetParam().name) + u'/';
    // Stops with a plain message when the data is absent, before anything is compared with it.
    ASSERT_TRUE(QFile::exists(folder + u"out.txt"_s) && QFile::exists(folder + u"out.bmp"_s))
        << "the golden skin is missing: " << folder.toStdString();
    if (QFile::exists(folder + u"in.txt"_s))
        infofile::read(folder + u"in.txt"_s, project);
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        // The number is padded to two digits: slot 7 is slot07.bin.
        const QString slot = folder + u"slot%1.bin"_s.arg(n, 2, 10, QChar(u'0'));
        ASSERT_TRUE(QFile::exists(slot)) << "the golden skin lacks " << slot.toStdString();
        project.setSlotPath(n, slot);
    }
    builder->combine(project, progress);
    // Asked of the project instead of fixed as "out", since the info file read above can have set
    // another name.
    const QString name = project.outputName();
    EXPECT_EQ(fileBytes(program + name + u".txt"_s), fileBytes(folder + u"out.txt"_s));
    EXPECT_EQ(fileBytes(program + name + u".bmp"_s), fileBytes(folder + u"out.bmp"_s));
    EXPECT_EQ(programFiles(), (QStringList{name + u".bmp"_s, name + u".txt"_s}));
}

// Names each test after its case, so a failure shows "infofile" and not an index.
INSTANTIATE_TEST_SUITE_P(Skins, GoldenSkin, ::testing::Values(GoldenCase{"defaults"}, GoldenCase{"infofile"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CombineTest, ProgressStepsAndPathsAreReadWhenTheirSlotIsReached)
{
    fillSlots(10);
    // 100 is no slot; it just gives the file a name and a pattern of its own.
    const QString late = slotFile(100, 3000);
    // Position n is reported as slot n is taken up, before its path is read. At 4 the path of slot
    // 5 is therefore still open to change, and at 19 the info file is not yet written.
    progress.onPump = [&](int position) {
        if (position == 4)
            project.setSlotPath(5, late); // changed before slot 5 is reached
        if (position == 19)
            project.setCoord(1, u"moved"_s); // the info file takes the texts after the last slot
    };
    builder->combine(project, progress);
    std::vector<int> expected;
    for (int i = 0; i <= 19; ++i)
        expected.push_back(i);
    EXPECT_EQ(progress.positions, expected);
    // One turn of the message loop for each of the positions 0 to 19.
    EXPECT_EQ(progress.pumps, 20);
    EXPECT_EQ(builder->stats().slotLength(5), 3000);
    // 18 slots of 10 bytes and the one swapped in: 3180 bytes.
    EXPECT_EQ(fileBytes(program + u"out.bmp"_s).size(), 18 * 10 + 3000);
    EXPECT_EQ(infofile::splitLines(fileBytes(program + u"out.txt"_s))[0], "moved");
}

TEST_F(CombineTest, TailResetsAndTheSamePathTwiceIsAppendedTwice)
{
    fillSlots(5000);
    builder->combine(project, progress);
    EXPECT_EQ(builder->stats().tailSize[2], 904);
    // Overwrites the file that slot 3 already names, so slots 3 and 4 now share one path.
    const QString same = slotFile(3, 4096);
    project.setSlotPath(4, same);
    builder->combine(project, progress);
    // 4096 is exactly two blocks, so the 904 of the run before must be cleared and not kept.
    EXPECT_EQ(builder->stats().tailSize[2], 0);
    EXPECT_EQ(builder->stats().readCount[3], 3);
    // Slots 1 and 2 take the first 10000 bytes; the next 8192 are the shared file twice.
    EXPECT_EQ(fileBytes(program + u"out.bmp"_s).mid(2 * 5000, 8192), content(3, 4096) + content(3, 4096));
}

TEST_F(CombineTest, EmptyOutputNameAndASubfolderInsideTheProgramFolder)
{
    fillSlots(1);
    // With an empty name the files are just the extensions, ".bmp" and ".txt".
    project.setOutputName(QString());
    builder->combine(project, progress);
    EXPECT_TRUE(QFile::exists(program + u".bmp"_s));
    EXPECT_TRUE(QFile::exists(program + u".txt"_s));
    // The subfolder has to exist beforehand: a name in a missing folder is refused, as a later
    // test shows.
    ASSERT_TRUE(QDir(program).mkpath(u"skins/blue"_s));
    project.setOutputName(u"skins/blue/skin"_s);
    builder->combine(project, progress);
    EXPECT_EQ(fileBytes(program + u"skins/blue/skin.bmp"_s).size(), 19);
}

TEST_F(CombineTest, RelativeSlotPathIsOpenedFromTheCurrentFolder)
{
    fillSlots(1);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    project.setSlotPath(2, u"rel.bmp"_s);
    ASSERT_TRUE(writeAll(dir.filePath(u"rel.bmp"_s), "relative"));
    // EXPECT_NO_THROW catches an exception, so the next line still restores the folder after a
    // failure.
    EXPECT_NO_THROW(builder->combine(project, progress));
    QDir::setCurrent(here);
    EXPECT_EQ(builder->stats().slotLength(2), 8);
}

// On Windows no pipe is made and the path comes back as given.
QString makeFifo(const QString &path)
{
#ifndef _WIN32
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
#endif
    return path;
}

// Gives the permission bits without the file type. stat follows links, so for a link these are the
// bits of the file it points to.
mode_t modeOf(const QString &path)
{
    struct stat st
    { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 0777;
}

// The temporaries' names are short, so that a name near the system's limit of 255 bytes, which
// worked once, works every time.
TEST_F(CombineTest, AnOutputNameNearTheLimitWorksAgainAndAgain)
{
    fillSlots(10);
    // 251 characters and ".bmp" make exactly 255 bytes.
    project.setOutputName(QString(251, u'x'));
    // The first run creates the files and the next two replace them, which are different paths for
    // a temporary to take.
    for (int run = 1; run <= 3; ++run)
        EXPECT_NO_THROW(builder->combine(project, progress)) << run;
    EXPECT_EQ(programFiles().size(), 2);
}

TEST_F(CombineTest, ReplacedFilesKeepTheirModeAndALinkStaysALink)
{
    NOVU_POSIX_ONLY("permission bits and symbolic links");
    fillSlots(10);
    builder->combine(project, progress);
    ASSERT_EQ(::chmod(QFile::encodeName(program + u"out.bmp"_s).constData(), 0600), 0);
    ASSERT_TRUE(QDir(program).mkdir(u"real"_s));
    // The info file moves to a subfolder and a link takes its place. The link's target is
    // relative, so it is resolved from the link's own folder.
    ASSERT_TRUE(QFile::rename(program + u"out.txt"_s, program + u"real/out.txt"_s));
    ASSERT_TRUE(QFile::link(u"real/out.txt"_s, program + u"out.txt"_s));
    ASSERT_EQ(::chmod(QFile::encodeName(program + u"real/out.txt"_s).constData(), 0640), 0);
    // A changed text shows below that the new content went through the link and was really
    // written.
    project.setCoord(1, u"77"_s);
    builder->combine(project, progress);
    EXPECT_EQ(modeOf(program + u"out.bmp"_s), mode_t(0600));
    EXPECT_EQ(QFileInfo(program + u"out.txt"_s).symLinkTarget(), program + u"real/out.txt"_s);
    EXPECT_EQ(modeOf(program + u"real/out.txt"_s), mode_t(0640));
    EXPECT_EQ(infofile::splitLines(fileBytes(program + u"real/out.txt"_s))[0], "77");
    // No temporary may stay beside the real file either, a folder that programFiles() doesn't look
    // into.
    EXPECT_EQ(QDir(program + u"real"_s).entryList(QDir::Files | QDir::Hidden), QStringList{u"out.txt"_s});
}

/// Each case breaks a Combine that follows a good one; the earlier pair must stay.
class CombineFailure : public CombineTest
{
protected:
    // The good run uses 3000 bytes per slot, which is 3 reads each (2048, 952, 0); the paths set
    // afterwards give 5000, which is 4. A slot's count thus tells whether the broken run got to
    // it.
    void SetUp() override
    {
        CombineTest::SetUp();
        fillSlots(3000);
        builder->combine(project, progress);
        imageBefore = fileBytes(program + u"out.bmp"_s);
        infoBefore = fileBytes(program + u"out.txt"_s);
        statsBefore = builder->stats();
        // Drops the positions of the good run, so that those left belong to the run under test.
        progress.positions.clear();
        // Slots 1-6 change size, so their statistics show whether they were updated.
        for (int n = 1; n <= 19; ++n)
            project.setSlotPath(n, slotFile(n, 5000));
    }

    // Runs the Combine that must fail and checks that the builder is free again, both files are
    // unchanged and no temporary remains. An exception other than IoError passes through and fails
    // the test. The needle is a part of the message to look for; empty means the text isn't
    // checked.
    void expectFailureLeavesThePair(const QString &needle = QString())
    {
        try {
            builder->combine(project, progress);
            ADD_FAILURE() << "Combine succeeded";
        } catch (const IoError &e) {
            // Kept in the fixture for tests that look for more than one part.
            message = e.text();
            if (!needle.isEmpty()) {
                EXPECT_TRUE(message.contains(needle)) << message.toStdString();
            }
        }
        EXPECT_FALSE(builder->isRunning());
        EXPECT_EQ(fileBytes(program + u"out.bmp"_s), imageBefore);
        EXPECT_EQ(fileBytes(program + u"out.txt"_s), infoBefore);
        EXPECT_EQ(programFiles(), (QStringList{u"out.bmp"_s, u"out.txt"_s}));
    }

    // Call it after the failing run. Slots before k must have the new count of 4 and those after k
    // the old one; slot k itself is left out, as it failed partway.
    void expectStoppedAtSlot(int k)
    {
        // back() on an empty vector is undefined, so this has to be an ASSERT.
        ASSERT_FALSE(progress.positions.empty());
        EXPECT_EQ(progress.positions.back(), k);
        for (int n = 1; n < k; ++n)
            EXPECT_EQ(builder->stats().readCount[std::size_t(n - 1)], 4) << n;
        for (int n = k + 1; n <= 19; ++n)
            EXPECT_EQ(builder->stats().readCount[std::size_t(n - 1)], statsBefore.readCount[std::size_t(n - 1)]) << n;
    }

    QByteArray imageBefore, infoBefore;
    ReadStats statsBefore;
    QString message;
};

TEST_F(CombineFailure, MissingSlotFile)
{
    project.setSlotPath(7, dir.filePath(u"gone.bmp"_s));
    expectFailureLeavesThePair(dir.filePath(u"gone.bmp"_s));
    expectStoppedAtSlot(7);
    EXPECT_TRUE(message.contains(u"見つかりません")) << message.toStdString();
}

TEST_F(CombineFailure, FolderAsSlotPath)
{
    // On POSIX systems a folder can be opened for reading, so a successful open alone doesn't show
    // that the slot is a file.
    project.setSlotPath(7, dir.path());
    expectFailureLeavesThePair(u"フォルダー"_s);
    expectStoppedAtSlot(7);
}

// Root passes the kernel's permission check for any file, so the bits are the program's to check.
TEST_F(CombineFailure, WriteProtectedImageOrInfoFileIsRefusedAlsoAsRoot)
{
    // One file is protected at a time and made writable again after its turn. With the info file
    // protected, the image must stay too, though it could be written.
    for (const QString &name : {u"out.bmp"_s, u"out.txt"_s}) {
        const QByteArray file = QFile::encodeName(program + name);
        ASSERT_EQ(::chmod(file.constData(), 0444), 0);
        progress.positions.clear();
        expectFailureLeavesThePair(u"書き込み禁止"_s);
        EXPECT_TRUE(message.contains(program + name)) << message.toStdString();
        EXPECT_EQ(modeOf(program + name), mode_t(0444));
        ::chmod(file.constData(), 0644);
    }
}

// A named pipe would freeze Combine in open(); a device would be copied until the disk is full.
TEST_F(CombineFailure, SpecialFileAsASlotIsRefusedAtOnce)
{
    NOVU_POSIX_ONLY("named pipes and /dev/zero");
    const struct
    {
        // Building the table creates the pipe, as makeFifo returns the path it was given.
        QString path;
        const char16_t *reason;
    } rows[] = {{makeFifo(dir.filePath(u"pipe.bmp"_s)), u"名前付きパイプ"}, {u"/dev/zero"_s, u"装置ファイル"}};
    for (const auto &row : rows) {
        // Slot 4 is set anew for each row, so the second row no longer meets the pipe.
        project.setSlotPath(4, row.path);
        progress.positions.clear();
        expectFailureLeavesThePair(QString::fromUtf16(row.reason));
        expectStoppedAtSlot(4);
    }
}

TEST_F(CombineFailure, AnotherCombineIntoTheSameProgramFolderIsRefused)
{
    NOVU_POSIX_ONLY("the folder lock held by flock from the test; on Windows the lock is a named mutex, which the same "
                    "thread takes again");
#ifndef _WIN32
    // A flock lock belongs to the open file description, so this separate open conflicts with the
    // builder's even within one process.
    const int other = ::open(QFile::encodeName(program).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    expectFailureLeavesThePair(u"ほかのプログラム"_s);
    ::close(other);
    // Closing the descriptor dropped the lock, so the same Combine now goes through.
    EXPECT_NO_THROW(builder->combine(project, progress));
#endif
}

TEST_F(CombineFailure, EmptySlotPath)
{
    // There is no path to show, so the message has to name the slot by its number.
    project.setSlotPath(12, QString());
    expectFailureLeavesThePair(u"スロット 12"_s);
    expectStoppedAtSlot(12);
}

TEST_F(CombineFailure, WriteBeyondTheFileSizeLimit)
{
    NOVU_POSIX_ONLY("the file size limit (setrlimit)");
#ifndef _WIN32
    // The kernel refuses writes past RLIMIT_FSIZE even for root; with SIGXFSZ ignored the write
    // fails with EFBIG instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit low = old;
    // The slots hold 5000 bytes each, so four fit exactly and the fifth goes over. Only the soft
    // limit is lowered, as a process without privileges can raise that again.
    low.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    // Not done through expectFailureLeavesThePair, because the limit and the signal handler must
    // be restored before anything is checked or reported.
    try {
        builder->combine(project, progress);
        ADD_FAILURE() << "Combine succeeded";
    } catch (const IoError &e) {
        message = e.text();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(message.contains(u"書き込めません")) << message.toStdString();
    EXPECT_EQ(fileBytes(program + u"out.bmp"_s), imageBefore);
    EXPECT_EQ(fileBytes(program + u"out.txt"_s), infoBefore);
    EXPECT_EQ(programFiles(), (QStringList{u"out.bmp"_s, u"out.txt"_s}));
#endif
}

TEST_F(CombineFailure, InfoFileThatCannotBeWrittenKeepsTheImage)
{
    NOVU_POSIX_ONLY("the file size limit (setrlimit)");
#ifndef _WIN32
    // Empty slots make an image of 0 bytes, so the limit set below can stop only the info file.
    for (int n = 1; n <= 19; ++n)
        project.setSlotPath(n, slotFile(n, 0));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit low = old;
    low.rlim_cur = 100; // the empty image fits, the info file does not
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    EXPECT_THROW(builder->combine(project, progress), IoError);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // The new image was complete by then, yet must not have replaced the old one: the two files
    // change together or not at all.
    EXPECT_EQ(fileBytes(program + u"out.bmp"_s), imageBefore);
    EXPECT_EQ(fileBytes(program + u"out.txt"_s), infoBefore);
    EXPECT_EQ(programFiles(), (QStringList{u"out.bmp"_s, u"out.txt"_s}));
#endif
}

TEST_F(CombineFailure, ValueThatCodePage932CannotHold)
{
    // Code page 932 has no euro sign, so the info text can't be encoded. The message names the
    // field that holds it.
    project.setValue(33, u"€"_s);
    expectFailureLeavesThePair(u"FONT色"_s);
}

TEST_F(CombineFailure, SlotNamingTheImageByAnyName)
{
    const QString image = program + u"out.bmp"_s;
    const QString hard = dir.filePath(u"hard.bmp"_s);
    std::filesystem::create_hard_link(image.toStdU16String(), hard.toStdU16String());
    // Two names for the same file and a path through "sub", a folder that is never made, so
    // comparing path texts as they stand wouldn't find them all. The hard link lies outside the
    // program folder and so leaves programFiles() as it was.
    QStringList names{image, hard, program + u"./sub/../out.bmp"_s};
#ifndef _WIN32 // Qt makes a shortcut file there, which is no link
    const QString link = dir.filePath(u"link.bmp"_s);
    ASSERT_TRUE(QFile::link(image, link));
    names.append(link);
#endif
    for (const QString &path : names) {
        project.setSlotPath(3, path);
        expectFailureLeavesThePair(u"スキン画像ファイル"_s);
        expectStoppedAtSlot(3);
    }
}

TEST_F(CombineFailure, SlotNamingTheTemporaryBeingWritten)
{
    const QStringList before = programFiles();
    QString found;
    // At position 2 the temporary image is open and the path of slot 2 not yet read, so the hook
    // can point the slot at the very file being written.
    progress.onPump = [&](int position) {
        if (position != 2)
            return;
        for (const QString &name : programFiles())
            if (!before.contains(name))
                found = program + name;
        // An unnamed temporary (O_TMPFILE) can still be named through the process's descriptors.
        const QDir fds(u"/proc/self/fd"_s);
        // Each entry is a link to what a descriptor has open. The one wanted leads into the
        // program folder and is neither of the two finished files.
        for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            const QString target = QFile::symLinkTarget(fds.filePath(fd));
            if (found.isEmpty() && target.startsWith(program) && !target.endsWith(u"out.txt"_s)
                && !target.endsWith(u"out.bmp"_s))
                found = fds.filePath(fd);
        }
        project.setSlotPath(2, found);
    };
    expectFailureLeavesThePair(u"スキン画像ファイル"_s);
    // Makes sure that a temporary was found; with an empty path the slot would have failed for
    // another reason.
    EXPECT_FALSE(found.isEmpty());
    expectStoppedAtSlot(2);
}

TEST_F(CombineFailure, OutputNameOutsideTheProgramFolder)
{
    // An absolute path, one step up, a path that goes down once and up twice, and a step up
    // written with a backslash.
    for (const QString &name : {dir.filePath(u"abs"_s), u"../out"_s, u"a/../../out"_s, u"..\\out"_s}) {
        project.setOutputName(name);
        expectFailureLeavesThePair(u"出力ファイル名"_s);
        // The counts are still those of the good run, so the name was refused before slot 1 was
        // read.
        EXPECT_EQ(builder->stats().readCount, statsBefore.readCount);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(u"abs.bmp"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"out.bmp"_s)));
}

TEST_F(CombineFailure, OutputNameInAMissingFolderStopsBeforeAnySlot)
{
    project.setOutputName(u"nowhere/out"_s);
    EXPECT_THROW(builder->combine(project, progress), IoError);
    // The bar was reset to 0 and no slot was taken up.
    EXPECT_EQ(progress.positions, std::vector<int>{0});
    EXPECT_EQ(builder->stats().readCount, statsBefore.readCount);
}

TEST_F(CombineTest, SecondStartWhileRunningIsRefused)
{
    fillSlots(1);
    int refused = 0;
    // The hook runs inside the outer Combine, as a click handled by the message loop would.
    progress.onPump = [&](int position) {
        if (position != 5)
            return;
        EXPECT_TRUE(builder->isRunning());
        Recorder inner;
        try {
            builder->combine(project, inner);
        } catch (const IoError &) {
            ++refused;
        }
        try {
            builder->split([] { return u"x"_s; }, QString(), inner);
        } catch (const IoError &) {
            ++refused;
        }
        // The refused calls must not touch the bar, not even to reset it.
        EXPECT_TRUE(inner.positions.empty());
    };
    builder->combine(project, progress);
    EXPECT_EQ(refused, 2);
    // Shows with the check of position 19 that the refusals neither ended the outer run nor left
    // the builder marked as running.
    EXPECT_FALSE(builder->isRunning());
    EXPECT_EQ(progress.positions.back(), 19);
}

// Adds an empty folder for the pieces and the names Split gives them, ss1.bmp to ss19.bmp.
class SplitTest : public CombineTest
{
protected:
    QString out(int n) const { return dir.filePath(u"pieces/ss%1.bmp"_s.arg(n)); }
    void SetUp() override
    {
        CombineTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"pieces"_s));
        pieces = dir.filePath(u"pieces"_s);
    }
    QString pieces;
};

TEST_F(SplitTest, PiecesAreByteIdenticalToTheCombinedFiles)
{
    const qsizetype sizes[] = {0, 1, 2048, 4096, 5000, 2047, 2049, 6144, 0, 10, 1, 2, 3, 4, 5, 4095, 4097, 100000, 7};
    for (int n = 1; n <= 19; ++n)
        project.setSlotPath(n, slotFile(n, sizes[n - 1]));
    builder->combine(project, progress);
    progress.positions.clear();
    // Split asks for the image through a function, as a file dialog would be asked, and must do so
    // just once.
    int chosen = 0;
    builder->split(
        [&] {
            ++chosen;
            return program + u"out.bmp"_s;
        },
        pieces, progress);
    EXPECT_EQ(chosen, 1);
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(fileBytes(out(n)), content(n, sizes[n - 1])) << n;
    // Position 0 and one step for each of the 19 pieces.
    EXPECT_EQ(progress.positions.size(), 20u);
    EXPECT_EQ(progress.positions.back(), 19);
}

// Cut by no statistics, Split would empty the pieces: an image that no info file fits is refused,
// and the earlier pieces (and what a link among them points to) stay as they were.
TEST_F(SplitTest, AnImageNoInfoFileFitsIsRefusedAndNothingIsWritten)
{
    NOVU_POSIX_ONLY("symbolic links, which Qt makes as shortcuts on Windows");
    ASSERT_TRUE(writeAll(dir.filePath(u"any.bin"_s), "some bytes"));
    for (int n = 1; n <= 19; ++n)
        ASSERT_TRUE(writeAll(out(n), "an earlier piece"));
    ASSERT_TRUE(writeAll(dir.filePath(u"target.bmp"_s), "what a link points to"));
    // Piece 7 becomes a link to a file outside the folder, so writing through it would change that
    // file.
    ASSERT_TRUE(QFile::remove(out(7)));
    ASSERT_TRUE(QFile::link(dir.filePath(u"target.bmp"_s), out(7)));
    // Lengths of 0 for every slot add up to 0, while the image has the 10 bytes of "some bytes".
    ReadStats empty;
    for (int n = 1; n <= 19; ++n)
        ASSERT_TRUE(empty.setFromLength(n, 0));
    ASSERT_TRUE(writeAll(dir.filePath(u"any.txt"_s), infofile::encode(project, empty))); // 0 bytes, not 10
    try {
        builder->split([&] { return dir.filePath(u"any.bin"_s); }, pieces, progress);
        ADD_FAILURE() << "split";
    } catch (const IoError &e) {
        EXPECT_TRUE(e.text().startsWith(u"ファイル "_s + dir.filePath(u"any.bin"_s) + u" を解凍できません"_s))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(u"は 0 バイトで、10 バイトではありません"_s)) << e.text().toStdString();
    }
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(fileBytes(out(n)), n == 7 ? "what a link points to" : "an earlier piece") << n;
    EXPECT_TRUE(QFileInfo(out(7)).isSymLink());
    // Refused before the first piece: the lengths are compared with the image's size up front.
    EXPECT_EQ(progress.positions, std::vector<int>{0});
}

// The image is cut by its own info file beside it, or by the info file opened last, whatever
// this run combined.
TEST_F(SplitTest, TheImageIsCutByItsOwnInfoFile)
{
    fillSlots(3000);
    builder->combine(project, progress);
    // The info file is looked for under the image's name with .txt, so skin.txt is found beside
    // skin.bmp, while skin-info.txt elsewhere has to be named through noteInfoFile.
    const QString image = dir.filePath(u"skin.bmp"_s), info = dir.filePath(u"elsewhere/skin-info.txt"_s);
    ASSERT_TRUE(QFile::copy(program + u"out.bmp"_s, image));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"elsewhere"_s));
    ASSERT_TRUE(QFile::copy(program + u"out.txt"_s, info));
    ASSERT_TRUE(QFile::copy(program + u"out.txt"_s, dir.filePath(u"skin.txt"_s)));
    SkinBuilder fresh(program); // a new run: no statistics of its own
    fresh.split([&] { return image; }, pieces, progress);
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(fileBytes(out(n)), content(n, 3000)) << n;

    // With the neighbour gone a builder without a noted file has nothing to cut by; once the other
    // copy is noted, the same call works.
    ASSERT_TRUE(QFile::remove(dir.filePath(u"skin.txt"_s)));
    SkinBuilder another(program);
    EXPECT_THROW(another.split([&] { return image; }, pieces, progress), IoError) << "no info file beside it";
    another.noteInfoFile(info);
    EXPECT_NO_THROW(another.split([&] { return image; }, pieces, progress));
}

TEST_F(SplitTest, CancelWritesNothingAndLeavesTheBarEmpty)
{
    // An empty path from the function means that no image was chosen; that is a quiet return and
    // not an error.
    builder->split([] { return QString(); }, pieces, progress);
    EXPECT_EQ(progress.positions, std::vector<int>{0});
    EXPECT_TRUE(QDir(pieces).isEmpty());
}

TEST_F(SplitTest, ACutImageIsRefusedWithTheEarlierPiecesKept)
{
    fillSlots(3000);
    builder->combine(project, progress);
    const QByteArray image = fileBytes(program + u"out.bmp"_s);
    const QString cut = dir.filePath(u"cut.bmp"_s);
    // 13000 bytes, while the copied info file still describes 57000. Slot 5's piece would be bytes
    // 12000 to 14999.
    ASSERT_TRUE(writeAll(cut, image.left(3000 * 4 + 1000))); // ends inside slot 5's piece
    ASSERT_TRUE(QFile::copy(program + u"out.txt"_s, dir.filePath(u"cut.txt"_s)));
    ASSERT_TRUE(writeAll(out(2), "an earlier piece"));
    progress.positions.clear();
    try {
        builder->split([&] { return cut; }, pieces, progress);
        ADD_FAILURE() << "split succeeded";
    } catch (const IoError &e) {
        EXPECT_TRUE(e.text().contains(cut)) << e.text().toStdString();
    }
    EXPECT_EQ(fileBytes(out(2)), "an earlier piece");
    // Slots 1 to 4 could have been cut in full, but a short image must give no pieces at all.
    EXPECT_FALSE(QFile::exists(out(6)));
    EXPECT_EQ(progress.positions, std::vector<int>{0});
    EXPECT_FALSE(builder->isRunning());
}

TEST_F(SplitTest, SpecialFilesAreRefusedAtOnceAndTheEarlierPiecesStay)
{
    NOVU_POSIX_ONLY("named pipes");
    try {
        // The pipe has no writer, so simply opening it for reading would block the test.
        builder->split([&] { return makeFifo(dir.filePath(u"pipe.bmp"_s)); }, pieces, progress);
        ADD_FAILURE() << "split a pipe";
    } catch (const IoError &e) {
        EXPECT_TRUE(e.text().contains(u"名前付きパイプ"_s)) << e.text().toStdString();
    }
    fillSlots(10);
    builder->combine(project, progress);
    // Now a pipe stands where piece 3 should go. Piece 2 comes before it and piece 4 after, and
    // neither may be written.
    makeFifo(out(3));
    ASSERT_TRUE(writeAll(out(2), "an earlier piece"));
    EXPECT_THROW(builder->split([&] { return program + u"out.bmp"_s; }, pieces, progress), IoError);
    EXPECT_EQ(fileBytes(out(2)), "an earlier piece");
    EXPECT_FALSE(QFile::exists(out(4)));
}

// novu-skin's split: all pieces or none, over a staging folder that an interrupted run may leave.
TEST_F(SplitTest, SplitAllRemovesAStagingFolderLeftBehindAndKeepsForeignFiles)
{
    fillSlots(3000);
    builder->combine(project, progress);
    ASSERT_TRUE(QDir(pieces).mkpath(u".novu-split"_s));
    ASSERT_TRUE(writeAll(pieces + u"/.novu-split/ss7.bmp"_s, "half a piece"));
    // Both names are ones a stopped run can leave: a new piece in the making and an earlier one
    // set aside. Such files are cleared away, and the split then goes on.
    ASSERT_TRUE(writeAll(pieces + u"/.novu-split/ss7.old"_s, "an earlier piece"));
    // This overload takes the path and the statistics directly, so no function is asked and no
    // info file is needed.
    builder->split(program + u"out.bmp"_s, pieces, builder->stats(), progress);
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(fileBytes(out(n)), content(n, 3000)) << n;
    EXPECT_FALSE(QFileInfo::exists(pieces + u"/.novu-split"_s));

    // Something of the user's in a folder of that name is not ours to remove.
    ASSERT_TRUE(QDir(pieces).mkpath(u".novu-split"_s));
    ASSERT_TRUE(writeAll(pieces + u"/.novu-split/mine.txt"_s, "mine"));
    // One unknown file is enough to refuse the whole split, as clearing the folder would delete
    // it.
    EXPECT_THROW(builder->split(program + u"out.bmp"_s, pieces, builder->stats(), progress), IoError);
    EXPECT_EQ(fileBytes(pieces + u"/.novu-split/mine.txt"_s), "mine");
}

TEST_F(SplitTest, MissingInputAndAPieceNamingTheInputAreRefused)
{
    EXPECT_THROW(builder->split([&] { return dir.filePath(u"none"_s); }, pieces, progress), IoError);
    fillSlots(100);
    builder->combine(project, progress);
    ASSERT_TRUE(writeAll(out(3), fileBytes(program + u"out.bmp"_s)));
    const QByteArray before = fileBytes(out(3));
    // Piece 3 would be written over the image that is being read, so the call is refused and the
    // file keeps its bytes.
    EXPECT_THROW(builder->split([&] { return out(3); }, pieces, progress), IoError);
    EXPECT_EQ(fileBytes(out(3)), before);
}

} // namespace
