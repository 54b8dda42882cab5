// The problems list as a model over a project and the pictures' load outcomes, without a window.
#include "editor/problemlist.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using novu::Page;
using novu::Problem;
using novu::ProblemList;
using novu::SkinProject;
using Field = SkinProject::Change::Kind;

namespace {

// Feeds a ProblemList with a project and with load outcomes by hand, then asks it for its
// problems. The list is built on the project, and edits made there show in the next query without
// a further call. Load outcomes are told per slot together with the path they belong to, and
// problems found elsewhere are added under a source name. Most cases start from allLoaded(), which
// leaves nothing wrong, and then break one thing.
class ProblemListTest : public testing::Test
{
protected:
    /// Every slot given a path and a loaded picture at 0,0, so that only what a case sets is wrong.
    void allLoaded(QSize size = {10, 10})
    {
        for (int n = 1; n <= SkinProject::SlotCount; ++n) {
            // The path is set before the outcome is told, because an outcome counts only for the
            // path the slot has now. Coordinates go in pairs: slot 11 has x at 21 and y at 22.
            mProject.setSlotPath(n, u"/p/%1.bmp"_s.arg(n));
            mProject.setCoord(2 * n - 1, u"0"_s);
            mProject.setCoord(2 * n, u"0"_s);
            mList.pictureLoaded(n, mProject.slotPath(n), size);
        }
    }

    // Must stay above mList, which is built from it and goes on reading it.
    SkinProject mProject;
    ProblemList mList{mProject};
};

TEST_F(ProblemListTest, UntouchedProjectLacksEveryPictureAndTheLyricsPlaces)
{
    const std::vector<Problem> problems = mList.problems();
    int noPicture = 0;
    int notANumber = 0;
    for (const Problem &p : problems) {
        noPicture += p.kind == Problem::Kind::NoPicture;
        if (p.kind == Problem::Kind::NotANumber) {
            ++notANumber;
            EXPECT_EQ(p.fieldKind, Field::Coord);
            EXPECT_EQ(p.page(), Page::Lyrics) << "only the lyrics tab starts with empty places";
            EXPECT_EQ(p.message, u"'' は整数ではありません"_s);
        }
    }
    EXPECT_EQ(noPicture, SkinProject::SlotCount);
    EXPECT_EQ(notANumber, 8);
    // front() on an empty vector is undefined, so the case has to stop here if there are no
    // problems.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(),
              (Problem{Problem::Kind::NoPicture, Field::Value, 1, u"画像ファイルが指定されていません"_s}));
    EXPECT_EQ(problems.front().text(), u"スロット 1（本体）のファイル名: 画像ファイルが指定されていません"_s);
    // Compares pages alone: the order of problems within one tab is left open, apart from the
    // first one checked above.
    EXPECT_TRUE(std::is_sorted(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
        return static_cast<int>(a.page()) < static_cast<int>(b.page());
    })) << "tab by tab";
}

TEST_F(ProblemListTest, AllLoadedInPlaceHasNoProblem)
{
    allLoaded();
    EXPECT_EQ(mList.problems(), std::vector<Problem>{});
}

TEST_F(ProblemListTest, LayoutValueThatIsNoNumberIsShownAtItsField)
{
    allLoaded();
    // The trailing space is enough to make the text no integer, and the message quotes it with the
    // space still there.
    mProject.setValue(novu::LayoutValue::TitleWidth, u"12 "_s);
    const auto at = mList.problemAt(Field::Value, number(novu::LayoutValue::TitleWidth));
    ASSERT_TRUE(at);
    EXPECT_EQ(at->message, u"'12 ' は整数ではありません"_s);
    EXPECT_EQ(at->page(), Page::Main);
    EXPECT_EQ(mList.problems().size(), 1U);
}

TEST_F(ProblemListTest, LoadOutcomeCountsForThePathItCameFrom)
{
    allLoaded();
    // The earlier success belonged to another path, so the slot is neither good nor bad until an
    // outcome for the new path arrives.
    mProject.setSlotPath(12, u"/p/gone.bmp"_s);
    EXPECT_EQ(mList.problemAt(Field::Value, 12), std::nullopt) << "nothing is known of the new path yet";
    mList.pictureFailed(12, u"/p/gone.bmp"_s, Problem::Kind::MissingFile, u"ファイル /p/gone.bmp は開けません"_s);
    ASSERT_TRUE(mList.problemAt(Field::Value, 12));
    EXPECT_EQ(mList.problemAt(Field::Value, 12)->kind, Problem::Kind::MissingFile);
    EXPECT_EQ(mList.problemAt(Field::Value, 12)->page(), Page::Lyrics);

    // A late outcome of an older path does not stand for the present one.
    mProject.setSlotPath(12, u"/p/12.bmp"_s);
    EXPECT_EQ(mList.problemAt(Field::Value, 12), std::nullopt);
    mList.pictureLoaded(12, u"/p/12.bmp"_s, {10, 10});
    // Comes after the success and would win if the latest outcome counted. Its path is not the
    // slot's present one, so it is ignored.
    mList.pictureFailed(12, u"/p/gone.bmp"_s, Problem::Kind::MissingFile, u"late"_s);
    EXPECT_EQ(mList.problemAt(Field::Value, 12), std::nullopt);
    EXPECT_EQ(mList.problems(), std::vector<Problem>{});
}

// The places are text, as a field holds them, so that a row can also carry a hexadecimal number or
// no number.
struct Placement
{
    const char *name;
    QString x, y;
    bool outside;
};

// GoogleTest finds this through the type's namespace and prints a failing row by its name instead
// of as raw bytes.
void PrintTo(const Placement &p, std::ostream *os)
{
    *os << p.name;
}

class OutsideBodyTest : public ProblemListTest, public testing::WithParamInterface<Placement>
{ };

// The play button (10 x 10) against the main body (100 x 100 at 0,0).
TEST_P(OutsideBodyTest, IsFoundOnlyWhenNoPixelMeetsTheBody)
{
    allLoaded();
    // Replaces the 10 x 10 body that allLoaded() reported; the latest size for the present path is
    // the one parts are held to.
    mList.pictureLoaded(1, mProject.slotPath(1), {100, 100});
    mProject.setCoord(3, GetParam().x);
    mProject.setCoord(4, GetParam().y);
    const auto at = mList.problemAt(Field::Coord, 3);
    // Having a problem is not enough: with x as the place, the same field may hold one of another
    // kind, which does not count as outside.
    const bool outside = at && at->kind == Problem::Kind::OutsideBody;
    EXPECT_EQ(outside, GetParam().outside);
    if (outside) {
        EXPECT_EQ(at->message, u"画像が本体の画像の外にあります"_s);
    }
}

// At 99, -9 the button covers x 99 to 108 and y -9 to 0 and shares the single pixel 99, 0 with the
// body. At 100 it starts just past the last column, and at -10 it ends at -1. $10 is hexadecimal
// for 16.
INSTANTIATE_TEST_SUITE_P(Places, OutsideBodyTest,
                         testing::Values(Placement{"Inside", u"50"_s, u"50"_s, false},
                                         Placement{"LastPixelsMeet", u"99"_s, u"-9"_s, false},
                                         Placement{"TouchingRight", u"100"_s, u"0"_s, true},
                                         Placement{"TouchingCorner", u"-10"_s, u"-10"_s, true},
                                         Placement{"FarAway", u"5000"_s, u"5000"_s, true},
                                         Placement{"HexPlaceInside", u"$10"_s, u"0"_s, false},
                                         Placement{"PlaceNoNumber", u"x"_s, u"0"_s, false}),
                         [](const testing::TestParamInfo<Placement> &info) { return std::string(info.param.name); });

TEST_F(ProblemListTest, NoBodyPictureShownMeansNothingIsOutsideIt)
{
    allLoaded();
    ProblemList fresh(mProject); // nothing loaded yet, as while the list tab's body fails to load
    for (int n = 16; n <= SkinProject::SlotCount; ++n)
        fresh.pictureLoaded(n, mProject.slotPath(n), {10, 10});
    fresh.pictureFailed(15, mProject.slotPath(15), Problem::Kind::UnloadablePicture, u"壊れています"_s);
    // Coordinate 31, the x of slot 16. Both lists read the same project, so the one value serves
    // the list without a body here and mList further down.
    mProject.setCoord(2 * 16 - 1, u"9999"_s);
    std::vector<Problem> listTab;
    for (const Problem &p : fresh.problems())
        if (p.page() == Page::List)
            listTab.push_back(p);
    ASSERT_EQ(listTab.size(), 1U);
    EXPECT_EQ(listTab[0].kind, Problem::Kind::UnloadablePicture);

    // A body that showed a picture keeps it through a failed load: parts are still held to it.
    mList.pictureFailed(15, mProject.slotPath(15), Problem::Kind::UnloadablePicture, u"壊れています"_s);
    // mList was told of a 10 x 10 body for slot 15 by allLoaded(), and the failure does not erase
    // that size, so 9999 is still measured against it.
    ASSERT_TRUE(mList.problemAt(Field::Coord, 2 * 16 - 1));
    EXPECT_EQ(mList.problemAt(Field::Coord, 2 * 16 - 1)->kind, Problem::Kind::OutsideBody);
}

TEST_F(ProblemListTest, AddedProblemsJoinTheirTabAndAreReplacedBySource)
{
    allLoaded();
    mProject.setValue(20, u"a"_s); // list tab
    QSignalSpy changed(&mList, &ProblemList::changed);
    const Problem overlap{Problem::Kind::Overlap, Field::Coord, 3, u"重なっています"_s};
    mList.setProblemsOf(u"preview"_s, {overlap});
    EXPECT_EQ(changed.count(), 1);
    std::vector<Problem> problems = mList.problems();
    ASSERT_EQ(problems.size(), 2U);
    EXPECT_EQ(problems[0], overlap) << "the main tab comes before the list tab";
    EXPECT_EQ(problems[1].number, 20);

    // Setting a source replaces what it gave before, so an empty list withdraws the overlap. The
    // problem the list found by itself stays.
    mList.setProblemsOf(u"preview"_s, {});
    EXPECT_EQ(mList.problems().size(), 1U);
}

TEST_F(ProblemListTest, EveryInputTellsOfAChange)
{
    QSignalSpy changed(&mList, &ProblemList::changed);
    mList.projectChanged();
    mList.pictureLoaded(1, u"a"_s, {1, 1});
    // The path is not one slot 1 has, and still the change is told: the signal means that the list
    // should be read again, not that it differs.
    mList.pictureFailed(1, u"a"_s, Problem::Kind::UnloadablePicture, u"m"_s);
    EXPECT_EQ(changed.count(), 3);
}

} // namespace
