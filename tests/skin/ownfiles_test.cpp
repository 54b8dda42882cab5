// The files Combine and split keep for themselves (journal, temporaries, backup, staging folder)
// planted by someone else, or left in a state no run of the program leaves: nothing outside the
// folder written may change, and what cannot be accounted for is refused with its name, changing
// nothing at all.
#include "posixonly.h"
#include "skin/errors.h"
#include "skin/fileaccess.h"
#include "skin/skinbuilder.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace novu;
using novu::testing::fileBytes;
using novu::testing::writeAll;
using namespace Qt::StringLiterals;

namespace {

class NoProgress : public ProgressObserver
{
public:
    void setProgress(int, int) override { }
    void pumpEvents() override { }
};

/// Every name under a folder with what it is: a file's bytes, a link's target, "<folder>" or
/// "<special>".
std::map<QString, QByteArray> snapshot(const QString &root)
{
    std::map<QString, QByteArray> all;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            all[info.filePath()] = "<link to " + QFile::encodeName(info.symLinkTarget()) + '>';
        else if (info.isDir())
            all[info.filePath()] = "<folder>";
        else if (info.isFile())
            all[info.filePath()] = fileBytes(info.filePath());
        else
            all[info.filePath()] = "<special>";
    }
    return all;
}

QByteArray field(const QByteArray &text)
{
    return text + '\0';
}

// What Windows has not: the rows that plant them are skipped there.
void giveToAnotherUser(const QString &path)
{
#ifndef _WIN32
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 12345, 12345), 0);
#else
    Q_UNUSED(path);
#endif
}

void makeNamedPipe(const QString &path)
{
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
#else
    Q_UNUSED(path);
#endif
}

struct Planted
{
    const char *name;
    /// Plants the files in the program folder prog/, beside outside/ (what must never change).
    std::function<void(const QString &prog, const QString &outside)> plant;
    /// Empty: the next Combine succeeds; otherwise the text its refusal holds.
    const char16_t *refusal;
    bool posixOnly = false; ///< plants what Windows has not (an owner, a named pipe, a link)
};

void PrintTo(const Planted &p, std::ostream *os)
{
    *os << p.name;
}

class PlantedFiles : public ::testing::TestWithParam<Planted>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"prog"_s));
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"outside"_s));
        prog = dir.filePath(u"prog/"_s);
        outside = dir.filePath(u"outside/"_s);
        ASSERT_TRUE(writeAll(outside + u".bashrc"_s, "the user's own file"));
        for (int n = 1; n <= 19; ++n) {
            const QString slot = dir.filePath(u"slot%1.bmp"_s.arg(n));
            ASSERT_TRUE(writeAll(slot, QByteArray(100 * n, char('a' + n))));
            project.setSlotPath(n, slot);
        }
        SkinBuilder(prog).combine(project, progress);
        for (int n = 1; n <= 19; ++n)
            ASSERT_TRUE(writeAll(project.slotPath(n), QByteArray(50 * n, char('A' + n))));
    }

    QTemporaryDir dir;
    QString prog, outside;
    SkinProject project;
    NoProgress progress;
};

TEST_P(PlantedFiles, ChangeNothingOutsideAndAreRefusedWhenNotOurs)
{
    if (GetParam().posixOnly)
        NOVU_POSIX_ONLY("owners, named pipes and symbolic links");
    const Planted &c = GetParam();
    c.plant(prog, outside);
    const auto before = snapshot(dir.path());
    const auto outsideBefore = snapshot(outside);
    try {
        SkinBuilder(prog).combine(project, progress);
        EXPECT_EQ(c.refusal, nullptr) << "Combine succeeded";
        EXPECT_EQ(fileBytes(prog + u"out.bmp"_s).size(), 50 * 19 * 20 / 2) << "the new pair";
        EXPECT_EQ(QDir(prog).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{u"out.bmp"_s, u"out.txt"_s}));
    } catch (const IoError &e) {
        ASSERT_NE(c.refusal, nullptr) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QString::fromUtf16(c.refusal))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(prog)) << "names the file: " << e.text().toStdString();
        EXPECT_EQ(snapshot(dir.path()), before) << "nothing changed";
    }
    EXPECT_EQ(snapshot(outside), outsideBefore);
}

const QByteArray Header = field("novu-pair 3");

QByteArray commitNaming(const QByteArray &image, const QByteArray &info)
{
    return Header + field("C") + field(image) + field("1") + field("2") + field("3") + field("4") + field(info)
        + field("5") + field("6") + field("7") + field("8") + field("1") + field("0") + field("0") + field("0")
        + field("0") + field("0") + field("E");
}

void put(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(writeAll(path, bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedFiles,
    ::testing::Values(
        Planted{"JournalNamingAFileOutside",
                [](const QString &prog, const QString &) {
                    put(prog + u".novu-combine"_s, commitNaming("../outside/.bashrc", "out.txt"));
                    put(prog + u".novu-info"_s, "the attacker's bytes");
                },
                u"フォルダーの外"},
        Planted{"JournalOfTheEarlierFormatNamingAbsoluteFolders",
                [](const QString &prog, const QString &outside) {
                    put(prog + u".novu-combine"_s,
                        field("novu-pair 1") + 'D' + field(QFile::encodeName(outside)) + field("C")
                            + field(QFile::encodeName(outside)) + field(".bashrc") + field(QFile::encodeName(outside))
                            + field(".bashrc") + field("1") + field("2") + field("0") + field("E"));
                    put(outside + u".novu-info"_s, "the attacker's bytes");
                },
                u"このプログラムの記録ではない"},
        Planted{"JournalWhoseFilesAreNotAsRecorded",
                [](const QString &prog, const QString &) {
                    put(prog + u".novu-combine"_s, commitNaming("out.bmp", "out.txt"));
                    put(prog + u".novu-info"_s, "the attacker's bytes");
                },
                u"記録と違います"},
        Planted{"JournalOfAnotherUser",
                [](const QString &prog, const QString &) {
                    put(prog + u".novu-combine"_s, commitNaming("out.bmp", "out.txt"));
                    giveToAnotherUser(prog + u".novu-combine"_s);
                },
                u"このプログラムがこのユーザーのために書いたものではありません", true},
        Planted{"JournalThatIsANamedPipe",
                [](const QString &prog, const QString &) { makeNamedPipe(prog + u".novu-combine"_s); },
                u".novu-combine は使えません（名前付きパイプ", true},
        Planted{"JournalThatIsAFolder",
                [](const QString &prog, const QString &) { ASSERT_TRUE(QDir(prog).mkdir(u".novu-combine"_s)); },
                u".novu-combine は使えません（フォルダーです"},
        Planted{"JournalThatIsALinkToAFileOutside",
                [](const QString &prog, const QString &outside) {
                    ASSERT_TRUE(QFile::link(outside + u".bashrc"_s, prog + u".novu-combine"_s));
                },
                u"シンボリックリンク", true},
        Planted{"TornJournalAfterTheImageWasRenamed",
                [](const QString &prog, const QString &) {
                    put(prog + u".novu-combine"_s, Header + field("T") + "ima");
                    put(prog + u".novu-info"_s, "the new info file");
                    put(prog + u".novu-old"_s, "the earlier image");
                },
                u"記録が途中で切れています"},
        Planted{"NewInfoFileWithoutAJournal",
                [](const QString &prog, const QString &) { put(prog + u".novu-info"_s, "the new info file"); },
                u"記録がありません"},
        Planted{"TemporaryThatIsASecondNameOfAFileOutside",
                [](const QString &prog, const QString &outside) {
                    std::filesystem::create_hard_link((outside + u".bashrc"_s).toStdU16String(),
                                                      (prog + u".novu-image"_s).toStdU16String());
                },
                nullptr},
        Planted{"TemporaryThatIsALinkToAFileOutside",
                [](const QString &prog, const QString &outside) {
                    ASSERT_TRUE(QFile::link(outside + u".bashrc"_s, prog + u".novu-info"_s));
                    ASSERT_TRUE(QFile::link(outside + u".bashrc"_s, prog + u".novu-image"_s));
                },
                nullptr, true},
        Planted{"TemporaryThatIsANamedPipe",
                [](const QString &prog, const QString &) { makeNamedPipe(prog + u".novu-image"_s); }, nullptr, true},
        Planted{"TemporaryThatIsAFolder",
                [](const QString &prog, const QString &) { ASSERT_TRUE(QDir(prog).mkdir(u".novu-image"_s)); },
                u"一時ファイル"}),
    [](const ::testing::TestParamInfo<Planted> &info) { return std::string(info.param.name); });

// The message about a temporary folder names it, not the skin file it stands in for.
TEST(PlantedTemporary, AFolderInItsPlaceIsNamed)
{
    QTemporaryDir dir;
    SkinProject project;
    for (int n = 1; n <= 19; ++n) {
        ASSERT_TRUE(writeAll(dir.filePath(u"s%1"_s.arg(n)), "x"));
        project.setSlotPath(n, dir.filePath(u"s%1"_s.arg(n)));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(u".novu-image"_s));
    NoProgress progress;
    try {
        SkinBuilder(dir.path() + u'/').combine(project, progress);
        ADD_FAILURE() << "combined";
    } catch (const IoError &e) {
        EXPECT_EQ(e.text(),
                  u"スキン画像ファイル "_s + dir.path() + u"/out.bmp の一時ファイル "_s + dir.path()
                      + u"/.novu-image を作成できません（フォルダーです）"_s);
    }
}

// A staging folder that is a link is removed as a link: the pieces in the folder it points to
// stay.
TEST(PlantedStaging, ALinkedStagingFolderIsNeverFollowed)
{
    NOVU_POSIX_ONLY("symbolic links, which Qt makes as shortcuts on Windows");
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"out"_s));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"mywork"_s));
    for (int n = 1; n <= 19; ++n)
        ASSERT_TRUE(writeAll(dir.filePath(u"mywork/ss%1.bmp"_s.arg(n)), "my own piece"));
    ASSERT_TRUE(QFile::link(u"../mywork"_s, dir.filePath(u"out/.novu-split"_s)));
    ASSERT_TRUE(writeAll(dir.filePath(u"image.bmp"_s), QByteArray(19, 'x')));
    ReadStats stats;
    for (int n = 1; n <= 19; ++n)
        ASSERT_TRUE(stats.setFromLength(n, 1));
    const auto mywork = snapshot(dir.filePath(u"mywork"_s));
    NoProgress progress;
    SkinBuilder(dir.filePath(u"out/"_s)).split(dir.filePath(u"image.bmp"_s), dir.filePath(u"out"_s), stats, progress);
    EXPECT_EQ(snapshot(dir.filePath(u"mywork"_s)), mywork);
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(fileBytes(dir.filePath(u"out/ss%1.bmp"_s.arg(n))), "x");
    EXPECT_FALSE(QFileInfo(dir.filePath(u"out/.novu-split"_s)).exists());
}

} // namespace

namespace {

class PumpHook : public ProgressObserver
{
public:
    void setProgress(int, int position) override { mPosition = position; }
    void pumpEvents() override
    {
        if (onPump)
            onPump(mPosition);
    }
    std::function<void(int)> onPump;

private:
    int mPosition = 0;
};

// Two Combines with different program folders that write the same files (S with the output
// sub/out, and S/sub with out) take turns: the lock is on the folder written, so the second is
// refused while the first runs, and the pair is the first one's, whole.
TEST(TwoProgramFolders, WritingTheSameFolderTakeTurns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"S/sub"_s));
    const QString outer = dir.filePath(u"S/"_s), inner = dir.filePath(u"S/sub/"_s);
    SkinProject first, second;
    QByteArray expectedImage;
    for (int n = 1; n <= 19; ++n) {
        const QString a = dir.filePath(u"a%1"_s.arg(n)), b = dir.filePath(u"b%1"_s.arg(n));
        ASSERT_TRUE(writeAll(a, QByteArray(10 * n, 'a')));
        ASSERT_TRUE(writeAll(b, QByteArray(20 * n, 'b')));
        expectedImage += QByteArray(10 * n, 'a');
        first.setSlotPath(n, a);
        second.setSlotPath(n, b);
    }
    first.setOutputName(u"sub/out"_s);
    QString refusal;
    PumpHook progress;
    progress.onPump = [&](int position) {
        if (position != 5)
            return;
        NoProgress quiet;
        try {
            SkinBuilder(inner).combine(second, quiet);
        } catch (const IoError &e) {
            refusal = e.text();
        }
    };
    SkinBuilder(outer).combine(first, progress);
    EXPECT_TRUE(refusal.contains(u"ほかのプログラムが同じフォルダーに書き込み中です"_s)) << refusal.toStdString();
    EXPECT_EQ(fileBytes(inner + u"out.bmp"_s), expectedImage);
    NoProgress quiet;
    EXPECT_NO_THROW(SkinBuilder(inner).combine(second, quiet)) << "and once it is done, the other runs";
}

// The output name is taken once: an edit while the slots are copied changes neither file's name.
TEST(OutputName, IsTakenOnceForBothFiles)
{
    QTemporaryDir dir;
    SkinProject project;
    for (int n = 1; n <= 19; ++n) {
        ASSERT_TRUE(writeAll(dir.filePath(u"s%1"_s.arg(n)), "x"));
        project.setSlotPath(n, dir.filePath(u"s%1"_s.arg(n)));
    }
    PumpHook progress;
    progress.onPump = [&](int position) {
        if (position == 7)
            project.setOutputName(u"blue"_s);
    };
    SkinBuilder(dir.path() + u'/').combine(project, progress);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"out.bmp"_s)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"out.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"blue.txt"_s)));
    EXPECT_TRUE(fileBytes(dir.filePath(u"out.txt"_s)).endsWith("blue\r\n")) << "its texts are read at the end";
}

} // namespace

namespace {

std::vector<QString> slotFiles(const QString &root, char fill, int scale)
{
    std::vector<QString> paths;
    for (int n = 1; n <= 19; ++n) {
        paths.push_back(root + u"/%1-%2.bmp"_s.arg(QLatin1Char(fill)).arg(n));
        EXPECT_TRUE(writeAll(paths.back(), QByteArray(scale * n, fill)));
    }
    return paths;
}

// Ended between its two renames, a Combine leaves the new image in place, the new info file as
// its temporary, the earlier image's backup and the journal. With that journal cut at every
// length (a torn write, a disk that lost its end), or with every file copied as a restore does
// (new inodes, or each file's own inode given back to its copy), the next Combine never deletes
// what either pair needs: it finishes the new pair, or it leaves every file as it is and says so.
TEST(InterruptedCombine, ACutOrRestoredJournalLosesNothing)
{
    NoProgress progress;
    for (int cut = -3;; ++cut) {
        SCOPED_TRACE(cut == -3       ? std::string("files restored one by one, each removed and written again")
                         : cut == -2 ? std::string("files restored as copies")
                                     : "journal cut to " + std::to_string(cut));
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"prog"_s));
        const QString prog = dir.filePath(u"prog/"_s);
        SkinProject project;
        const auto old = slotFiles(dir.path(), 'o', 10), fresh = slotFiles(dir.path(), 'n', 17);
        for (int n = 1; n <= 19; ++n)
            project.setSlotPath(n, old[std::size_t(n - 1)]);
        SkinBuilder(prog).combine(project, progress);
        for (int n = 1; n <= 19; ++n)
            project.setSlotPath(n, fresh[std::size_t(n - 1)]);
        // The info file's rename fails, and so does every later one (the undo among them).
        int renames = 0;
        fileaccess::setFaultHook(
            [&](fileaccess::Call call) { return call == fileaccess::Call::Rename && ++renames >= 2 ? EIO : 0; });
        EXPECT_THROW(SkinBuilder(prog).combine(project, progress), IoError);
        fileaccess::setFaultHook({});
        const QString journal = prog + u".novu-combine"_s;
        const QByteArray record = fileBytes(journal);
        ASSERT_TRUE(QFileInfo::exists(prog + u".novu-info"_s));
        if (cut > record.size())
            break;
        if (cut == -3) {
            // A file written right after one is removed is mostly given the freed inode number.
            for (const QString &name : QDir(prog).entryList(QDir::Files | QDir::Hidden)) {
                const QByteArray bytes = fileBytes(prog + name);
                ASSERT_TRUE(QFile::remove(prog + name));
                ASSERT_TRUE(writeAll(prog + name, bytes));
            }
        } else if (cut == -2) {
            // Every copy is made while every original still holds its inode, so that no copy can
            // be given an inode just freed (the file system reuses them, then and only sometimes)
            // and the restore always gives new inodes.
            ASSERT_TRUE(QDir(dir.path()).mkpath(u"restore"_s));
            const QString restore = dir.filePath(u"restore/"_s);
            const QStringList names = QDir(prog).entryList(QDir::Files | QDir::Hidden);
            for (const QString &name : names)
                ASSERT_TRUE(writeAll(restore + name, fileBytes(prog + name)));
            for (const QString &name : names) {
                std::error_code error;
                std::filesystem::rename((restore + name).toStdString(), (prog + name).toStdString(), error);
                ASSERT_FALSE(error) << name.toStdString() << ": " << error.message();
            }
        } else if (cut >= 0) {
            ASSERT_TRUE(QFile::resize(journal, cut));
        }
        const auto before = snapshot(prog);
        // A Combine that stops at its first slot: only its recovery acts.
        project.setSlotPath(1, QString());
        try {
            SkinBuilder(prog).combine(project, progress);
        } catch (const IoError &) { }
        const auto after = snapshot(prog);
        SkinProject made;
        for (int n = 1; n <= 19; ++n)
            made.setSlotPath(n, fresh[std::size_t(n - 1)]);
        QTemporaryDir reference;
        SkinBuilder(reference.path() + u'/').combine(made, progress);
        const bool finished = after.size() == 2
            && after.at(prog + u"out.bmp"_s) == fileBytes(reference.filePath(u"out.bmp"_s))
            && after.at(prog + u"out.txt"_s) == fileBytes(reference.filePath(u"out.txt"_s));
        EXPECT_TRUE(after == before || finished) << "neither left as it was nor finished";
        if (cut == -1) {
            EXPECT_TRUE(finished) << "the whole journal finishes the pair";
        }
    }
}

} // namespace
