// The slot rows and the start-up restore, driven through the real window: typing slot paths and
// coordinates key by key, browsing with a scripted dialog, and starting over real settings files.
#include "corpus.h"
#include "keyinput.h"
#include "posixonly.h"
#include "windowfixture.h"

#include "platform/picturebox.h"
#include "skin/osfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace novu::testing {
namespace {

// Drives a real window through its slot fields, browse buttons and restarts, then compares what
// the field shows, what the preview shows and what bytes the settings file holds. The typing and
// browsing tests work on the window the fixture provides; the restore cases write a settings file
// first and then restart the window over it. Problems arrive by two routes, and the tests keep
// them apart: a text typed or set in a field shows its problem at that field and leaves mErrors
// empty, while a browsed file reports through mErrors.
const QString NoKindText = QStringLiteral("拡張子 . の画像形式は処理できません.");
// Expected both for a name without a dot and for one that ends in a dot: "b" and "b." each have an
// empty extension.
const QString NoKind = QStringLiteral("拡張子 . の画像形式は処理できません");

// Adds to the window fixture the two things the slot tests share: a browse with a scripted answer
// and a settings file that refuses writing. The parameterized suites below derive from it as well.
class SlotRowTest : public WindowTest
{
protected:
    // The answer is queued before the click, because the dialog asks for it while the click is
    // being handled. An empty list plays a cancelled dialog.
    void browse(int n, const QStringList &answer)
    {
        showTabOf(n);
        mOd.answers.push_back(answer);
        QTest::mouseClick(browseButton(n), Qt::LeftButton);
    }

    // Returns a result for the caller to wrap in ASSERT_TRUE, since the ASSERT macros return
    // without a value and so cannot be used in a function that returns something. The bytes are
    // written before the permissions are taken away; the other order would make the write itself
    // fail.
    [[nodiscard]] ::testing::AssertionResult makeIniReadOnly(const QByteArray &bytes)
    {
        if (::testing::AssertionResult written = writeAll(iniPath(), bytes); !written)
            return written;
        if (!QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther))
            return ::testing::AssertionFailure() << "cannot make " << iniPath().toStdString() << " read-only";
        return ::testing::AssertionSuccess();
    }

    // The text as the report box gives it, with the closing dot. A field shows the same text
    // without that dot, so a comparison with a field needs chopped(1).
    QString notWritable() const
    {
        return iniPath() + QStringLiteral(" に書き込めません（書き込み禁止になっています）.");
    }
};

// Typing opens no box: each text that names no picture is shown at the field and in the list,
// and the picture loads as soon as the text names it.
TEST_F(SlotRowTest, TypingAPathStoresEveryKeystrokeShowsEachProblemAtTheFieldAndLoadsWhenComplete)
{
    ASSERT_TRUE(showActive());
    const QString pictures = QFileInfo(copyOf("pal8w124.bmp", QStringLiteral("pics"), QStringLiteral("b.bmp"))).path();
    ASSERT_TRUE(QDir::setCurrent(pictures)); // a bare name is looked for in the current folder

    QStringList shown;
    QStringList stores;
    // The problem and the stored value are read after every key, not once at the end, so the
    // states between keys are tested too. "(none)" keeps a key that is missing apart from a key
    // with an empty value.
    for (const QChar c : QStringLiteral("b.bmp")) {
        QTest::keyClick(pathField(2), c.toLatin1());
        shown << shownProblem(pathField(2));
        stores << stored("file2").value_or(QStringLiteral("(none)"));
        // The list puts the slot's name before the same problem text the field shows. The last key
        // completes "b.bmp" and leaves no problem, so there is no entry to look for then.
        if (!shown.back().isEmpty()) {
            EXPECT_TRUE(problemTexts().contains(QStringLiteral("スロット 2（再生）のファイル名: ") + shown.back()))
                << problemTexts().join(u'|').toStdString();
        }
    }
    EXPECT_TRUE(mErrors.texts.isEmpty()) << "no box while typing: " << mErrors.texts.join(u'|').toStdString();
    EXPECT_EQ(shown,
              (QStringList{NoKind, NoKind, QStringLiteral("拡張子 .b の画像形式は処理できません"),
                           QStringLiteral("拡張子 .bm の画像形式は処理できません"), QString()}))
        << "\"b\", \"b.\", \"b.b\", \"b.bm\" each shown; \"b.bmp\" loads";
    EXPECT_EQ(stores,
              (QStringList{QStringLiteral("b"), QStringLiteral("b."), QStringLiteral("b.b"), QStringLiteral("b.bm"),
                           QStringLiteral("b.bmp")}))
        << "the settings file takes every text";
    EXPECT_TRUE(image(2)->hasPicture());
    // The size proves which file was loaded: the corpus bitmaps used here differ in size, and this
    // one is 124 by 61.
    EXPECT_EQ(image(2)->size(), QSize(124, 61));
    EXPECT_EQ(pathField(2)->toolTip(), QString());
    EXPECT_EQ(stored("defdir"), std::nullopt) << "typing never stores a browse location";
}

TEST_F(SlotRowTest, EmptyingAPathStoresTheEmptyTextAndKeepsThePicture)
{
    ASSERT_TRUE(showActive());
    const QString path = copyOf("pal8nonsquare.bmp", QStringLiteral("pics"), QStringLiteral("p.bmp"));
    pathField(7)->setText(path);
    ASSERT_EQ(image(7)->size(), QSize(127, 32));
    ASSERT_EQ(shownProblem(pathField(7)), QString());

    clearByKey(pathField(7));
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
    EXPECT_EQ(shownProblem(pathField(7)), QStringLiteral("画像ファイルが指定されていません"));
    // stored gives an optional, which equals a string only if it holds one. A removed key would
    // therefore fail here, although its text would look just as empty.
    EXPECT_EQ(stored("file7"), QString()) << "the key stays, with an empty value";
    EXPECT_TRUE(image(7)->hasPicture());
    EXPECT_EQ(image(7)->size(), QSize(127, 32));
}

// A path set on a slot that already shows a picture: what loads, what is reported, what is kept.
struct PathCase
{
    const char *name;
    const char *file; ///< under the program folder
    // What is put on disk at the path before the field is set: a valid bitmap, a line of text, or
    // no file.
    enum { Bitmap, Text, Nothing } content;
    const char16_t *error; ///< as the field shows it; %1 is the full path; empty when the picture loads
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

class SlotPathCase : public SlotRowTest, public ::testing::WithParamInterface<PathCase>
{ };

TEST_P(SlotPathCase, LoadsOrKeepsTheOldPicture)
{
    const PathCase &c = GetParam();
    // The slot first gets a picture of 124 by 61 and an x of 33. A failed load must then keep
    // exactly this rectangle, and a good one must keep its corner, so a picture that jumps back to
    // its start place would be noticed.
    const QString first = copyOf("pal8w124.bmp", QStringLiteral("pics"), QStringLiteral("first.bmp"));
    pathField(3)->setText(first);
    xField(3)->setText(QStringLiteral("33"));
    const QRect before = image(3)->geometry();
    ASSERT_EQ(before, QRect(QPoint(33, before.y()), QSize(124, 61)));

    const QString path = programFile(QString::fromUtf8(c.file));
    // Made for the Nothing case too, so that only the file is missing there and not its folder.
    // QFile::copy creates no folders, so the Bitmap case depends on this as well.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    if (c.content == PathCase::Bitmap) {
        ASSERT_TRUE(QFile::copy(corpusBitmap("pal8nonsquare.bmp").path, path));
    } else if (c.content == PathCase::Text) {
        ASSERT_TRUE(writeAll(path, "just a line of text\r\n"));
    }
    pathField(3)->setText(path);

    EXPECT_EQ(stored("file3"), path) << "stored whether or not it loads";
    EXPECT_TRUE(mErrors.texts.isEmpty()) << "a text in the field opens no box: "
                                         << mErrors.texts.join(u'|').toStdString();
    const QString error = QString::fromUtf16(c.error);
    if (error.isEmpty()) {
        EXPECT_EQ(shownProblem(pathField(3)), QString());
        EXPECT_EQ(image(3)->geometry(), QRect(before.topLeft(), QSize(127, 32))) << "resized, not moved";
    } else {
        // Only the message for a missing file carries %1. Calling arg on a text without a place
        // marker would make Qt print a warning.
        EXPECT_EQ(shownProblem(pathField(3)), error.contains(u"%1") ? error.arg(path) : error);
        EXPECT_EQ(image(3)->geometry(), before) << "old picture, size and place kept";
        EXPECT_TRUE(image(3)->hasPicture());
    }
}

// The cases separate the check of the name from the check of the content. The file at a.b/c is a
// valid bitmap, yet it is refused because the dot belongs to the folder; fake.bmp passes by name
// and fails on its content. The case names become part of the test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, SlotPathCase,
    ::testing::Values(
        PathCase{"UpperCaseExtension", "pics/SHOUT.BMP", PathCase::Bitmap, u""},
        PathCase{"DottedFolderNoExtension", "a.b/c", PathCase::Bitmap, u"拡張子 . の画像形式は処理できません"},
        PathCase{"Missing", "pics/gone.bmp", PathCase::Nothing, u"ファイル %1 は開けません"},
        PathCase{"TextNamedBitmap", "pics/fake.bmp", PathCase::Text, u"ビットマップイメージが不正です"},
        PathCase{"OtherKind", "pics/notes.txt", PathCase::Text, u"拡張子 .txt の画像形式は処理できません"}),
    [](const ::testing::TestParamInfo<PathCase> &info) { return std::string(info.param.name); });

TEST_F(SlotRowTest, CoordinatesMoveThePictureAndIgnoreTextsThatAreNoNumber)
{
    ASSERT_TRUE(showActive());
    // Kept because a text that is no number must leave the picture where it was, which for the
    // first steps is the start place.
    const QPoint start2 = image(2)->pos();
    const QPoint start12 = image(12)->pos();
    struct Step
    {
        int slot;
        bool x;
        QString keys; ///< empty: clear the field by key
        int expected; ///< the moved coordinate afterwards
    };
    // The steps depend on their order, since keys are added to the text already in the field. For
    // x of slot 2 the field reads "-", "-2", "-20", is cleared, and then reads "1", "12", "12 ".
    // Clearing keeps -20, and the trailing blank keeps 12. For y, "9" followed by "000" gives
    // 9000. The slot 12 steps clear nothing first, so they count on fields that start empty.
    const Step steps[] = {
        {2, true, {}, start2.x()},                  // "" is no number
        {2, true, QStringLiteral("-"), start2.x()}, // neither is a lone sign
        {2, true, QStringLiteral("2"), -2},
        {2, true, QStringLiteral("0"), -20}, // twenty pixels left of the panel's edge
        {2, true, {}, -20},
        {2, true, QStringLiteral("1"), 1},
        {2, true, QStringLiteral("2"), 12},
        {2, true, QStringLiteral(" "), 12}, // a trailing blank spoils the number
        {2, false, {}, start2.y()},
        {2, false, QStringLiteral("9"), 9},
        {2, false, QStringLiteral("000"), 9000}, // beyond the panel: applied unchanged
        {12, false, QStringLiteral("7"), 7},     // y of slot 12, coordinate 24
        {12, true, QStringLiteral("x"), start12.x()},
        {12, true, QStringLiteral("1F"), 31}, // "x1F" is hexadecimal
    };
    for (const Step &s : steps) {
        showTabOf(s.slot);
        QLineEdit *field = s.x ? xField(s.slot) : yField(s.slot);
        if (s.keys.isEmpty())
            clearByKey(field);
        else
            QTest::keyClicks(field, s.keys);
        // Only the coordinate the step typed is compared here; the check after the loop covers
        // both axes together.
        const QPoint at = image(s.slot)->pos();
        EXPECT_EQ(s.x ? at.x() : at.y(), s.expected) << "slot " << s.slot << " after " << field->text().toStdString();
    }
    // Both coordinates at once: typing y left the x of 12 alone, and the other way round for slot
    // 12.
    EXPECT_EQ(image(2)->pos(), QPoint(12, 9000));
    EXPECT_EQ(image(12)->pos(), QPoint(31, 7));
    // Far outside every panel: shown at the farthest place a widget can have, as the layout
    // values are.
    xField(2)->setText(QStringLiteral("2147483647"));
    // The two texts are the ends of the 32-bit int range and still count as numbers. Had they been
    // ignored, the picture would have stayed at (12, 9000).
    yField(2)->setText(QStringLiteral("-2147483648"));
    EXPECT_EQ(image(2)->pos(), QPoint(QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX));
    EXPECT_EQ(mErrors.texts, QStringList()) << "coordinate fields report nothing";
}

TEST_F(SlotRowTest, BrowsingStoresThePathLoadsThePictureAndRemembersTheFolder)
{
    ASSERT_TRUE(showActive());
    const QString path = copyOf("rgb24.bmp", QStringLiteral("pics"), QStringLiteral("a.bmp"));
    // The returned path is not needed: this file is found by its bare name at the end of the test.
    copyOf("pal8w125.bmp", QStringLiteral("pics"), QStringLiteral("b.bmp"));
    const QPoint place = image(1)->pos();

    browse(1, {path});
    ASSERT_EQ(mOd.asked.size(), 1u);
    EXPECT_EQ(mOd.asked[0].initialDir, mProgramFolder) << "nothing stored yet";
    EXPECT_EQ(mOd.asked[0].initialName, QString());
    EXPECT_EQ(pathField(1)->text(), path);
    EXPECT_EQ(image(1)->geometry(), QRect(place, QSize(127, 64)));
    EXPECT_EQ(stored("file1"), path);
    // The browse location is stored with its closing slash, the same form in which the dialog
    // later gets it as initialDir.
    EXPECT_EQ(stored("defdir"), programFile(QStringLiteral("pics/")));
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();

    // The chosen file's folder became the current one: a bare name is found there.
    QTest::keyClicks(pathField(2), QStringLiteral("b.bmp"));
    // 125 by 62 is the size of pal8w125.bmp, so the bare name was looked up in pics, the folder of
    // the file chosen for slot 1.
    EXPECT_EQ(image(2)->size(), QSize(125, 62));
}

TEST_F(SlotRowTest, ChoosingTheFileTheFieldShowsStoresOnlyTheFolder)
{
    const QString path = copyOf("pal8w126.bmp", QStringLiteral("pics"), QStringLiteral("same.bmp"));
    // Puts the path into the field, so that the second browse below chooses a text the field
    // already shows.
    browse(3, {path});
    ASSERT_EQ(image(3)->size(), QSize(126, 63));

    // Someone changes the file and the settings behind the window's back.
    copyOf("rgb16.bmp", QStringLiteral("pics"), QStringLiteral("same.bmp"));
    // The picture file now has other content and the slot's key another value. A reload would show
    // in the preview's size, and a repeated store would overwrite "elsewhere".
    ASSERT_TRUE(writeAll(iniPath(), "[tavi]\r\nfile3=elsewhere\r\ndefdir=/nowhere/\r\n"));

    browse(3, {path});
    EXPECT_EQ(image(3)->size(), QSize(126, 63)) << "not loaded again";
    // The whole file is compared byte for byte, so the order of the keys and the line ends count
    // too. Only the value of defdir may differ from what was written above.
    EXPECT_EQ(fileBytes(iniPath()),
              QByteArray("[tavi]\r\nfile3=elsewhere\r\ndefdir=")
                  + fileaccess::os::encodeName(programFile(QStringLiteral("pics/"))) + "\r\n")
        << "the slot's key untouched, the browse location stored";
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
}

TEST_F(SlotRowTest, OnlyTheFirstChosenFileCountsAndTheNextBrowseOpensWhereTheLastChoiceWas)
{
    const QString one = copyOf("pal8w124.bmp", QStringLiteral("b"), QStringLiteral("one.bmp"));
    const QString two = copyOf("pal8w125.bmp", QStringLiteral("b"), QStringLiteral("two.bmp"));
    const QString three = copyOf("pal8w126.bmp", QStringLiteral("b"), QStringLiteral("three.bmp"));
    const QString other = copyOf("rgb24.bmp", QStringLiteral("c"), QStringLiteral("other.bmp"));

    browse(5, {one, two, three});
    EXPECT_EQ(pathField(5)->text(), one);
    EXPECT_EQ(image(5)->size(), QSize(124, 61));

    browse(12, {other});
    EXPECT_EQ(pathField(12)->text(), other);
    EXPECT_EQ(image(12)->size(), QSize(127, 64));
    // Taken after both successful browses and before the cancelled one, which must leave every
    // byte as it is.
    const QByteArray settings = fileBytes(iniPath());

    browse(1, {}); // cancelled
    ASSERT_EQ(mOd.asked.size(), 3u);
    // The dialog for slot 12 starts from the choice made for slot 5: the last folder and file
    // belong to the window, not to the slot. The name offered is the full path, not just the file
    // name.
    EXPECT_EQ(mOd.asked[1].initialDir, programFile(QStringLiteral("b/")));
    EXPECT_EQ(mOd.asked[1].initialName, one);
    EXPECT_EQ(mOd.asked[2].initialDir, programFile(QStringLiteral("c/")));
    EXPECT_EQ(mOd.asked[2].initialName, other);
    EXPECT_EQ(pathField(1)->text(), QString());
    EXPECT_FALSE(image(1)->hasPicture());
    EXPECT_EQ(fileBytes(iniPath()), settings) << "a cancelled browse changes nothing";
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
}

TEST_F(SlotRowTest, AfterOpenInfoFileTheNextBrowseOffersThatFileInTheBrowseLocation)
{
    const QString picture = copyOf("rgb24.bmp", QStringLiteral("pics"), QStringLiteral("a.bmp"));
    browse(1, {picture});
    ASSERT_TRUE(QDir().mkpath(programFile(QStringLiteral("skins"))));
    const QString info = programFile(QStringLiteral("skins/skin.txt"));
    ASSERT_TRUE(writeAll(info, ""));
    // Button22 asks the same scripted dialog as the browse buttons, so its answer goes into the
    // same queue and its call is counted as asked[1].
    mOd.answers.push_back({info});
    child<QPushButton>("Button22")->click();
    mErrors.texts.clear(); // what the empty info file sets is not this test's business

    browse(2, {});
    ASSERT_EQ(mOd.asked.size(), 3u);
    // Folder and name come from different choices here: opening the info file changes the name
    // that is offered, but the stored browse location stays at pics/.
    EXPECT_EQ(mOd.asked[2].initialDir, programFile(QStringLiteral("pics/")));
    EXPECT_EQ(mOd.asked[2].initialName, info);
}

TEST_F(SlotRowTest, ABrowsedFileThatCannotLoadIsStoredWithItsFolder)
{
    const QString good = copyOf("rgb24.bmp", QStringLiteral("pics"), QStringLiteral("good.bmp"));
    browse(4, {good});
    const QString notes = programFile(QStringLiteral("docs/notes.txt"));
    ASSERT_TRUE(QDir().mkpath(programFile(QStringLiteral("docs"))));
    ASSERT_TRUE(writeAll(notes, "not a picture\r\n"));

    browse(4, {notes});
    // Browsing reports in a box, with the closing dot, where typing the same path would only show
    // the problem at the field. Exactly one report is expected.
    EXPECT_EQ(mErrors.texts, QStringList{QStringLiteral("拡張子 .txt の画像形式は処理できません.")});
    EXPECT_EQ(pathField(4)->text(), notes);
    EXPECT_EQ(stored("file4"), notes);
    EXPECT_EQ(stored("defdir"), programFile(QStringLiteral("docs/")));
    EXPECT_EQ(image(4)->size(), QSize(127, 64)) << "the old picture stays";
}

TEST_F(SlotRowTest, AReadOnlySettingsFileIsShownWhileTypingReportedWhenBrowsingAndNoPictureLoads)
{
    ASSERT_TRUE(showActive());
    const QString path = copyOf("rgb24.bmp", QStringLiteral("pics"), QStringLiteral("p.bmp"));
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(path).path()));
    // Holds a key for slot 1 only, so both a change of an existing key and the adding of a new one
    // would show in the byte comparison at the end.
    const QByteArray settings = "[tavi]\r\nfile1=\r\n";
    ASSERT_TRUE(makeIniReadOnly(settings));

    QTest::keyClicks(pathField(1), QStringLiteral("p.bmp"));
    EXPECT_TRUE(mErrors.texts.isEmpty()) << "no box while typing: " << mErrors.texts.join(u'|').toStdString();
    EXPECT_EQ(shownProblem(pathField(1)), notWritable().chopped(1)) << "the report's text, without its dot";
    EXPECT_EQ(pathField(1)->text(), QStringLiteral("p.bmp"));
    EXPECT_FALSE(image(1)->hasPicture()) << "storing comes first";

    mErrors.texts.clear();
    browse(2, {path});
    // One browse stores two keys, file2 and defdir, and each failed store reports for itself. The
    // list constructor used here takes a count and a value: two copies of the same text.
    EXPECT_EQ(mErrors.texts, QStringList(2, notWritable())) << "the slot path, then the browse location";
    EXPECT_EQ(pathField(2)->text(), path);
    EXPECT_FALSE(image(2)->hasPicture());

    mErrors.texts.clear();
    browse(2, {path});
    // The field already shows this path, so the slot's key is not stored again and a single report
    // is left.
    EXPECT_EQ(mErrors.texts, QStringList{notWritable()}) << "the same file again: the browse location only";
    EXPECT_EQ(fileBytes(iniPath()), settings);
}

// The start-up restore over a settings file written before the window is made.
/// ShiftJisName: a picture whose name the older program stored in Shift-JIS.
enum class Stored { Picture, Missing, Empty, TextFile, ShiftJisName };

// One settings file and what the restarted window must make of it. shown and pictured are separate
// because a path can appear in its field without its picture loading.
struct RestoreCase
{
    const char *name;
    std::map<int, Stored> stored; ///< slot -> what its key names; no entries: no settings file
    bool readOnly;
    std::set<int> shown;    ///< slots whose field shows the stored path
    std::set<int> pictured; ///< slots whose preview shows the picture
};

// Fills every slot from first on that others does not name. emplace leaves an existing entry
// alone, so the exceptions win: picturesFrom(1, {{7, Stored::ShiftJisName}}) keeps slot 7 as given
// and makes the rest pictures.
std::map<int, Stored> picturesFrom(int first, std::map<int, Stored> others = {})
{
    for (int n = first; n <= SkinProject::SlotCount; ++n)
        others.emplace(n, Stored::Picture);
    return others;
}

// The set of slot numbers from first up to and including SlotCount, the counterpart of
// picturesFrom for the expected results.
std::set<int> slotsFrom(int first)
{
    std::set<int> numbers;
    for (int n = first; n <= SkinProject::SlotCount; ++n)
        numbers.insert(n);
    return numbers;
}

void PrintTo(const RestoreCase &c, std::ostream *os)
{
    *os << c.name;
}

// Runs one RestoreCase. The two helpers make the stored text for a slot, so the settings file and
// the expected field texts come from the same source.
class StartupRestore : public SlotRowTest, public ::testing::WithParamInterface<RestoreCase>
{
protected:
    /// The stored text for slot n: a corpus bitmap of its own (sizes differ), a missing file, an
    /// empty value or a text file.
    QString storedPath(int n, Stored what) const
    {
        switch (what) {
        case Stored::Picture: return goodBitmaps().at(static_cast<std::size_t>(n - 1)).path;
        case Stored::Missing: return programFile(QStringLiteral("gone%1.bmp").arg(n));
        case Stored::Empty: return {};
        case Stored::TextFile: return programFile(QStringLiteral("notes.txt"));
        // The settings file holds the raw bytes while the field holds text. Decoding here and
        // encoding when the settings are written must give the same bytes back, or the file would
        // name no existing picture.
        case Stored::ShiftJisName: return fileaccess::os::decodeName(shiftJisName(n));
        }
        return {};
    }

    // Built as bytes, because the name on disk is what this case is about: 0x83 cannot begin a
    // character in UTF-8. The slot number keeps the names of two slots apart.
    QByteArray shiftJisName(int n) const
    {
        return fileaccess::os::encodeName(programFile({})) + "\x83\x58\x83\x4c\x83\x93" + QByteArray::number(n)
            + ".bmp";
    }
};

TEST_P(StartupRestore, LeavesWhatTheStoredPathsAllow)
{
    const RestoreCase &c = GetParam();
    if (std::any_of(c.stored.begin(), c.stored.end(), [](const auto &s) { return s.second == Stored::ShiftJisName; }))
        NOVU_POSIX_ONLY("a file named by bytes that are no UTF-8: Windows names files in UTF-16");
    // Slot n uses bitmap n - 1, so there has to be one for each slot. Stopping here gives a clear
    // failure instead of an exception from at().
    ASSERT_GE(goodBitmaps().size(), 19u);
    // Recorded from the window the fixture made, before restart replaces it; these are the start
    // places the restored pictures must keep.
    std::vector<QRect> places;
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        places.push_back(image(n)->geometry());

    QByteArray settings = "[tavi]\r\n";
    // The map runs in ascending order of slots, so the keys are written in that order, and the
    // comparison at the end expects it unchanged.
    for (const auto &[n, what] : c.stored) {
        settings += "file" + QByteArray::number(n) + '=' + fileaccess::os::encodeName(storedPath(n, what)) + "\r\n";
        if (what == Stored::ShiftJisName) {
            // Copied through std::filesystem, which on POSIX passes the bytes of the name on as
            // they are.
            ASSERT_NO_THROW(std::filesystem::copy_file(
                QFile::encodeName(goodBitmaps().at(static_cast<std::size_t>(n - 1)).path).toStdString(),
                shiftJisName(n).toStdString()));
        }
    }
    ASSERT_TRUE(writeAll(programFile(QStringLiteral("notes.txt")), "a line of text\r\n"));
    // The settings file must be complete before the restart, as the window restores from it when
    // it starts. A case without entries writes none and so covers the start without a settings
    // file.
    if (c.readOnly) {
        ASSERT_TRUE(makeIniReadOnly(settings));
    } else if (!c.stored.empty()) {
        ASSERT_TRUE(writeAll(iniPath(), settings));
    }

    restart();
    EXPECT_TRUE(mErrors.texts.isEmpty()) << "never a message: " << mErrors.texts.join(u'|').toStdString();
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const auto at = c.stored.find(n);
        // A slot that is not in shown must have an empty field. In MissingFileInTheMiddle slot 5
        // shows its path to gone5.bmp without a picture, and slot 9 is still restored: one failure
        // does not end the restore.
        const QString expected = c.shown.count(n) && at != c.stored.end() ? storedPath(n, at->second) : QString();
        EXPECT_EQ(pathField(n)->text(), expected) << "slot " << n;
        const QRect place = places[static_cast<std::size_t>(n - 1)];
        if (c.pictured.count(n)) {
            EXPECT_TRUE(image(n)->hasPicture()) << "slot " << n;
            // The size belongs to the bitmap of this very slot, so pictures swapped between slots
            // of different sizes would be found.
            EXPECT_EQ(image(n)->geometry(), QRect(place.topLeft(), goodBitmaps()[static_cast<std::size_t>(n - 1)].size))
                << "slot " << n << ": sized to its picture, in its start place";
        } else {
            EXPECT_FALSE(image(n)->hasPicture()) << "slot " << n;
            EXPECT_EQ(image(n)->geometry(), place) << "slot " << n;
            // Holds for slots the settings never named as well: an empty field has a problem of
            // its own to show.
            EXPECT_NE(shownProblem(pathField(n)), QString()) << "slot " << n << ": its problem is shown at its field";
        }
    }
    if (c.stored.empty())
        EXPECT_FALSE(QFileInfo::exists(iniPath())) << "reading creates no file";
    else
        EXPECT_EQ(fileBytes(iniPath()), settings) << "each key written back with its own value, nothing else";
    // The window must open on its first panel, whichever slots were restored.
    EXPECT_EQ(mForm->currentPanel(), child<QFrame>("Panel1"));
    for (const auto &[n, what] : c.stored) {
        if (what == Stored::ShiftJisName)
            std::filesystem::remove(shiftJisName(n).toStdString()); // Qt cannot name it to remove it
    }
}

// In ReadOnlySettingsFile both paths are shown but no picture loads, as when typing: the path is
// stored first, and a failed store stops the load. An empty value counts as shown, since the
// expected text is then empty too. In TextFileAtSlotOne the very first slot fails and all later
// ones must still load.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupRestore,
    ::testing::Values(
        RestoreCase{"NoSettingsFile", {}, false, {}, {}},
        RestoreCase{"AllNineteenLoadable", picturesFrom(1), false, slotsFrom(1), slotsFrom(1)},
        RestoreCase{"MissingFileInTheMiddle",
                    {{2, Stored::Picture}, {5, Stored::Missing}, {9, Stored::Picture}},
                    false,
                    {2, 5, 9},
                    {2, 9}},
        RestoreCase{"EmptyValueThenALoadablePath", {{3, Stored::Empty}, {4, Stored::Picture}}, false, {3, 4}, {4}},
        RestoreCase{"TextFileAtSlotOne", picturesFrom(2, {{1, Stored::TextFile}}), false, slotsFrom(1), slotsFrom(2)},
        RestoreCase{"ReadOnlySettingsFile", {{6, Stored::Picture}, {8, Stored::Picture}}, true, {6, 8}, {}},
        RestoreCase{"ShiftJisNamesFromTheOlderProgram",
                    picturesFrom(1, {{1, Stored::ShiftJisName}, {7, Stored::ShiftJisName}}), false, slotsFrom(1),
                    slotsFrom(1)}),
    [](const ::testing::TestParamInfo<RestoreCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace novu::testing
