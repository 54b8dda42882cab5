// The installed program as a Linux user meets it: `cmake --install` into a prefix, the files
// there, the validators' word on them, both programs run from the prefix (as another user when
// the tests run as root) writing nothing under it, and the Debian package that lintian checks.
#include "foldercontents.h"
#include "tests/cli/toolrun.h"
#include "tests/support/posixonly.h"

#ifndef _WIN32
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace novu {
namespace {

using namespace Qt::StringLiterals;

using testing::contentsOf;

// What a program left behind once it was over, its output decoded as UTF-8.
struct ProcessRun
{
    int exitCode = -1; ///< -1 when the program did not end normally
    QString out;
    QString err;
};

// Runs a program to its end and blocks meanwhile. An empty folder leaves it in the tests' own
// current folder.
ProcessRun runProcess(const QString &program, const QStringList &args,
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                      const QString &folder = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, args);
    // A program that could not start, one that crashed and one still running after five minutes
    // all take this branch, so callers need to test for 0 alone.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
        // Meant for the one that ran out of time; the wait lets it end before the QProcess is
        // destroyed. For a program already over, both calls do nothing.
        process.kill();
        process.waitForFinished();
        return {-1, {}, QString::fromUtf8(process.readAllStandardError())};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Paths relative to the folder, which must come without a final '/': for "/tmp/p", "/tmp/p/bin/x"
// is cut after 7 characters to "bin/x".
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(folder.size() + 1));
    // The iterator promises no order, and the result is compared with another sorted list.
    files.sort();
    return files;
}

// A file that does not open fails the test but lets it go on with empty bytes. Two unreadable
// files would compare equal, yet the failure noted here stands.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

/// A program the tests need from the system; empty when it is not installed.
QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// Declares the variable in the caller's scope, so the macro cannot be wrapped in a block of its
// own. GTEST_SKIP() returns from the function it stands in, which is why the macro belongs
// directly in a test's body and not in a helper.
#define REQUIRE_TOOL(variable, name)                                                                                   \
    const QString variable = tool(name);                                                                               \
    if (variable.isEmpty())                                                                                            \
    GTEST_SKIP() << name << " is not installed (scripts/install-deps.sh --test installs it)"

/// One installation into a temporary prefix, made by the build's own install rules.
class InstallTest : public ::testing::Test
{
protected:
    // Installs afresh for each test, so a test may change the permissions of its prefix without
    // touching another's.
    void SetUp() override
    {
        ASSERT_TRUE(mRoot.isValid());
        // Other users must reach what lies inside (the test as another user).
        QFile::setPermissions(mRoot.path(), QFile::permissions(mRoot.path()) | QFile::ExeOther | QFile::ReadOther);
        // Only the name is settled here; the install step makes the folder.
        mPrefix = mRoot.filePath(QStringLiteral("prefix"));
        const ProcessRun install = runProcess(
            QStringLiteral(NOVU_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(NOVU_BUILD_DIR), QStringLiteral("--prefix"), mPrefix});
        // The tests have nothing to look at without the installed files, so a failed install ends
        // the test here with what cmake said.
        ASSERT_EQ(install.exitCode, 0) << install.out.toStdString() << install.err.toStdString();
    }

    QString prefixed(const QString &relative) const { return mPrefix + u'/' + relative; }

    // The installed files as cmake recorded them, in the same form as filesUnder() gives: relative
    // to the prefix and sorted. Each install writes the record in the build folder anew, so it has
    // to be read before another install runs.
    QStringList manifest() const
    {
        QFile file(QStringLiteral(NOVU_BUILD_DIR "/install_manifest.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList files;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // The split leaves an empty piece after a final line end, which is no file.
            if (!line.isEmpty())
                files.append(QFile::decodeName(line).mid(mPrefix.size() + 1));
        }
        files.sort();
        return files;
    }

    /// A folder for a user's run, with the 19 slot pictures copied into it.
    QString workFolder(const QString &name) const
    {
        const QString folder = mRoot.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/pictures")));
        const QStringList pictures = clitest::slotPictures();
        // Copies are numbered from 1 in slot order: the first picture, if a .bmp, becomes
        // pictures/1.bmp. The ending is taken as the last three characters, so it must be three
        // letters long. useThePrograms() finds the slot order again from these numbers.
        for (int n = 1; n <= pictures.size(); ++n) {
            EXPECT_TRUE(
                QFile::copy(pictures.at(n - 1),
                            folder + QStringLiteral("/pictures/%1.%2").arg(n).arg(pictures.at(n - 1).right(3))));
        }
        return folder;
    }

    // Deletes the folder with the prefix and the work folders in it when the test object goes.
    QTemporaryDir mRoot;
    QString mPrefix;
};

TEST_F(InstallTest, PutsEveryFileInItsPlaceAndListsIt)
{
    const QStringList files = filesUnder(mPrefix);
    // Equal in both directions: no file installed without being listed, and none listed that is
    // not there.
    EXPECT_EQ(manifest(), files) << "an uninstall by the manifest removes everything";
    // The files that must be there, not the whole list: the icons have their own test, and the
    // loop below judges whatever else was installed by its place.
    static const char *const expected[] = {
        "bin/novu-skin",
        "bin/novu-skin-tool",
        "share/applications/novu-skin-tool.desktop",
        "share/bash-completion/completions/novu-skin",
        "share/doc/novu-skin-tool/readme.txt",
        "share/doc/novu-skin-tool/copyright",
        "share/doc/novu-skin-tool/changelog.gz",
        "share/man/man1/novu-skin.1.gz",
        "share/man/man1/novu-skin-tool.1.gz",
        "share/metainfo/" NOVU_APP_ID ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/novu-skin-tool.svg",
    };
    for (const char *file : expected)
        EXPECT_TRUE(files.contains(QLatin1String(file))) << file;
    for (const QString &file : files) {
        // Programs on PATH alone; the library folder holds the picture module and nothing else.
        if (file.startsWith(u"lib")) {
            // Only the end of the path is compared, so a folder between lib and the program's own,
            // such as an architecture's, is accepted. The branch also keeps the module out of the
            // check for executables, as shared libraries may carry that permission.
            EXPECT_TRUE(file.endsWith(u"/novu-skin-tool/novu-skin-pictures.so")) << file.toStdString();
        } else if (QFileInfo(prefixed(file)).isExecutable()) {
            EXPECT_TRUE(file.startsWith(u"bin/")) << file.toStdString();
        }
    }
    // The loop would also pass with no module at all; this asks for exactly one.
    EXPECT_EQ(files.filter(QRegularExpression(QStringLiteral("^lib/"))).size(), 1) << files.join(u' ').toStdString();
}

TEST_F(InstallTest, IconsComeInEverySizeOfTheTheme)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // One arg() fills both places of %1, so 16 gives "16x16". A missing or unreadable file
        // makes a null image of size 0 by 0, which fails the size check.
        const QImage icon(prefixed(QStringLiteral("share/icons/hicolor/%1x%1/apps/novu-skin-tool.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }
    QFile svg(prefixed(QStringLiteral("share/icons/hicolor/scalable/apps/novu-skin-tool.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("svg"));
    // The root element alone proves little; a fault further down shows only when the reader has
    // gone through the whole file.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

TEST_F(InstallTest, TheDesktopEntryPassesItsValidator)
{
    REQUIRE_TOOL(validator, "desktop-file-validate");
    const ProcessRun check =
        runProcess(validator, {prefixed(QStringLiteral("share/applications/novu-skin-tool.desktop"))});
    EXPECT_EQ(check.exitCode, 0);
    // A warning need not change the exit code, so the output has to be empty as well.
    EXPECT_EQ(check.out + check.err, QString()) << "no warnings either";
}

// The man pages render as written, with no warning from man or lexgrog, and name the files of
// the prefix they are installed under.
TEST_F(InstallTest, TheManPagesRenderAsWrittenForTheirPrefix)
{
    REQUIRE_TOOL(man, "man");
    REQUIRE_TOOL(lexgrog, "lexgrog");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A UTF-8 locale lets the Japanese text through, and C keeps the messages untranslated.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Wide lines break less often. simplified() can rejoin a text broken at a space, but not a
    // word hyphenated at the line's end.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
    // The JSON keys and the example command are looked for letter by letter, because quotes and
    // hyphens are what a man page's markup easily changes. The path to the read-me depends on the
    // prefix, so it is put together at run time.
    const struct
    {
        const char *page;
        QStringList shown; ///< texts the rendered page holds
    } rows[] = {
        {"novu-skin.1.gz",
         {uR"({"file", "width", "height"})"_s, uR"({"file", "error"})"_s,
          uR"({"slot", "offset", "length", "kind", "width", "height", "problems"})"_s,
          uR"({"info", "image", "problems"})"_s, u"novu-skin combine --dir skin body.bmp"_s}},
        {"novu-skin-tool.1.gz",
         {u"novu-skin-tool [INFO-FILE]"_s, prefixed(u"share/doc/novu-skin-tool/readme.txt"_s),
          u"“情報ファイル開く”"_s}},
    };
    for (const auto &row : rows) {
        const QString page = prefixed(u"share/man/man1/"_s + QLatin1String(row.page));
        // -l takes the page as a file instead of searching the manual's path, and --warnings sends
        // the formatter's complaints to the error stream, checked to be empty below.
        const ProcessRun rendered = runProcess(man, {u"--warnings"_s, u"-E"_s, u"UTF-8"_s, u"-l"_s, page}, environment);
        EXPECT_EQ(rendered.exitCode, 0) << row.page;
        EXPECT_EQ(rendered.err, QString()) << row.page;
        // As read: bold's overstrikes gone, the spaces of justified lines one.
        const QString read = QString(rendered.out).remove(QRegularExpression(u".\\x08"_s)).simplified();
        for (const QString &text : row.shown)
            EXPECT_TRUE(read.contains(text)) << row.page << " shows no " << text.toStdString();
        // lexgrog reads the NAME section as the index behind whatis and apropos does, and fails on
        // a page whose name and description it cannot parse.
        const ProcessRun names = runProcess(lexgrog, {page}, environment);
        EXPECT_EQ(names.exitCode, 0) << row.page << names.out.toStdString() << names.err.toStdString();
        EXPECT_EQ(names.err, QString()) << row.page;
    }
}

TEST_F(InstallTest, TheMetadataPassesAppStreamsValidator)
{
    REQUIRE_TOOL(appstreamcli, "appstreamcli");
    // --no-net: the home page and the screenshot's address are not fetched.
    const ProcessRun check =
        runProcess(appstreamcli,
                   {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                    prefixed(QStringLiteral("share/metainfo/" NOVU_APP_ID ".metainfo.xml"))});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("Validation was successful."))) << check.out.toStdString();
    // Pedantic remarks do not make the validation fail, so they are looked for in the output.
    EXPECT_FALSE(check.out.contains(QStringLiteral("pedantic"))) << check.out.toStdString();
    const QString metainfo =
        QString::fromUtf8(readFile(prefixed(QStringLiteral("share/metainfo/" NOVU_APP_ID ".metainfo.xml"))));
    // A new project version needs a release entry of its own in the metadata, or this fails.
    EXPECT_TRUE(metainfo.contains(QStringLiteral("<release version=\"" NOVU_VERSION "\""))) << "the project's version";
    EXPECT_TRUE(metainfo.contains(QStringLiteral("<screenshot type=\"default\">")));
}

/// The installed programs as a user runs them, through `runAs` (nothing, or a change of user).
class InstalledRunTest : public InstallTest
{
protected:
    /// Runs the user's whole day with the installed programs and checks that everything they
    /// wrote is in the user's own folders.
    void useThePrograms(const QStringList &runAs, const QString &home, const QString &dataHome)
    {
        // Made by the user running the tests, so for another user the folder and the home are
        // handed over before anything runs.
        const QString work = workFolder(QStringLiteral("work"));
        if (!runAs.isEmpty())
            chownTree(mRoot.filePath(QStringLiteral("work")), home);
        // Taken after the install and before the first program starts; the same listing at the end
        // must be equal in names, sizes and times.
        const QStringList prefixBefore = contentsOf(mPrefix);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        // Lets the window run on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The tester's own setting must not leak in: with no dataHome given, the program has to
        // find the default under HOME by itself.
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        if (!dataHome.isEmpty())
            environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        // With the home "/h" and no dataHome this is "/h/.local/share/novu-skin-tool"; with the
        // dataHome "/d" it is "/d/novu-skin-tool".
        const QString userFolder = (dataHome.isEmpty() ? home + QStringLiteral("/.local/share") : dataHome)
            + QStringLiteral("/novu-skin-tool");

        // The window starts, decides on its folder and runs until it is closed.
        QProcess window;
        window.setProcessEnvironment(environment);
        window.setWorkingDirectory(work);
        // When runAs is given, its first word is the program to start and the installed one goes
        // last among the arguments, as in "setpriv --reuid=nobody ... novu-skin-tool".
        window.start(runAs.isEmpty() ? prefixed(QStringLiteral("bin/novu-skin-tool")) : runAs.first(),
                     runAs.isEmpty() ? QStringList()
                                     : runAs.mid(1) + QStringList{prefixed(QStringLiteral("bin/novu-skin-tool"))});
        ASSERT_TRUE(window.waitForStarted());
        // Still running after three seconds is the good outcome, so false is expected here.
        EXPECT_FALSE(window.waitForFinished(3000))
            << "the window ended by itself: " << window.readAllStandardError().toStdString();
        // Nobody is there to close the window. Its exit code says nothing after this and is not
        // looked at.
        window.kill();
        window.waitForFinished();
        // The window alone has run so far, so the folder is its doing and not the command's.
        EXPECT_TRUE(QFileInfo(userFolder).isDir()) << userFolder.toStdString();

        // Runs the installed novu-skin in the work folder under the same user and environment as
        // the window. Inside this function the name hides the tool() that looks programs up.
        const auto tool = [&](const QStringList &args) {
            const QString program = prefixed(QStringLiteral("bin/novu-skin"));
            return runAs.isEmpty()
                ? runProcess(program, args, environment, work)
                : runProcess(runAs.first(), runAs.mid(1) + QStringList{program} + args, environment, work);
        };
        QStringList pictures;
        for (const QString &name : QDir(work + QStringLiteral("/pictures")).entryList(QDir::Files))
            pictures.append(QStringLiteral("pictures/") + name);
        // By name "10.bmp" would come before "2.bmp" and the pictures would land in the wrong
        // slots, so the numbers are compared as numbers.
        std::sort(pictures.begin(), pictures.end(), [](const QString &a, const QString &b) {
            return QFileInfo(a).baseName().toInt() < QFileInfo(b).baseName().toInt();
        });
        // The order matters: combine writes skin/out.txt, which split and check then read. split
        // leaves the pieces compared after the loop.
        for (const QStringList &args :
             {QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), QStringLiteral("skin")} + pictures,
              QStringList{QStringLiteral("split"), QStringLiteral("skin/out.txt"), QStringLiteral("--dir"),
                          QStringLiteral("pieces")},
              QStringList{QStringLiteral("check"), QStringLiteral("skin/out.txt")},
              QStringList{QStringLiteral("probe"), pictures.at(11)}, QStringList{QStringLiteral("--version")}}) {
            const ProcessRun done = tool(args);
            EXPECT_EQ(done.exitCode, 0) << args.join(u' ').toStdString() << ": " << done.err.toStdString();
        }
        // Index 11 is the twelfth picture, so the piece named ss12 must be that file again, byte
        // for byte, after being combined and split.
        EXPECT_EQ(readFile(work + QStringLiteral("/pieces/ss12.bmp")), readFile(work + u'/' + pictures.at(11)));
        EXPECT_EQ(contentsOf(mPrefix), prefixBefore) << "nothing written under the prefix";
        if (!runAs.isEmpty()) {
            // Shows that the change of user took effect; had the programs run as root, the files
            // would be root's and the unchanged prefix would prove little.
            EXPECT_EQ(QFileInfo(work + QStringLiteral("/skin/out.bmp")).ownerId(), NobodyId)
                << "written as the other user";
            EXPECT_EQ(QFileInfo(userFolder).ownerId(), NobodyId);
        }
    }

    // Has to be the id behind the name nobody on the system: chown and setpriv are given the name,
    // the checks of ownership this number.
    static constexpr uint NobodyId = 65534;

    // Gives both folders to the user the programs will run as, who could otherwise write in
    // neither. Changing an owner takes root, which the calling test has made sure of.
    void chownTree(const QString &folder, const QString &home)
    {
        for (const QString &path : {folder, home}) {
            const ProcessRun owner =
                runProcess(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody:nogroup"), path});
            ASSERT_EQ(owner.exitCode, 0) << owner.err.toStdString();
        }
    }
};

TEST_F(InstalledRunTest, TheProgramsWriteOnlyIntoTheUsersFolders)
{
    // A prefix the user may not write, as an installed one is; root may write anyway, and the
    // program does not try.
    const ProcessRun readOnly =
        runProcess(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), mPrefix});
    ASSERT_EQ(readOnly.exitCode, 0);
    const QString home = mRoot.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    // Names the data folder outright, so this test takes the XDG_DATA_HOME way and the next one
    // the default under the home.
    useThePrograms({}, home, mRoot.filePath(QStringLiteral("data")));
    // Without write permission on its folders the prefix could not be deleted with the temporary
    // folder by an ordinary user.
    runProcess(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), mPrefix});
}

TEST_F(InstalledRunTest, AnotherUserRunsThemFromAPrefixRootInstalled)
{
    // Asked first, so that an ordinary user is told of the missing root rights and not of a
    // missing setpriv.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the programs as another user (nobody) with setpriv";
    REQUIRE_TOOL(setpriv, "setpriv");
    const QString home = mRoot.filePath(QStringLiteral("nobody-home"));
    ASSERT_TRUE(QDir().mkpath(home));
    // No chmod is needed here: root made the prefix, and nobody has no right to write in it.
    // Clearing the groups matters for that too, since a group kept from root could still grant
    // access.
    useThePrograms({setpriv, QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                    QStringLiteral("--clear-groups")},
                   home, QString());
}

/// The Debian package, built by CPack from the same build.
TEST(PackageTest, LintianAcceptsTheDebianPackage)
{
    REQUIRE_TOOL(lintian, "lintian");
    REQUIRE_TOOL(shlibdeps, "dpkg-shlibdeps");
    QTemporaryDir folder;
    // The package goes into the temporary folder, where the listing below can count on finding no
    // older one.
    const ProcessRun cpack =
        runProcess(QStringLiteral(NOVU_CPACK_COMMAND),
                   {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                    QStringLiteral(NOVU_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), folder.path()});
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    const QStringList debs = QDir(folder.path()).entryList({QStringLiteral("*.deb")});
    ASSERT_EQ(debs.size(), 1);
    const QString deb = folder.filePath(debs.first());

    const ProcessRun fields =
        runProcess(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
    // Looks for parts of the text, so a version condition does not matter and a longer name such
    // as libqt6core6t64 passes as well.
    for (const char *package : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins",
                                "qt6-translations-l10n", "fonts-ipafont-gothic"})
        EXPECT_TRUE(fields.out.contains(QLatin1String(package))) << package << " in " << fields.out.toStdString();

    const QString unpacked = folder.filePath(QStringLiteral("unpacked"));
    // Unpacks without installing, which needs no root and leaves the system's package database
    // alone.
    ASSERT_EQ(runProcess(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked}).exitCode, 0);
    for (const QString &binary : {QStringLiteral("usr/bin/novu-skin"), QStringLiteral("usr/bin/novu-skin-tool")}) {
        // -W keeps each section on one line with its name in full, which the searches for names
        // below rely on.
        const ProcessRun sections = runProcess(QStringLiteral("readelf"),
                                               {QStringLiteral("-S"), QStringLiteral("-W"), unpacked + u'/' + binary});
        ASSERT_EQ(sections.exitCode, 0) << binary.toStdString();
        EXPECT_FALSE(sections.out.contains(QStringLiteral(".symtab"))) << binary.toStdString() << " is stripped";
        EXPECT_FALSE(sections.out.contains(QStringLiteral(".debug_"))) << binary.toStdString() << " is stripped";
    }
    // The package is unpacked but not installed, so the command has to work from a folder other
    // than the one it was packaged for.
    EXPECT_EQ(runProcess(unpacked + QStringLiteral("/usr/bin/novu-skin"),
                         {QStringLiteral("probe"), clitest::corpus(QStringLiteral("wmf/g/libwmf-arrow01.wmf"))})
                  .exitCode,
              0)
        << "the packaged command finds its picture module";

    const ProcessRun lint = runProcess(
        lintian, {QStringLiteral("--pedantic"), QStringLiteral("--fail-on"), QStringLiteral("error,warning"), deb});
    EXPECT_EQ(lint.exitCode, 0) << lint.out.toStdString() << lint.err.toStdString();
    // Findings start their lines with a letter and a colon. The multiline option makes '^' match
    // at each line; without it only the very first line would be examined.
    EXPECT_FALSE(lint.out.contains(QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)))
        << lint.out.toStdString();
}

} // namespace
} // namespace novu

#else

// The Windows packages are made and checked by make windows-package.
constexpr char LinuxInstall[] = "the Linux install layout, its validators and the Debian package";

// This and the tests below bear names used in the Linux part, so a test listed there by name can
// be found here too. They are plain TESTs because the fixtures are not compiled in this branch.
TEST(InstallTest, PutsEveryFileInItsPlaceAndListsIt)
{
    NOVU_POSIX_ONLY(LinuxInstall);
}

TEST(InstallTest, IconsComeInEverySizeOfTheTheme)
{
    NOVU_POSIX_ONLY(LinuxInstall);
}

TEST(InstallTest, TheDesktopEntryPassesItsValidator)
{
    NOVU_POSIX_ONLY(LinuxInstall);
}

TEST(InstallTest, TheMetadataPassesAppStreamsValidator)
{
    NOVU_POSIX_ONLY(LinuxInstall);
}

// Neither this nor the next test starts a program here; both hand the macro the same text on what
// belongs to Linux.
TEST(InstalledRunTest, TheProgramsWriteOnlyIntoTheUsersFolders)
{
    NOVU_POSIX_ONLY(LinuxInstall);
}

TEST(InstalledRunTest, AnotherUserRunsThemFromAPrefixRootInstalled)
{
    NOVU_POSIX_ONLY(LinuxInstall);
}

TEST(PackageTest, LintianAcceptsTheDebianPackage)
{
    NOVU_POSIX_ONLY(LinuxInstall);
}

#endif
