/*
 * Checks the skin project's in-memory state and how it announces changes. The first tests read the
 * defaults and the static tables that tie numbered slots, values and coordinates to their pages,
 * including the numbers just outside each range. The later tests share a fixture whose listener
 * records each change it hears. They write through the setters, then compare that record with the
 * texts the project holds. A subscription lasts as long as the object returned by subscribe, so
 * the tests keep it in a variable while its listener is meant to run.
 */
#include "skin/numbers.h"
#include "skin/skinproject.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace novu;
using namespace Qt::StringLiterals;

namespace {

// The default texts themselves are pinned by the known info file of an untouched project
// (infofile_test); here: what an untouched project holds follows from them.
TEST(SkinProject, AnUntouchedProjectHoldsTheDefaults)
{
    const SkinProject p;
    for (int v = 1; v <= 19; ++v)
        EXPECT_TRUE(p.value(v).isEmpty()) << v;
    for (int v = 20; v <= 37; ++v) {
        EXPECT_EQ(p.value(v), SkinProject::defaultValue(v)) << v;
        EXPECT_TRUE(tryTextToInteger(p.value(v))) << v << ": every default is a number the preview shows";
    }
    for (int c = 1; c <= 38; ++c) {
        // Each slot has two coordinates, so the lyrics slots 11 to 14 own coordinates 21 to 28;
        // those start empty while the rest start at "0".
        const bool lyrics = SkinProject::slot(SkinProject::slotOfCoord(c)).page == Page::Lyrics;
        EXPECT_EQ(p.coord(c), lyrics ? QString() : u"0"_s) << c;
        EXPECT_EQ(p.coord(c), SkinProject::defaultCoord(c)) << c;
    }
    EXPECT_EQ(p.outputName(), u"out");
}

TEST(SkinProject, LayoutValuesByNameKeepTheirNumbers)
{
    EXPECT_EQ(SkinProject::FirstLayoutValue, 20);
    // The count is also the highest value number: slots take 1 to 19 and layout values 20 to 37,
    // which is why layoutRow refuses 19 and 38 below.
    EXPECT_EQ(SkinProject::ValueCount, 37);
    EXPECT_EQ(number(LayoutValue::ListNameX), 20);
    EXPECT_EQ(number(LayoutValue::TitleHeight), 37);
    // Value 22 is the list name's width, not the list's left.
    const LayoutValueRow &row = SkinProject::layoutRow(22);
    EXPECT_EQ(row.value, LayoutValue::ListNameWidth);
    EXPECT_EQ(row.area, TextArea::ListName);
    EXPECT_EQ(row.property, AreaProperty::Width);
    EXPECT_EQ(SkinProject::describeValue(33), u"FONT色");
    EXPECT_THROW(SkinProject::layoutRow(19), std::out_of_range);
    EXPECT_THROW(SkinProject::layoutRow(38), std::out_of_range);
}

TEST(SkinProject, SlotTableAndNumbering)
{
    EXPECT_EQ(SkinProject::slot(1).caption, u"本体");
    EXPECT_EQ(SkinProject::slot(7).caption, u"再生リスト表示");
    EXPECT_EQ(SkinProject::slot(11).caption, u"歌詞本体");
    EXPECT_EQ(SkinProject::slot(15).caption, u"リスト背景");
    EXPECT_EQ(SkinProject::slot(19).caption, u"閉じる");
    for (int n = 1; n <= 19; ++n) {
        EXPECT_EQ(SkinProject::slot(n).number, n);
        const Page expected = n <= 10 ? Page::Main : n <= 14 ? Page::Lyrics : Page::List;
        EXPECT_EQ(SkinProject::slot(n).page, expected) << n;
        EXPECT_EQ(SkinProject::pageOfValue(n), expected) << n;
    }
    // Layout values don't follow the page order of the slots: here a List number comes before a
    // Lyrics one, and Main comes last.
    EXPECT_EQ(SkinProject::pageOfValue(22), Page::List);
    EXPECT_EQ(SkinProject::pageOfValue(28), Page::Lyrics);
    EXPECT_EQ(SkinProject::pageOfValue(32), Page::Main);
    // Slot n has its X at 2n - 1 and its Y at 2n: 21 is the X of slot 11, 38 the Y of slot 19.
    EXPECT_EQ(SkinProject::slotOfCoord(21), 11);
    EXPECT_TRUE(SkinProject::coordIsX(21));
    EXPECT_EQ(SkinProject::slotOfCoord(38), 19);
    EXPECT_FALSE(SkinProject::coordIsX(38));
    EXPECT_THROW(SkinProject::slot(0), std::out_of_range);
    EXPECT_THROW(SkinProject().coord(39), std::out_of_range);
    EXPECT_THROW(SkinProject().value(38), std::out_of_range);
}

class SkinProjectListener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        subscription = project.subscribe([this](const SkinProject::Change &c) {
            // The new text is already stored when the listener runs.
            seen.push_back({c.kind, c.number, project.text(c.kind, c.number), c.previous});
        });
    }
    struct Seen
    {
        SkinProject::Change::Kind kind;
        int number;
        QString text;
        QString previous;
    };
    // Members are destroyed in reverse order, so the subscription ends while the project and the
    // record its listener uses still exist.
    SkinProject project;
    std::vector<Seen> seen;
    SkinProject::Subscription subscription;
};

TEST_F(SkinProjectListener, RunsOnceForEachDifferentTextWithTheTextStored)
{
    project.setValue(22, u"146"_s);
    // The leading blank must survive: a coordinate is kept as typed, neither trimmed nor turned
    // into a number.
    project.setCoord(21, u" 12"_s);
    project.setOutputName(u"skin"_s);
    project.setSlotPath(3, u"a.bmp"_s);
    // Asserted, not expected, because the indexing below would run past the end of a shorter
    // record.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, SkinProject::Change::Value);
    EXPECT_EQ(seen[0].number, 22);
    EXPECT_EQ(seen[0].text, u"146");
    EXPECT_EQ(seen[0].previous, u"145");
    EXPECT_EQ(seen[1].kind, SkinProject::Change::Coord);
    EXPECT_EQ(seen[1].text, u" 12");
    EXPECT_EQ(seen[2].kind, SkinProject::Change::OutputName);
    EXPECT_EQ(seen[2].text, u"skin");
    EXPECT_EQ(seen[2].previous, u"out");
    EXPECT_EQ(seen[3].number, 3);
    EXPECT_EQ(project.slotPath(3), u"a.bmp");
}

TEST_F(SkinProjectListener, WritingByKindReachesTheSameTexts)
{
    project.setText(SkinProject::Change::Coord, 38, u"7"_s);
    project.setText(SkinProject::Change::Value, number(LayoutValue::TitleWidth), u"200"_s);
    project.setText(SkinProject::Change::OutputName, 0, u"skin"_s);
    EXPECT_EQ(project.coord(38), u"7");
    EXPECT_EQ(project.value(LayoutValue::TitleWidth), u"200");
    EXPECT_EQ(project.outputName(), u"skin");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SkinProjectListener, EqualTextRunsNothing)
{
    // Each write here repeats the default, such as "145" for value 22 and an empty text for lyrics
    // coordinate 21.
    project.setValue(22, u"145"_s);
    project.setCoord(21, QString());
    project.setOutputName(u"out"_s);
    project.setSlotPath(1, QString());
    EXPECT_TRUE(seen.empty());
}

TEST_F(SkinProjectListener, ListenerErrorReachesTheWriterWithTheTextKeptAndLaterListenersNotRun)
{
    // Assigning over the fixture's subscription ends the recording listener, leaving the throwing
    // one first in line.
    subscription = project.subscribe([](const SkinProject::Change &) { throw std::runtime_error("handler"); });
    int later = 0;
    // Kept in a named variable because a discarded subscription would end at once, and the zero
    // count would then prove nothing.
    const SkinProject::Subscription after = project.subscribe([&](const SkinProject::Change &) { ++later; });
    EXPECT_THROW(project.setCoord(1, u"abc"_s), std::runtime_error);
    EXPECT_EQ(project.coord(1), u"abc");
    EXPECT_EQ(later, 0);
}

TEST_F(SkinProjectListener, ListenersRunInSubscriptionOrderUntilTheirSubscriptionGoes)
{
    std::vector<int> order;
    auto second = project.subscribe([&](const SkinProject::Change &) { order.push_back(2); });
    {
        const SkinProject::Subscription third =
            project.subscribe([&](const SkinProject::Change &) { order.push_back(3); });
        project.setValue(20, u"5"_s);
    }
    project.setValue(20, u"6"_s);
    // Moving hands the subscription over without ending it, so "7" is still heard; assigning an
    // empty one ends it before "8".
    SkinProject::Subscription moved = std::move(second);
    project.setValue(20, u"7"_s);
    moved = {};
    project.setValue(20, u"8"_s);
    // "5" reaches 2 and 3, "6" and "7" reach only 2, and "8" reaches neither.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 2, 2}));
    EXPECT_EQ(seen.size(), 4u) << "the first listener heard every change";
}

} // namespace
