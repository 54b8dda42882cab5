// novu-skin on files that are not what they should be: special files, a staging folder left by an
// interrupted split, and the words it gives for the system's reasons.
#include "toolrun.h"

#include "tests/support/posixonly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace novu {
namespace {

using namespace clitest;
using namespace Qt::StringLiterals;

// Runs the built tool on awkward files and judges it by its exit code, its standard error and what
// it leaves on disk. GoogleTest builds a new fixture for each test, so each one starts with an
// empty temporary folder that goes away with it. The messages are matched in the language handed
// to runTool, so an expected text and the language of its run have to change together. Two of the
// tests walk a table of rows and put the row's name in the failure text, since one test body
// covers several command lines.
class FilesCliTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return mDir.filePath(name); }

    QString fifo(const QString &name) const
    {
#ifndef _WIN32
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function
        // returns a QString.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0644), 0);
#endif
        return path(name);
    }

    QTemporaryDir mDir;
};

// Each would block in open() or read without end; each is refused at once, naming what it is.
TEST_F(FilesCliTest, SpecialFilesAreRefusedAtOnceNamingWhatTheyAre)
{
    NOVU_POSIX_ONLY("named pipes and /dev/zero");
    const QString pipe = fifo(u"pipe.txt"_s);
    // slotPictures().mid(1) drops the first picture, so /dev/zero stands in the first slot and the
    // number of pictures stays right. A wrong count could fail the run for another reason.
    const struct
    {
        const char *name;
        QStringList args;
        const char16_t *reason;
    } rows[] = {
        {"InfoFileOfCombine", QStringList{u"combine"_s, u"--dir"_s, mDir.path(), u"--info"_s, pipe} + slotPictures(),
         u"名前付きパイプ"},
        {"SettingsFileOfCombine", {u"combine"_s, u"--dir"_s, mDir.path(), u"--settings"_s, pipe}, u"名前付きパイプ"},
        {"SlotPicture", QStringList{u"combine"_s, u"--dir"_s, mDir.path(), u"/dev/zero"_s} + slotPictures().mid(1),
         u"装置ファイル"},
        {"InfoFileOfCheck", {u"check"_s, pipe}, u"名前付きパイプ"},
        {"InfoFileOfSplit", {u"split"_s, u"/dev/zero"_s}, u"装置ファイル"},
    };
    for (const auto &row : rows) {
        const ToolRun run = runTool(row.args, {}, Japanese);
        EXPECT_EQ(run.exitCode, 1) << row.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf16(row.reason))) << row.name << ": " << run.err.toStdString();
    }
    // The combine rows write into this folder, so a refusal that came after output had begun would
    // show here.
    EXPECT_FALSE(QFileInfo::exists(path(u"out.bmp"_s)));
}

TEST_F(FilesCliTest, SplitRemovesTheStagingFolderOfAnInterruptedSplit)
{
    const ToolRun combine = runTool(QStringList{u"combine"_s, u"--dir"_s, mDir.path()} + slotPictures());
    ASSERT_EQ(combine.exitCode, 0) << combine.err.toStdString();
    // mkpath makes pieces as well, so split meets an existing folder that already holds the
    // staging one.
    ASSERT_TRUE(QDir(mDir.path()).mkpath(u"pieces/.novu-split"_s));
    QFile left(path(u"pieces/.novu-split/ss4.bmp"_s));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("a piece cut short when the split was killed");
    left.close();
    const ToolRun split = runTool({u"split"_s, u"--dir"_s, path(u"pieces"_s), path(u"out.txt"_s)});
    ASSERT_EQ(split.exitCode, 0) << split.err.toStdString();
    QStringList expected;
    for (int n = 1; n <= 19; ++n)
        expected.append(u"ss%1.bmp"_s.arg(n));
    // Sorted as text, ss10.bmp comes before ss2.bmp, which is the order entryList gives by name.
    expected.sort();
    // Without QDir::Hidden the dot folder would not be listed, and the test would pass with
    // .novu-split still there. Names are compared, not contents.
    EXPECT_EQ(QDir(path(u"pieces"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), expected);
}

// The reasons are the window's words, its Japanese as written for a Japanese user and their
// English for anyone else; never the system's own.
TEST_F(FilesCliTest, SystemReasonsAreInTheWindowsWords)
{
    QFile protectedPair(path(u"out.bmp"_s));
    ASSERT_TRUE(protectedPair.open(QIODevice::WriteOnly));
    protectedPair.close();
    // Mode 0444 takes the write permission from the file alone; the folder around it stays
    // writable.
    ASSERT_EQ(::chmod(QFile::encodeName(path(u"out.bmp"_s)).constData(), 0444), 0);
    const struct
    {
        const char *name;
        Language language;
        const char16_t *missing, *refused;
    } rows[] = {
        {"Japanese", Japanese, u"ファイルまたはフォルダーが見つかりません", u"書き込み禁止になっています"},
        {"English", {}, u"cannot open the info file", u"it is write-protected"},
    };
    for (const auto &row : rows) {
        const ToolRun missing = runTool({u"check"_s, path(u"none.txt"_s)}, {}, row.language);
        EXPECT_TRUE(missing.err.contains(QString::fromUtf16(row.missing))) << row.name << missing.err.toStdString();
        // This is the C library's English wording, looked for in both languages because it could
        // slip in beside the right words.
        EXPECT_FALSE(missing.err.contains(u"No such file"_s)) << row.name << missing.err.toStdString();

        const ToolRun refused =
            runTool(QStringList{u"combine"_s, u"--dir"_s, mDir.path()} + slotPictures(), {}, row.language);
        EXPECT_EQ(refused.exitCode, 1) << row.name;
        EXPECT_TRUE(refused.err.contains(QString::fromUtf16(row.refused))) << row.name << refused.err.toStdString();
        EXPECT_FALSE(refused.err.contains(u"Permission denied"_s)) << row.name << refused.err.toStdString();
    }
}

} // namespace
} // namespace novu
