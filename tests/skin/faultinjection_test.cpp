// Faults injected into real file operations, in the manner of SQLite's I/O-error tests: for Combine,
// novu-skin's split and the settings write, each system call of the file-access layer in turn
// fails once, fails from then on, or ends the process right before it is made (N = 1, 2, ... until
// the operation runs to its end). Each time nothing may be lost: the previous files byte-identical
// or the new ones complete, and once the faults are gone, the next run of the command leaves no
// temporary, backup or staging file behind.
#include "posixonly.h"
#include "skin/errors.h"
#include "skin/fileaccess.h"
#include "skin/settingsstore.h"
#include "skin/skinbuilder.h"
#include "testfiles.h"

#ifndef _WIN32
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace novu;
using novu::testing::fileBytes;
using novu::testing::writeAll;
using namespace Qt::StringLiterals;
using fileaccess::Call;

namespace {

enum class Mode { FailOnce, FailFromThenOn, EndProcess };

const char *modeName(Mode mode)
{
    switch (mode) {
    case Mode::FailOnce: return "FailOnce";
    case Mode::FailFromThenOn: return "FailFromThenOn";
    case Mode::EndProcess: return "EndProcess";
    }
    return "";
}

/// The errno a failing call gets: the disk is full for what writes, the device fails otherwise.
int faultFor(Call call)
{
    return call == Call::Write || call == Call::Sync ? ENOSPC : EIO;
}

constexpr int EndedExit = 99;

/// Fails (or ends the process at) the layer's call number `at`, counting from 1, while it lives.
class Injector
{
public:
    Injector(Mode mode, int at)
    {
        fileaccess::setFaultHook([this, mode, at](Call call) {
            ++calls;
            if (calls < at || (mode != Mode::FailFromThenOn && calls > at))
                return 0;
            reached = true;
            if (mode == Mode::EndProcess)
                _exit(EndedExit);
            return faultFor(call);
        });
    }
    ~Injector() { fileaccess::setFaultHook({}); }
    Injector(const Injector &) = delete;
    Injector &operator=(const Injector &) = delete;

    int calls = 0;
    bool reached = false;
};

class NoProgress : public ProgressObserver
{
public:
    void setProgress(int, int) override { }
    void pumpEvents() override { }
};

QByteArray content(int n, int generation, qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 13 + n * 7 + generation * 101) & 0xff);
    return b;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

/// One command over real files in a temporary folder: its earlier result, the run to be faulted,
/// what it must leave, and a run of the same command once the faults are gone.
class Scenario
{
public:
    virtual ~Scenario() = default;
    /// Makes the earlier state; returns false (with a failure added) when it cannot.
    virtual void prepare(const QString &root) = 0;
    /// The command; throws SkinError when it fails.
    virtual void run() = 0;
    /// The files are the earlier ones or the new ones, each whole. lasting: the fault lasted (the
    /// process ended, or every later call failed too), so that nothing could be put back: then the
    /// state that the next run finishes is allowed as well.
    virtual void expectOldOrNew(bool succeeded, bool lasting, const std::string &where) = 0;
    /// The command run again without faults finds the folder in order and leaves it clean.
    virtual void expectCleanAfterNextRun(const std::string &where) = 0;
};

class CombineScenario : public Scenario
{
public:
    void prepare(const QString &root) override
    {
        mRoot = root;
        ASSERT_TRUE(QDir(root).mkpath(u"prog"_s));
        mBuilder = std::make_unique<SkinBuilder>(program());
        setSlots(1);
        NoProgress progress;
        mBuilder->combine(mProject, progress);
        mOld = pair();
        setSlots(2);
        // The new pair, made once elsewhere, to compare against.
        ASSERT_TRUE(QDir(root).mkpath(u"reference"_s));
        SkinBuilder reference(root + u"/reference/"_s);
        reference.combine(mProject, progress);
        mNew = {fileBytes(root + u"/reference/out.bmp"_s), fileBytes(root + u"/reference/out.txt"_s)};
        ASSERT_NE(mOld, mNew);
    }

    void run() override
    {
        NoProgress progress;
        mBuilder->combine(mProject, progress);
    }

    void expectOldOrNew(bool succeeded, bool lasting, const std::string &where) override
    {
        const auto now = pair();
        // Between the two renames: the new image beside the old info file, which the next
        // Combine completes.
        const bool between = lasting && now == std::pair(mNew.first, mOld.second);
        if (succeeded)
            EXPECT_EQ(now, mNew) << where;
        else
            EXPECT_TRUE(now == mOld || now == mNew || between)
                << where << ": the pair is neither the old nor the new one";
    }

    void expectCleanAfterNextRun(const std::string &where) override
    {
        // A Combine that stops at its first slot still finishes or undoes an interrupted one, and
        // leaves a whole pair.
        const QString slot1 = mProject.slotPath(1);
        mProject.setSlotPath(1, QString());
        NoProgress progress;
        EXPECT_THROW(mBuilder->combine(mProject, progress), IoError) << where;
        mProject.setSlotPath(1, slot1);
        const auto now = pair();
        EXPECT_TRUE(now == mOld || now == mNew) << where << ": the pair after the next Combine is neither";
        EXPECT_EQ(entries(program()), (QStringList{u"out.bmp"_s, u"out.txt"_s})) << where;
        EXPECT_NO_THROW(run()) << where;
        EXPECT_EQ(pair(), mNew) << where;
        EXPECT_EQ(entries(program()), (QStringList{u"out.bmp"_s, u"out.txt"_s})) << where;
    }

private:
    QString program() const { return mRoot + u"/prog/"_s; }
    std::pair<QByteArray, QByteArray> pair() const
    {
        return {fileBytes(program() + u"out.bmp"_s), fileBytes(program() + u"out.txt"_s)};
    }
    void setSlots(int generation)
    {
        for (int n = 1; n <= 19; ++n) {
            const QString path = mRoot + u"/slot%1-%2.bmp"_s.arg(n).arg(generation);
            ASSERT_TRUE(writeAll(path, content(n, generation, 100 * n + 1000 * generation)));
            mProject.setSlotPath(n, path);
        }
    }

    QString mRoot;
    SkinProject mProject;
    std::unique_ptr<SkinBuilder> mBuilder;
    std::pair<QByteArray, QByteArray> mOld, mNew;
};

class SplitScenario : public Scenario
{
public:
    void prepare(const QString &root) override
    {
        mFolder = root + u"/pieces/"_s;
        ASSERT_TRUE(QDir(root).mkpath(u"pieces"_s));
        QByteArray image;
        for (int n = 1; n <= 19; ++n) {
            // Pieces 1 to 9 exist already; 10 to 19 are new files.
            if (n < 10) {
                mOld.append(content(n, 1, 50 * n));
                ASSERT_TRUE(writeAll(piece(n), mOld.back()));
            }
            mNew.append(content(n, 2, n == 4 ? 0 : 300 * n + 7));
            image += mNew.back();
            const qsizetype size = mNew.back().size();
            mStats.readCount[std::size_t(n - 1)] = std::int32_t(size / 2048 + (size % 2048 ? 1 : 0) + 1);
            mStats.tailSize[std::size_t(n - 1)] = std::int32_t(size % 2048);
        }
        mImage = root + u"/image.bmp"_s;
        ASSERT_TRUE(writeAll(mImage, image));
    }

    void run() override
    {
        NoProgress progress;
        SkinBuilder(mFolder).split(mImage, mFolder, mStats, progress);
    }

    struct Pieces
    {
        bool allNew = true, allOld = true, eachWhole = true;
    };
    Pieces pieces() const
    {
        Pieces p;
        for (int n = 1; n <= 19; ++n) {
            const QByteArray now = fileBytes(piece(n));
            // Pieces 10 to 19 were not there before.
            const bool isOld = n < 10 ? now == mOld[n - 1] : !QFileInfo::exists(piece(n));
            p.allNew = p.allNew && now == mNew[n - 1];
            p.allOld = p.allOld && isOld;
            p.eachWhole = p.eachWhole && (now == mNew[n - 1] || isOld);
        }
        return p;
    }

    void expectOldOrNew(bool succeeded, bool lasting, const std::string &where) override
    {
        const auto [allNew, allOld, eachWhole] = pieces();
        if (succeeded)
            EXPECT_TRUE(allNew) << where;
        else if (lasting) // ended while the pieces were moved in: each piece is whole
            EXPECT_TRUE(eachWhole) << where << ": a piece is cut";
        else
            EXPECT_TRUE(allOld || allNew) << where << ": the pieces are a mix, or some is cut";
    }

    void expectCleanAfterNextRun(const std::string &where) override
    {
        // A split that fails at its start still finishes one that ended during its renames:
        // every piece is then the old one or every piece the new one, never a mix.
        NoProgress progress;
        EXPECT_THROW(SkinBuilder(mFolder).split(mImage + u".gone"_s, mFolder, mStats, progress), IoError) << where;
        const Pieces after = pieces();
        EXPECT_TRUE(after.allOld || after.allNew) << where << ": the pieces after the next split are a mix";
        EXPECT_NO_THROW(run()) << where;
        for (int n = 1; n <= 19; ++n)
            EXPECT_EQ(fileBytes(piece(n)), mNew[n - 1]) << where << " piece " << n;
        QStringList expected;
        for (int n = 1; n <= 19; ++n)
            expected.append(u"ss%1.bmp"_s.arg(n));
        expected.sort();
        EXPECT_EQ(entries(mFolder), expected) << where;
    }

private:
    QString piece(int n) const { return mFolder + u"ss%1.bmp"_s.arg(n); }

    QString mFolder, mImage;
    QList<QByteArray> mOld, mNew;
    ReadStats mStats;
};

class SettingsScenario : public Scenario
{
public:
    static constexpr const char *Before =
        "; kept by hand\r\n[other]\r\nfile3=elsewhere\r\n[tavi]\r\nfile1=/a.bmp\r\nfile3=/old.bmp\r\n";
    static constexpr const char *After =
        "; kept by hand\r\n[other]\r\nfile3=elsewhere\r\n[tavi]\r\nfile1=/a.bmp\r\nfile3=/new.bmp\r\n";

    void prepare(const QString &root) override
    {
        mFolder = root + u"/"_s;
        ASSERT_TRUE(writeAll(path(), Before));
        mStore = std::make_unique<SettingsStore>(path(), mFolder);
        ASSERT_EQ(mStore->ReadSlotPath(3), u"/old.bmp"_s); // the store has read the file once
    }

    void run() override { mStore->WriteSlotPath(3, u"/new.bmp"_s); }

    void expectOldOrNew(bool succeeded, bool, const std::string &where) override
    {
        const QByteArray now = fileBytes(path());
        if (succeeded) {
            EXPECT_EQ(now, After) << where;
        } else {
            EXPECT_TRUE(now == Before || now == After) << where << ": " << now.toStdString();
            // What the store read before the failure is no guide to the file now.
            EXPECT_EQ(SettingsStore(path(), mFolder).ReadSlotPath(3), now == Before ? u"/old.bmp"_s : u"/new.bmp"_s)
                << where;
            EXPECT_EQ(mStore->ReadSlotPath(3), SettingsStore(path(), mFolder).ReadSlotPath(3)) << where;
        }
    }

    void expectCleanAfterNextRun(const std::string &where) override
    {
        SettingsStore store(path(), mFolder);
        EXPECT_NO_THROW(store.WriteSlotPath(3, u"/new.bmp"_s)) << where;
        EXPECT_NO_THROW(store.WriteSlotPath(7, u"/seven.bmp"_s)) << where;
        EXPECT_EQ(fileBytes(path()), QByteArray(After) + "file7=/seven.bmp\r\n") << where;
        EXPECT_EQ(entries(mFolder), QStringList{u"tavi.ini"_s}) << where;
    }

private:
    QString path() const { return mFolder + u"tavi.ini"_s; }

    QString mFolder;
    std::unique_ptr<SettingsStore> mStore;
};

struct FaultCase
{
    const char *name;
    std::function<std::unique_ptr<Scenario>()> make;
    Mode mode;
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name << '/' << modeName(c.mode);
}

class FaultInjection : public ::testing::TestWithParam<FaultCase>
{ };

/// Memory-backed when the system has such a folder: a few thousand runs of each command would
/// otherwise wait mostly for the disk's syncs, which tell nothing here.
QString scratchTemplate()
{
    const QString shm = u"/dev/shm"_s;
    return (QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath()) + u"/novu-fault-XXXXXX"_s;
}

/// Runs the scenario with call `at` faulted. Returns false once the command ran to its end without
/// reaching that call.
bool runFaulted(const FaultCase &c, int at)
{
    QTemporaryDir dir(scratchTemplate());
    EXPECT_TRUE(dir.isValid());
    const std::unique_ptr<Scenario> scenario = c.make();
    scenario->prepare(dir.path());
    if (::testing::Test::HasFatalFailure())
        return false;
    const std::string where = std::string(c.name) + " with call " + std::to_string(at) + " " + modeName(c.mode);
    bool succeeded = false;
    bool reached = false;
    if (c.mode == Mode::EndProcess) {
        const pid_t child = fork();
        if (child == 0) {
            Injector injector(c.mode, at);
            try {
                scenario->run();
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << where;
        reached = WEXITSTATUS(status) == EndedExit;
        succeeded = WEXITSTATUS(status) == 0;
        EXPECT_TRUE(reached || succeeded) << where << ": the command failed without a fault";
    } else {
        Injector injector(c.mode, at);
        try {
            scenario->run();
            succeeded = true;
        } catch (const SkinError &) { }
        reached = injector.reached;
        EXPECT_TRUE(reached || succeeded) << where << ": the command failed without a fault";
    }
    scenario->expectOldOrNew(succeeded, c.mode != Mode::FailOnce, where);
    scenario->expectCleanAfterNextRun(where);
    return reached;
}

TEST_P(FaultInjection, EveryCallInTurnLosesNothing)
{
    int at = 1;
    while (runFaulted(GetParam(), at) && !HasFailure())
        ++at;
    EXPECT_GT(at, 10) << "the command made too few calls to be faulted";
    RecordProperty("calls", at - 1);
}

std::unique_ptr<Scenario> combine()
{
    return std::make_unique<CombineScenario>();
}
std::unique_ptr<Scenario> split()
{
    return std::make_unique<SplitScenario>();
}
std::unique_ptr<Scenario> settings()
{
    return std::make_unique<SettingsScenario>();
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultInjection,
                         ::testing::Values(FaultCase{"Combine", combine, Mode::FailOnce},
                                           FaultCase{"Combine", combine, Mode::FailFromThenOn},
                                           FaultCase{"Combine", combine, Mode::EndProcess},
                                           FaultCase{"Split", split, Mode::FailOnce},
                                           FaultCase{"Split", split, Mode::EndProcess},
                                           FaultCase{"Settings", settings, Mode::FailOnce},
                                           FaultCase{"Settings", settings, Mode::FailFromThenOn},
                                           FaultCase{"Settings", settings, Mode::EndProcess}),
                         [](const ::testing::TestParamInfo<FaultCase> &info) {
                             return std::string(info.param.name) + modeName(info.param.mode);
                         });

/// The calls of one Combine without faults, in order.
TEST(CombineCalls, NothingRunsBetweenTheTwoRenames)
{
    QTemporaryDir dir;
    CombineScenario scenario;
    scenario.prepare(dir.path());
    std::vector<Call> calls;
    fileaccess::setFaultHook([&](Call call) {
        calls.push_back(call);
        return 0;
    });
    scenario.run();
    fileaccess::setFaultHook({});
    std::vector<size_t> renames;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == Call::Rename)
            renames.push_back(i);
    ASSERT_EQ(renames.size(), 2u);
    EXPECT_EQ(renames[1], renames[0] + 1);
    // Both files are synced before the first rename.
    EXPECT_GE(std::count(calls.begin(), calls.begin() + std::ptrdiff_t(renames[0]), Call::Sync), 3);
}

/// A small file system of the test's own, filled up: mounting needs root, so elsewhere the tests
/// are skipped with a message.
class FullFileSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        if (::mount("tmpfs", QFile::encodeName(mDir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=1m,mode=0755")
            != 0)
            GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno) << "; it needs root)";
        mMounted = true;
    }
    void TearDown() override
    {
        if (mMounted)
            ::umount2(QFile::encodeName(mDir.path()).constData(), MNT_DETACH);
    }

    QString path(const QString &name) const { return mDir.path() + u'/' + name; }

    /// Fills the file system up to `left` free bytes.
    void fill(qint64 left)
    {
        QFile filler(path(u"filler"_s));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) { }
        ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - left)));
    }

    /// What is in the folder besides the filler.
    QStringList files(const QString &folder) const
    {
        QStringList names = entries(folder);
        names.removeAll(u"filler"_s);
        return names;
    }

    QTemporaryDir mOutside;
    QTemporaryDir mDir;
    bool mMounted = false;
};

TEST_F(FullFileSystem, SettingsWriteFailsLeavingTheFileByteIdentical)
{
    QByteArray before = "[other]\r\n";
    for (int i = 0; i < 2000; ++i)
        before += "key" + QByteArray::number(i) + "=some value that fills the file\r\n";
    before += "[tavi]\r\nfile1=/a.bmp\r\n";
    ASSERT_TRUE(writeAll(path(u"tavi.ini"_s), before));
    fill(8192);
    SettingsStore store(path(u"tavi.ini"_s), mDir.path() + u'/');
    EXPECT_THROW(store.WriteSlotPath(1, u"/b.bmp"_s), SettingsError);
    EXPECT_EQ(fileBytes(path(u"tavi.ini"_s)), before);
    EXPECT_EQ(store.ReadSlotPath(1), u"/a.bmp"_s);
    EXPECT_EQ(files(mDir.path()), QStringList{u"tavi.ini"_s});
}

TEST_F(FullFileSystem, CombineFailsKeepingThePair)
{
    SkinProject project;
    for (int n = 1; n <= 19; ++n) {
        ASSERT_TRUE(writeAll(mOutside.filePath(u"small%1.bmp"_s.arg(n)), content(n, 1, 100)));
        ASSERT_TRUE(writeAll(mOutside.filePath(u"large%1.bmp"_s.arg(n)), content(n, 2, 40000)));
        project.setSlotPath(n, mOutside.filePath(u"small%1.bmp"_s.arg(n)));
    }
    SkinBuilder builder(mDir.path() + u'/');
    NoProgress progress;
    builder.combine(project, progress);
    const QByteArray image = fileBytes(path(u"out.bmp"_s)), info = fileBytes(path(u"out.txt"_s));
    fill(100000);
    for (int n = 1; n <= 19; ++n)
        project.setSlotPath(n, mOutside.filePath(u"large%1.bmp"_s.arg(n)));
    try {
        builder.combine(project, progress);
        ADD_FAILURE() << "Combine succeeded";
    } catch (const IoError &e) {
        EXPECT_TRUE(e.text().contains(u"ディスクの空き容量が足りません"_s)) << e.text().toStdString();
    }
    EXPECT_EQ(fileBytes(path(u"out.bmp"_s)), image);
    EXPECT_EQ(fileBytes(path(u"out.txt"_s)), info);
    EXPECT_EQ(files(mDir.path()), (QStringList{u"out.bmp"_s, u"out.txt"_s}));
}

TEST_F(FullFileSystem, SplitFailsKeepingTheEarlierPieces)
{
    ReadStats stats;
    QByteArray image;
    for (int n = 1; n <= 19; ++n) {
        ASSERT_TRUE(writeAll(path(u"ss%1.bmp"_s.arg(n)), content(n, 1, 10)));
        image += content(n, 2, 40000);
        stats.readCount[std::size_t(n - 1)] = 40000 / 2048 + 2;
        stats.tailSize[std::size_t(n - 1)] = 40000 % 2048;
    }
    ASSERT_TRUE(writeAll(mOutside.filePath(u"image.bmp"_s), image));
    fill(100000);
    NoProgress progress;
    EXPECT_THROW(SkinBuilder(mDir.path()).split(mOutside.filePath(u"image.bmp"_s), mDir.path(), stats, progress),
                 IoError);
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(fileBytes(path(u"ss%1.bmp"_s.arg(n))), content(n, 1, 10)) << n;
    EXPECT_FALSE(QFileInfo::exists(path(u".novu-split"_s)));
}

} // namespace

#else

constexpr char ForkAndMount[] =
    "each case runs in a process of its own made by fork, and the full disk is a tmpfs mounted for it";

TEST(FaultInjection, EveryCallInTurnLosesNothing)
{
    NOVU_POSIX_ONLY(ForkAndMount);
}

TEST(CombineCalls, NothingRunsBetweenTheTwoRenames)
{
    NOVU_POSIX_ONLY(ForkAndMount);
}

TEST(FullFileSystem, SettingsWriteFailsLeavingTheFileByteIdentical)
{
    NOVU_POSIX_ONLY(ForkAndMount);
}

TEST(FullFileSystem, CombineFailsKeepingThePair)
{
    NOVU_POSIX_ONLY(ForkAndMount);
}

TEST(FullFileSystem, SplitFailsKeepingTheEarlierPieces)
{
    NOVU_POSIX_ONLY(ForkAndMount);
}

#endif
