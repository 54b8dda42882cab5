#include "skin/cp932.h"
#include "skin/errors.h"
#include "skin/infofile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

using namespace novu;
using novu::testing::fileBytes;
using novu::testing::writeAll;
using namespace Qt::StringLiterals;

namespace {

// Every line gets its CRLF, the last one too, which is the form encode writes.
QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + "\r\n";
    return out;
}

// Builds the file of a default project by hand, block by block in line order, so a moved block or
// a changed default shows up as a byte difference.
TEST(InfoFileWriter, UntouchedProjectGivesTheKnownFile)
{
    QList<QByteArray> lines;
    // Coordinates 21 to 28 are empty by default, the others "0".
    for (int c = 1; c <= 38; ++c)
        lines.append(c >= 21 && c <= 28 ? "" : "0");
    ReadStats stats;
    for (int n = 0; n < 19; ++n) {
        stats.readCount[std::size_t(n)] = 4;
        stats.tailSize[std::size_t(n)] = 904;
    }
    // All nineteen counts come first and then all nineteen tail sizes; the two are not written in
    // pairs.
    for (int n = 0; n < 19; ++n)
        lines.append("4");
    for (int n = 0; n < 19; ++n)
        lines.append("904");
    for (const char *v :
         {"0", "0", "145", "20", "0", "0", "145", "20", "0", "0", "0", "0", "9", "0", "0", "0", "135", "12"})
        lines.append(v);
    lines.append("out");
    ASSERT_EQ(lines.size(), 95);
    EXPECT_EQ(infofile::encode(SkinProject(), stats), joinLines(lines));
}

TEST(InfoFileWriter, StatisticsAreSignedDecimal)
{
    ReadStats stats;
    stats.readCount[0] = -3;
    stats.tailSize[18] = 2047;
    const QList<QByteArray> lines = infofile::splitLines(infofile::encode(SkinProject(), stats));
    EXPECT_EQ(lines[38], "-3");
    EXPECT_EQ(lines[39], "0");
    EXPECT_EQ(lines[75], "2047");
}

struct SplitCase
{
    const char *name;
    QByteArray bytes;
    std::vector<std::pair<int, QByteArray>> expected; // line number and text; others empty
};

void PrintTo(const SplitCase &row, std::ostream *os)
{
    *os << row.name;
}

class InfoFileLines : public ::testing::TestWithParam<SplitCase>
{ };

// The result has 95 entries however short the input is, so the expected list starts as 95 empty
// texts and only the named lines are filled in.
TEST_P(InfoFileLines, FollowTheLineRules)
{
    const QList<QByteArray> lines = infofile::splitLines(GetParam().bytes);
    ASSERT_EQ(lines.size(), 95);
    QList<QByteArray> expected(95);
    for (const auto &[line, text] : GetParam().expected)
        expected[line - 1] = text;
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, InfoFileLines,
    ::testing::Values(SplitCase{"Empty", QByteArray(), {}}, SplitCase{"CrLf", "a\r\nb\r\n", {{1, "a"}, {2, "b"}}},
                      SplitCase{"LoneLfStaysInTheText", "a\nb\nc\n", {{1, "a\nb\nc\n"}}},
                      SplitCase{"LoneCrEndsALine", "a\rb\r\r\nc", {{1, "a"}, {2, "b"}, {3, ""}, {4, "c"}}},
                      SplitCase{"LfAfterCrLfStarts", "a\r\n\nb\r\n", {{1, "a"}, {2, "\nb"}}},
                      SplitCase{"LastLineWithoutEnd", "x\r\ny", {{1, "x"}, {2, "y"}}},
                      SplitCase{"CtrlZEndsTheInput",
                                QByteArray("a\r\nb\x1A"
                                           "c\r\nd\r\n"),
                                {{1, "a"}, {2, "b"}}},
                      SplitCase{"CtrlZAtLineStart", QByteArray("a\r\n\x1A\r\nd\r\n"), {{1, "a"}}},
                      SplitCase{"BlanksAndSignsKept", " 12\r\n+5\r\n\t\r\n", {{1, " 12"}, {2, "+5"}, {3, "\t"}}}));

// Only splitting is this lenient; read refuses a file with a 96th line.
TEST(InfoFileLines, MoreThan95LinesAreIgnored)
{
    QList<QByteArray> many;
    for (int i = 1; i <= 120; ++i)
        many.append(QByteArray::number(i));
    const QList<QByteArray> lines = infofile::splitLines(joinLines(many));
    ASSERT_EQ(lines.size(), 95);
    EXPECT_EQ(lines.front(), "1");
    EXPECT_EQ(lines.back(), "95");
}

class InfoFileRead : public ::testing::Test
{
protected:
    // Subscribes while the project still has its defaults, so changes holds whatever a test does
    // to it, including the test's own set calls.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(u"skin.txt"_s);
        subscription = project.subscribe([this](const SkinProject::Change &c) { changes.push_back(c); });
    }
    QTemporaryDir dir;
    QString path;
    SkinProject project;
    std::vector<SkinProject::Change> changes;
    // Declared last and so destroyed first, while the project and the vector its callback uses
    // still exist.
    SkinProject::Subscription subscription;
};

// Sets texts that a reader parsing numbers would spoil: a leading blank, a plus sign, letters,
// Japanese, an empty value. The file has no line for a slot path, so slot 1 stays empty after the
// read.
TEST_F(InfoFileRead, RoundTripRestoresEveryTextAndNoSlotPath)
{
    SkinProject source;
    source.setSlotPath(1, u"/pictures/body.bmp"_s);
    source.setCoord(1, u" 12"_s);
    source.setCoord(2, u"+5"_s);
    source.setCoord(21, u"abc"_s);
    source.setCoord(38, u"座標"_s);
    source.setValue(22, u"146"_s);
    source.setValue(33, QString());
    source.setValue(37, u"a\nb"_s); // a lone line feed survives
    source.setOutputName(u"スキン/out"_s);
    source.setValue(36, cp932::decode(QByteArray("\x81\xff\x85", 3)));
    ASSERT_TRUE(writeAll(path, infofile::encode(source, ReadStats{})));

    infofile::read(path, project);
    for (int c = 1; c <= 38; ++c)
        EXPECT_EQ(project.coord(c), source.coord(c)) << c;
    for (int v = 20; v <= 37; ++v)
        EXPECT_EQ(project.value(v), source.value(v)) << v;
    EXPECT_EQ(project.outputName(), source.outputName());
    EXPECT_TRUE(project.slotPath(1).isEmpty());
    // The stray bytes come back out as they were.
    EXPECT_EQ(infofile::splitLines(infofile::encode(project, ReadStats{}))[92], QByteArray("\x81\xff\x85", 3));
}

// The source differs from the defaults in four places, so exactly four changes must arrive, in the
// order of their lines; equal texts cause none.
TEST_F(InfoFileRead, ChangesRunInLineOrderOnlyForDifferentTexts)
{
    SkinProject source;
    source.setCoord(3, u"7"_s);
    source.setValue(20, u"1"_s);
    source.setValue(37, u"13"_s);
    source.setOutputName(u"o2"_s);
    ASSERT_TRUE(writeAll(path, infofile::encode(source, ReadStats{})));
    std::vector<QString> seenNext;
    // Takes the place of the fixture's subscription. If the old one still ran, each change would
    // be recorded twice and the count of four would fail.
    subscription = project.subscribe([&](const SkinProject::Change &c) {
        changes.push_back(c);
        // The next line has not been applied yet when a change is handled.
        if (c.kind == SkinProject::Change::Coord && c.number == 3)
            seenNext.push_back(project.value(20));
    });
    infofile::read(path, project);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].kind, SkinProject::Change::Coord);
    EXPECT_EQ(changes[0].number, 3);
    EXPECT_EQ(changes[1].number, 20);
    EXPECT_EQ(changes[2].number, 37);
    EXPECT_EQ(changes[3].kind, SkinProject::Change::OutputName);
    // When coordinate 3 was reported, value 20 still had its default "0" although the file says
    // "1": lines are applied one by one, each followed by its notification.
    EXPECT_EQ(seenNext, std::vector<QString>{u"0"_s});
}

// Uses apply because read would refuse a file of 38 lines. Missing lines count as empty texts and
// overwrite what the project had.
TEST_F(InfoFileRead, ThirtyEightLinesEmptyTheLayoutValuesAndOutputName)
{
    QList<QByteArray> lines;
    for (int c = 1; c <= 38; ++c)
        lines.append(QByteArray::number(c * 10));
    ASSERT_TRUE(writeAll(path, joinLines(lines)));
    project.setValue(30, QString()); // already empty: no change for it
    // Drops the change that emptying value 30 has just caused, so only those of apply are counted.
    changes.clear();
    infofile::apply(fileBytes(path), project);
    for (int c = 1; c <= 38; ++c)
        EXPECT_EQ(project.coord(c), QString::number(c * 10));
    for (int v = 20; v <= 37; ++v)
        EXPECT_TRUE(project.value(v).isEmpty()) << v;
    EXPECT_TRUE(project.outputName().isEmpty());
    int valueChanges = 0;
    for (const auto &c : changes)
        valueChanges += c.kind == SkinProject::Change::Value;
    // Values 20 to 37 are eighteen; value 30 was empty beforehand, which leaves seventeen changes.
    EXPECT_EQ(valueChanges, 17);
}

// For apply an LF ends nothing, so the whole file lands in coordinate 1 and the other lines are
// empty. The same bytes are refused by read, as a later test shows.
TEST_F(InfoFileRead, LineFeedOnlyFileIsOneLine)
{
    ASSERT_TRUE(writeAll(path, "1\n2\n3\n"));
    infofile::apply(fileBytes(path), project);
    EXPECT_EQ(project.coord(1), u"1\n2\n3\n");
    EXPECT_TRUE(project.coord(2).isEmpty());
    EXPECT_TRUE(project.outputName().isEmpty());
}

// The second call passes the folder itself: it exists but cannot be read as a file, and is
// reported by the same exception type.
TEST_F(InfoFileRead, MissingFileChangesNothing)
{
    EXPECT_THROW(infofile::read(dir.filePath(u"none.txt"_s), project), IoError);
    EXPECT_THROW(infofile::read(dir.path(), project), IoError);
    EXPECT_TRUE(changes.empty());
}

// A pipe would freeze the window in open(); a device or a huge file would fill its memory.
TEST_F(InfoFileRead, SpecialAndHugeFilesAreRefusedAtOnceChangingNothing)
{
#ifndef _WIN32 // no named pipes or device files there
    const QString pipe = dir.filePath(u"pipe.txt"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
#endif
    const QString huge = dir.filePath(u"huge.txt"_s);
    ASSERT_TRUE(writeAll(huge, "1\r\n"));
    // One byte past the 16 MiB limit, 16777217 bytes, so the size alone is the ground for refusal.
    ASSERT_TRUE(QFile::resize(huge, (qint64(16) << 20) + 1));
    const struct
    {
        QString path;
        const char16_t *reason;
    } rows[] = {
#ifndef _WIN32
        {pipe, u"名前付きパイプ"},
        {u"/dev/zero"_s, u"装置ファイル"},
#endif
        {huge, u"16 MiB"}};
    for (const auto &row : rows) {
        try {
            infofile::read(row.path, project);
            ADD_FAILURE() << "read " << row.path.toStdString();
        } catch (const IoError &e) {
            // The message has to name both the file and the ground, so that the user can tell
            // which path was wrong and why.
            EXPECT_TRUE(e.text().contains(row.path) && e.text().contains(QString::fromUtf16(row.reason)))
                << e.text().toStdString();
        }
    }
    EXPECT_TRUE(changes.empty());
}

TEST_F(InfoFileRead, LongFirstLineIsReadWhole)
{
    const QByteArray longLine(300000, 'x');
    ASSERT_TRUE(writeAll(path, longLine + "\r\n2\r\n"));
    infofile::apply(fileBytes(path), project);
    EXPECT_EQ(project.coord(1).size(), 300000);
    EXPECT_EQ(project.coord(2), u"2");
}

// Open info file and combine --info take only a skin info file: anything else is refused with
// the first bad line named, and not one value changes.
TEST_F(InfoFileRead, WhatIsNoSkinInfoFileIsRefusedNamingItsFirstBadLineAndChangesNothing)
{
    QList<QByteArray> good;
    for (int line = 1; line <= 95; ++line)
        good.append(line >= 39 && line <= 76 ? QByteArray("2") : "v" + QByteArray::number(line));
    const QByteArray whole = joinLines(good);
    QByteArray lfOnly = whole;
    lfOnly.replace("\r\n", "\n");
    QByteArray shifted = whole;
    shifted.replace("v3\r\n", "v3\n"); // one line end lost: every later value would move up
    QByteArray binary = whole;
    binary[5] = '\0';
    QByteArray badStatistic = whole;
    badStatistic.replace("\r\n2\r\n", "\r\nx\r\n");
    // A file without any CRLF is counted by its LFs: 95 such lines are accepted, three are not.
    // With CRLFs present a lone LF is text, so losing one CR joins two lines and leaves 94.
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char16_t *reason; ///< nothing: the file is read
    } rows[] = {
        {"Written by Combine", whole, nullptr},
        {"With a Ctrl-Z after the last line", whole + '\x1a', nullptr},
        {"Line feeds only, giving the same 95 values", lfOnly, nullptr},
        {"Thirty-eight lines", joinLines(good.first(38)), u"38 行しかなく、39 行目がありません"},
        {"A line more", whole + "v96\r\n", u"95 行目より後にも行があります"},
        {"Line feeds only, not 95 lines", "1\n2\n3\n", u"改行が LF だけの行で数えて 3 行しかなく、4 行目がありません"},
        {"One line end lost", shifted, u"94 行しかなく、95 行目がありません"},
        {"A binary file", binary, u"2 行目に文字でないバイト 0x00 があります"},
        {"A statistic that is no number", badStatistic, u"39 行目「x」は読み込みの統計の整数ではありません"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(writeAll(path, row.bytes));
        // Accepted rows go into a project of their own; the observed one stays at its defaults,
        // and any change to it comes from a row that should have been refused.
        SkinProject fresh;
        if (!row.reason) {
            EXPECT_NO_THROW(infofile::read(path, fresh));
            EXPECT_EQ(fresh.coord(1), u"v1"_s);
            EXPECT_EQ(fresh.outputName(), u"v95"_s);
            continue;
        }
        changes.clear();
        try {
            infofile::read(path, project);
            ADD_FAILURE() << "read";
        } catch (const IoError &e) {
            EXPECT_EQ(e.text(),
                      u"情報ファイル "_s + path + u" はスキンの情報ファイルではありません（"_s
                          + QString::fromUtf16(row.reason) + u"）"_s);
        }
        EXPECT_TRUE(changes.empty());
    }
}

// encode runs as an argument of writeAll, so its exception comes before the file is opened and the
// earlier bytes stay. The rows give characters the code page lacks, a CR that would end the line
// early, and character 26, which would end the input on reading.
TEST(InfoFileWriter, RefusesATextItCannotHoldNamingTheValueAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.txt"_s);
    ASSERT_TRUE(writeAll(path, infofile::encode(SkinProject(), ReadStats{})));
    const QByteArray before = fileBytes(path);
    struct Row
    {
        void (*set)(SkinProject &);
        // Part of the expected message: the label of the setting at fault, as a user would know
        // it.
        const char16_t *named;
    };
    const Row rows[] = {
        {[](SkinProject &p) { p.setCoord(5, u"€"_s); }, u"スロット 3（停止）の x 座標"},
        {[](SkinProject &p) { p.setValue(33, u"1\r2"_s); }, u"FONT色"},
        {[](SkinProject &p) { p.setValue(22, QString(QChar(26))); }, u"リスト名のサイズ x"},
        {[](SkinProject &p) { p.setOutputName(u"naïve"_s); }, u"出力ファイル名"},
    };
    for (const Row &row : rows) {
        SkinProject p;
        row.set(p);
        try {
            ASSERT_TRUE(writeAll(path, infofile::encode(p, ReadStats{})));
            ADD_FAILURE() << "written";
        } catch (const IoError &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf16(row.named))) << e.text().toStdString();
        }
        EXPECT_EQ(fileBytes(path), before);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"out.txt"_s});
}

// A refused text is quoted whole when it is of a value's usual length, and cut when it is long,
// as a picture chosen by mistake in place of an info file gives.
TEST(InfoFileWriter, RefusalQuotesALongTextCut)
{
    SkinProject p;
    p.setValue(33, u"12€"_s);
    try {
        infofile::encode(p, ReadStats{});
        ADD_FAILURE() << "encoded";
    } catch (const IoError &e) {
        EXPECT_EQ(
            e.text(),
            u"FONT色 の「12€」はシフトJIS（コードページ 932）で書けない文字を含むため、情報ファイルに書き込めません"_s);
    }
    // The quote holds at most 64 UTF-16 units. 63 x and the euro sign fit exactly and stay whole;
    // with more text behind, the cut falls after the y. The emoji takes units 64 and 65, so the
    // cut moves back to 63 instead of splitting the pair.
    const QString head(63, u'x');
    const struct
    {
        QString text, quoted;
    } rows[] = {
        {head + u"€"_s, head + u"€"_s},
        {head + u"y€"_s + QString(5000, u'z'), head + u"y…"_s},
        {head + u"\U0001F600"_s + QString(5000, u'z'), head + u"…"_s}, // never half a character
    };
    for (const auto &row : rows) {
        SkinProject q;
        q.setCoord(1, row.text);
        try {
            infofile::encode(q, ReadStats{});
            ADD_FAILURE() << "encoded";
        } catch (const IoError &e) {
            EXPECT_TRUE(e.text().startsWith(u"スロット 1（本体）の x 座標 の「"_s + row.quoted + u"」は"_s))
                << e.text().left(200).toStdString();
        }
    }
}

} // namespace
