// Where the program keeps its files: its own folder when that is a folder of its own it may write,
// the per-user folder when it is installed or may not write there; and where Help > Readme finds
// the readme.
#include "foldercontents.h"
#include "posixonly.h"
#include "tests/cli/toolrun.h"
#include "windowfixture.h"

#include "platform/programfolder.h"

#include <QAction>

#include <unistd.h>

namespace novu::testing {
namespace {

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: it is
// recorded, but the calling test goes on. A folder that already exists is no failure.
void makeFolder(const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

/// Folders laid out as an executable's folder can be: a folder of its own, the bin folder of an
/// install prefix, a folder it may not write.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mRoot.isValid()); }

    QString path(const QString &relative) const { return mRoot.filePath(relative); }

    /// <root>/prefix/bin with the documentation folder an install puts beside it.
    QString installedBin()
    {
        // The same shape that installedDocumentFolder works out from a bin folder:
        // share/doc/novu-skin-tool beside bin, under the common prefix.
        makeFolder(path(QStringLiteral("prefix/share/doc/novu-skin-tool")));
        makeFolder(path(QStringLiteral("prefix/bin")));
        return path(QStringLiteral("prefix/bin"));
    }

    // Only names the folder and does not make it, so tests can check when chooseProgramFolder
    // does. The slash at the end lets file names be appended directly.
    QString userFolder() const { return path(QStringLiteral("xdg/novu-skin-tool/")); }

    // Each test gets a new fixture and so an empty root, which is deleted with its contents
    // afterwards.
    QTemporaryDir mRoot;
};

TEST_F(ProgramFolderTest, AWritableFolderOfItsOwnIsTheProgramFolder)
{
    makeFolder(path(QStringLiteral("build/app")));
    // The folder goes in without a closing slash and comes back with one: build/app gives
    // build/app/.
    EXPECT_EQ(chooseProgramFolder(path(QStringLiteral("build/app")), userFolder()), path(QStringLiteral("build/app/")));
    EXPECT_FALSE(QFileInfo::exists(userFolder())) << "the per-user folder is made only when it is used";
}

TEST_F(ProgramFolderTest, AnInstalledCopyUsesTheUserFolderEvenWhereItMayWrite)
{
    const QString bin = installedBin();
    // Makes sure the bin folder is writable, so that the user folder below is chosen because the
    // copy is installed and not because writing is denied.
    ASSERT_EQ(::access(QFile::encodeName(bin).constData(), W_OK), 0);
    EXPECT_EQ(chooseProgramFolder(bin, userFolder()), userFolder());
    EXPECT_TRUE(QFileInfo(userFolder()).isDir()) << "made on first use, parents and all";
}

TEST_F(ProgramFolderTest, AFolderItMayNotWriteGivesTheUserFolder)
{
    NOVU_POSIX_ONLY("a folder's permission bits; Windows ignores a folder's read-only attribute");
#ifndef _WIN32
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which may write into any folder on a writable disk; "
                        "the installed programs' test as another user covers this";
    const QString readOnly = path(QStringLiteral("portable"));
    makeFolder(readOnly);
    // Read and search permission stay, write permission goes, so the folder can be looked into but
    // takes no new file.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(chooseProgramFolder(readOnly, userFolder()), userFolder());
    EXPECT_TRUE(QFileInfo(userFolder()).isDir());
    // Gives the write permission back before the root is cleaned up. The checks above are EXPECTs,
    // so this line is reached even when one of them fails.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
}

TEST_F(ProgramFolderTest, TheUserFolderFollowsXdgDataHome)
{
    NOVU_POSIX_ONLY("XDG_DATA_HOME; Windows has %APPDATA%");
    // The environment belongs to the whole process, so the old value is kept. A null array means
    // the variable was not set, and it is then left unset at the end; a variable set to an empty
    // text is put back as such.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    EXPECT_EQ(userDataFolder(), path(QStringLiteral("data/novu-skin-tool/")));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(userDataFolder(), QDir::homePath() + QStringLiteral("/.local/share/novu-skin-tool/"));
    if (!saved.isNull())
        qputenv("XDG_DATA_HOME", saved);
}

TEST_F(ProgramFolderTest, TheUserFolderIsInTheRoamingApplicationData)
{
    NOVU_WINDOWS_ONLY("%APPDATA%; POSIX has XDG_DATA_HOME");
    // The variable holds backslashes while Qt's paths use forward slashes. Case is ignored below,
    // as Windows does for file names.
    const QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    ASSERT_FALSE(appData.isEmpty());
    EXPECT_EQ(userDataFolder().compare(appData + QStringLiteral("/novu-skin-tool/"), Qt::CaseInsensitive), 0)
        << userDataFolder().toStdString();
}

TEST_F(ProgramFolderTest, AnInstalledCopysDocumentationIsInItsPrefix)
{
    EXPECT_EQ(installedDocumentFolder(QStringLiteral("/opt/novu/bin")),
              QStringLiteral("/opt/novu/share/doc/novu-skin-tool/"));
    // A closing slash must not count as another level: /usr/bin/ still leads to /usr/share/doc,
    // not to /usr/bin/share/doc.
    EXPECT_EQ(installedDocumentFolder(QStringLiteral("/usr/bin/")), QStringLiteral("/usr/share/doc/novu-skin-tool/"));
}

// The window of an installed copy: the settings it restores and writes, and the skins it
// combines, are in the per-user folder; nothing lands beside the program.
TEST_F(ProgramFolderTest, TheWindowOfAnInstalledCopyKeepsItsFilesInTheUserFolder)
{
    const QString bin = installedBin();
    // Taken before the folder is chosen, so that a file left under the prefix by any later step
    // shows up in the comparison at the end.
    const QStringList before = contentsOf(path(QStringLiteral("prefix")));
    const QString folder = chooseProgramFolder(bin, userFolder());
    ASSERT_EQ(folder, userFolder());

    const QStringList pictures = clitest::slotPictures();
    QByteArray ini = "[tavi]\r\n";
    // Slots count from 1 and the list from 0, so file1 gets pictures.at(0).
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        ini += "file" + QByteArray::number(n) + '=' + novu::fileaccess::os::encodeName(pictures.at(n - 1)) + "\r\n";
    // The folder exists by now, as chooseProgramFolder made it. The settings must be written
    // before the window is constructed, which is when it restores them.
    ASSERT_TRUE(writeAll(folder + QStringLiteral("tavi.ini"), ini));

    ScriptedOpenDialog od;
    ScriptedColorDialog colours;
    RecordingErrorReport errors;
    ScriptedPump pump;
    RecordingShell shell;
    {
        // The inner block destroys the window before the files are checked, so settings written as
        // late as its destruction are on disk by then. The services are declared outside the block
        // and outlive it.
        TForm1 form(PlatformServices{od, colours, errors, pump, shell, folder});
        auto *slot1 = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        ASSERT_NE(slot1, nullptr);
        EXPECT_EQ(slot1->text(), pictures.at(0)) << "restored from the per-user settings file";
        // Slot 1 changes to the second picture, so that file1 in the settings afterwards shows a
        // newly written value and not the line the test put there itself.
        slot1->setText(pictures.at(1));
        form.findChild<QAction *>(QStringLiteral("R1"))->trigger(); // Combine
    }
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(u'\n').toStdString();
    EXPECT_TRUE(fileBytes(folder + QStringLiteral("tavi.ini"))
                    .contains("file1=" + novu::fileaccess::os::encodeName(pictures.at(1)) + "\r\n"));
    // QFileInfo gives size 0 for a file that does not exist, so this covers both a missing and an
    // empty file.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("out.bmp")).size() > 0);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("out.txt")).size() > 0);
    EXPECT_EQ(contentsOf(path(QStringLiteral("prefix"))), before) << "nothing written under the prefix";
}

// Help > Readme: the readme in the current folder when there is one, else the installed one.
struct ReadmeCase
{
    const char *name;
    bool inCurrentFolder;
    bool inDocumentFolder;
    // True only for the row where the document folder has the readme and the current folder has
    // not.
    bool opensDocumentFolder;
};

// GoogleTest finds this by its argument's type and names the row in its messages; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const ReadmeCase &row, std::ostream *os)
{
    *os << row.name;
}

class ReadmeFolderTest : public ::testing::TestWithParam<ReadmeCase>
{ };

TEST_P(ReadmeFolderTest, IsTheCurrentFolderUnlessOnlyTheInstalledOneHoldsIt)
{
    QTemporaryDir root;
    const QString current = root.filePath(QStringLiteral("current"));
    const QString documents = root.filePath(QStringLiteral("doc/"));
    makeFolder(current);
    makeFolder(documents);
    if (GetParam().inCurrentFolder) {
        ASSERT_TRUE(writeAll(current + QStringLiteral("/readme.txt"), "here"));
    }
    if (GetParam().inDocumentFolder) {
        ASSERT_TRUE(writeAll(documents + QStringLiteral("readme.txt"), "installed"));
    }
    // The current folder is shared by the whole process. It is put back right after the call,
    // before the check and before the temporary folder is deleted.
    const QString start = QDir::currentPath();
    QDir::setCurrent(current);
    const QString folder = readmeFolder(QStringLiteral("readme.txt"), documents);
    QDir::setCurrent(start);
    // An empty result stands for the current folder, and is also the answer when neither folder
    // has a readme.
    EXPECT_EQ(folder, GetParam().opensDocumentFolder ? documents : QString());
}

// All four combinations of the two places. "Both" shows that the current folder wins.
INSTANTIATE_TEST_SUITE_P(Cases, ReadmeFolderTest,
                         ::testing::Values(ReadmeCase{"CurrentFolderOnly", true, false, false},
                                           ReadmeCase{"Both", true, true, false},
                                           ReadmeCase{"InstalledOnly", false, true, true},
                                           ReadmeCase{"Neither", false, false, false}));

} // namespace
} // namespace novu::testing
