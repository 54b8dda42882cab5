// The novu-skin executable, run as a user runs it, on real files in temporary folders.
#include "skin/skinbuilder.h"
#include "skin/skinproject.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "qtprinters.h"
#include "toolrun.h"

#include "tests/support/posixonly.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>
#endif

namespace novu {
namespace {

using namespace clitest;

// A file that cannot be opened gives the same empty array as an empty file, so a comparison
// through this function does not prove that a file exists. Tests where empty content is possible
// check existence or non-emptiness as well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// This returns void because the fatal ASSERT macros need that. A failed ASSERT here marks the test
// as failed but leaves just this function, so the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // A short write would leave a damaged input behind, and a later check would then fail for a
    // misleading reason.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The expected image of a combine is the plain bytes of the pictures in slot order, with no
// header, padding or separator between them.
QByteArray joined(const QStringList &paths)
{
    QByteArray bytes;
    for (const QString &path : paths)
        bytes += readFile(path);
    return bytes;
}

// Splits an info file into lines without their ends. It expects every line, the last one included,
// to end with CR LF: the last character of each line is dropped unseen, so a line ending with LF
// alone would lose a real character. Empty input gives an empty list.
QList<QByteArray> crlfLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty third element; without this step the
    // count would be one too high and the loop below would treat that element as a line.
    lines.removeLast(); // after the last line's end
    for (QByteArray &line : lines)
        line.chop(1);
    return lines;
}

// The reverse of crlfLines for well-formed files. Nothing inside an entry is escaped, so a test
// can put a stray CR or LF into an entry and it reaches the file as it is.
QByteArray crlfJoined(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// SkinBuilder::combine asks for an observer; this one ignores the calls, so a test can run the
// builder in its own process without a window.
class NoProgress : public ProgressObserver
{
public:
    void setProgress(int, int) override { }
    void pumpEvents() override { }
};

// googletest makes a new fixture object for every test, so each test starts with its own empty
// folder, which QTemporaryDir removes when the object goes away. Files of one test therefore
// cannot reach another.
class CliTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return mDir.filePath(name); }

    // Calling this again for a folder that already exists is fine, since mkpath succeeds then too;
    // one test does so in a loop.
    QString makeFolder(const QString &name) const
    {
        QDir(mDir.path()).mkpath(name);
        return path(name);
    }

    // combine of the given pictures into `folder`, expected to succeed.
    void combine(const QStringList &pictures, const QString &folder, const QStringList &more = {})
    {
        // Pictures are positional and their order is the slot order, so the extra options go
        // before them. The list may be empty when the options name another source, as with
        // --settings.
        const ToolRun run =
            runTool(QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), folder} + more + pictures);
        // Being fatal in a helper, this ends the helper and not the calling test; a test that goes
        // on after a failed combine will usually report follow-up failures too.
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // No bar when standard error is not a terminal, and nothing else to say on success.
        EXPECT_EQ(run.err, QString());
    }

    QTemporaryDir mDir;
};

TEST_F(CliTest, CombineJoinsThePicturesAndSplitGivesThemBack)
{
    const QStringList pictures = slotPictures();
    combine(pictures, mDir.path());
    EXPECT_EQ(readFile(path(QStringLiteral("out.bmp"))), joined(pictures));
    // 95 is the fixed number of lines in an info file. Other tests use fixed indexes into these
    // lines, so a change of the layout has to be carried through all of them.
    EXPECT_EQ(crlfLines(readFile(path(QStringLiteral("out.txt")))).size(), 95);

    const QString pieces = makeFolder(QStringLiteral("pieces"));
    // The image is not named here, so split has to find out.bmp from the info file out.txt.
    const ToolRun run =
        runTool({QStringLiteral("split"), path(QStringLiteral("out.txt")), QStringLiteral("--dir"), pieces});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    // Pieces are called ss1.bmp to ss19.bmp whatever kind of picture they hold, because split cuts
    // by length; the comparison is therefore on bytes and not on names. Slot numbers start at 1
    // and list indexes at 0, hence n - 1.
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        EXPECT_EQ(readFile(pieces + QStringLiteral("/ss%1.bmp").arg(n)), readFile(pictures.at(n - 1))) << "slot " << n;
}

// The golden skins (tests/data/skins): novu-skin combine writes each one's files byte for byte,
// as the window's Combine does.
TEST_F(CliTest, CombineWritesEachGoldenSkinByteForByte)
{
    // The name serves both as the folder of the golden data and as the output folder in the
    // temporary directory, so the two skins cannot mix their results.
    for (const QString &name : {QStringLiteral("defaults"), QStringLiteral("infofile")}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = QStringLiteral(NOVU_SKINS_DIR "/") + name + u'/';
        QStringList args{QStringLiteral("combine"), QStringLiteral("--dir"), makeFolder(name)};
        // The info file is optional per skin: one without in.txt is combined from the default
        // values, one with it also tests that the values are read from there.
        if (QFile::exists(folder + QStringLiteral("in.txt")))
            args << QStringLiteral("--info") << folder + QStringLiteral("in.txt");
        // Two digits with a leading zero, so slot 3 is slot03.bin and slot 12 is slot12.bin.
        for (int n = 1; n <= SkinProject::SlotCount; ++n)
            args << folder + QStringLiteral("slot%1.bin").arg(n, 2, 10, QChar(u'0'));
        const ToolRun run = runTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Hidden files are listed too, so a temporary file left beside the results, even one with
        // a leading dot, makes the count differ from two.
        const QStringList written = QDir(path(name)).entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(written.size(), 2) << written.join(u' ').toStdString();
        for (const QString &file : written) {
            // The info file may choose another output name, while the golden files are stored as
            // out.bmp and out.txt. The pair is therefore matched by extension and not by the name
            // that was written.
            const QString expected = folder + QStringLiteral("out.") + QFileInfo(file).suffix();
            EXPECT_EQ(readFile(path(name) + u'/' + file), readFile(expected)) << file.toStdString();
        }
    }
}

// What the program writes to standard error when that is a terminal.
QByteArray terminalErrorOutput(const QStringList &args)
{
#ifdef _WIN32
    // The parameter is unused on this branch. The text returned is neither empty nor part of a
    // bar, so a test that took it for real output would fail instead of passing by accident.
    Q_UNUSED(args);
    return "no terminal";
#else
    int master = -1;
    int slave = -1;
    // openpty gives two connected ends: what the program writes to the slave end, which counts as
    // a terminal, can be read from the master end.
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return "no terminal";
    QProcess process;
    process.setProgram(QStringLiteral(NOVU_SKIN_EXE));
    process.setArguments(args);
    // Runs in the child between fork and exec and puts the terminal in the place of the standard
    // error that QProcess had set up. Standard output and standard input stay as QProcess made
    // them, so just the one stream is a terminal.
    process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    process.start();
    // Reading starts after the program has ended, so its whole output has to fit into the
    // terminal's buffer. That holds for a short progress bar, but this helper is not meant for
    // commands that write a lot.
    process.waitForFinished(120000);
    ::close(slave);
    QByteArray bytes;
    char buffer[4096];
    // The slave end has to be closed in this process before the loop. Once no process holds it,
    // read hands out what is still buffered and then returns an error or zero, which ends the
    // loop; with the slave still open here the last read would wait forever.
    for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    ::close(master);
    // A failing run gives a word that matches no expectation of a bar and is not empty either, so
    // the quiet checks cannot take a failed run for a silent one.
    return process.exitCode() == 0 ? bytes : "failed";
#endif
}

TEST_F(CliTest, ProgressBarIsDrawnOnlyOnATerminal)
{
    NOVU_POSIX_ONLY("a pseudo-terminal (openpty)");
    // This run also writes the out.txt and out.bmp that the split runs further down read, so it
    // has to come first.
    const QByteArray combineBar = terminalErrorOutput(
        QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), mDir.path()} + slotPictures());
    EXPECT_TRUE(combineBar.contains("0/19")) << combineBar.toStdString();
    // The closing bracket of the bar is part of the searched text, so the full count must stand
    // right behind the drawn bar.
    EXPECT_TRUE(combineBar.contains("] 19/19")) << combineBar.toStdString();
    // The bar has to finish its line, or the shell prompt would follow on the same one. The
    // terminal may turn LF into CR LF, and the output still ends with LF then.
    EXPECT_TRUE(combineBar.endsWith('\n')) << combineBar.toStdString();

    const QByteArray splitBar = terminalErrorOutput(
        {QStringLiteral("split"), path(QStringLiteral("out.txt")), QStringLiteral("--dir"), mDir.path()});
    EXPECT_TRUE(splitBar.contains("] 19/19")) << splitBar.toStdString();

    // Quiet: nothing at all, even on a terminal.
    EXPECT_EQ(terminalErrorOutput(
                  QStringList{QStringLiteral("combine"), QStringLiteral("-q"), QStringLiteral("--dir"), mDir.path()}
                  + slotPictures()),
              QByteArray());
    // The combine run above uses the short -q and this one the long --quiet, so both spellings and
    // both commands are covered by two runs.
    EXPECT_EQ(terminalErrorOutput({QStringLiteral("split"), QStringLiteral("--quiet"), path(QStringLiteral("out.txt")),
                                   QStringLiteral("--dir"), mDir.path()}),
              QByteArray());
}

// --dir names a folder that need not exist: combine and split make it, parents and all, and say
// which folder they could not make and why.
TEST_F(CliTest, CombineAndSplitMakeTheFolderTheyAreGiven)
{
    const QStringList pictures = slotPictures();
    // Neither "skins" nor "blue" exists yet, so two levels have to be made. The combine helper
    // also checks that making them is not announced on standard error.
    combine(pictures, path(QStringLiteral("skins/blue")));
    EXPECT_EQ(readFile(path(QStringLiteral("skins/blue/out.bmp"))), joined(pictures));

    // All paths are relative here and the program runs in the temporary folder, so both the info
    // file and the new folder must be resolved against the current folder.
    const ToolRun split = runTool({QStringLiteral("split"), QStringLiteral("skins/blue/out.txt"),
                                   QStringLiteral("--dir"), QStringLiteral("pieces/blue")},
                                  mDir.path());
    ASSERT_EQ(split.exitCode, 0) << split.err.toStdString();
    EXPECT_EQ(readFile(path(QStringLiteral("pieces/blue/ss19.bmp"))), readFile(pictures.at(18)));

    // A plain file in the middle of a path makes the folder impossible to create whatever rights
    // the user has, so the failure does not depend on who runs the test.
    writeFile(path(QStringLiteral("afile")), "not a folder");
    for (const QStringList &args :
         {QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), QStringLiteral("afile/skin")} + pictures,
          QStringList{QStringLiteral("split"), QStringLiteral("skins/blue/out.txt"), QStringLiteral("--dir"),
                      QStringLiteral("afile/pieces")}}) {
        const ToolRun run = runTool(args, mDir.path());
        EXPECT_EQ(run.exitCode, 1) << args.first().toStdString();
        // The text stops after "afile/" because the rest of the path differs between the two
        // commands: "skin" for combine and "pieces" for split.
        EXPECT_TRUE(run.err.contains(QStringLiteral("cannot create the folder 'afile/"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("a part of the path is not a folder"))) << run.err.toStdString();
    }
    // The file that stood in the way must be neither replaced by a folder nor emptied.
    EXPECT_EQ(readFile(path(QStringLiteral("afile"))), "not a folder");
}

TEST_F(CliTest, SplitCutsPiecesOfEveryLengthAtTheirBoundaries)
{
    // Empty, one byte, whole blocks and a short last block: each length rule of the statistics.
    static const int sizes[] = {0, 1, 2047, 2048, 2049, 4096, 5000};
    QStringList pictures;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        // The seven lengths repeat over the 19 slots: slot 1 gets 1 byte, slot 2 gets 2047, slot 6
        // gets 5000, slots 7 and 14 get none, and slot 19 ends the image with 4096 bytes, since 19
        // % 7 is 5.
        QByteArray bytes(sizes[n % std::size(sizes)], '\0');
        // Neighbouring bytes differ by 7 and each slot starts at another value, so a cut that is
        // off by one byte changes the content: slot 1 starts 31, 38, 45 and slot 2 starts 62, 69,
        // 76. Values above 255 wrap in the cast, which does no harm to the pattern.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(n * 31 + i * 7);
        pictures.append(path(QStringLiteral("slot%1.bin").arg(n)));
        writeFile(pictures.last(), bytes);
    }
    // These files are no pictures at all, and combine is still expected to succeed: it joins bytes
    // without decoding them.
    combine(pictures, mDir.path());

    // Run from the output folder without --dir: the pieces go to the current folder.
    const QString pieces = makeFolder(QStringLiteral("pieces"));
    // The image is named as a second argument this time, where other tests let split derive it
    // from the info file.
    const ToolRun run =
        runTool({QStringLiteral("split"), path(QStringLiteral("out.txt")), path(QStringLiteral("out.bmp"))}, pieces);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const QString piece = pieces + QStringLiteral("/ss%1.bmp").arg(n);
        // Needed for the empty slots 7 and 14: readFile gives the same empty array for a missing
        // piece, so the comparison alone would not notice one that was never written.
        ASSERT_TRUE(QFile::exists(piece)) << "slot " << n;
        EXPECT_EQ(readFile(piece), readFile(pictures.at(n - 1))) << "slot " << n;
    }
}

TEST_F(CliTest, SplitOfTooShortImageWritesNothing)
{
    combine(slotPictures(), mDir.path());
    QByteArray image = readFile(path(QStringLiteral("out.bmp")));
    // One byte less is the smallest damage: the other 18 pieces could still be cut in full, so a
    // split that checks the length piece by piece would write files before it noticed.
    image.chop(1);
    writeFile(path(QStringLiteral("out.bmp")), image);
    const QString pieces = makeFolder(QStringLiteral("pieces"));
    // An earlier piece with known content shows whether the refusal comes before the first write;
    // ss2.bmp, which did not exist, shows that no new file appears.
    writeFile(pieces + QStringLiteral("/ss1.bmp"), "earlier");

    const ToolRun run =
        runTool({QStringLiteral("split"), path(QStringLiteral("out.txt")), QStringLiteral("--dir"), pieces});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("nothing was written"))) << run.err.toStdString();
    EXPECT_EQ(readFile(pieces + QStringLiteral("/ss1.bmp")), "earlier");
    EXPECT_FALSE(QFile::exists(pieces + QStringLiteral("/ss2.bmp")));
}

TEST_F(CliTest, SplitRefusesToOverwriteTheImageItCuts)
{
    combine(slotPictures(), mDir.path());
    const QString image = path(QStringLiteral("ss3.bmp"));
    // The image takes the name split gives to its third piece. Without the refusal, pieces 1 and 2
    // would be written and then piece 3 would replace the very image being read.
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("out.bmp")), image));
    const QByteArray bytes = readFile(image);

    const ToolRun run =
        runTool({QStringLiteral("split"), path(QStringLiteral("out.txt")), QStringLiteral("ss3.bmp")}, mDir.path());
    EXPECT_EQ(run.exitCode, 1);
    // The two paths are spelled differently, "./ss3.bmp" for the piece and "ss3.bmp" for the
    // argument, so the program has to recognise the same file and not just the same text.
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("./ss3.bmp is the file ss3.bmp being split, so it cannot be overwritten")))
        << run.err.toStdString();
    EXPECT_EQ(readFile(image), bytes);
    // The clash is with the third piece, yet the first must not exist either: all names are
    // checked before anything is written.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ss1.bmp"))));
}

TEST_F(CliTest, SplitRefusesUnusableStatisticsAndNamesTheLine)
{
    combine(slotPictures(), mDir.path());
    QList<QByteArray> lines = crlfLines(readFile(path(QStringLiteral("out.txt"))));
    lines[41] = "abc"; // read count of slot 4
    writeFile(path(QStringLiteral("out.txt")), crlfJoined(lines));
    const QString pieces = makeFolder(QStringLiteral("pieces"));

    const ToolRun run =
        runTool({QStringLiteral("split"), path(QStringLiteral("out.txt")), QStringLiteral("--dir"), pieces});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("line 42: 'abc' is not a whole number."))) << run.err.toStdString();
    // The bad value belongs to slot 4, but slots 1 to 3 must not be written either.
    EXPECT_TRUE(QDir(pieces).isEmpty());
}

TEST_F(CliTest, SplitOfMissingInfoFileFails)
{
    const ToolRun run = runTool({QStringLiteral("split"), path(QStringLiteral("none.txt"))}, mDir.path());
    EXPECT_EQ(run.exitCode, 1);
    // The message has to carry the path as it was given, which here is the full one.
    EXPECT_TRUE(run.err.contains(path(QStringLiteral("none.txt")))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ss1.bmp"))));
}

// The window's Combine and novu-skin combine of the same values write the same two files.
struct SameValuesCase
{
    // Shown by PrintTo in the test output. The suite is instantiated without a name generator, so
    // the test names themselves end in the row's number.
    const char *name;
    // Applied to a project that already has its 19 picture paths and otherwise holds its defaults.
    std::function<void(SkinProject &)> edit;
};

// googletest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as the struct. Without it a failure would print the raw bytes of the row.
void PrintTo(const SameValuesCase &row, std::ostream *os)
{
    *os << row.name;
}

// CliTest brings the temporary folder and the helpers, and the interface adds GetParam; both are
// needed, so the class cannot simply derive from TestWithParam.
class SameAsWindowTest : public CliTest, public testing::WithParamInterface<SameValuesCase>
{ };

TEST_P(SameAsWindowTest, CombineWritesWhatTheWindowWrites)
{
    const QStringList pictures = slotPictures();
    SkinProject project;
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        project.setSlotPath(n, pictures.at(n - 1));
    GetParam().edit(project);
    const QString window = makeFolder(QStringLiteral("window"));
    // The window's side runs in this process through the builder, and the command line's side as a
    // separate program, each into a folder of its own because both write files of the same names.
    SkinBuilder builder(window + u'/');
    NoProgress progress;
    builder.combine(project, progress);
    const QString name = project.outputName();

    // The command line gets the values through the info file the window wrote.
    const QString tool = makeFolder(QStringLiteral("tool"));
    // The output name decides whether the tool is given the info file. A row that edits values
    // therefore has to change the output name as well, or the tool would combine with its defaults
    // and the files would differ.
    const bool edited = name != u"out";
    combine(pictures, tool,
            edited ? QStringList{QStringLiteral("--info"), window + u'/' + name + QStringLiteral(".txt")}
                   : QStringList{});

    for (const QString &extension : {QStringLiteral(".bmp"), QStringLiteral(".txt")}) {
        const QByteArray expected = readFile(window + u'/' + name + extension);
        // If the window's side wrote nothing, readFile would give an empty array for both sides
        // and the comparison would pass; this stops the test before that.
        ASSERT_FALSE(expected.isEmpty()) << extension.toStdString();
        EXPECT_EQ(readFile(tool + u'/' + name + extension), expected) << extension.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Values, SameAsWindowTest,
                         testing::Values(SameValuesCase{"Defaults", [](SkinProject &) {}},
                                         SameValuesCase{"Edited", [](SkinProject &p) {
                                                            // Texts rather than clean numbers are chosen on
                                                            // purpose: a leading space, a plus sign, letters and
                                                            // a negative number. They must come through the info
                                                            // file unchanged, so a tool that parsed and printed
                                                            // them anew would turn " 12" into "12" and fail.
                                                            p.setCoord(1, QStringLiteral(" 12"));
                                                            p.setCoord(2, QStringLiteral("+5"));
                                                            p.setCoord(21, QStringLiteral("abc"));
                                                            p.setCoord(38, QStringLiteral("-20"));
                                                            // A character outside ASCII, so both sides have to
                                                            // read and write the info file in the same encoding.
                                                            p.setValue(20, QStringLiteral("左"));
                                                            p.setValue(33, QStringLiteral("255"));
                                                            // An empty value still needs its own line in the
                                                            // info file; if it were dropped, all the lines after
                                                            // it would move up by one.
                                                            p.setValue(37, QString());
                                                            // Needed for more than the file name: it makes the
                                                            // test pass the info file to the tool.
                                                            p.setOutputName(QStringLiteral("skin"));
                                                        }}));

TEST_F(CliTest, CombineTakesThePicturesFromASettingsFile)
{
    const QStringList pictures = slotPictures();
    QByteArray ini = "[tavi]\r\n";
    // The keys run from file19 down to file1, so a reader that took the pictures in file order
    // would join them backwards and the comparison with the image would fail.
    for (int n = SkinProject::SlotCount; n >= 1; --n) // key order does not matter
        ini += "file" + QByteArray::number(n) + '=' + pictures.at(n - 1).toUtf8() + "\r\n";
    // A folder that does not exist, while the results are still expected in the folder given with
    // --dir.
    ini += "defdir=/nowhere/\r\n";
    writeFile(path(QStringLiteral("tavi.ini")), ini);

    // The picture list stays empty because combine accepts either pictures or --settings and
    // refuses both together.
    combine({}, mDir.path(), {QStringLiteral("--settings"), path(QStringLiteral("tavi.ini"))});
    EXPECT_EQ(readFile(path(QStringLiteral("out.bmp"))), joined(pictures));
    EXPECT_EQ(readFile(path(QStringLiteral("tavi.ini"))), ini); // only read
}

TEST_F(CliTest, OutputOptionNamesTheFilesOverTheInfoFilesName)
{
    const QStringList pictures = slotPictures();
    // Leaves an info file whose last line says "first", which the second run reads. The option is
    // written with a space here and with an equals sign there, so both forms are covered.
    combine(pictures, mDir.path(), {QStringLiteral("--output"), QStringLiteral("first")});
    const QString other = makeFolder(QStringLiteral("other"));
    combine(pictures, other,
            {QStringLiteral("--info"), path(QStringLiteral("first.txt")), QStringLiteral("--output=second")});
    const QList<QByteArray> lines = crlfLines(readFile(other + QStringLiteral("/second.txt")));
    ASSERT_EQ(lines.size(), 95);
    // The output name is the last of the 95 lines. It has to follow the option as well, or the new
    // info file would name the files of the first run.
    EXPECT_EQ(lines.last(), "second");
    EXPECT_FALSE(QFile::exists(other + QStringLiteral("/first.txt")));
}

TEST_F(CliTest, CombineWithAMissingPictureFailsAndKeepsTheEarlierPair)
{
    writeFile(path(QStringLiteral("out.bmp")), "earlier image");
    writeFile(path(QStringLiteral("out.txt")), "earlier info");
    QStringList pictures = slotPictures();
    // Index 6 is slot 7, so six readable pictures come before the missing one. A combine that
    // wrote straight into out.bmp would have destroyed the earlier image by then.
    pictures[6] = path(QStringLiteral("missing.bmp"));

    const ToolRun run =
        runTool(QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), mDir.path()} + pictures);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("novu-skin: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("missing.bmp"))) << run.err.toStdString();
    // Both files must survive, because a new image beside an old info file would be a pair that no
    // longer fits together.
    EXPECT_EQ(readFile(path(QStringLiteral("out.bmp"))), "earlier image");
    EXPECT_EQ(readFile(path(QStringLiteral("out.txt"))), "earlier info");
}

// A picture given by mistake as the info file reads as texts the info file cannot hold: refused,
// quoting a short head of the offending text rather than kilobytes of picture.
TEST_F(CliTest, CombineWithAPictureAsTheInfoFileFailsBriefly)
{
    // The 19 pictures are good, so the info file is the one thing wrong with this command line.
    const ToolRun run = runTool(QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), mDir.path(),
                                            QStringLiteral("--info"), corpus(QStringLiteral("bmp/g/pal8.bmp"))}
                                + slotPictures());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("is not a skin info file (line 1 holds a byte that is no text")))
        << run.err.toStdString();
    // The limit covers the whole message, including the path of the file, so it leaves room for a
    // short quotation only.
    EXPECT_LT(run.err.size(), 300) << run.err.toStdString();
    EXPECT_TRUE(QDir(mDir.path()).isEmpty());
}

TEST_F(CliTest, CombineFromAMissingSettingsFileFails)
{
    // This is exit code 1 and not 2: the command line is well formed and the failure comes from
    // the file it names.
    const ToolRun run = runTool({QStringLiteral("combine"), QStringLiteral("--settings"),
                                 path(QStringLiteral("tavi.ini")), QStringLiteral("--dir"), mDir.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(path(QStringLiteral("tavi.ini")))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.bmp"))));
}

// Command lines that do not fit: exit 2, a pointer to the help, nothing written.
struct UsageCase
{
    const char *name;
    // A function and not a ready list, because the rows are built when the tests are registered;
    // the picture paths are asked for when the test runs and passed in then. Rows that need no
    // picture ignore them.
    std::function<QStringList(const QStringList &pictures)> args;
    // A part of the expected message, in UTF-8; the pointer to the help that follows it is checked
    // by the test for all rows.
    const char *message;
};

void PrintTo(const UsageCase &row, std::ostream *os)
{
    *os << row.name;
}

class UsageTest : public CliTest, public testing::WithParamInterface<UsageCase>
{ };

TEST_P(UsageTest, IsRefusedWithExitTwo)
{
    // The program runs in the empty temporary folder, so a file written to the current folder by a
    // wrongly accepted command would be noticed at the end.
    const ToolRun run = runTool(GetParam().args(slotPictures()), mDir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("--help' for more information."))) << run.err.toStdString();
    // Usage errors belong on standard error alone, so a script reading standard output does not
    // get a message in place of data.
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(QDir(mDir.path()).isEmpty());
}

// Returns by value, so a row can append further arguments to the result with << and hand back its
// own list.
QStringList combineWith(const QStringList &pictures)
{
    return QStringList{QStringLiteral("combine")} + pictures;
}

// Most rows break one rule in an otherwise sensible command. The picture counts are made from the
// 19 given: mid(1) drops the first and leaves 18, and adding mid(0, 1) repeats the first and gives
// 20.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageTest,
    testing::Values(
        UsageCase{"EighteenPictures", [](const QStringList &p) { return combineWith(p.mid(1)); },
                  "combine needs exactly 19 pictures, not 18"},
        UsageCase{"TwentyPictures", [](const QStringList &p) { return combineWith(p + p.mid(0, 1)); },
                  "combine needs exactly 19 pictures, not 20"},
        UsageCase{"PicturesAndSettings",
                  [](const QStringList &p) {
                      // tavi.ini does not exist, and the expected code is still 2: the conflict
                      // has to be found before the settings file is opened, which would fail with
                      // 1.
                      return combineWith(p) << QStringLiteral("--settings") << QStringLiteral("tavi.ini");
                  },
                  "not both"},
        UsageCase{"UnknownOption", [](const QStringList &p) { return combineWith(p) << QStringLiteral("--colour"); },
                  "unrecognized option '--colour'"},
        UsageCase{"OptionWithoutValue", [](const QStringList &p) { return combineWith(p) << QStringLiteral("--dir"); },
                  "option '--dir' requires an argument"},
        UsageCase{"SplitWithoutInfo", [](const QStringList &) { return QStringList{QStringLiteral("split")}; },
                  "split needs INFO"},
        UsageCase{"CheckWithThreeFiles",
                  [](const QStringList &p) { return QStringList{QStringLiteral("check")} + p.mid(0, 3); },
                  "check needs INFO"},
        UsageCase{"ProbeWithoutPicture", [](const QStringList &) { return QStringList{QStringLiteral("probe")}; },
                  "probe needs at least one PICTURE"},
        UsageCase{"RenderWithoutOut",
                  [](const QStringList &p) { return QStringList{QStringLiteral("render")} + p.mid(0, 1); },
                  "render needs PICTURE and OUT"},
        UsageCase{"RenderWithThreeFiles",
                  [](const QStringList &p) {
                      // + binds tighter than <<, so the list is "render", two pictures and then
                      // out.png: three files where two are allowed.
                      return QStringList{QStringLiteral("render")} + p.mid(0, 2) << QStringLiteral("out.png");
                  },
                  "render needs PICTURE and OUT"},
        UsageCase{"RenderWithAnOption",
                  [](const QStringList &p) {
                      // The files alone would be a valid render command, so the refusal can come
                      // only from the option. Options belong to single commands, and --quiet is
                      // accepted by combine and split.
                      return QStringList{QStringLiteral("render"), QStringLiteral("--quiet")} + p.mid(0, 1)
                          << QStringLiteral("out.png");
                  },
                  "unrecognized option '--quiet'"},
        UsageCase{"RenderIntoAFolderWithoutPicture",
                  [](const QStringList &) {
                      // With --dir the rule for the remaining arguments changes from one picture
                      // and one output to any number of pictures, so the message differs from the
                      // one in the rows above.
                      return QStringList{QStringLiteral("render"), QStringLiteral("--dir"), QStringLiteral("out")};
                  },
                  "render --dir needs at least one PICTURE"},
        UsageCase{"NoCommand", [](const QStringList &) { return QStringList{}; }, "missing command"},
        UsageCase{"UnknownCommand", [](const QStringList &) { return QStringList{QStringLiteral("join")}; },
                  "unknown command 'join'"},
        UsageCase{"FlagWithValue",
                  [](const QStringList &p) {
                      // An option that takes no value must refuse one instead of silently ignoring
                      // "yes".
                      return QStringList{QStringLiteral("probe"), QStringLiteral("--json=yes")} + p;
                  },
                  "option '--json' doesn't allow an argument"},
        UsageCase{"QuietForCheck",
                  [](const QStringList &p) {
                      return QStringList{QStringLiteral("check"), QStringLiteral("-q")} + p.mid(0, 1);
                  },
                  "unrecognized option '-q'"},
        UsageCase{"JsonForCombine", [](const QStringList &p) { return combineWith(p) << QStringLiteral("--json"); },
                  "unrecognized option '--json'"}));

// One row of check's table: slot, offset, length, kind, width x height.
struct TableRow
{
    // Kept as the printed text, so the tests compare what a user sees. The slot is not stored,
    // because a row's position in the list gives it.
    QString offset, length, kind, size;
};

// Picks the table rows out of the output and skips headings and other lines. A line counts when
// its first cell is the next slot number expected, so a list of 19 rows proves that slots 1 to 19
// appeared in that order.
QList<TableRow> tableRows(const QString &out)
{
    QList<TableRow> rows;
    for (const QString &line : out.split(u'\n')) {
        // simplified() turns the padding between columns into single spaces. A line such as "1   0
        // 500   bmp   127 x 64" becomes seven cells, and the last three are joined again into "127
        // x 64".
        const QStringList cells = line.simplified().split(u' ');
        if (cells.size() >= 4 && cells.at(0) == QString::number(rows.size() + 1))
            rows.append({cells.at(1), cells.at(2), cells.at(3), cells.mid(4).join(u' ')});
    }
    return rows;
}

TEST_F(CliTest, CheckPassesForACombinedPairAndShowsEachPieceAsProbeSeesItsPicture)
{
    const QStringList pictures = slotPictures();
    combine(pictures, mDir.path());
    const ToolRun run = runTool({QStringLiteral("check"), path(QStringLiteral("out.txt"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    const QList<TableRow> rows = tableRows(run.out);
    ASSERT_EQ(rows.size(), SkinProject::SlotCount) << run.out.toStdString();

    // probe reads the original files and check reads the pieces inside the image, so equal sizes
    // show that the pieces were cut and decoded correctly.
    const ToolRun probe = runTool(QStringList{QStringLiteral("probe")} + pictures);
    ASSERT_EQ(probe.exitCode, 0) << probe.err.toStdString();
    const QStringList sizes = probe.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(sizes.size(), SkinProject::SlotCount);
    // Pieces follow each other without gaps, so the offset of a slot is the sum of the lengths
    // before it, starting at 0 for slot 1.
    qint64 offset = 0;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const TableRow &row = rows.at(n - 1);
        const QString picture = pictures.at(n - 1);
        EXPECT_EQ(row.offset, QString::number(offset)) << "slot " << n;
        EXPECT_EQ(row.length, QString::number(QFile(picture).size())) << "slot " << n;
        // Relies on the test pictures having three-letter extensions in lower case that name their
        // real kind; check has no file name to go by for a piece.
        EXPECT_EQ(row.kind, picture.right(3)) << "slot " << n;
        // Rebuilds the line probe prints, path, colon and size, so both commands have to write
        // sizes in the same form.
        EXPECT_EQ(picture + QStringLiteral(": ") + row.size, sizes.at(n - 1)) << "slot " << n;
        offset += QFile(picture).size();
    }
    // A fixed value besides the comparison, in case both commands should show the same wrong size.
    EXPECT_TRUE(rows.first().size == u"127 x 64");
}

// The pieces are decoded in memory: a temporary folder that takes no files changes nothing, and
// nothing is left in it (Qt's runtime folder, which Gui makes there when none is set, aside).
TEST_F(CliTest, CheckWritesNothingEvenForTemporaryFiles)
{
    combine(slotPictures(), mDir.path());
    const QString closed = makeFolder(QStringLiteral("closed"));
    // Readable and searchable but not writable, so creating a temporary file there fails for an
    // ordinary user. The check for emptiness at the end catches leftovers where the permissions do
    // not hold.
    ASSERT_TRUE(QFile::setPermissions(closed, QFile::ReadOwner | QFile::ExeOwner));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), closed);
    const QString runtime = makeFolder(QStringLiteral("runtime"));
    // Qt expects its runtime folder to be open to the owner alone and complains about other
    // permissions, so it is set up exactly that way and apart from the closed folder.
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    process.setProcessEnvironment(environment);
    // Started directly and not through the combine-style helpers, because the program needs a
    // changed environment.
    process.start(QStringLiteral(NOVU_SKIN_EXE), {QStringLiteral("check"), path(QStringLiteral("out.txt"))});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QDir(closed).isEmpty());
    // Gives the folder its write permission back before the fixture clears up the temporary
    // directory.
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A damaged pair: what is changed, and the problem check must name.
struct DamageCase
{
    const char *name;
    // Changes the lines and the image in place; a row touches the one it needs and leaves the
    // other as combine wrote it.
    std::function<void(QList<QByteArray> &info, QByteArray &image)> damage;
    const char *problem;
};

void PrintTo(const DamageCase &row, std::ostream *os)
{
    *os << row.name;
}

class CheckDamageTest : public CliTest, public testing::WithParamInterface<DamageCase>
{ };

TEST_P(CheckDamageTest, FailsNamingTheProblem)
{
    combine(slotPictures(), mDir.path());
    QList<QByteArray> info = crlfLines(readFile(path(QStringLiteral("out.txt"))));
    QByteArray image = readFile(path(QStringLiteral("out.bmp")));
    GetParam().damage(info, image);
    QByteArray infoBytes = crlfJoined(info);
    // Joining would add CR LF to the single entry, which would spoil a row that needs a file
    // without any CR. Such a row puts the complete bytes, line ends included, into one entry.
    if (info.size() == 1) // the damage rewrote the whole file into one "line"
        infoBytes = info.first();
    // The damaged copies get new names that do not match each other, so both have to be given to
    // check and the intact pair stays untouched.
    writeFile(path(QStringLiteral("info.txt")), infoBytes);
    writeFile(path(QStringLiteral("image.bin")), image);

    const ToolRun run =
        runTool({QStringLiteral("check"), path(QStringLiteral("info.txt")), path(QStringLiteral("image.bin"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().problem))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("problem(s) found"))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CheckDamageTest,
    testing::Values(DamageCase{"TruncatedImage", [](QList<QByteArray> &, QByteArray &image) { image.chop(10); },
                               "but the read statistics add up to"},
                    DamageCase{"GrownReadCount",
                               [](QList<QByteArray> &info, QByteArray &) {
                                   // Index 38 is the read count of slot 1. One more read makes the
                                   // statistics add up to more bytes than the image has, while the
                                   // value itself is still allowed.
                                   info[38] = QByteArray::number(info[38].toInt() + 1);
                               },
                               "but the read statistics add up to"},
                    DamageCase{"ReadCountZero", [](QList<QByteArray> &info, QByteArray &) { info[44] = "0"; },
                               "slot 7: read count 0 (line 45) is below 1"},
                    DamageCase{"TailTooLarge", [](QList<QByteArray> &info, QByteArray &) { info[59] = "2048"; },
                               "slot 3: last block size 2048 (line 60) is outside 0..2047"},
                    DamageCase{"TailWithOneRead",
                               [](QList<QByteArray> &info, QByteArray &) {
                                   // Both values belong to slot 2, indexes 37 + 2 and 56 + 2. Each
                                   // is allowed on its own; the problem is the combination, since
                                   // a partial last block cannot come with a single read.
                                   info[39] = "1";
                                   info[58] = "5";
                               },
                               "slot 2: last block size 5 (line 59) needs a read count of at least 2, not 1"},
                    DamageCase{"StatisticNotANumber", [](QList<QByteArray> &info, QByteArray &) { info[75] = "12a"; },
                               "(line 76, '12a', is no whole number of the read statistics)"},
                    DamageCase{"StatisticWithSign",
                               [](QList<QByteArray> &info, QByteArray &) { info[40] = '+' + info[40]; }, "line 41: '+"},
                    DamageCase{"MissingLine", [](QList<QByteArray> &info, QByteArray &) { info.removeLast(); },
                               "(it has only 94 lines, and line 95 is missing)"},
                    DamageCase{"ExtraLine", [](QList<QByteArray> &info, QByteArray &) { info.append("more"); },
                               "(it has lines after line 95)"},
                    DamageCase{"LineFeedsOnly",
                               [](QList<QByteArray> &info, QByteArray &) {
                                   // Drops the last line and makes one entry of the rest with LF
                                   // ends, so the file is written without any CR. It also lacks a
                                   // line, because an LF file with all 95 values would be
                                   // accepted.
                                   info.removeLast();
                                   info = {info.join('\n') + '\n'};
                               },
                               "(counted by line feeds alone it has only 94 lines, and line 95 is missing)"},
                    DamageCase{"LineFeedInACarriageReturnLine",
                               [](QList<QByteArray> &info, QByteArray &) { info[80] = info[80] + "\nmore"; },
                               "line 81 holds a line feed without a carriage return"},
                    DamageCase{"CarriageReturnWithoutLineFeed",
                               [](QList<QByteArray> &info, QByteArray &) {
                                   info[3] += '\r' + info[4];
                                   info.removeAt(4);
                               },
                               "line 4 ends with CR but no LF"},
                    DamageCase{"PieceNotAPicture", [](QList<QByteArray> &, QByteArray &image) { image[24630] = 'X'; },
                               "slot 2: the piece is no bmp, ico, emf or wmf picture"}));

TEST_F(CliTest, CheckNamesTheProblemsInTheOrderOfTheLines)
{
    combine(slotPictures(), mDir.path());
    QList<QByteArray> lines = crlfLines(readFile(path(QStringLiteral("out.txt"))));
    // A bad read count of slot 3 and a bad last block size of slot 4: the two stand in different
    // blocks of the file, 20 lines apart.
    lines[40] = "0";    // read count of slot 3
    lines[60] = "2048"; // last block size of slot 4
    writeFile(path(QStringLiteral("out.txt")), crlfJoined(lines));
    const ToolRun run = runTool({QStringLiteral("check"), path(QStringLiteral("out.txt"))});
    EXPECT_EQ(run.exitCode, 1);
    const qsizetype first = run.err.indexOf(QStringLiteral("(line 41)"));
    const qsizetype second = run.err.indexOf(QStringLiteral("(line 61)"));
    // indexOf gives -1 for a text that is not found. first must be at least 0 and second greater
    // than it, so this one condition proves that both problems are named and in the right order.
    EXPECT_TRUE(first >= 0 && second > first) << run.err.toStdString();
}

// Check reads the info file as combine --info does: LF-only lines that give the 95 values are
// those values, and a file combine --info refuses is that one problem, in its words.
TEST_F(CliTest, CheckTakesTheInfoFileThatCombineTakesAndRefusesTheOneItRefuses)
{
    combine(slotPictures(), mDir.path());
    const QList<QByteArray> lines = crlfLines(readFile(path(QStringLiteral("out.txt"))));
    // The info file is replaced by the same 95 values with LF ends; the image beside it stays as
    // it was, so nothing but the line ends can cause a problem.
    writeFile(path(QStringLiteral("out.txt")), lines.join('\n') + '\n');
    const ToolRun lfOnly = runTool({QStringLiteral("check"), path(QStringLiteral("out.txt"))});
    EXPECT_EQ(lfOnly.exitCode, 0) << lfOnly.err.toStdString();
    EXPECT_EQ(lfOnly.err, QString());
    EXPECT_EQ(tableRows(lfOnly.out).size(), SkinProject::SlotCount) << lfOnly.out.toStdString();

    QList<QByteArray> shifted = lines;
    shifted[41] = "x"; // read count of slot 4
    shifted[59] = "y"; // last block size of slot 3
    // Four ways to be refused: two values that are no numbers, a file with its first line missing,
    // one with an extra empty line at the end, and a picture. The second and third have LF ends,
    // so their lines are counted by line feeds.
    const QList<QByteArray> refused{crlfJoined(shifted), lines.mid(1).join('\n') + '\n', lines.join('\n') + "\n\n",
                                    readFile(corpus(QStringLiteral("bmp/g/pal8.bmp")))};
    for (const QByteArray &bytes : refused) {
        const QString info = path(QStringLiteral("refused.txt"));
        writeFile(info, bytes);
        // The output folder is the same in each round; that works because the combine is expected
        // to fail and write nothing the next round could meet.
        const ToolRun combined = runTool(QStringList{QStringLiteral("combine"), QStringLiteral("--dir"),
                                                     makeFolder(QStringLiteral("out")), QStringLiteral("--info"), info}
                                         + slotPictures());
        ASSERT_EQ(combined.exitCode, 1) << combined.err.toStdString();
        // Takes everything after the program's prefix, so the text can be looked for in the output
        // of check, which may put something else around it. The trimming removes the line end.
        const QString message = combined.err.section(QStringLiteral("novu-skin: "), 1).trimmed();
        ASSERT_FALSE(message.isEmpty()) << combined.err.toStdString();

        // The image is the intact one from the first combine, so the info file must be the only
        // reason for a problem.
        const ToolRun run = runTool({QStringLiteral("check"), info, path(QStringLiteral("out.bmp"))});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString() << " / " << message.toStdString();
        // The first refused file has two bad values and still counts as one problem: a file that
        // cannot be used is refused as a whole, without going on to check slots.
        EXPECT_TRUE(run.err.contains(QStringLiteral("1 problem(s) found"))) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
}

TEST_F(CliTest, CheckNamesAPieceThatDoesNotLoadWithTheLoadersOwnError)
{
    QStringList pictures = slotPictures();
    // Index 4 is slot 5. combine takes the broken bitmap because it does not decode pictures, so
    // the problem first shows when check loads the piece.
    pictures[4] = corpus(QStringLiteral("bmp/b/badbitcount.bmp"));
    combine(pictures, mDir.path());
    const ToolRun probe = runTool({QStringLiteral("probe"), pictures.at(4)});
    ASSERT_EQ(probe.exitCode, 1);
    // The line reads "novu-skin: ", the path, ": " and the error. Section 2 to the end is the
    // error, and it stays whole even if it contains another colon and space.
    const QString error = probe.err.section(QStringLiteral(": "), 2).trimmed();
    ASSERT_FALSE(error.isEmpty()) << probe.err.toStdString();

    const ToolRun run = runTool({QStringLiteral("check"), path(QStringLiteral("out.txt"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("slot 5: ") + error)) << run.err.toStdString();
    // A piece that does not load still gets its row, and the slots after it are shown as well.
    EXPECT_EQ(tableRows(run.out).size(), SkinProject::SlotCount);
}

TEST_F(CliTest, CheckOfAMissingImageFails)
{
    combine(slotPictures(), mDir.path());
    // check is given the info file alone, so it has to derive the image's name from it and then
    // name the missing file in its message.
    QFile::remove(path(QStringLiteral("out.bmp")));
    const ToolRun run = runTool({QStringLiteral("check"), path(QStringLiteral("out.txt"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(path(QStringLiteral("out.bmp")))) << run.err.toStdString();
}

// probe prints the size, or the error text exactly as the window's report shows it (to a Japanese
// user, in the window's language).
TEST_F(CliTest, ProbeShowsSizesAndTheWindowsErrors)
{
    const QString good = corpus(QStringLiteral("bmp/g/pal8.bmp"));
    const QString text = path(QStringLiteral("notes.txt"));
    writeFile(text, "hello");
    const QString fake = path(QStringLiteral("fake.bmp"));
    // The extension is accepted, so the failure has to come from the content; notes.txt fails by
    // its extension and missing.ico at opening.
    writeFile(fake, "PNG, not a bitmap");
    const QString missing = path(QStringLiteral("missing.ico"));

    const ToolRun probe = runTool({QStringLiteral("probe"), good, text, fake, missing, QStringLiteral("noextension")},
                                  mDir.path(), Japanese);
    EXPECT_EQ(probe.exitCode, 1);
    // The good picture is still printed although others fail, and nothing about the failures goes
    // to standard output.
    EXPECT_EQ(probe.out, good + QStringLiteral(": 127 x 64\n"));
    const QStringList errors = probe.err.split(u'\n', Qt::SkipEmptyParts);
    // One line per failure in the order of the arguments. arg() replaces every %1 of a text, so
    // the path in the third line fills both places. A name without an extension is reported with a
    // bare dot.
    const QStringList expected = {
        QStringLiteral("novu-skin: %1: 拡張子 .txt の画像形式は処理できません.").arg(text),
        QStringLiteral("novu-skin: %1: ビットマップイメージが不正です.").arg(fake),
        QStringLiteral("novu-skin: %1: ファイル %1 は開けません.").arg(missing),
        QStringLiteral("novu-skin: noextension: 拡張子 . の画像形式は処理できません."),
    };
    EXPECT_EQ(errors, expected);
}

// Output that does not reach standard output is a failure, told on standard error.
struct FullOutputCase
{
    const char *name;
    // A leading @ marks a path below the test corpus, which is resolved when the test runs and not
    // while the table is being built.
    QStringList args;
};

void PrintTo(const FullOutputCase &row, std::ostream *os)
{
    *os << row.name;
}

// Not based on CliTest, because these commands need no folder of their own: their output goes to a
// device and their pictures come from the corpus.
class FullOutputTest : public testing::TestWithParam<FullOutputCase>
{ };

TEST_P(FullOutputTest, FailsWithTheReason)
{
    NOVU_POSIX_ONLY("/dev/full");
    QProcess process;
    process.setProgram(QStringLiteral(NOVU_SKIN_EXE));
    QStringList args;
    for (const QString &arg : GetParam().args)
        args.append(arg.startsWith(u'@') ? corpus(arg.mid(1)) : arg);
    process.setArguments(args);
    // On /dev/full each write fails as on a full disk. The program must notice this even when its
    // output is buffered and the error turns up as late as the final flush, or it would end with 0
    // after losing the text.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start();
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("novu-skin: write error: No space left on device"));
}

// Covers the help and version texts as well as real results, since a lost help text counts as a
// failure too.
INSTANTIATE_TEST_SUITE_P(
    Commands, FullOutputTest,
    testing::Values(FullOutputCase{"Help", {QStringLiteral("--help")}},
                    FullOutputCase{"Version", {QStringLiteral("--version")}},
                    FullOutputCase{"CommandHelp", {QStringLiteral("combine"), QStringLiteral("--help")}},
                    FullOutputCase{"Probe", {QStringLiteral("probe"), QStringLiteral("@bmp/g/pal8.bmp")}},
                    FullOutputCase{
                        "ProbeJson",
                        {QStringLiteral("probe"), QStringLiteral("--json"), QStringLiteral("@bmp/g/pal8.bmp")}}));

// Separate from the table above because check needs a combined pair, which has to be made in a
// temporary folder first.
TEST_F(CliTest, CheckOfAFullOutputFails)
{
    NOVU_POSIX_ONLY("/dev/full");
    combine(slotPictures(), mDir.path());
    QProcess process;
    process.setProgram(QStringLiteral(NOVU_SKIN_EXE));
    process.setArguments({QStringLiteral("check"), path(QStringLiteral("out.txt"))});
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start();
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("write error"));
}

// The output must be one complete object per line, so each line is parsed on its own. A line that
// is no object fails the test and still adds an empty object, which keeps the positions of the
// others right.
QList<QJsonObject> jsonLines(const QString &out)
{
    QList<QJsonObject> objects;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_TRUE(document.isObject()) << line.toStdString() << ": " << error.errorString().toStdString();
        objects.append(document.object());
    }
    return objects;
}

TEST_F(CliTest, ProbeAsJsonGivesOneObjectPerPicture)
{
    const QString good = corpus(QStringLiteral("wmf/g/libwmf-arrow01.wmf"));
    const QString text = path(QStringLiteral("notes.txt"));
    writeFile(text, "hello");
    const ToolRun run = runTool({QStringLiteral("probe"), QStringLiteral("--json"), good, text});
    // One picture of two fails, and that is enough for exit code 1, while both still get their
    // object.
    EXPECT_EQ(run.exitCode, 1);
    const QList<QJsonObject> objects = jsonLines(run.out);
    ASSERT_EQ(objects.size(), 2) << run.out.toStdString();
    // Compares whole objects, so an additional or missing key fails as well; the order of keys
    // does not matter to QJsonObject.
    EXPECT_EQ(
        objects[0],
        (QJsonObject{{QStringLiteral("file"), good}, {QStringLiteral("width"), 169}, {QStringLiteral("height"), 158}}));
    // The error inside the JSON is in the window's Japanese even though this run was not started
    // for a Japanese user, so a script sees the same text whatever the language. The message on
    // standard error does follow the language.
    EXPECT_EQ(objects[1],
              (QJsonObject{{QStringLiteral("file"), text},
                           {QStringLiteral("error"), QStringLiteral("拡張子 .txt の画像形式は処理できません.")}}));
    EXPECT_TRUE(run.err.contains(QStringLiteral("pictures of the extension .txt cannot be handled.")))
        << "errors still go to standard error, in the user's language";
}

TEST_F(CliTest, CheckAsJsonGivesOneObjectPerPieceThenThePair)
{
    QStringList pictures = slotPictures();
    pictures[4] = corpus(QStringLiteral("bmp/b/badbitcount.bmp"));
    combine(pictures, mDir.path());
    QByteArray image = readFile(path(QStringLiteral("out.bmp")));
    // Four bytes that belong to no piece. Together with the broken slot 5 this gives one problem
    // of a piece and one of the pair, and the test checks that each is reported in its own place.
    image.append("tail");
    writeFile(path(QStringLiteral("out.bmp")), image);

    const ToolRun run = runTool({QStringLiteral("check"), QStringLiteral("--json"), path(QStringLiteral("out.txt"))});
    EXPECT_EQ(run.exitCode, 1);
    const QList<QJsonObject> objects = jsonLines(run.out);
    // 19 pieces and one object for the pair, 20 in all, with the pair last.
    ASSERT_EQ(objects.size(), SkinProject::SlotCount + 1) << run.out.toStdString();
    EXPECT_EQ(objects[0],
              (QJsonObject{{QStringLiteral("slot"), 1},
                           {QStringLiteral("offset"), 0},
                           {QStringLiteral("length"), QFile(pictures.at(0)).size()},
                           {QStringLiteral("kind"), QStringLiteral("bmp")},
                           {QStringLiteral("width"), 127},
                           {QStringLiteral("height"), 64},
                           {QStringLiteral("problems"), QJsonArray()}}));
    const QJsonObject broken = objects[4];
    EXPECT_EQ(broken.value(QStringLiteral("slot")), 5);
    EXPECT_EQ(broken.value(QStringLiteral("kind")), QStringLiteral("bmp"));
    // value() gives undefined and not null for a missing key, so this also proves that the key is
    // there when the size is unknown.
    EXPECT_TRUE(broken.value(QStringLiteral("width")).isNull());
    EXPECT_TRUE(broken.value(QStringLiteral("height")).isNull());
    EXPECT_EQ(broken.value(QStringLiteral("problems")).toArray().size(), 1);
    const QJsonObject pair = objects.last();
    EXPECT_EQ(pair.value(QStringLiteral("info")), path(QStringLiteral("out.txt")));
    EXPECT_EQ(pair.value(QStringLiteral("image")), path(QStringLiteral("out.bmp")));
    const QJsonArray problems = pair.value(QStringLiteral("problems")).toArray();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].toString().contains(QStringLiteral("but the read statistics add up to")))
        << problems[0].toString().toStdString();
    // The closing sentence meant for people must not get into the JSON lines, where it would break
    // a parser.
    EXPECT_FALSE(run.out.contains(QStringLiteral("no problems found")));
}

// The commands that load no picture start no more of Qt than its core: the Gui libraries are
// loaded by the picture commands alone.
TEST(CliStartTest, OnlyThePictureCommandsLoadQtGui)
{
    NOVU_POSIX_ONLY("the dynamic loader's LD_DEBUG");
    // With LD_DEBUG=files the dynamic loader of glibc reports the libraries it loads on standard
    // error, so the name of the Gui library appears there exactly when it was loaded.
    const auto loadsGui = [](const QStringList &args) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(NOVU_SKIN_EXE), args);
        process.waitForFinished(120000);
        return process.readAllStandardError().contains("libQt6Gui.so");
    };
    EXPECT_FALSE(loadsGui({QStringLiteral("--version")}));
    EXPECT_FALSE(loadsGui({QStringLiteral("combine"), QStringLiteral("--help")}));
    EXPECT_FALSE(loadsGui({QStringLiteral("split"), QStringLiteral("--help")}));
    // The opposite case keeps the test honest: if the loader printed nothing or the library had
    // another name, the three checks above would pass for no reason and this one would fail.
    EXPECT_TRUE(loadsGui({QStringLiteral("probe"), corpus(QStringLiteral("bmp/g/pal8.bmp"))}));
}

} // namespace
} // namespace novu
