// Dragging preview elements with real mouse input: presses, moves and releases go through the
// window system path of the offscreen platform, so Qt's own pointer grab decides who gets them.
#include "editor/previewdrag.h"
#include "mouseinput.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using novu::PreviewDrag;
using novu::testing::EveryMouseButton;
using novu::testing::MouseButtonCase;
using novu::testing::Pointer;
using novu::testing::sendMouse;

namespace {

// Elements on two panels are dragged with a simulated mouse, and the tests check where they end
// and which places were written. Mouse input on an element reaches PreviewDrag, which hands it to
// the fixture's sink as a step and a point; the sink calls press, move or release back on the same
// drag. A place returned by move goes into mWrites and is then applied to the widget, so the list
// and the widget's position should agree. The drag asks the fixture for the showing panel, so a
// test sets mCurrentPanel before it presses.
struct Write
{
    QWidget *element;
    // In the panel's coordinates, as QWidget::move takes them.
    QPoint place;
};

/// Two preview panels as the window has them (401 and 409 wide), elements on each, one drag
/// engine serving them all, and a pointer driven through the window like a real mouse. Its mouse
/// sink does what the window does: each new place is recorded as written, then taken.
class DragScene : public ::testing::Test
{
protected:
    // Children made before show() appear together with the window; a child added to a visible
    // window would stay hidden until shown itself.
    void SetUp() override
    {
        // Large enough for both panels, which reach x 825 and y 713, with free window area to
        // their left where a button can be released.
        mWindow.resize(1300, 1000);
        mPanels[0] = makePanel(QPoint(416, 8), 401);
        mPanels[1] = makePanel(QPoint(416, 400), 409);
        for (int i = 0; i < 2; ++i) {
            // The box can move from 0 to 296 across on the first panel (401 - 105), to 304 on the
            // second, and to 208 down on both.
            mBoxes[i] = makeBox(mPanels[i], QRect(150, 100, 105, 105));
            // Wider than either panel. Its top is at 270, so the list made later, which reaches
            // down to 305, lies over part of it.
            mWide[i] = makeBox(mPanels[i], QRect(0, 270, 450, 40));
        }
        mTitle = new QLabel(QStringLiteral("title"), mPanels[0]);
        mTitle->setGeometry(8, 248, 135, 12);
        mListName = new QLineEdit(QStringLiteral("list name"), mPanels[1]);
        mListName->setReadOnly(true);
        mListName->setGeometry(120, 192, 145, 20);
        mList = new QPlainTextEdit(QStringLiteral("list"), mPanels[1]);
        mList->setReadOnly(true);
        mList->setGeometry(120, 216, 145, 89);
        // The list's type is spelled out because the elements are held through four different
        // pointer types, from which no common one would be deduced.
        for (QWidget *element :
             std::initializer_list<QWidget *>{mBoxes[0], mBoxes[1], mWide[0], mWide[1], mTitle, mListName, mList})
            mDrag.addElement(element);
        mWindow.show();
        // A fatal failure in SetUp keeps the test body from running, so no test sends input to a
        // window that isn't exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mWindow));
    }

    // Some tests end with the button still down. Letting go here happens while the window and its
    // widgets still exist.
    void TearDown() override { mPointer.letGo(); }

    QFrame *makePanel(QPoint place, int width)
    {
        auto *panel = new QFrame(&mWindow);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setGeometry(QRect(place, QSize(width, 313)));
        return panel;
    }

    static QWidget *makeBox(QWidget *panel, QRect geometry)
    {
        auto *box = new QWidget(panel);
        box->setGeometry(geometry);
        return box;
    }

    // The point is in the element's own coordinates: (10, 10) on a box at (150, 100) is (160, 110)
    // on its panel.
    void pressOn(QWidget *element, QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        mPointer.pressOn(element, point, button);
    }
    // Counts from where the pointer is now, so successive calls add up even while the element is
    // held at an edge.
    void moveBy(QPoint delta) { mPointer.moveBy(delta); }
    // Takes window coordinates, unlike pressOn. Passing pointerAt() releases on the spot, without
    // a further move.
    void releaseAt(QPoint windowPoint, Qt::MouseButton button = Qt::LeftButton)
    {
        mPointer.releaseAt(windowPoint, button);
    }
    QPoint pointerAt() const { return mPointer.at(); }

    // The point comes in the coordinates of the registered element, even when the press landed on
    // a child such as the list's viewport.
    void mouse(QWidget *element, PreviewDrag::MouseStep step, QPoint at)
    {
        switch (step) {
        case PreviewDrag::MouseStep::Press: mDrag.press(element, at); break;
        case PreviewDrag::MouseStep::Move:
            // Without a place there is nothing to record and the widget stays where it is.
            if (const std::optional<QPoint> place = mDrag.move(element, at)) {
                mWrites.push_back({element, *place});
                // The widget has to move here, because the next step is counted from its new
                // place.
                element->move(*place);
            }
            break;
        case PreviewDrag::MouseStep::Release: mDrag.release(element); break;
        }
    }

    // Declared before the pointer and the drag, so it is destroyed after them. Its destructor
    // deletes the panels and elements, which the fixture therefore never deletes itself.
    QWidget mWindow;
    QFrame *mPanels[2] = {};
    QWidget *mBoxes[2] = {};
    QWidget *mWide[2] = {};
    QLabel *mTitle = nullptr;
    QLineEdit *mListName = nullptr;
    QPlainTextEdit *mList = nullptr;
    // Read through the drag's callback when it is asked for, so a test may set it after the drag
    // was built. Null until then.
    QWidget *mCurrentPanel = nullptr;
    std::vector<Write> mWrites;
    Pointer mPointer{&mWindow};
    PreviewDrag mDrag{[this] { return mCurrentPanel; },
                      [this](QWidget *element, PreviewDrag::MouseStep step, Qt::MouseButton, Qt::KeyboardModifiers,
                             QPoint at) { mouse(element, step, at); }};
};

// --- clamping at each edge, on both panel widths -------------------------------------------------

struct EdgeCase
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char *name;
    // Index into both mPanels and mBoxes.
    int panel;
    QPoint delta;    // pointer movement after pressing the box at (150, 100)
    QPoint expected; // where the box ends and what its fields receive
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.name;
}

// DragScene already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DragEdges : public DragScene, public ::testing::WithParamInterface<EdgeCase>
{ };

TEST_P(DragEdges, HoldsTheElementInsideTheShowingPanel)
{
    const EdgeCase &c = GetParam();
    QWidget *box = mBoxes[c.panel];
    mCurrentPanel = mPanels[c.panel];
    pressOn(box, QPoint(10, 10));
    moveBy(c.delta);
    EXPECT_EQ(box->pos(), c.expected);
    // One move gives one write, even when the place was held at an edge. The check is fatal
    // because the next lines index the list.
    ASSERT_EQ(mWrites.size(), 1u);
    EXPECT_EQ(mWrites[0].element, box);
    EXPECT_EQ(mWrites[0].place, c.expected);
    // Holding an element at an edge must shift it, never shrink it.
    EXPECT_EQ(box->size(), QSize(105, 105));
}

// The far limit is the panel's size less the box's. For right401 the wanted left is 150 + 600 =
// 750, held at 296; the same movement on the wider panel ends at 304, which shows that the limit
// follows the showing panel.
INSTANTIATE_TEST_SUITE_P(
    BothPanels, DragEdges,
    ::testing::Values(EdgeCase{"inside401", 0, {20, 30}, {170, 130}}, EdgeCase{"left401", 0, {-400, 0}, {0, 100}},
                      EdgeCase{"top401", 0, {0, -400}, {150, 0}}, EdgeCase{"right401", 0, {600, 0}, {401 - 105, 100}},
                      EdgeCase{"bottom401", 0, {0, 300}, {150, 313 - 105}},
                      EdgeCase{"corner401", 0, {600, 300}, {401 - 105, 313 - 105}},
                      EdgeCase{"inside409", 1, {20, 30}, {170, 130}}, EdgeCase{"left409", 1, {-400, 0}, {0, 100}},
                      EdgeCase{"top409", 1, {0, -400}, {150, 0}}, EdgeCase{"right409", 1, {600, 0}, {409 - 105, 100}},
                      EdgeCase{"bottom409", 1, {0, 300}, {150, 313 - 105}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DragScene, AnElementWiderThanItsPanelMovesAsLongAsItCoversThePanel)
{
    for (int i = 0; i < 2; ++i) {
        // Both rounds share one fixture, and the count of three below is for a single round.
        mWrites.clear();
        mCurrentPanel = mPanels[i];
        const int farLeft = mPanels[i]->width() - 450; // -49 on 401, -41 on 409
        pressOn(mWide[i], QPoint(300, 10));            // clear of the text boxes above it
        // From (0, 270) to (-30, 272). The lower limit is 313 - 40 = 273, so the vertical part is
        // not held.
        moveBy(QPoint(-30, 2));
        // Wants -90, beyond the far limit of either panel.
        moveBy(QPoint(-60, 0));
        // Counted from the pointer, not from the held place: 0 - 30 - 60 + 200 = 110, held at 0.
        moveBy(QPoint(200, 0));
        releaseAt(pointerAt());
        ASSERT_EQ(mWrites.size(), 3u);
        EXPECT_EQ(mWrites[0].place, QPoint(-30, 272)) << "panel " << i << ": its right edge still past the panel's";
        EXPECT_EQ(mWrites[1].place, QPoint(farLeft, 272)) << "panel " << i << ": held with its right edge on it";
        EXPECT_EQ(mWrites[2].place, QPoint(0, 272)) << "panel " << i << ": held with its left edge on the panel's";
        EXPECT_EQ(mWide[i]->pos(), QPoint(0, 272));
    }
}

// --- following the pointer -------------------------------------------------------------------

TEST_F(DragScene, EachMoveCountsFromTheElementsNewPlaceAndKeepsTheGrabbedPointUnderThePointer)
{
    mCurrentPanel = mPanels[0];
    pressOn(mBoxes[0], QPoint(10, 10));
    moveBy(QPoint(20, 30));
    moveBy(QPoint(5, -4));
    moveBy(QPoint(-7, 1));
    // Across 150 + 20 + 5 - 7 = 168, down 100 + 30 - 4 + 1 = 127.
    EXPECT_EQ(mBoxes[0]->pos(), QPoint(168, 127));
    EXPECT_EQ(mBoxes[0]->mapFrom(&mWindow, pointerAt()), QPoint(10, 10));
    EXPECT_EQ(mWrites.size(), 3u);
}

TEST_F(DragScene, PastTheLeftEdgeTheElementComesBackOnlyOnceThePointerPassesTheGrabbedPoint)
{
    mCurrentPanel = mPanels[0];
    pressOn(mBoxes[0], QPoint(10, 10)); // pointer at panel x 160
    moveBy(QPoint(-200, 0));            // held at 0, pointer 50 left of the box's grabbed point
    EXPECT_EQ(mBoxes[0]->x(), 0);
    moveBy(QPoint(30, 0)); // still left of the grabbed point
    // The pointer is at panel x -10, so the wanted left is -20 and the box is still held.
    EXPECT_EQ(mBoxes[0]->x(), 0);
    moveBy(QPoint(30, 0)); // 10 past it
    // The pointer is at panel x 20; less the grabbed 10 that gives 10. Counting from the held
    // place instead would have moved the box as soon as the pointer turned back.
    EXPECT_EQ(mBoxes[0]->x(), 10);
}

TEST_F(DragScene, ThePressedElementMovesEvenWhenThePointerCrossesAnotherElement)
{
    mCurrentPanel = mPanels[1];
    pressOn(mBoxes[1], QPoint(50, 50));
    const QPoint listName = mListName->pos();
    // This is (190, 202) on the panel, which puts the box at (140, 152), inside the limits, so the
    // grabbed point can be checked exactly below.
    mPointer.moveTo(mListName, QPoint(70, 10)); // pointer over the line edit
    EXPECT_EQ(mListName->pos(), listName);
    ASSERT_FALSE(mWrites.empty());
    EXPECT_EQ(mWrites.back().element, mBoxes[1]);
    EXPECT_EQ(mBoxes[1]->mapFrom(&mWindow, pointerAt()), QPoint(50, 50));
}

// --- what writes and what doesn't --------------------------------------------------------------

TEST_F(DragScene, PressAndReleaseWithoutAMoveWriteNothing)
{
    mCurrentPanel = mPanels[0];
    pressOn(mTitle, QPoint(5, 5));
    EXPECT_TRUE(mDrag.isActive());
    // The origin is the pressed point in the element's own coordinates, not a place on the panel.
    EXPECT_EQ(mDrag.origin(), QPoint(5, 5));
    releaseAt(pointerAt());
    EXPECT_FALSE(mDrag.isActive());
    EXPECT_TRUE(mWrites.empty());
    EXPECT_EQ(mTitle->pos(), QPoint(8, 248));
}

TEST_F(DragScene, TheSmallestMoveWritesTheClampedPosition)
{
    mCurrentPanel = mPanels[0];
    pressOn(mTitle, QPoint(5, 5));
    // One pixel is enough; a drag has no starting distance to overcome.
    moveBy(QPoint(1, 0));
    ASSERT_EQ(mWrites.size(), 1u);
    EXPECT_EQ(mWrites[0].element, mTitle);
    EXPECT_EQ(mWrites[0].place, QPoint(9, 248));
}

TEST_F(DragScene, AMoveThatDoesNotMoveStillClampsAndWrites)
{
    // Placed out of bounds by its fields; a move at the pressed point pulls it in and writes it.
    mCurrentPanel = mPanels[0];
    // The box would reach 455 across and 355 down on a panel of 401 by 313, so both axes have to
    // be pulled in.
    mBoxes[0]->move(350, 250);
    pressOn(mBoxes[0], QPoint(10, 10));
    // Sent straight to the box because the pointer stays on the pressed point. The wanted place is
    // still (350, 250), held at (296, 208).
    sendMouse(mBoxes[0], QEvent::MouseMove, QPoint(10, 10), Qt::LeftButton);
    ASSERT_EQ(mWrites.size(), 1u);
    EXPECT_EQ(mWrites[0].place, QPoint(296, 208));
    EXPECT_EQ(mBoxes[0]->pos(), QPoint(296, 208));
}

TEST_F(DragScene, MovesWithoutADragChangeNothing)
{
    mCurrentPanel = mPanels[0];
    mPointer.moveTo(mBoxes[0], QPoint(10, 10));
    moveBy(QPoint(15, 15));
    sendMouse(mBoxes[0], QEvent::MouseMove, QPoint(40, 40), Qt::LeftButton); // a held button alone is no drag
    EXPECT_EQ(mBoxes[0]->pos(), QPoint(150, 100));
    EXPECT_TRUE(mWrites.empty());
}

TEST_F(DragScene, ADoubleClicksSecondPressStartsADrag)
{
    mCurrentPanel = mPanels[0];
    // Qt delivers the second press of a double click as this event type in place of
    // MouseButtonPress, so code handling plain presses alone would miss the drag.
    sendMouse(mBoxes[0], QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton);
    sendMouse(mBoxes[0], QEvent::MouseMove, QPoint(14, 13), Qt::LeftButton);
    EXPECT_EQ(mBoxes[0]->pos(), QPoint(154, 103));
}

// --- every button, and no drag left running ---------------------------------------------------

class DragButtons : public DragScene, public ::testing::WithParamInterface<MouseButtonCase>
{ };

TEST_P(DragButtons, DragsWithAnyButtonAndItsReleaseOutsideEveryElementEndsIt)
{
    const Qt::MouseButton button = GetParam().button;
    mCurrentPanel = mPanels[0];
    pressOn(mBoxes[0], QPoint(10, 10), button);
    moveBy(QPoint(20, 30));
    EXPECT_EQ(mBoxes[0]->pos(), QPoint(170, 130));
    // Far from every element and panel; the pointer's way there still drags, held at the corner.
    releaseAt(QPoint(50, 700), button);
    EXPECT_FALSE(mDrag.isActive());
    // The release point is (-366, 692) on the panel; less the grabbed 10 the wanted place is
    // (-376, 682), held at the lower left corner.
    EXPECT_EQ(mBoxes[0]->pos(), QPoint(0, 313 - 105));
    // Taken after the release because the pointer's way there wrote as well; only later writes
    // would be wrong.
    const std::size_t writes = mWrites.size();
    mPointer.moveTo(mBoxes[0], QPoint(30, 30)); // over the element, no button held
    moveBy(QPoint(5, 5));
    EXPECT_EQ(mBoxes[0]->pos(), QPoint(0, 313 - 105));
    EXPECT_EQ(mWrites.size(), writes);
}

INSTANTIATE_TEST_SUITE_P(AllButtons, DragButtons, ::testing::ValuesIn(EveryMouseButton),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DragScene, AMoveWithNoButtonHeldEndsADragWhoseReleaseWasLost)
{
    // Only a widget that tracks the mouse gets moves with no button held.
    mBoxes[0]->setMouseTracking(true);
    mCurrentPanel = mPanels[0];
    // Goes to the drag directly, past the window, so Qt holds no button and grabs no pointer for
    // it.
    mDrag.press(mBoxes[0], QPoint(10, 10)); // the release never came
    sendMouse(mBoxes[0], QEvent::MouseMove, QPoint(30, 30), Qt::NoButton);
    EXPECT_FALSE(mDrag.isActive());
    // The move that ends the drag must not also be applied, which would have put the box at (170,
    // 120).
    EXPECT_EQ(mBoxes[0]->pos(), QPoint(150, 100));
}

TEST_F(DragScene, ADragWhoseGrabIsLostEnds)
{
    struct Cause
    {
        const char *name;
        std::function<void()> happen;
    };
    const Cause causes[] = {
        {"the tab changed under it", [this] { mPanels[0]->hide(); }},
        {"a modal window opened",
         [this] {
             // Shown rather than executed, so the test does not block; closing it also has it
             // deleted.
             auto *report = new QDialog(&mWindow);
             report->setAttribute(Qt::WA_DeleteOnClose);
             report->setModal(true);
             report->show();
             report->close();
         }},
        {"the window was deactivated",
         [this] {
             // On the stack is fine, since sendEvent delivers at once and takes no ownership.
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&mWindow, &deactivate);
         }},
        {"the application went to the background",
         [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive); }},
    };
    mCurrentPanel = mPanels[0];
    for (const Cause &cause : causes) {
        // The first cause leaves the panel hidden, and a hidden box could not be pressed in the
        // next round.
        mPanels[0]->show();
        pressOn(mBoxes[0], QPoint(10, 10));
        moveBy(QPoint(5, 5));
        ASSERT_TRUE(mDrag.isActive()) << cause.name;
        cause.happen();
        EXPECT_FALSE(mDrag.isActive()) << cause.name;
        // The drag is over, but the simulated button is still down and must come up before the
        // next press.
        releaseAt(pointerAt());
    }
}

// --- the text boxes -----------------------------------------------------------------------------

TEST_F(DragScene, TheLineEditAndThePlainTextEditDragAsWholes)
{
    mCurrentPanel = mPanels[1];
    pressOn(mListName, QPoint(10, 5));
    EXPECT_TRUE(mListName->hasFocus()) << "a press on a text box still focuses it";
    moveBy(QPoint(15, 7));
    releaseAt(pointerAt());
    EXPECT_EQ(mListName->pos(), QPoint(135, 199));

    // Kept to show that the whole edit moved and not the viewport inside it, although the viewport
    // receives the press.
    const QPoint viewportPlace = mList->viewport()->pos();
    pressOn(mList, QPoint(30, 30)); // lands on the viewport
    EXPECT_EQ(mDrag.origin(), QPoint(30, 30)) << "origin not in the element's own coordinates";
    moveBy(QPoint(-20, -50));
    releaseAt(pointerAt());
    EXPECT_EQ(mList->pos(), QPoint(100, 166));
    EXPECT_EQ(mList->viewport()->pos(), viewportPlace);
    // Two drags of one move each; neither the presses nor the releases add a write.
    ASSERT_EQ(mWrites.size(), 2u);
    EXPECT_EQ(mWrites[0].element, mListName);
    EXPECT_EQ(mWrites[1].element, mList);
    EXPECT_EQ(mWrites[1].place, QPoint(100, 166));
    EXPECT_EQ(mList->size(), QSize(145, 89));
}

TEST_F(DragScene, ARightDragOnATextBoxOpensNoMenuThatWouldTakeThePointer)
{
    mCurrentPanel = mPanels[1];
    pressOn(mList, QPoint(30, 30), Qt::RightButton);
    // A popup takes the mouse for itself, so an open context menu would keep the following moves
    // from the drag.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    moveBy(QPoint(10, -10));
    releaseAt(pointerAt(), Qt::RightButton);
    EXPECT_EQ(mList->pos(), QPoint(130, 206));
    EXPECT_FALSE(mDrag.isActive());
}

// --- negative sizes ---------------------------------------------------------------------------

TEST_F(DragScene, AnElementWithANegativeWidthIsHeldAtTheLeftEdgeAndSoWritten)
{
    // The size fields allow a negative width; the widget itself cannot have one.
    mDrag.setElementSize([](QWidget *) { return QSize(-50, 105); });
    mCurrentPanel = mPanels[0];
    mBoxes[0]->move(395, 100);
    // At 395 only the box's first 6 pixels lie on the panel, so the press has to be within them.
    pressOn(mBoxes[0], QPoint(3, 10));
    moveBy(QPoint(20, 0)); // left 415: past the panel's 401
    // Panel width less element width would be 401 + 50 = 451 and let 415 through, so a negative
    // width needs its own rule: a left beyond the panel goes back to 0.
    EXPECT_EQ(mBoxes[0]->pos(), QPoint(0, 100));
    ASSERT_EQ(mWrites.size(), 1u);
    EXPECT_EQ(mWrites[0].place, QPoint(0, 100));
}

} // namespace
