#include "skin/skinproject.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace novu;
using namespace Qt::StringLiterals;

namespace {

TEST(SkinProject, DefaultsOfAnUntouchedProject)
{
    const SkinProject p;
    for (int v = 1; v <= 19; ++v)
        EXPECT_TRUE(p.value(v).isEmpty()) << v;
    const QStringList layout = {u"0"_s,  u"0"_s, u"145"_s, u"20"_s, u"0"_s, u"0"_s,
                                u"145"_s, u"20"_s, u"0"_s,  u"0"_s,  u"0"_s, u"0"_s,
                                u"9"_s,  u"0"_s, u"0"_s,  u"0"_s,  u"135"_s, u"12"_s};
    for (int v = 20; v <= 37; ++v)
        EXPECT_EQ(p.value(v), layout[v - 20]) << v;
    for (int c = 1; c <= 38; ++c) {
        const bool lyrics = c >= 21 && c <= 28;
        EXPECT_EQ(p.coord(c), lyrics ? QString() : u"0"_s) << c;
    }
    EXPECT_EQ(p.outputName(), u"out");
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
    EXPECT_EQ(SkinProject::pageOfValue(22), Page::List);
    EXPECT_EQ(SkinProject::pageOfValue(28), Page::Lyrics);
    EXPECT_EQ(SkinProject::pageOfValue(32), Page::Main);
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
        project.setListener([this](const SkinProject::Change &c) {
            // The new text is already stored when the listener runs.
            seen.push_back({c.kind, c.number, current(c)});
        });
    }
    QString current(const SkinProject::Change &c) const
    {
        switch (c.kind) {
        case SkinProject::Change::Value: return project.value(c.number);
        case SkinProject::Change::Coord: return project.coord(c.number);
        case SkinProject::Change::OutputName: return project.outputName();
        }
        return {};
    }
    struct Seen
    {
        SkinProject::Change::Kind kind;
        int number;
        QString text;
    };
    SkinProject project;
    std::vector<Seen> seen;
};

TEST_F(SkinProjectListener, RunsOnceForEachDifferentTextWithTheTextStored)
{
    project.setValue(22, u"146"_s);
    project.setCoord(21, u" 12"_s);
    project.setOutputName(u"skin"_s);
    project.setSlotPath(3, u"a.bmp"_s);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, SkinProject::Change::Value);
    EXPECT_EQ(seen[0].number, 22);
    EXPECT_EQ(seen[0].text, u"146");
    EXPECT_EQ(seen[1].kind, SkinProject::Change::Coord);
    EXPECT_EQ(seen[1].text, u" 12");
    EXPECT_EQ(seen[2].kind, SkinProject::Change::OutputName);
    EXPECT_EQ(seen[2].text, u"skin");
    EXPECT_EQ(seen[3].number, 3);
    EXPECT_EQ(project.slotPath(3), u"a.bmp");
}

TEST_F(SkinProjectListener, EqualTextRunsNothing)
{
    project.setValue(22, u"145"_s);
    project.setCoord(21, QString());
    project.setOutputName(u"out"_s);
    project.setSlotPath(1, QString());
    EXPECT_TRUE(seen.empty());
}

TEST_F(SkinProjectListener, ListenerErrorReachesTheWriterWithTheTextKept)
{
    project.setListener([](const SkinProject::Change &) { throw std::runtime_error("handler"); });
    EXPECT_THROW(project.setCoord(1, u"abc"_s), std::runtime_error);
    EXPECT_EQ(project.coord(1), u"abc");
}

} // namespace
