// The window's command line: novu-skin-tool [INFO-FILE]. --help and --version answer without a
// display, in the user's language; an info file given is opened at start as Open info file does.
#include "app/program.h"
#include "editor/unit1.h"
#include "platform/programfolder.h"
#include "skin/infofile.h"
#include "skin/readstats.h"
#include "skin/sessionfile.h"
#include "skin/skinproject.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "cli/toolrun.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace novu {
namespace {

using clitest::Language;
using clitest::ToolRun;

const QString Window = QStringLiteral(NOVU_PROGRAM_DIR "/" NOVU_PROGRAM_NAME);

// The real program in an environment without a display of any kind.
ToolRun runWithoutDisplay(const QStringList &args, const Language &language)
{
    QProcess process;
    QProcessEnvironment environment = clitest::environmentFor(language);
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.start(Window, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

struct AnswerCase
{
    const char *name;
    QStringList args;
    Language language;
    int exitCode;
    const char *out; ///< how standard output starts
};

void PrintTo(const AnswerCase &row, std::ostream *os)
{
    *os << row.name;
}

class StartAnswerTest : public testing::TestWithParam<AnswerCase>
{ };

TEST_P(StartAnswerTest, ComesBeforeAnyWindowWithoutADisplay)
{
    const AnswerCase &row = GetParam();
    const ToolRun run = runWithoutDisplay(row.args, row.language);
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QString::fromUtf8(row.out))) << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartAnswerTest,
    testing::Values(
        AnswerCase{"Help", {QStringLiteral("--help")}, {}, 0, "Usage: novu-skin-tool [INFO-FILE]\n"},
        AnswerCase{"ShortHelp", {QStringLiteral("-h")}, {}, 0, "Usage: novu-skin-tool [INFO-FILE]\n"},
        AnswerCase{"JapaneseHelp",
                   {QStringLiteral("--help")},
                   clitest::Japanese,
                   0,
                   "使い方: novu-skin-tool [情報ファイル]\n"},
        AnswerCase{"HelpAfterAFile", {QStringLiteral("skin.txt"), QStringLiteral("--help")}, {}, 0, "Usage:"},
        AnswerCase{
            "Version", {QStringLiteral("--version")}, {}, 0, "novu-skin-tool (NOVU skin builder) " NOVU_VERSION "\n"},
        AnswerCase{"JapaneseVersion",
                   {QStringLiteral("--version")},
                   clitest::Japanese,
                   0,
                   "novu-skin-tool (NOVU skin builder) " NOVU_VERSION "\n"}));

// A wrong command line is told once Qt has taken its own options, still before any window.
TEST(StartTest, WrongCommandLineIsToldWithExitTwo)
{
    const Language offscreen{};
    for (const auto &[args, english, japanese] :
         {std::tuple{QStringList{QStringLiteral("--colour")}, "novu-skin-tool: unrecognized option '--colour'\n",
                     "novu-skin-tool: オプション '--colour' はありません\n"},
          std::tuple{QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")},
                     "novu-skin-tool: only one INFO-FILE, not 2\n",
                     "novu-skin-tool: 情報ファイルは 1 つだけです (2 個ではなく)\n"}}) {
        const ToolRun run = clitest::runTool(
            QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + args, {}, offscreen, Window);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(english))) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
        const ToolRun inJapanese =
            clitest::runTool(QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + args, {},
                             clitest::Japanese, Window);
        EXPECT_TRUE(inJapanese.err.contains(QString::fromUtf8(japanese))) << inJapanese.err.toStdString();
    }
}

// The info file of the command line is read into the window once it is up, as one step of undo.
TEST(StartTest, InfoFileGivenIsOpenedAtStartAsOneStep)
{
    QTemporaryDir folder;
    SkinProject written;
    written.setCoord(1, QStringLiteral("12"));
    written.setCoord(20, QStringLiteral("345"));
    written.setOutputName(QStringLiteral("blue"));
    const QString info = folder.filePath(QStringLiteral("blue.txt"));
    QFile file(info);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(infofile::encode(written, ReadStats())) > 0);
    file.close();

    // The real program keeps its session in its own folder: a session a run before left there would
    // hold these values already, and this run's is not left for the next.
    const QString session = runningProgramFolder() + sessionfile::fileName();
    QFile::remove(session);
    const auto removeSession = qScopeGuard([&session] { QFile::remove(session); });
    Program program;
    program.show(info);
    TForm1 &window = program.mainWindow();
    QTRY_COMPARE_WITH_TIMEOUT(window.project().outputName(), QStringLiteral("blue"), 10000);
    EXPECT_EQ(window.project().coord(1), QStringLiteral("12"));
    EXPECT_EQ(window.project().coord(20), QStringLiteral("345"));
    EXPECT_EQ(window.undoStack().count(), 1);
    window.close();
}

} // namespace
} // namespace novu
