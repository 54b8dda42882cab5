// The preview in the real window: snapping while dragging with its guide, the zoom and the drags
// and nudges at it, and a body larger than the preview.
#include "mouseinput.h"
#include "windowfixture.h"

#include "editor/previewoverlay.h"
#include "editor/previewstage.h"
#include "editor/previewzoom.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

namespace novu::testing {
namespace {

using namespace Qt::StringLiterals;

// Drives the main window's preview with the mouse and the keyboard and checks where parts land,
// which marks are drawn and which problems are listed. A case writes plain pictures into the
// program folder, sets paths and coordinates in the project, then drags the picture widgets. Slot
// n has its x at coordinate 2n - 1 and its y at 2n. coordinates() gives skin pixels while widget
// geometry is in view pixels, so the two agree at 1:1 and part at a zoom. Drags that need exact
// distances hold Alt, which turns snapping off.
class PreviewWindowTest : public ActiveWindowTest
{
protected:
    /// A plain picture of that size in the program folder, as slot n's.
    void givePicture(int n, QSize size, QColor colour)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = programFile(u"picture%1.bmp"_s.arg(n));
        // The file has to exist before the slot is given its path, because the natural size is
        // read right after and must already be this picture's.
        ASSERT_TRUE(picture.save(path, "BMP"));
        mForm->project().setSlotPath(n, path);
        ASSERT_EQ(image(n)->naturalSize(), size) << mErrors.texts.join(u'\n').toStdString();
    }

    // findChild searches below the panel at any depth and gives null when nothing matches; the
    // cases use the result without a check, so the panel must hold both.
    PreviewOverlay *marksOf(const char *panel) const { return child(panel)->findChild<PreviewOverlay *>(); }
    PreviewStage *stageOf(const char *panel) const { return child(panel)->findChild<PreviewStage *>(); }

    /// Zooms the main body's preview as the user does: the panel takes the focus by a click on an
    /// element, then Ctrl+plus, as many times as it takes.
    void zoomMainTo(int factor)
    {
        pointer().click(image(1), QPoint(1, 1));
        // Counts from 1 because the preview is expected to be at 1:1 beforehand: a factor of 3
        // takes two presses. The focus widget is asked for anew at each press.
        for (int i = 1; i < factor; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        QApplication::processEvents();
    }
};

TEST_F(PreviewWindowTest, ADragSnapsToTheBodysEdgeWithItsGuideAndAltDragsFreely)
{
    givePicture(1, {200, 100}, Qt::darkBlue); // the body
    givePicture(2, {20, 20}, Qt::green);
    mForm->project().setCoord(3, u"150"_s);
    mForm->project().setCoord(4, u"40"_s);

    // Right edge 170 + 27 = 197: three pixels from the body's right edge at 200.
    pointer().pressOn(image(2), QPoint(5, 5));
    pointer().moveBy(QPoint(27, 0));
    // The free move would give x = 150 + 27 = 177 and a right edge of 197. Snapping takes up the
    // last three pixels: 180 + 20 = 200, the body's width.
    EXPECT_EQ(coordinates(2), QPoint(180, 40)) << "its right edge on the body's";
    ASSERT_TRUE(marksOf("Panel1")->marks().guideX.has_value());
    EXPECT_EQ(*marksOf("Panel1")->marks().guideX, 200);
    pointer().release();
    EXPECT_FALSE(marksOf("Panel1")->marks().guideX.has_value()) << "the guide goes with the drag";

    pointer().hold(Qt::AltModifier);
    pointer().pressOn(image(2), QPoint(5, 5));
    // Moves back to x = 177, the very place that snapped before. With Alt held it stays there,
    // although the edge is again three pixels away.
    pointer().moveBy(QPoint(-3, 0));
    pointer().release();
    EXPECT_EQ(coordinates(2), QPoint(177, 40)) << "Alt drags freely";
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

TEST_F(PreviewWindowTest, AtAZoomADragMovesByWholeSkinPixelsAndAnArrowByOne)
{
    // The logo, the topmost picture, below the title frame (0, 0, 135 x 12).
    givePicture(10, {20, 20}, Qt::green);
    mForm->project().setCoord(19, u"10"_s);
    mForm->project().setCoord(20, u"20"_s);
    zoomMainTo(8);
    ASSERT_EQ(stageOf("Panel1")->zoomFactor(), 8);
    EXPECT_EQ(image(10)->size(), QSize(160, 160)) << "each skin pixel 8 x 8";
    // Zooming can leave the stage scrolled. At its origin the logo starts at view point 80, 160,
    // so the press 20, 20 into it falls at 100, 180, inside the panel.
    stageOf("Panel1")->horizontalScrollBar()->setValue(0);
    stageOf("Panel1")->verticalScrollBar()->setValue(0);

    pointer().hold(Qt::AltModifier);
    pointer().pressOn(image(10), QPoint(20, 20));
    pointer().moveBy(QPoint(17, 0)); // two skin pixels and a bit
    pointer().moveBy(QPoint(0, 8));
    pointer().release();
    // 17 view pixels at a factor of 8 are two whole skin pixels, the remainder of 1 being dropped,
    // and 8 are one: 10 + 2 = 12 and 20 + 1 = 21.
    EXPECT_EQ(coordinates(10), QPoint(12, 21));
    EXPECT_EQ(image(10)->pos(), QPoint(96, 168));

    // A press and release without a move leaves the coordinates alone but gives the panel's side
    // the focus, which the arrow key needs.
    pointer().click(image(10), QPoint(20, 20));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(coordinates(10), QPoint(13, 21)) << "one press, one skin pixel";
    ASSERT_TRUE(marksOf("Panel1")->marks().current.has_value());
    // The frame follows the part in view pixels, 13 x 8 = 104 and 21 x 8 = 168, while currentSkin
    // keeps the unscaled numbers for the caption.
    EXPECT_EQ(*marksOf("Panel1")->marks().current, QRect(104, 168, 160, 160));
    EXPECT_EQ(marksOf("Panel1")->marks().currentSkin, QRect(13, 21, 20, 20));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(stageOf("Panel1")->zoomFactor(), 1);
    EXPECT_EQ(image(10)->geometry(), QRect(13, 21, 20, 20));
}

TEST_F(PreviewWindowTest, ABodyLargerThanThePreviewCanBeSeenAndFilledWhole)
{
    givePicture(1, {600, 400}, Qt::darkBlue);
    givePicture(10, {20, 20}, Qt::green);
    mForm->project().setCoord(20, u"20"_s); // below the title frame
    PreviewStage *stage = stageOf("Panel1");
    QApplication::processEvents(); // the scroll bars show at the next layout
    EXPECT_EQ(stage->stage(), QRect(0, 0, 600, 400));
    EXPECT_TRUE(stage->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(stage->verticalScrollBar()->isVisible());

    // Dragged past the panel's own box, the part is held to the body's far corner.
    pointer().hold(Qt::AltModifier);
    pointer().pressOn(image(10), QPoint(5, 5));
    pointer().moveBy(QPoint(200, 150));
    pointer().moveBy(QPoint(200, 150));
    pointer().moveBy(QPoint(200, 150));
    pointer().release();
    // The three moves add up to 600, 450, more than there is room for. The part stops where it
    // still fits: 600 - 20 = 580 and 400 - 20 = 380.
    EXPECT_EQ(coordinates(10), QPoint(580, 380));

    // The body itself, larger than the panel, keeps its place: it covers the stage.
    pointer().pressOn(image(1), QPoint(300, 200));
    // Moving the body by 40, 30 would uncover the top left of the stage, so its coordinates have
    // to stay at 0, 0.
    pointer().moveBy(QPoint(40, 30));
    pointer().release();
    EXPECT_EQ(coordinates(1), QPoint(0, 0));
}

TEST_F(PreviewWindowTest, OverlappingPicturesAndPartsOutsideTheBodyAreMarked)
{
    givePicture(1, {200, 100}, Qt::darkBlue);
    givePicture(8, {20, 20}, Qt::green); // minimise
    givePicture(9, {20, 20}, Qt::red);   // close
    SkinProject &project = mForm->project();
    // 15 and 16 place slot 8, 17 and 18 slot 9. The pictures cover x 170 to 189 and 180 to 199, so
    // they share ten columns and both lie within the 200 wide body.
    for (const auto &[c, text] : {std::pair{15, u"170"_s}, {16, u"5"_s}, {17, u"180"_s}, {18, u"5"_s}})
        project.setCoord(c, text);
    // Taken as a copy, since the marks change with the next coordinate and this list is searched
    // after it was read.
    std::vector<QRect> marked = marksOf("Panel1")->marks().problems;
    EXPECT_NE(std::find(marked.begin(), marked.end(), image(8)->geometry()), marked.end());
    EXPECT_NE(std::find(marked.begin(), marked.end(), image(9)->geometry()), marked.end());

    const auto listed = [this](Problem::Kind kind, int c) {
        const std::optional<Problem> problem = mForm->problems().problemAt(SkinProject::Change::Coord, c);
        return problem && problem->kind == kind;
    };
    EXPECT_TRUE(listed(Problem::Kind::Overlap, 15)) << "listed at the minimise button's x";
    EXPECT_TRUE(listed(Problem::Kind::Overlap, 17)) << "and at the close button's";

    // At 190 the close button begins one pixel after the minimise button ends, which is no
    // overlap. It reaches to 209, past the body's last column 199, and counts as OutsideBody
    // although half of it still meets the body.
    project.setCoord(17, u"190"_s); // apart, the close button now hangs over the body's edge
    marked = marksOf("Panel1")->marks().problems;
    EXPECT_EQ(std::find(marked.begin(), marked.end(), image(8)->geometry()), marked.end());
    EXPECT_NE(std::find(marked.begin(), marked.end(), image(9)->geometry()), marked.end());
    EXPECT_FALSE(listed(Problem::Kind::Overlap, 15));
    EXPECT_TRUE(listed(Problem::Kind::OutsideBody, 17));

    pointer().hold(Qt::AltModifier);
    pointer().pressOn(image(9), QPoint(2, 2));
    pointer().moveBy(QPoint(1, 0));
    // Reads both the marks and the widget's geometry at the time of the call, so the same question
    // can be put during the drag and after it. A box kept from before the move would no longer
    // match.
    const auto marked9 = [this] {
        const std::vector<QRect> &now = marksOf("Panel1")->marks().problems;
        return std::find(now.begin(), now.end(), image(9)->geometry()) != now.end();
    };
    EXPECT_FALSE(marked9()) << "unmarked while it is dragged";
    pointer().release();
    EXPECT_TRUE(marked9()) << "marked again once let go";
}

TEST_F(PreviewWindowTest, OnceADragIsLetGoTheProblemsListAndTheFieldsAreCurrent)
{
    givePicture(1, {200, 100}, Qt::darkBlue);
    givePicture(8, {20, 20}, Qt::green); // minimise
    givePicture(9, {20, 20}, Qt::red);   // close, over it
    SkinProject &project = mForm->project();
    for (const auto &[c, text] : {std::pair{15, u"170"_s}, {16, u"5"_s}, {17, u"180"_s}, {18, u"5"_s}})
        project.setCoord(c, text);
    // Makes sure the overlap is shown at the field before the drag; otherwise the empty text
    // expected afterwards would prove nothing.
    ASSERT_NE(shownProblem(xField(8)), QString());

    // Dragged apart in steps, the close button ends hanging over the body's edge.
    pointer().hold(Qt::AltModifier);
    pointer().pressOn(image(9), QPoint(2, 2));
    pointer().moveBy(QPoint(10, 0));
    pointer().moveBy(QPoint(5, 0));
    pointer().release();
    // 180 + 10 + 5 = 195. The overlap ended at the first step, at 190, and the part now covers x
    // 195 to 214 against a body that ends at 199.
    ASSERT_EQ(coordinates(9), QPoint(195, 5));

    QStringList listed;
    for (const Problem &problem : mForm->problems().problems())
        listed << problem.text();
    // Compares the list in the window with the model's own texts, order included, straight after
    // the release: a list still showing the state from before the drag would differ.
    EXPECT_EQ(problemTexts(), listed);
    EXPECT_EQ(shownProblem(xField(8)), QString()) << "no longer overlapped";
    const std::optional<Problem> outside = mForm->problems().problemAt(SkinProject::Change::Coord, 17);
    ASSERT_TRUE(outside && outside->kind == Problem::Kind::OutsideBody);
    EXPECT_EQ(shownProblem(xField(9)), outside->message);
}

TEST_F(PreviewWindowTest, OneZoomForTheThreeTabsToldOnceForTheSession)
{
    std::vector<int> told;
    QObject::connect(mForm.get(), &TForm1::previewZoomChanged, [&told](int factor) { told.push_back(factor); });
    zoomMainTo(3);
    EXPECT_EQ(mForm->previewZoom(), 3);
    EXPECT_EQ(stageOf("Panel2")->zoomFactor(), 3);
    EXPECT_EQ(stageOf("Panel3")->zoomFactor(), 3);
    // Going to 3 passes through 2, and each step is told once although three stages change with
    // it. A signal per stage would repeat the numbers.
    EXPECT_EQ(told, (std::vector<int>{2, 3}));
    // A factor above the range is not refused but held to MaxFactor, and the held value is the one
    // that is told.
    mForm->setPreviewZoom(40);
    EXPECT_EQ(mForm->previewZoom(), PreviewZoom::MaxFactor);
    EXPECT_EQ(stageOf("Panel3")->zoomFactor(), PreviewZoom::MaxFactor);
    EXPECT_EQ(told.back(), PreviewZoom::MaxFactor);
}

TEST_F(PreviewWindowTest, EveryButtonAndFieldShowsTheFocusAsTheStyleDrawsIt)
{
    const auto shot = [](QWidget *widget) { return widget->grab().toImage(); };
    for (const char *name : {"Button1", "Button3", "Edit1", "Edit11", "Edit72"}) {
        QWidget *control = child(name);
        // The focus is parked on another control first, so that the first shot shows this one
        // without it. The Tab reason matters because a style may draw the focus frame for keyboard
        // focus alone.
        child("Button22")->setFocus(Qt::TabFocusReason);
        const QImage without = shot(control);
        control->setFocus(Qt::TabFocusReason);
        EXPECT_NE(shot(control), without) << name << " shows no focus";
    }
    // The tab must be showing first: a widget on a hidden page cannot take the focus, and both
    // shots would be the same.
    ASSERT_TRUE(clickTab(2));
    for (const char *name : {"cb1", "ls1"}) {
        QWidget *control = child(name);
        child("Edit58")->setFocus(Qt::TabFocusReason);
        const QImage without = shot(control);
        control->setFocus(Qt::TabFocusReason);
        EXPECT_NE(shot(control), without) << name << " shows no focus";
    }
}

} // namespace
} // namespace novu::testing
