// The preview's parts that need no window: the zoom and its mapping between view and skin pixels,
// the stage a drag is held to, snapping, the problems the preview marks, and the text areas drawn
// as the player draws them.
#include "editor/previewguides.h"
#include "editor/previewzoom.h"
#include "editor/textareadrawing.h"
#include "platform/windowfont.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace novu {
namespace {

// --- zoom ----------------------------------------------------------------------------------------

struct KeyCase
{
    const char *name;
    // The key as Qt reports it, after Shift is applied: Ctrl+Shift+= arrives as Key_Plus on
    // layouts with plus above the equals sign.
    int key;
    Qt::KeyboardModifiers modifiers;
    ZoomCommand expected;
};

// Ctrl is required. Shift and the keypad flag are tolerated with it where a layout or keyboard
// adds them, but Alt cancels the command.
TEST(ZoomKeys, CtrlPlusMinusZeroAndNineZoomAndNothingElseDoes)
{
    const KeyCase cases[] = {
        {"ctrlPlus", Qt::Key_Plus, Qt::ControlModifier, ZoomCommand::In},
        {"ctrlShiftEqual", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, ZoomCommand::In},
        {"ctrlEqual", Qt::Key_Equal, Qt::ControlModifier, ZoomCommand::In},
        {"keypadPlus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, ZoomCommand::In},
        {"ctrlMinus", Qt::Key_Minus, Qt::ControlModifier, ZoomCommand::Out},
        {"keypadMinus", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, ZoomCommand::Out},
        {"ctrlZero", Qt::Key_0, Qt::ControlModifier, ZoomCommand::Actual},
        {"plusAlone", Qt::Key_Plus, Qt::NoModifier, ZoomCommand::None},
        {"altPlus", Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier, ZoomCommand::None},
        {"ctrlNine", Qt::Key_9, Qt::ControlModifier, ZoomCommand::Fit},
        {"ctrlOne", Qt::Key_1, Qt::ControlModifier, ZoomCommand::None},
        {"ctrlZ", Qt::Key_Z, Qt::ControlModifier, ZoomCommand::None},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(zoomCommandOfKey(c.key, c.modifiers), c.expected) << c.name;
}

TEST(PreviewZoom, StepsInWholeFactorsFromOneToSixteen)
{
    PreviewZoom zoom;
    EXPECT_EQ(zoom.percent(), 100);
    // apply() tells whether the factor changed, so a step against either limit returns false.
    // Stepping needs no body or view size, hence the empty ones.
    EXPECT_FALSE(zoom.apply(ZoomCommand::Out, {}, {})) << "1:1 is the least";
    // Starts at 2 because the zoom is already at 1; each pass takes one step and ends at the
    // greatest factor.
    for (int factor = 2; factor <= PreviewZoom::MaxFactor; ++factor) {
        EXPECT_TRUE(zoom.apply(ZoomCommand::In, {}, {}));
        EXPECT_EQ(zoom.factor(), factor);
    }
    EXPECT_GE(zoom.percent(), 800);
    EXPECT_FALSE(zoom.apply(ZoomCommand::In, {}, {}));
    EXPECT_TRUE(zoom.apply(ZoomCommand::Actual, {}, {}));
    EXPECT_EQ(zoom.factor(), 1);
    // Held at 1, which is the current factor, so nothing changed. The 1000 on the next line is
    // held too, but at the maximum, which is a change.
    EXPECT_FALSE(zoom.setFactor(-3));
    EXPECT_TRUE(zoom.setFactor(1000));
    EXPECT_EQ(zoom.factor(), PreviewZoom::MaxFactor);
}

struct FitCase
{
    const char *name;
    // The body is measured in skin pixels, the view in screen pixels.
    QSize body, view;
    int expected;
};

// The smaller of the two whole quotients of view by body decides, held between 1 and the greatest
// factor.
TEST(PreviewZoom, FitIsTheLargestWholeFactorAtWhichTheBodyFits)
{
    // widthDecides gives 399 / 100 = 3 across against 400 / 50 = 8 down, so 3. largerThanView
    // gives 0 and is raised to 1, tinyBody gives 156 and is lowered to 16. A body or view without
    // a size falls back to 1 instead of dividing by zero.
    const FitCase cases[] = {
        {"exact", {100, 50}, {400, 200}, 4},          {"widthDecides", {100, 50}, {399, 400}, 3},
        {"heightDecides", {100, 100}, {800, 250}, 2}, {"largerThanView", {600, 400}, {401, 313}, 1},
        {"tinyBody", {2, 2}, {401, 313}, 16},         {"noBody", {0, 0}, {401, 313}, 1},
        {"negative", {-5, 10}, {401, 313}, 1},        {"noView", {100, 100}, {0, 0}, 1},
    };
    for (const FitCase &c : cases) {
        EXPECT_EQ(PreviewZoom::fitFactor(c.body, c.view), c.expected) << c.name;
        PreviewZoom zoom;
        // The result is not checked, because a case whose fit is 1 changes nothing on a fresh
        // zoom.
        zoom.apply(ZoomCommand::Fit, c.body, c.view);
        EXPECT_EQ(zoom.factor(), c.expected) << c.name;
    }
}

TEST(PreviewZoom, WheelNotchesZoomAndSmallDeltasAddUpToOne)
{
    PreviewZoom zoom;
    // Qt reports 120 for one notch of an ordinary wheel; finer devices send smaller deltas.
    EXPECT_TRUE(zoom.wheel(120));
    EXPECT_EQ(zoom.factor(), 2);
    EXPECT_FALSE(zoom.wheel(60));
    EXPECT_TRUE(zoom.wheel(60)) << "two half notches make one";
    EXPECT_EQ(zoom.factor(), 3);
    EXPECT_FALSE(zoom.wheel(100));
    // The gathered 100 is dropped and only -40 is kept. The next -80 then completes a notch at
    // -120; with the 100 kept, the sum would be -20 and no step would follow.
    EXPECT_FALSE(zoom.wheel(-40)) << "a turn back drops the gathered rest";
    EXPECT_TRUE(zoom.wheel(-80));
    EXPECT_EQ(zoom.factor(), 2);
    // Three notches from factor 2 stop at 1. The result is still true, since the factor changed.
    EXPECT_TRUE(zoom.wheel(-360));
    EXPECT_EQ(zoom.factor(), 1);
}

struct MapCase
{
    int factor;
    // The same view point is read twice: skin takes it as a position, rounded down, and offsetSkin
    // as a distance, rounded to the nearest.
    QPoint view, skin, offsetSkin;
};

// At factor 8, view x -9 lies in skin pixel -2, but as a distance it is -1.125 and so -1.
// Positions must round down: cutting towards zero would put -7 to 7 all in pixel 0. Halves of a
// distance round away from zero, so 4 gives 1 and -4 gives -1.
TEST(PreviewZoom, MapsViewPixelsToTheSkinPixelTheyLieInAndOffsetsToTheNearest)
{
    const MapCase cases[] = {
        {1, {7, -3}, {7, -3}, {7, -3}},   {8, {0, 7}, {0, 0}, {0, 1}},    {8, {8, 15}, {1, 1}, {1, 2}},
        {8, {-1, -8}, {-1, -1}, {0, -1}}, {8, {-9, 3}, {-2, 0}, {-1, 0}}, {8, {4, -4}, {0, -1}, {1, -1}},
        {3, {1, 2}, {0, 0}, {0, 1}},
    };
    for (const MapCase &c : cases) {
        PreviewZoom zoom;
        zoom.setFactor(c.factor);
        EXPECT_EQ(zoom.toSkin(c.view), c.skin) << c.factor << " " << c.view.x() << "," << c.view.y();
        EXPECT_EQ(zoom.skinOffset(c.view), c.offsetSkin) << c.factor << " " << c.view.x() << "," << c.view.y();
        // toView gives the first view pixel of a skin pixel, so mapping it back must return the
        // same skin pixel.
        EXPECT_EQ(zoom.toSkin(zoom.toView(c.skin)), c.skin);
    }
    PreviewZoom zoom;
    zoom.setFactor(8);
    // Place and size are both multiplied by 8.
    EXPECT_EQ(zoom.toView(QRect(2, 3, 20, 10)), QRect(16, 24, 160, 80));
    // A field may hold any whole number: the view holds it at what a widget can take.
    EXPECT_EQ(zoom.toView(QPoint(INT_MAX, INT_MIN + 1)), QPoint(QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX));
    // This width times 8 no longer fits an int, so it has to be limited before it is narrowed to
    // one.
    EXPECT_EQ(zoom.toView(QRect(QPoint(0, 0), QSize(INT_MAX / 2, 3))).width(), QWIDGETSIZE_MAX);
}

// --- the stage and holding to it -------------------------------------------------------------

TEST(Stage, IsThePreviewsBoxJoinedWithTheBody)
{
    const QSize box(401, 313);
    EXPECT_EQ(stageOf(box, std::nullopt), QRect(0, 0, 401, 313));
    EXPECT_EQ(stageOf(box, QRect(0, 0, 200, 100)), QRect(0, 0, 401, 313));
    EXPECT_EQ(stageOf(box, QRect(0, 0, 600, 400)), QRect(0, 0, 600, 400));
    // The body reaches 50 + 600 = 650 across, past the box, but only 20 + 200 = 220 down, so the
    // height stays at 313. The stage still begins at the box's origin.
    EXPECT_EQ(stageOf(box, QRect(50, 20, 600, 200)), QRect(0, 0, 650, 313));
    EXPECT_EQ(stageOf(box, QRect(50, 20, 0, 200)), QRect(0, 0, 401, 313)) << "a body of no size";
}

struct HoldCase
{
    const char *name;
    // Wider than int so that a place beyond the int range can be passed in and held, not wrapped
    // around.
    qint64 left, top;
    QSize element;
    QRect stage;
    QPoint expected;
};

// The two limits are 0 and stage size less element size. A fitting element stays between 0 and 401
// - 105 = 296; for one 450 wide the limits swap, and it stays between -49 and 0. A negative size
// is apart: a place within the stage is kept (390), one past its far edge goes to 0 (420).
TEST(HoldToStage, KeepsAFittingElementInsideAndALargerOneCoveringTheStage)
{
    const QRect panel(0, 0, 401, 313);
    const HoldCase cases[] = {
        {"inside", 10, 20, {105, 105}, panel, {10, 20}},
        {"pastNearEdges", -5, -9, {105, 105}, panel, {0, 0}},
        {"pastFarEdges", 500, 400, {105, 105}, panel, {296, 208}},
        {"largerStaysWhereItCovers", -30, -40, {450, 400}, panel, {-30, -40}},
        {"largerHeldAtTheNearEdge", 5, 5, {450, 400}, panel, {0, 0}},
        {"largerHeldAtTheFarEdge", -100, -100, {450, 400}, panel, {-49, -87}},
        {"bigBodyStage", 500, 300, {105, 105}, {0, 0, 600, 400}, {495, 295}},
        {"negativeWidthPastTheEdge", 420, 50, {-50, 105}, panel, {0, 50}},
        {"negativeWidthInside", 390, 50, {-50, 105}, panel, {390, 50}},
        {"negativeHeight", 50, 400, {105, -20}, panel, {50, 0}},
        {"extremes", qint64(INT_MAX) * 2, 0, {INT_MIN, 1}, panel, {0, 0}},
        {"hugeElement", 0, 0, {INT_MAX, 1}, panel, {0, 0}},
        {"hugeElementFar", qint64(INT_MIN) * 2, 0, {INT_MAX, 1}, panel, {401 - INT_MAX, 0}},
    };
    for (const HoldCase &c : cases)
        EXPECT_EQ(holdToStage(c.left, c.top, c.element, c.stage), c.expected) << c.name;
}

// --- snapping --------------------------------------------------------------------------------

struct SnapCase
{
    const char *name;
    QPoint place;
    QSize size;
    // The reach is set in screen pixels, so a greater factor means fewer skin pixels.
    int factor;
    QPoint expected;
    // The line that was taken on each axis, for the guide to be drawn; none when that axis did not
    // snap.
    std::optional<int> guideX, guideY;
};

TEST(Snapping, TakesTheNearestLineWithinFourScreenPixelsOnEachAxis)
{
    // A 200 x 100 body at the origin, and one other part at 120, 40, 30 x 20.
    const SnapLines lines = snapLinesOf(QRect(0, 0, 200, 100), {QRect(120, 40, 30, 20)});
    // The lines are 0, 100, 200, 120 and 150 across, and 0, 50, 100, 40 and 60 down. An element's
    // near edge, centre and far edge are all tried: in bodyCentre, 88 + 10 = 98 moves to 100. In
    // nearestWins the left edge is 2 from 120 but the right edge, 149, is 1 from 150, so the place
    // becomes 123. At factor 4 the reach is a single skin pixel.
    const SnapCase cases[] = {
        {"nothingNear", {50, 20}, {20, 10}, 1, {50, 20}, std::nullopt, std::nullopt},
        {"bodyLeftAndTop", {3, -2}, {20, 10}, 1, {0, 0}, 0, 0},
        {"bodyRightEdge", {178, 20}, {20, 10}, 1, {180, 20}, 200, std::nullopt},
        {"bodyCentre", {88, 43}, {20, 10}, 1, {90, 45}, 100, 50},
        {"otherPartsLeftEdge", {126, 70}, {20, 10}, 1, {130, 70}, 150, std::nullopt},
        {"otherPartsBottom", {60, 63}, {20, 10}, 1, {60, 60}, std::nullopt, 60},
        {"fiveIsTooFar", {5, 25}, {20, 10}, 1, {5, 25}, std::nullopt, std::nullopt},
        {"zoomNarrowsTheReach", {2, 20}, {20, 10}, 4, {2, 20}, std::nullopt, std::nullopt},
        {"zoomStillSnapsOne", {1, 20}, {20, 10}, 4, {0, 20}, 0, std::nullopt},
        {"nearestWins", {122, 20}, {27, 10}, 1, {123, 20}, 150, std::nullopt},
        {"negativeSizeNeverSnaps", {2, 2}, {-20, -10}, 1, {2, 2}, std::nullopt, std::nullopt},
    };
    for (const SnapCase &c : cases) {
        const Snapped snapped = snapToLines(c.place, c.size, lines, c.factor);
        EXPECT_EQ(snapped.place, c.expected) << c.name;
        EXPECT_EQ(snapped.guideX, c.guideX) << c.name;
        EXPECT_EQ(snapped.guideY, c.guideY) << c.name;
    }
}

TEST(Snapping, WithoutABodyOnlyOtherPartsGiveLines)
{
    // The far line is left plus width, 10 + 5 = 15, where QRect::right() would give 14. Parts give
    // no centre line, and an empty rectangle gives none at all.
    const SnapLines lines = snapLinesOf(std::nullopt, {QRect(10, 20, 5, 6), QRect()});
    EXPECT_EQ(lines.xs, (std::vector<int>{10, 15}));
    EXPECT_EQ(lines.ys, (std::vector<int>{20, 26}));
}

// --- what the preview marks ------------------------------------------------------------------

TEST(PreviewProblems, OverlapsArePairsSharingAPixelAndTouchingIsNone)
{
    const std::vector<PlacedPart> parts{
        {2, {0, 0, 20, 20}},  // overlaps 3
        {3, {19, 19, 5, 5}},  // touches 4 only
        {4, {24, 0, 10, 10}}, // touches 3's right edge
        {5, {0, 0, 0, 0}},    // no size
        {6, {30, 5, 10, 10}}, // overlaps 4
    };
    // Each pair appears once with the lower number first. Parts 2 and 3 share just the pixel (19,
    // 19), which is enough.
    EXPECT_EQ(overlappingParts(parts), (std::vector<std::pair<int, int>>{{2, 3}, {4, 6}}));
}

TEST(PreviewProblems, PartsOutsideTheBodyAreThoseNotWhollyInIt)
{
    const QRect body(0, 0, 200, 100);
    const std::vector<PlacedPart> parts{
        {2, {0, 0, 200, 100}}, {3, {190, 10, 11, 10}}, {4, {-1, 0, 5, 5}},
        {5, {0, 0, 0, 0}},     {6, {300, 300, 5, 5}},  {7, {10, 95, 5, 5}},
    };
    // Part 3 ends at 190 + 11 = 201, one pixel too far, while 7 ends exactly at 100 and is inside.
    // A part lying wholly outside counts as well; one of no size does not.
    EXPECT_EQ(partsOutside(body, parts), (std::vector<int>{3, 4, 6}));
}

// --- text areas ------------------------------------------------------------------------------

constexpr QRgb Ground = 0xff336699;

// The fill is fully opaque, so the premultiplied format keeps its colour exactly and pixels can be
// compared for equality.
QImage ground(QSize size = {200, 60})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Ground);
    return image;
}

/// The box of the pixels that differ from the ground; empty when none do.
QRect inkBox(const QImage &image)
{
    // Starts as a null rectangle, which uniting ignores, so the first differing pixel sets the
    // box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != Ground)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Each call starts from a fresh ground, so all the ink found comes from the one text area.
QImage drawn(const TextAreaLook &look, QSize size = {200, 60})
{
    QImage image = ground(size);
    QPainter painter(&image);
    drawTextArea(painter, look);
    return image;
}

TEST(TextArea, DrawsOnlyItsTextInItsColourCentredInItsFrame)
{
    const QRect frame(30, 20, 140, 16);
    const QColor colour(250, 240, 10); // a light colour: the ground must show around it
    const QImage image = drawn({frame, QStringLiteral("ABCabc"), playerFont(windowFont(), 9), colour});
    const QRect ink = inkBox(image);
    ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
    EXPECT_TRUE(frame.contains(ink));
    // An odd remainder cannot be split evenly, so the two margins may differ by one pixel.
    EXPECT_LE(std::abs((ink.left() - frame.left()) - (frame.right() - ink.right())), 1)
        << "left margin " << ink.left() - frame.left() << ", right " << frame.right() - ink.right();
    // Looser than across, because the letters do not fill the font's line height evenly above and
    // below.
    EXPECT_LE(std::abs((ink.top() - frame.top()) - (frame.bottom() - ink.bottom())), 3);
    int groundInFrame = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Smoothed edges would blend text and ground into a third colour, and a filled
            // background would show up the same way.
            ASSERT_TRUE(pixel == Ground || pixel == colour.rgb()) << "smoothed or filled at " << x << "," << y;
            groundInFrame += pixel == Ground;
        }
    // More than half of the frame's 140 x 16 pixels must still be ground.
    EXPECT_GT(groundInFrame, frame.width() * frame.height() / 2) << "the frame is not see-through";
}

TEST(TextArea, TheFontSizeIsInPointsAtNinetySixPixelsPerInch)
{
    // Pixels are points times 96 / 72: 9 gives 12, and 20 gives 26.67, rounded to 27. Zero is
    // raised to 1, as Qt accepts no pixel size below that; the largest input gives 1333, what 1000
    // points come to.
    EXPECT_EQ(playerFont(windowFont(), 9).pixelSize(), 12);
    EXPECT_EQ(playerFont(windowFont(), 20).pixelSize(), 27);
    EXPECT_EQ(playerFont(windowFont(), 0).pixelSize(), 1);
    EXPECT_EQ(playerFont(windowFont(), INT_MAX).pixelSize(), 1333);
    const QRect frame(0, 0, 200, 60);
    const int small = inkBox(drawn({frame, QStringLiteral("Hx"), playerFont(windowFont(), 9), Qt::black})).height();
    const int large = inkBox(drawn({frame, QStringLiteral("Hx"), playerFont(windowFont(), 20), Qt::black})).height();
    // The pixel sizes are 12 and 27, a ratio of 2.25, so asking for 1.5 leaves room for the font's
    // own rounding.
    EXPECT_GT(large, small * 3 / 2);
}

TEST(TextArea, IsCutAtItsFrameAndAFrameOfNoSizeShowsNothing)
{
    const QFont font = playerFont(windowFont(), 20);
    const QRect narrow(90, 10, 20, 40);
    const QRect ink = inkBox(drawn({narrow, QString::fromUtf16(TitleSample), font, Qt::black}));
    // Also fails when nothing was drawn, since contains() is false for a null rectangle.
    EXPECT_TRUE(narrow.contains(ink)) << "drawn past the frame";
    // No width, a negative height, and both negative.
    for (const QRect frame : {QRect(10, 10, 0, 20), QRect(10, 10, 50, -3), QRect(10, 10, -5, -5)})
        EXPECT_TRUE(inkBox(drawn({frame, QString::fromUtf16(TitleSample), font, Qt::black})).isEmpty());
}

TEST(TextArea, TheEditingCueOutlinesTheFrameJustInside)
{
    QImage image = ground();
    QPainter painter(&image);
    drawEditingCue(painter, QRect(10, 10, 50, 20), Qt::white);
    // A frame of no width must leave no mark; a stray line at x 100 would widen the ink box
    // checked below.
    drawEditingCue(painter, QRect(100, 10, 0, 20), Qt::white);
    painter.end();
    // The outline's outer pixels are the frame's own. QPainter::drawRect with the plain rectangle
    // would reach one pixel further right and down.
    EXPECT_EQ(inkBox(image), QRect(10, 10, 50, 20));
    EXPECT_EQ(image.pixel(30, 20), Ground) << "the inside stays see-through";
}

TEST(ColourReference, HoldsRedGreenAndBlueInItsLowBytes)
{
    EXPECT_EQ(colourOfReference(255), QColor(255, 0, 0));
    // 16711680 is 0xFF0000: the third byte is full and the lower two are empty, which is blue.
    EXPECT_EQ(colourOfReference(16711680), QColor(0, 0, 255));
    EXPECT_EQ(colourOfReference(-1), QColor(255, 255, 255)) << "bits 24-31 have no colour";
    // Red 1 goes to the lowest byte, green 2 to the next and blue 3 to the third, the reverse of
    // QRgb's order.
    EXPECT_EQ(referenceOfColour(QColor(1, 2, 3)), 0x030201);
}

} // namespace
} // namespace novu
