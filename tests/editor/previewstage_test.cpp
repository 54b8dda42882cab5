// The zoomed stage inside a preview panel, the text-area elements that draw as the player draws,
// and the marks above them, on real widgets.
#include "editor/previewoverlay.h"
#include "editor/previewstage.h"
#include "editor/textareaelement.h"
#include "platform/picturebox.h"
#include "platform/windowfont.h"
#include "tests/picture/picturetestfiles.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace novu {
namespace {

// Puts real Qt widgets through zooms, body sizes, key presses and wheel turns, and checks the
// geometry and pixels that come out. The stage cases share a window with a 401 x 313 panel: they
// set places in skin pixels and read the widgets' boxes in view pixels. The text-area cases grab
// an element over a one-colour panel, and the overlay cases paint marks into an image or lay the
// overlay over a parent. Cases about scroll bars or focus show the window first, since those
// depend on it being on screen.
class StageTest : public testing::Test
{
protected:
    StageTest()
    {
        mWindow.resize(900, 500);
        // The box has its geometry before it is added, and the cases rely on that rectangle being
        // taken over as its skin box.
        mBox->setGeometry(20, 30, 40, 10);
        mStage->addElement(mBox);
        mStage->addElement(mImage);
    }

    // The fatal assertion needs a void function and ends this method alone; the failure is
    // recorded, but the calling case goes on.
    void show()
    {
        mWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mWindow));
    }

    // Keeps the bare file name, so bmp/g/pal8.bmp becomes pal8.bmp in the temporary folder; two
    // corpus files of one name would share one copy.
    QString copyOf(const QString &corpusFile)
    {
        const QString path = mDir.filePath(QFileInfo(corpusFile).fileName());
        testfiles::writeFile(path, testfiles::readCorpus(corpusFile));
        return path;
    }

    // Declared first and so destroyed last: the copied pictures are still on disk while the window
    // and its picture box go.
    QTemporaryDir mDir;
    QWidget mWindow;
    // Members are initialised in the order they are declared, so mWindow must stand above this
    // panel, and the panel above the stage and the elements built on it. The raw pointers need no
    // delete: Qt's parents own them, and the end of mWindow takes them along.
    QFrame *mPanel = [this] {
        auto *panel = new QFrame(&mWindow);
        panel->setGeometry(416, 8, 401, 313);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        return panel;
    }();
    PreviewStage *mStage = new PreviewStage(QSize(401, 313), mPanel);
    QWidget *mBox = new QWidget(mPanel);
    PictureBox *mImage = new PictureBox(mPanel);
};

TEST_F(StageTest, FillsItsPanelAndAtOneToOneShowsEveryElementAtItsSkinBox)
{
    EXPECT_EQ(mStage->geometry(), mPanel->rect());
    EXPECT_EQ(mBox->parentWidget(), mStage->content());
    EXPECT_TRUE(mPanel->isAncestorOf(mBox));
    EXPECT_EQ(mBox->geometry(), QRect(20, 30, 40, 10));
    EXPECT_EQ(mStage->skinBox(mBox), QRect(20, 30, 40, 10));
    // The fixture gives mImage neither a place nor a picture, so this is the box it has before
    // either is set.
    EXPECT_EQ(mStage->skinBox(mImage), QRect(0, 0, 105, 105));
    EXPECT_EQ(mStage->stage(), QRect(0, 0, 401, 313));
}

TEST_F(StageTest, AZoomMultipliesEveryBoxAndMapsBackToTheSameSkinBox)
{
    mImage->loadFromFile(copyOf(QStringLiteral("bmp/g/pal8.bmp")));
    mStage->setSkinPlace(mImage, QPoint(5, 7));
    ASSERT_TRUE(mStage->setZoomFactor(8));
    EXPECT_EQ(mBox->geometry(), QRect(160, 240, 320, 80));
    // Place and size both scale: 5 x 8 = 40 and 7 x 8 = 56, while the size comes from the loaded
    // 127 x 64 picture, giving 1016 x 512.
    EXPECT_EQ(mImage->geometry(), QRect(40, 56, 127 * 8, 64 * 8));
    EXPECT_EQ(mStage->skinBox(mImage), QRect(5, 7, 127, 64));
    EXPECT_EQ(mStage->skinBox(mBox), QRect(20, 30, 40, 10));
    EXPECT_EQ(mStage->viewBox(mBox), mBox->geometry());
    // The view clamps the width -5 to 0 and scales the height, 3 x 8 = 24. Reading the size back
    // from the widget would lose the -5, so the stage has to keep the skin size itself.
    mStage->setSkinSize(mBox, QSize(-5, 3));
    EXPECT_EQ(mBox->geometry(), QRect(160, 240, 0, 24)) << "a negative size shows as nothing";
    EXPECT_EQ(mStage->skinBox(mBox).size(), QSize(-5, 3)) << "and is kept as the fields hold it";
}

TEST_F(StageTest, ScrollBarsShowOnlyWhenTheZoomedStageIsLargerThanThePanel)
{
    show();
    EXPECT_FALSE(mStage->horizontalScrollBar()->isVisible());
    mStage->setZoomFactor(2);
    // The scroll bars change at a layout, which runs from the event loop; without this the check
    // could read the state before the zoom.
    QApplication::processEvents();
    EXPECT_TRUE(mStage->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(mStage->verticalScrollBar()->isVisible());
    EXPECT_GE(mStage->content()->width(), 802);
    mStage->setZoomFactor(1);
    QApplication::processEvents();
    EXPECT_FALSE(mStage->horizontalScrollBar()->isVisible());
}

TEST_F(StageTest, ABodyLargerThanThePanelWidensTheStageAndScrolls)
{
    show();
    mStage->setBody(QRect(0, 0, 600, 400));
    QApplication::processEvents();
    EXPECT_EQ(mStage->stage(), QRect(0, 0, 600, 400));
    EXPECT_EQ(mStage->content()->size(), QSize(600, 400));
    EXPECT_TRUE(mStage->horizontalScrollBar()->isVisible());
    // Scrolled to the far end before the box is placed at 550, 380, which is inside the 600 x 400
    // body but outside the 401 x 313 panel. mapTo takes the scrolling into account, so the check
    // holds only if the range reaches that far.
    mStage->horizontalScrollBar()->setValue(mStage->horizontalScrollBar()->maximum());
    mStage->verticalScrollBar()->setValue(mStage->verticalScrollBar()->maximum());
    mStage->setSkinPlace(mBox, QPoint(550, 380));
    const QPoint shown = mBox->mapTo(mPanel, QPoint(0, 0));
    EXPECT_TRUE(mPanel->rect().contains(shown)) << "the far corner of the body can be reached";
}

TEST_F(StageTest, TheStageFollowsThePanelAsItGrows)
{
    show();
    mPanel->resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(mStage->geometry(), QRect(0, 0, 700, 500));
    // The 401 x 313 given to the constructor is no upper limit: the content takes the panel's new
    // size, which leaves nothing to scroll.
    EXPECT_EQ(mStage->content()->size(), QSize(700, 500));
    EXPECT_FALSE(mStage->horizontalScrollBar()->isVisible());
}

TEST_F(StageTest, ZoomKeysOnThePanelAndCtrlWheelOverAnElementZoom)
{
    show();
    mPanel->setFocusPolicy(Qt::ClickFocus);
    mPanel->setFocus();
    int announced = 0;
    QObject::connect(mStage, &PreviewStage::zoomChanged, [&](int factor) { announced = factor; });
    QTest::keyClick(mPanel, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(mStage->zoomFactor(), 2);
    EXPECT_EQ(announced, 2);
    QTest::keyClick(mPanel, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(mStage->zoomFactor(), 1);
    // Ctrl+9 fits the stage into the panel by a whole factor. Both are 401 x 313, and a factor of
    // 2 would need 802 x 626, so it stays at 1.
    QTest::keyClick(mPanel, Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(mStage->zoomFactor(), 1) << "the 401 x 313 stage fits only at 1:1";

    const QPoint at(25, 35); // skin 25, 35: on the box, at its place at 1:1
    QWheelEvent turn(QPointF(at - mBox->pos()), QPointF(mBox->mapToGlobal(at - mBox->pos())), {}, {0, 120},
                     Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(mBox, &turn);
    EXPECT_EQ(mStage->zoomFactor(), 2);
    // The pointer is 5, 5 into the box, which is 10, 10 at a factor of 2. The content point under
    // it moves from 25, 35 to 50, 70, so the stage must have scrolled by 25, 35 to keep it in
    // place.
    const QPoint view = mBox->mapTo(mStage->viewport(), QPoint(5 * 2, 5 * 2));
    EXPECT_EQ(view, at) << "the skin point under the pointer stays under it";
    QWheelEvent plain(QPointF(5, 5), QPointF(mBox->mapToGlobal(QPoint(5, 5))), {}, {0, 120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(mBox, &plain);
    EXPECT_EQ(mStage->zoomFactor(), 2) << "a wheel without Ctrl scrolls";
}

// --- the text areas ---------------------------------------------------------------------------

constexpr QRgb Ground = 0xff204060;

/// The element's pixels over a panel of one colour.
QImage shotOver(QWidget *element)
{
    QWidget *panel = element->parentWidget();
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(Ground));
    panel->setPalette(palette);
    // Makes Qt fill the panel with the palette's Window colour before its children paint, so that
    // pixels an element leaves alone read as Ground.
    panel->setAutoFillBackground(true);
    // Grabbed from the panel, not from the element, so the shot holds both as they lie over each
    // other. RGB32 gives opaque 0xffRRGGBB values that compare directly with Ground.
    return panel->grab(element->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A fatal failure here leaves this function alone, so the calling case still checks the remaining
// kinds; the name passed in tells the messages apart.
template <class Kind> void checkSeeThroughAndSharp(const char *kind)
{
    QWidget panel;
    panel.resize(600, 300);
    auto *element = new TextAreaElement<Kind>(&panel);
    element->setGeometry(10, 10, 140 * 3, 16 * 3);
    element->setLook({QRect(0, 0, 140, 16), QStringLiteral("ABCabc"), playerFont(windowFont(), 9), Qt::yellow});
    const QImage shot = shotOver(element);
    int ink = 0;
    // One skin pixel, three view pixels, is left out along the edges. Inside, a pixel must be
    // exactly the ground or exactly yellow, which a blended edge from smoothing fails, and must
    // equal the top left of its square: x = 7 is compared with 7 / 3 * 3 = 6.
    for (int y = 3; y < shot.height() - 3; ++y)
        for (int x = 3; x < shot.width() - 3; ++x) {
            const QRgb pixel = shot.pixel(x, y);
            ASSERT_TRUE(pixel == Ground || pixel == QColor(Qt::yellow).rgb()) << kind << " at " << x << "," << y;
            ink += pixel != Ground;
            // Each skin pixel is a 3 x 3 square.
            ASSERT_EQ(pixel, shot.pixel(x / 3 * 3, y / 3 * 3)) << kind << " at " << x << "," << y;
        }
    // 54 view pixels are the area of six skin pixels, so an element that draws nothing cannot pass
    // merely by being see-through.
    EXPECT_GT(ink, 9 * 6) << kind << ": no text";
}

TEST(TextAreaElement, EveryKindDrawsOnlyItsTextEnlargedSharpOverWhatLiesBeneath)
{
    checkSeeThroughAndSharp<QLabel>("label");
    checkSeeThroughAndSharp<QWidget>("widget");
    // The edit widgets normally paint a frame and a background of their own; either would show up
    // here as a third colour.
    checkSeeThroughAndSharp<QLineEdit>("line edit");
    checkSeeThroughAndSharp<QPlainTextEdit>("multi-line edit");
}

TEST(TextAreaElement, KeepsItsKindAndItsText)
{
    QWidget panel;
    auto *label = new TextAreaElement<QLabel>(QStringLiteral("caption"), &panel);
    // Held as a plain QWidget so that the cast has to find the kind at run time, through the
    // meta-object.
    QWidget *asWidget = label;
    EXPECT_EQ(qobject_cast<QLabel *>(asWidget), label);
    EXPECT_EQ(label->text(), QStringLiteral("caption"));
    auto *edit = new TextAreaElement<QPlainTextEdit>(QStringLiteral("line"), &panel);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("line"));
}

// --- the marks --------------------------------------------------------------------------------

TEST(Overlay, FramesTheCurrentElementInTheHighlightColourOutsideItsBox)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    OverlayMarks marks;
    // The frame is drawn from current, in view pixels, and the caption is made from currentSkin,
    // in skin pixels; here they differ by a factor of ten.
    marks.current = QRect(50, 60, 40, 30);
    marks.currentSkin = QRect(5, 6, 4, 3);
    QPainter painter(&image);
    painter.setFont(windowFont());
    drawOverlay(painter, image.size(), marks, palette);
    painter.end();
    // The box covers x 50 to 89 and y 60 to 89. The frame is two pixels thick and lies outside it:
    // 48 and 49 on the left, 90 and 91 on the right, 91 below.
    for (const QPoint at : {QPoint(48, 70), QPoint(49, 70), QPoint(90, 70), QPoint(91, 70), QPoint(60, 91)})
        EXPECT_EQ(image.pixelColor(at), QColor(0, 0, 200)) << at.x() << "," << at.y();
    EXPECT_EQ(image.pixelColor(50, 60), QColor(Qt::white)) << "the element's own pixels stay";
    EXPECT_EQ(image.pixelColor(47, 70), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(48, 56), QColor(0, 0, 200)) << "the caption's tag above the frame";
    EXPECT_EQ(placeCaption(marks.currentSkin), QStringLiteral("5, 6  4 × 3"));
}

TEST(Overlay, DrawsGuidesAcrossAndOutlinesProblems)
{
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    OverlayMarks marks;
    marks.guideX = 30;
    marks.guideY = 70;
    marks.problems = {QRect(10, 10, 20, 20)};
    QPainter painter(&image);
    drawOverlay(painter, image.size(), marks, QPalette());
    painter.end();
    // The guides are tested at the first and last pixel of the image, so one that stops short
    // fails. Not white is enough, as the colours come from the default palette.
    EXPECT_NE(image.pixelColor(30, 0), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(30, 79), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(0, 70), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(99, 70), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(10, 10), QColor(Qt::white));
    // The centre of the 20 x 20 problem box stays white: it is outlined, not filled.
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
}

TEST(Overlay, TakesNoPressesAndCoversItsParent)
{
    QWidget parent;
    parent.resize(200, 100);
    auto *below = new QWidget(&parent);
    below->setGeometry(10, 10, 50, 50);
    auto *overlay = new PreviewOverlay(&parent);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_EQ(overlay->geometry(), parent.rect());
    // The overlay is created later and so lies above this widget. childAt passes over widgets that
    // are transparent to the mouse, so finding the one below shows that presses go through.
    EXPECT_EQ(parent.childAt(20, 20), below);
    parent.resize(300, 150);
    QApplication::processEvents();
    EXPECT_EQ(overlay->geometry(), parent.rect());
}

} // namespace
} // namespace novu
