// Dragging on the real window's previews: presses, moves and releases go through the window
// system path of the offscreen platform, so Qt's own pointer grab decides who receives them, and
// each step writes the element's x and y fields, whose handlers place it again.
#include "mouseinput.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace novu::testing {
namespace {

using namespace Qt::StringLiterals;

// The drags of these tests start from the scene the form set (pictures in a row under the body);
// they drag freely, as with Alt held: snapping has tests of its own.
class DragWindowTest : public ActiveWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ActiveWindowTest::SetUp());
        placeAsTheForm();
        pointer().hold(Qt::AltModifier);
    }

    QString text(const char *field) const { return child<QLineEdit>(field)->text(); }
    // Text that is no number reads as 0, so an expected 0 does not tell an empty field from a real
    // zero; tests that need the difference compare the text.
    QPoint fields(const char *x, const char *y) const { return {text(x).toInt(), text(y).toInt()}; }
    QString text(LayoutValue v) const { return field(v)->text(); }
    QPoint fields(LayoutValue x, LayoutValue y) const { return {text(x).toInt(), text(y).toInt()}; }
};

// ---- pictures, and the panel of the showing tab ------------------------------------------------

struct PictureDrag
{
    // Also the test's name, so it must be unique and hold only letters, digits and underscores.
    const char *name;
    int tab;
    int slot;
    QPoint delta;    // pointer movement after pressing the picture at (10, 10)
    QPoint expected; // where it ends and what its fields say
};

void PrintTo(const PictureDrag &c, std::ostream *os)
{
    *os << c.name << " (slot " << c.slot << ")";
}

class PictureDrags : public DragWindowTest, public ::testing::WithParamInterface<PictureDrag>
{ };

TEST_P(PictureDrags, WriteTheirCoordinateFieldsHeldInsideTheShowingPanel)
{
    const PictureDrag &c = GetParam();
    // The window is taken to open on tab 0. Other tabs have to be shown first, as the pointer can
    // only press what is visible.
    if (c.tab != 0) {
        ASSERT_TRUE(clickTab(c.tab));
    }
    QWidget *picture = image(c.slot);
    // Slot 5's picture ends at y 121 after a move of -7, so it started at 128, while its x stops
    // at 401 - 105 = 296.
    pointer().drag(picture, QPoint(10, 10), c.delta);
    EXPECT_EQ(picture->pos(), c.expected);
    EXPECT_EQ(coordinates(c.slot), c.expected);
    EXPECT_EQ(picture->size(), QSize(105, 105));
    // Each step writes the fields and so runs their handlers; none of the values written may be
    // refused with a message.
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

// The first panel is 401 wide, the other two 409: the same drag stops at different right edges.
INSTANTIATE_TEST_SUITE_P(EachTab, PictureDrags,
                         ::testing::Values(PictureDrag{"main", 0, 1, {20, 30}, {20, 30}},
                                           PictureDrag{"mainRight", 0, 5, {300, -7}, {401 - 105, 121}},
                                           PictureDrag{"lyrics", 1, 11, {20, 30}, {20, 30}},
                                           PictureDrag{"lyricsRight", 1, 11, {350, 0}, {409 - 105, 0}},
                                           PictureDrag{"list", 2, 19, {-5, 3}, {43, 91}},
                                           PictureDrag{"listCorner", 2, 15, {350, 250}, {409 - 105, 313 - 105}},
                                           PictureDrag{"listTopLeft", 2, 16, {-300, -300}, {0, 0}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DragWindowTest, ATabChangeMovesTheBoundToThatTabsPanel)
{
    // Going through a wider panel first matters: a bound left over from it would give 409 - 105 =
    // 304 below and not 296.
    ASSERT_TRUE(clickTab(2));
    ASSERT_TRUE(clickTab(0));
    pointer().drag(image(1), QPoint(10, 10), QPoint(350, 0));
    EXPECT_EQ(xField(1)->text(), u"296"_s) << "held by the 401 panel again";
    ASSERT_TRUE(clickTab(1));
    pointer().drag(image(12), QPoint(10, 10), QPoint(350, 0));
    EXPECT_EQ(xField(12)->text(), u"304"_s) << "held by the 409 panel";
}

// ---- the text areas ----------------------------------------------------------------------------

struct AreaDrag
{
    // The widget's object name, used as the test's name too.
    const char *element;
    int tab;
    LayoutValue xField, yField, widthField, heightField;
    // Measured inside the element, so it must lie within its starting size.
    QPoint grab;
};

void PrintTo(const AreaDrag &c, std::ostream *os)
{
    *os << c.element;
}

class AreaDrags : public DragWindowTest, public ::testing::WithParamInterface<AreaDrag>
{ };

TEST_P(AreaDrags, WriteTheirPositionFieldsAndNeverTheirSizeFields)
{
    const AreaDrag &c = GetParam();
    if (c.tab != 0) {
        ASSERT_TRUE(clickTab(c.tab));
    }
    QWidget *element = child(c.element);
    // Taken from the widget and not from the fields, because the two can differ before the first
    // drag: Label86 stands at (8, 248) while its x field reads 0.
    const QRect start = element->geometry();
    const QString width = text(c.widthField);
    const QString height = text(c.heightField);

    pointer().pressOn(element, c.grab);
    // Two moves, to catch an offset that is added up wrongly: -7 + 3 = -4 and -9 + 1 = -8, so
    // Label86 ends at (4, 240).
    pointer().moveBy(QPoint(-7, -9));
    pointer().moveBy(QPoint(3, 1));
    pointer().release();

    const QPoint expected = start.topLeft() + QPoint(-4, -8);
    EXPECT_EQ(element->pos(), expected) << "moved once per event, by the pointer's offset";
    EXPECT_EQ(fields(c.xField, c.yField), expected);
    EXPECT_EQ(element->size(), start.size());
    // Compared as text, so even rewriting the same size in another form would fail.
    EXPECT_EQ(text(c.widthField), width);
    EXPECT_EQ(text(c.heightField), height);
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachArea, AreaDrags,
    ::testing::Values(AreaDrag{"Label86", 0, LayoutValue::TitleX, LayoutValue::TitleY, LayoutValue::TitleWidth,
                               LayoutValue::TitleHeight, {20, 5}},
                      AreaDrag{"sh1", 1, LayoutValue::LyricsX, LayoutValue::LyricsY, LayoutValue::LyricsWidth,
                               LayoutValue::LyricsHeight, {20, 20}},
                      AreaDrag{"cb1", 2, LayoutValue::ListNameX, LayoutValue::ListNameY, LayoutValue::ListNameWidth,
                               LayoutValue::ListNameHeight, {20, 5}},
                      AreaDrag{"ls1", 2, LayoutValue::ListX, LayoutValue::ListY, LayoutValue::ListWidth,
                               LayoutValue::ListHeight, {30, 30}}),
    [](const auto &info) { return std::string(info.param.element); });
// clang-format on

TEST_F(DragWindowTest, APressOnTheListNameFieldFocusesItAndDragsItWhole)
{
    ASSERT_TRUE(clickTab(2));
    // A line edit would normally take this press and move as a text selection. Here it still takes
    // the focus, but the move carries the whole field, from x 120 to 150.
    auto *listName = child<QLineEdit>("cb1");
    pointer().pressOn(listName, QPoint(20, 5));
    EXPECT_TRUE(listName->hasFocus());
    pointer().moveBy(QPoint(30, 0));
    pointer().release();
    EXPECT_FALSE(listName->hasSelectedText()) << "a preview takes no text selection";
    EXPECT_EQ(text(LayoutValue::ListNameX), u"150"_s);
}

struct WideArea
{
    int tab;
    LayoutValue widthField;
    const char *element;
    LayoutValue xField;
    QPoint grab;
    const char *farLeft; // panel width - element width
};

TEST_F(DragWindowTest, AnElementWiderThanItsPanelMovesAsLongAsItCoversThePanel)
{
    const WideArea cases[] = {
        {0, LayoutValue::TitleWidth, "Label86", LayoutValue::TitleX, {100, 5}, "-49"},
        {2, LayoutValue::ListWidth, "ls1", LayoutValue::ListX, {100, 30}, "-91"},
    };
    for (const WideArea &c : cases) {
        ASSERT_TRUE(clickTab(c.tab));
        field(c.widthField)->setText(c.tab == 0 ? u"450"_s : u"500"_s);
        field(c.xField)->setText(u"-10"_s);
        QWidget *element = child(c.element);
        pointer().pressOn(element, c.grab);
        pointer().moveBy(QPoint(-20, 0));
        EXPECT_EQ(text(c.xField), u"-30"_s) << "it moves sideways while it covers the panel";
        pointer().moveBy(QPoint(-400, 0));
        EXPECT_EQ(text(c.xField), QLatin1String(c.farLeft)) << "held with its right edge on the panel's";
        pointer().moveBy(QPoint(1000, 0));
        EXPECT_EQ(text(c.xField), u"0"_s) << "held with its left edge on the panel's";
        pointer().release();
        EXPECT_EQ(element->x(), text(c.xField).toInt());
    }
}

TEST_F(DragWindowTest, ANegativeWidthFromItsFieldIsHeldAtTheLeftEdge)
{
    // The label shows no box for -20, yet the drag clamps with the width its field says.
    QLabel *label = child<QLabel>("Label86");
    pointer().pressOn(label, QPoint(5, 5));
    // The press has to come first, since a label 0 pixels wide could not be hit. The width
    // therefore changes in the middle of the drag, and the next move must go by the new one.
    field(LayoutValue::TitleWidth)->setText(u"-20"_s);
    EXPECT_EQ(label->width(), 0);
    pointer().moveBy(QPoint(500, 0)); // past 401 + 20: held at the left edge, not at the panel's width
    pointer().release();
    EXPECT_EQ(text(LayoutValue::TitleX), u"0"_s);
    EXPECT_EQ(label->x(), 0);
}

// ---- what does not drag ------------------------------------------------------------------------

TEST_F(DragWindowTest, APressOnAnythingButAPreviewElementDragsNothing)
{
    QWidget *button = child("Button23");
    const QPoint place = button->pos();
    pointer().pressOn(button, QPoint(5, 5));
    pointer().moveBy(QPoint(30, 30));
    pointer().release();
    EXPECT_EQ(button->pos(), place);
    pointer().pressOn(child("Panel1"), QPoint(390, 300)); // the panel's empty corner
    pointer().moveBy(QPoint(-30, -30));
    pointer().release();
    EXPECT_EQ(child("Label86")->pos(), QPoint(8, 248));
    EXPECT_EQ(text(LayoutValue::TitleX), u"8"_s);
    EXPECT_EQ(xField(1)->text(), u"0"_s);
}

TEST_F(DragWindowTest, ATabChangeDuringADragEndsIt)
{
    QWidget *picture = image(1);
    QTabBar *bar = child<QTabWidget>("PageControl1")->tabBar();
    pointer().pressOn(picture, QPoint(10, 10));
    pointer().moveBy(QPoint(5, 5));
    // Going right and back left shows the first tab again, with the picture under the held button.
    // If the drag were still alive, the next move would take it to (25, 5).
    QTest::keyClick(bar, Qt::Key_Right); // the keyboard switches tabs while the button is held
    QTest::keyClick(bar, Qt::Key_Left);
    ASSERT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), 0);
    pointer().moveBy(QPoint(20, 0));
    pointer().release();
    EXPECT_EQ(picture->pos(), QPoint(5, 5));
    EXPECT_EQ(coordinates(1), QPoint(5, 5));
}

TEST_F(DragWindowTest, ADoubleClicksSecondPressDragsAndAMoveWithNoButtonEndsADrag)
{
    QWidget *picture = image(2);
    sendMouse(picture, QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton);
    sendMouse(picture, QEvent::MouseMove, QPoint(30, 13), Qt::LeftButton); // clear of every snap
    EXPECT_EQ(coordinates(2), QPoint(20, 131));

    // A widget that tracks the mouse sees moves with no button held: the release went elsewhere.
    picture->setMouseTracking(true);
    sendMouse(picture, QEvent::MouseMove, QPoint(30, 30), Qt::NoButton);
    sendMouse(picture, QEvent::MouseMove, QPoint(40, 40), Qt::LeftButton);
    EXPECT_EQ(picture->pos(), QPoint(20, 131));
}

class ButtonDrags : public DragWindowTest, public ::testing::WithParamInterface<MouseButtonCase>
{ };

// The list starts at (120, 216), so the first move of (10, -10) gives (130, 206).
TEST_P(ButtonDrags, AnyButtonDragsAndItsReleaseAnywhereEndsTheDrag)
{
    const Qt::MouseButton button = GetParam().button;
    ASSERT_TRUE(clickTab(2));
    QWidget *list = child("ls1");
    pointer().pressOn(list, QPoint(30, 30), button);
    // An open popup, such as a context menu on the right button, would grab the pointer, and the
    // moves would no longer reach the list.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu takes the pointer";
    pointer().moveBy(QPoint(10, -10));
    EXPECT_EQ(fields(LayoutValue::ListX, LayoutValue::ListY), QPoint(130, 206));
    pointer().moveToWindowPoint(QPoint(20, 380)); // far from every preview, still dragging on the way
    // Read before the release, to show that letting go neither moves the element nor changes its
    // fields.
    const QPoint held = list->pos();
    EXPECT_EQ(held.x(), 0);
    pointer().release(button);
    EXPECT_EQ(fields(LayoutValue::ListX, LayoutValue::ListY), held);

    // With the button up, moves across the element must leave it alone; a drag that had outlived
    // its release would follow them.
    pointer().moveTo(list, QPoint(40, 40)); // over the element, no button held
    pointer().moveBy(QPoint(5, 5));
    EXPECT_EQ(list->pos(), held);
    EXPECT_EQ(fields(LayoutValue::ListX, LayoutValue::ListY), held);
}

INSTANTIATE_TEST_SUITE_P(AllButtons, ButtonDrags, ::testing::ValuesIn(EveryMouseButton),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace novu::testing
