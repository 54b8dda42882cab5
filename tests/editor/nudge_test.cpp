// Nudging on the real window: a click on a preview element makes it the current one and gives its
// panel the focus; the arrow keys move it, held at the panel's edges as a drag is; a burst of
// presses is one step; Tab goes on where the focus was before the click.
#include "windowfixture.h"

#include "editor/previewoverlay.h"

#include <QFrame>
#include <QTabWidget>
#include <QUndoStack>

namespace novu::testing {
namespace {

using namespace Qt::StringLiterals;

// The nudges of these tests start from the scene the form set (pictures in a row under the body).
class NudgeTest : public ActiveWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ActiveWindowTest::SetUp());
        placeAsTheForm();
        mStepsBefore = mForm->undoStack().count();
    }

    /// The steps of the history since the scene was set.
    int steps() const { return mForm->undoStack().count() - mStepsBefore; }
    int mStepsBefore = 0;

    // The default point lies near the element's top left corner; pass another one when something
    // covers that corner.
    void click(QWidget *element, QPoint at = QPoint(5, 5)) { pointer().click(element, at); }

    // The focus widget is looked up anew for each press, so a press that moves the focus sends the
    // following ones to the new widget.
    static void key(Qt::Key key, Qt::KeyboardModifiers shift = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key, shift);
    }
};

TEST_F(NudgeTest, AClickMakesTheElementCurrentFramedAndGivesItsPanelTheFocus)
{
    QWidget *picture = image(5);
    click(picture); // near its top left corner, where no later image covers it
    EXPECT_EQ(mForm->currentElement(), picture);
    EXPECT_EQ(QApplication::focusWidget(), child("Panel1"));
    // Each panel has marks of its own; only the current element's panel frames it, in view
    // pixels, with its place and size in skin pixels.
    PreviewOverlay *marks = nullptr;
    for (PreviewOverlay *each : mForm->findChildren<PreviewOverlay *>()) {
        if (child("Panel1")->isAncestorOf(each))
            marks = each;
        else
            EXPECT_FALSE(each->marks().current.has_value());
    }
    ASSERT_NE(marks, nullptr) << "Panel1 has no marks";
    ASSERT_TRUE(marks->marks().current.has_value());
    EXPECT_EQ(*marks->marks().current, picture->geometry());
    EXPECT_EQ(marks->marks().currentSkin, QRect(48, 128, 105, 105));

    key(Qt::Key_Right);
    EXPECT_EQ(*marks->marks().current, picture->geometry()) << "the frame follows";
    EXPECT_EQ(marks->marks().currentSkin, QRect(49, 128, 105, 105));

    xField(1)->setFocus(); // the focus leaves the preview
    EXPECT_EQ(mForm->currentElement(), nullptr);
    EXPECT_FALSE(marks->marks().current.has_value());
}

TEST_F(NudgeTest, ADragMakesNoElementCurrent)
{
    // Three pixels are enough to make this a drag and not a click, so the panel must not take the
    // focus.
    pointer().drag(image(2), QPoint(10, 10), QPoint(3, 0));
    EXPECT_EQ(mForm->currentElement(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), child("Button1"));
}

struct ArrowCase
{
    const char *name;
    Qt::Key key;
    // Holds any modifier, not just Shift: one case passes the keypad's.
    Qt::KeyboardModifiers shift;
    QPoint moved; // from image 5's start at 48, 128
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of its type; failures
// then show the case's name instead of raw bytes.
void PrintTo(const ArrowCase &c, std::ostream *os)
{
    *os << c.name;
}

class Arrows : public NudgeTest, public ::testing::WithParamInterface<ArrowCase>
{ };

TEST_P(Arrows, MoveTheCurrentElementAndItsFieldsFollow)
{
    const ArrowCase &c = GetParam();
    click(image(5));
    key(c.key, c.shift);
    const QPoint expected = QPoint(48, 128) + c.moved;
    EXPECT_EQ(image(5)->pos(), expected);
    EXPECT_EQ(coordinates(5), expected) << "both fields take the element's place";
}

// A press moves by 1 pixel, with Shift by 10, so shiftLeft ends at 38, 128. The keypad case shows
// that its modifier neither blocks the key nor counts as Shift. Names become part of the test
// names: keep them unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(EachKey, Arrows,
                         ::testing::Values(ArrowCase{"left", Qt::Key_Left, {}, {-1, 0}},
                                           ArrowCase{"right", Qt::Key_Right, {}, {1, 0}},
                                           ArrowCase{"up", Qt::Key_Up, {}, {0, -1}},
                                           ArrowCase{"down", Qt::Key_Down, {}, {0, 1}},
                                           ArrowCase{"shiftLeft", Qt::Key_Left, Qt::ShiftModifier, {-10, 0}},
                                           ArrowCase{"shiftRight", Qt::Key_Right, Qt::ShiftModifier, {10, 0}},
                                           ArrowCase{"shiftUp", Qt::Key_Up, Qt::ShiftModifier, {0, -10}},
                                           ArrowCase{"shiftDown", Qt::Key_Down, Qt::ShiftModifier, {0, 10}},
                                           ArrowCase{"keypadRight", Qt::Key_Right, Qt::KeypadModifier, {1, 0}}),
                         [](const auto &info) { return std::string(info.param.name); });

struct EdgeCase
{
    const char *name;
    int tab;
    const char *element;
    Qt::Key key;
    QPoint end; // where forty Shift presses leave it
};

void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.name;
}

class Edges : public NudgeTest, public ::testing::WithParamInterface<EdgeCase>
{ };

TEST_P(Edges, HoldTheElementInsideItsPanelAsADragDoes)
{
    const EdgeCase &c = GetParam();
    child<QTabWidget>("PageControl1")->setCurrentIndex(c.tab);
    QWidget *element = child(c.element);
    click(element);
    key(c.key, Qt::ShiftModifier, 40);
    EXPECT_EQ(element->pos(), c.end);
    EXPECT_EQ(steps(), 1) << "presses in a row on one element are one step";
}

// The main panel is 401 x 313, the list panel 409 x 313; a picture without one is 105 x 105.
INSTANTIATE_TEST_SUITE_P(FourEdges, Edges,
                         ::testing::Values(EdgeCase{"left", 0, "Image5", Qt::Key_Left, {0, 128}},
                                           EdgeCase{"top", 0, "Image5", Qt::Key_Up, {48, 0}},
                                           EdgeCase{"right", 0, "Image5", Qt::Key_Right, {401 - 105, 128}},
                                           EdgeCase{"bottom", 0, "Image5", Qt::Key_Down, {48, 313 - 105}},
                                           EdgeCase{
                                               "rightOfTheListPanel", 2, "Image19", Qt::Key_Right, {409 - 105, 88}},
                                           EdgeCase{"bottomOfTheListField", 2, "ls1", Qt::Key_Down, {120, 313 - 89}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NudgeTest, ATextAreaWritesItsPositionFieldsAndABurstUndoesAtOnce)
{
    QWidget *title = child("Label86");
    click(title);
    key(Qt::Key_Right, Qt::NoModifier, 3);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(title->pos(), QPoint(11, 238));
    EXPECT_EQ(field(LayoutValue::TitleX)->text(), u"11"_s);
    EXPECT_EQ(field(LayoutValue::TitleY)->text(), u"238"_s);
    EXPECT_EQ(steps(), 1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field(LayoutValue::TitleX)->text(), u"8"_s) << "back to the texts before the burst";
    EXPECT_EQ(field(LayoutValue::TitleY)->text(), u"248"_s);
    EXPECT_EQ(title->pos(), QPoint(8, 248));

    click(image(1), QPoint(50, 50)); // below the title, which now lies over its top
    key(Qt::Key_Down);
    click(title);
    key(Qt::Key_Down);
    EXPECT_EQ(steps(), 2) << "the undone burst is gone; each element's nudges are a step";
}

struct TabCase
{
    const char *name;
    Qt::Key key;
    const char *before;
    const char *after;
};

void PrintTo(const TabCase &c, std::ostream *os)
{
    *os << c.name;
}

class TabFromPreview : public NudgeTest, public ::testing::WithParamInterface<TabCase>
{ };

TEST_P(TabFromPreview, GoesOnFromTheControlFocusedBefore)
{
    const TabCase &c = GetParam();
    child(c.before)->setFocus();
    click(image(3));
    // Without this check the test could pass for the wrong reason: had the focus stayed on Edit5,
    // Tab would reach Edit6 by itself.
    ASSERT_EQ(QApplication::focusWidget(), child("Panel1"));
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_EQ(focusName(), QLatin1String(c.after));
}

// The last case wraps around: after Edit76 the order starts again at Button1.
INSTANTIATE_TEST_SUITE_P(BothWays, TabFromPreview,
                         ::testing::Values(TabCase{"tab", Qt::Key_Tab, "Edit5", "Edit6"},
                                           TabCase{"backtab", Qt::Key_Backtab, "Edit5", "Edit4"},
                                           TabCase{"tabAtTheStart", Qt::Key_Tab, "Button1", "Button2"},
                                           TabCase{"tabOnFromTheLastControl", Qt::Key_Tab, "Edit76", "Button1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NudgeTest, TheListTextBoxesNudgeFromTheirPanelToo)
{
    child<QTabWidget>("PageControl1")->setCurrentIndex(2);
    QWidget *listName = child("cb1");
    click(listName, QPoint(20, 5));
    EXPECT_EQ(QApplication::focusWidget(), child("Panel3"));
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(listName->pos(), QPoint(110, 192));
    EXPECT_EQ(field(LayoutValue::ListNameX)->text(), u"110"_s);
    // Here the control to go on from is the clicked box itself, because the press focuses it
    // before the panel takes over.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusName(), u"ls1"_s) << "the press had focused cb1";
}

} // namespace
} // namespace novu::testing
