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

class DragWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        showActive();
    }

    void TearDown() override
    {
        releaseHeldButtons(mForm->windowHandle(), mPointer);
        WindowTest::TearDown();
    }

    /// Shows a tab as the user does, by clicking it, so the tab control's change event runs.
    void clickTab(int tab)
    {
        QTabBar *bar = child<QTabWidget>("PageControl1")->tabBar();
        mPointer = bar->mapTo(mForm.get(), bar->tabRect(tab).center());
        QTest::mouseClick(mForm->windowHandle(), Qt::LeftButton, {}, mPointer);
        ASSERT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), tab);
    }

    void pressOn(QWidget *element, QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        mPointer = element->mapTo(mForm.get(), point);
        QTest::mousePress(mForm->windowHandle(), button, {}, mPointer);
    }

    void moveBy(QPoint delta)
    {
        mPointer += delta;
        QTest::mouseMove(mForm->windowHandle(), mPointer);
    }

    void release(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(mForm->windowHandle(), button, {}, mPointer);
    }

    void drag(QWidget *element, QPoint grab, QPoint delta)
    {
        pressOn(element, grab);
        moveBy(delta);
        release();
    }

    QString text(const char *field) const { return child<QLineEdit>(field)->text(); }
    QPoint fields(const char *x, const char *y) const { return {text(x).toInt(), text(y).toInt()}; }

    QPoint mPointer;
};

// ---- pictures, and the panel of the showing tab ------------------------------------------------

struct PictureDrag
{
    const char *name;
    int tab;
    const char *image;
    const char *xField, *yField;
    QPoint delta;    // pointer movement after pressing the picture at (10, 10)
    QPoint expected; // where it ends and what its fields say
};

class PictureDrags : public DragWindowTest, public ::testing::WithParamInterface<PictureDrag>
{};

TEST_P(PictureDrags, WriteTheirCoordinateFieldsHeldInsideTheShowingPanel)
{
    const PictureDrag &c = GetParam();
    if (c.tab != 0)
        clickTab(c.tab);
    QWidget *image = child(c.image);
    drag(image, QPoint(10, 10), c.delta);
    EXPECT_EQ(image->pos(), c.expected);
    EXPECT_EQ(fields(c.xField, c.yField), c.expected);
    EXPECT_EQ(image->size(), QSize(105, 105));
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

// The first panel is 401 wide, the other two 409: the same drag stops at different right edges.
INSTANTIATE_TEST_SUITE_P(
    EachTab, PictureDrags,
    ::testing::Values(PictureDrag{"main", 0, "Image1", "Edit11", "Edit12", {20, 30}, {20, 30}},
                      PictureDrag{"mainRight", 0, "Image5", "Edit19", "Edit20", {300, -7}, {401 - 105, 121}},
                      PictureDrag{"lyrics", 1, "Image11", "Edit32", "Edit33", {20, 30}, {20, 30}},
                      PictureDrag{"lyricsRight", 1, "Image11", "Edit32", "Edit33", {350, 0}, {409 - 105, 0}},
                      PictureDrag{"list", 2, "Image19", "Edit56", "Edit57", {-5, 3}, {43, 91}},
                      PictureDrag{"listCorner", 2, "Image15", "Edit44", "Edit45", {350, 250}, {409 - 105, 313 - 105}},
                      PictureDrag{"listTopLeft", 2, "Image16", "Edit47", "Edit48", {-300, -300}, {0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DragWindowTest, ATabChangeMovesTheBoundToThatTabsPanel)
{
    clickTab(2);
    clickTab(0);
    drag(child("Image1"), QPoint(10, 10), QPoint(350, 0));
    EXPECT_EQ(text("Edit11"), u"296"_s) << "held by the 401 panel again";
    clickTab(1);
    drag(child("Image12"), QPoint(10, 10), QPoint(350, 0));
    EXPECT_EQ(text("Edit35"), u"304"_s) << "held by the 409 panel";
}

// ---- the text areas ----------------------------------------------------------------------------

struct AreaDrag
{
    const char *element;
    int tab;
    const char *xField, *yField, *widthField, *heightField;
    QPoint grab;
};

class AreaDrags : public DragWindowTest, public ::testing::WithParamInterface<AreaDrag>
{};

TEST_P(AreaDrags, WriteTheirPositionFieldsAndNeverTheirSizeFields)
{
    const AreaDrag &c = GetParam();
    if (c.tab != 0)
        clickTab(c.tab);
    QWidget *element = child(c.element);
    const QRect start = element->geometry();
    const QString width = text(c.widthField);
    const QString height = text(c.heightField);

    pressOn(element, c.grab);
    moveBy(QPoint(-7, -9));
    moveBy(QPoint(3, 1));
    release();

    const QPoint expected = start.topLeft() + QPoint(-4, -8);
    EXPECT_EQ(element->pos(), expected) << "moved once per event, by the pointer's offset";
    EXPECT_EQ(fields(c.xField, c.yField), expected);
    EXPECT_EQ(element->size(), start.size());
    EXPECT_EQ(text(c.widthField), width);
    EXPECT_EQ(text(c.heightField), height);
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EachArea, AreaDrags,
    ::testing::Values(AreaDrag{"Label86", 0, "Edit73", "Edit74", "Edit75", "Edit76", {20, 5}},
                      AreaDrag{"sh1", 1, "Edit66", "Edit67", "Edit68", "Edit69", {20, 20}},
                      AreaDrag{"cb1", 2, "Edit58", "Edit59", "Edit62", "Edit63", {20, 5}},
                      AreaDrag{"ls1", 2, "Edit60", "Edit61", "Edit64", "Edit65", {30, 30}}),
    [](const auto &info) { return std::string(info.param.element); });

TEST_F(DragWindowTest, APressOnTheListNameFieldFocusesItAndDragsItWhole)
{
    clickTab(2);
    auto *listName = child<QLineEdit>("cb1");
    pressOn(listName, QPoint(20, 5));
    EXPECT_TRUE(listName->hasFocus());
    moveBy(QPoint(30, 0));
    release();
    EXPECT_FALSE(listName->hasSelectedText()) << "a preview takes no text selection";
    EXPECT_EQ(text("Edit58"), u"150"_s);
}

struct WideArea
{
    int tab;
    const char *widthField;
    const char *element;
    const char *xField;
    QPoint grab;
    const char *expected; // panel width - element width
};

TEST_F(DragWindowTest, AnElementWiderThanItsPanelGetsANegativeX)
{
    const WideArea cases[] = {
        {0, "Edit75", "Label86", "Edit73", {100, 5}, "-49"},
        {2, "Edit64", "ls1", "Edit60", {100, 30}, "-91"},
    };
    for (const WideArea &c : cases) {
        clickTab(c.tab);
        child<QLineEdit>(c.widthField)->setText(c.tab == 0 ? u"450"_s : u"500"_s);
        QWidget *element = child(c.element);
        pressOn(element, c.grab);
        moveBy(QPoint(-30, 0));
        EXPECT_EQ(text(c.xField), QLatin1String(c.expected));
        moveBy(QPoint(60, 0));
        EXPECT_EQ(text(c.xField), QLatin1String(c.expected)) << "it cannot move sideways";
        release();
        EXPECT_EQ(element->x(), text(c.xField).toInt());
    }
}

TEST_F(DragWindowTest, ANegativeWidthFromItsFieldIsHeldAtTheLeftEdge)
{
    // The label shows no box for -20, yet the drag clamps with the width its field says.
    QLabel *label = child<QLabel>("Label86");
    pressOn(label, QPoint(5, 5));
    child<QLineEdit>("Edit75")->setText(u"-20"_s);
    EXPECT_EQ(label->width(), 0);
    moveBy(QPoint(500, 0)); // past 401 + 20: held at the left edge, not at the panel's width
    release();
    EXPECT_EQ(text("Edit73"), u"0"_s);
    EXPECT_EQ(label->x(), 0);
}

// ---- what does not drag ------------------------------------------------------------------------

TEST_F(DragWindowTest, APressOnAnythingButAPreviewElementDragsNothing)
{
    QWidget *button = child("Button23");
    const QPoint place = button->pos();
    pressOn(button, QPoint(5, 5));
    moveBy(QPoint(30, 30));
    release();
    EXPECT_EQ(button->pos(), place);
    pressOn(child("Panel1"), QPoint(390, 300)); // the panel's empty corner
    moveBy(QPoint(-30, -30));
    release();
    EXPECT_EQ(child("Label86")->pos(), QPoint(8, 248));
    EXPECT_EQ(text("Edit73"), u"0"_s);
    EXPECT_EQ(text("Edit11"), u"0"_s);
}

TEST_F(DragWindowTest, ATabChangeDuringADragEndsIt)
{
    QWidget *image = child("Image1");
    QTabBar *bar = child<QTabWidget>("PageControl1")->tabBar();
    pressOn(image, QPoint(10, 10));
    moveBy(QPoint(5, 5));
    QTest::keyClick(bar, Qt::Key_Right); // the keyboard switches tabs while the button is held
    QTest::keyClick(bar, Qt::Key_Left);
    ASSERT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), 0);
    moveBy(QPoint(20, 0));
    release();
    EXPECT_EQ(image->pos(), QPoint(5, 5));
    EXPECT_EQ(fields("Edit11", "Edit12"), QPoint(5, 5));
}

TEST_F(DragWindowTest, ADoubleClicksSecondPressDragsAndAMoveWithNoButtonEndsADrag)
{
    QWidget *image = child("Image2");
    sendMouse(image, QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton);
    sendMouse(image, QEvent::MouseMove, QPoint(14, 13), Qt::LeftButton);
    EXPECT_EQ(fields("Edit13", "Edit14"), QPoint(4, 131));

    // A widget that tracks the mouse sees moves with no button held: the release went elsewhere.
    image->setMouseTracking(true);
    sendMouse(image, QEvent::MouseMove, QPoint(30, 30), Qt::NoButton);
    sendMouse(image, QEvent::MouseMove, QPoint(40, 40), Qt::LeftButton);
    EXPECT_EQ(image->pos(), QPoint(4, 131));
}

class ButtonDrags : public DragWindowTest, public ::testing::WithParamInterface<Qt::MouseButton>
{};

TEST_P(ButtonDrags, AnyButtonDragsAndItsReleaseAnywhereEndsTheDrag)
{
    clickTab(2);
    QWidget *list = child("ls1");
    pressOn(list, QPoint(30, 30), GetParam());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu takes the pointer";
    moveBy(QPoint(10, -10));
    EXPECT_EQ(fields("Edit60", "Edit61"), QPoint(130, 206));
    moveBy(QPoint(20, 380) - mPointer); // far from every preview, still dragging on the way
    const QPoint held = list->pos();
    EXPECT_EQ(held.x(), 0);
    release(GetParam());
    EXPECT_EQ(fields("Edit60", "Edit61"), held);

    mPointer = list->mapTo(mForm.get(), QPoint(40, 40));
    QTest::mouseMove(mForm->windowHandle(), mPointer); // over the element, no button held
    moveBy(QPoint(5, 5));
    EXPECT_EQ(list->pos(), held);
    EXPECT_EQ(fields("Edit60", "Edit61"), held);
}

INSTANTIATE_TEST_SUITE_P(AllButtons, ButtonDrags,
                         ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton),
                         [](const auto &info) {
                             return std::string(info.param == Qt::LeftButton    ? "left"
                                                : info.param == Qt::RightButton ? "right"
                                                                                : "middle");
                         });

} // namespace
} // namespace novu::testing
