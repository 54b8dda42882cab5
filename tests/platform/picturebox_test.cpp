// The preview picture widget: its box, auto-size, failures that keep everything, drawing, presses.
#include "platform/picturebox.h"
#include "skin/errors.h"
#include "tests/picture/picturetestfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace novu {
namespace {

// A red panel with the box under test at (10, 20): where the box draws nothing, a grab of the
// panel gives red, and a resize that also moved the box would change the top left corner. The
// folder is declared first and so removed last, after the widgets that may have loaded files from
// it.
class PictureBoxTest : public testing::Test
{
protected:
    PictureBoxTest()
    {
        mPanel.resize(400, 300);
        mPanel.setAutoFillBackground(true);
        QPalette palette = mPanel.palette();
        palette.setColor(QPalette::Window, Qt::red);
        mPanel.setPalette(palette);
        mBox->move(10, 20);
    }

    QString copyOf(const QString &corpusFile, const QString &name)
    {
        const QString path = mDir.filePath(name);
        testfiles::writeFile(path, testfiles::readCorpus(corpusFile));
        return path;
    }

    QTemporaryDir mDir;
    QWidget mPanel;
    // The panel is its parent and deletes it, so the fixture must not.
    PictureBox *mBox = new PictureBox(&mPanel);
};

TEST_F(PictureBoxTest, StartsAsAnEmptyBoxThatShowsThePanel)
{
    EXPECT_EQ(mBox->size(), QSize(105, 105));
    EXPECT_FALSE(mBox->hasPicture());
    // Point (60, 70) of the panel is (50, 50) in the box, near the middle of its 105 x 105 area.
    const QImage shot = mPanel.grab().toImage();
    EXPECT_EQ(shot.pixelColor(60, 70), QColor(Qt::red));
}

TEST_F(PictureBoxTest, TakesThePicturesSizeAndKeepsItsPlace)
{
    mBox->loadFromFile(copyOf(QStringLiteral("bmp/g/pal8.bmp"), QStringLiteral("a.bmp")));
    EXPECT_TRUE(mBox->hasPicture());
    EXPECT_EQ(mBox->geometry(), QRect(10, 20, 127, 64));
    mBox->loadFromFile(copyOf(QStringLiteral("ico/g/image-rs-smile.ico"), QStringLiteral("b.ico")));
    EXPECT_EQ(mBox->geometry(), QRect(10, 20, 32, 32));
}

TEST_F(PictureBoxTest, DrawsThePictureOpaqueAtItsSize)
{
    mBox->loadFromFile(copyOf(QStringLiteral("bmp/g/rgb24.bmp"), QStringLiteral("a.bmp")));
    const QImage shot = mBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // QImage compares formats as well as pixels, so both sides are brought to RGB32 first.
    EXPECT_EQ(shot, mBox->picture().image.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PictureBoxTest, AFailedLoadKeepsPictureSizeAndPlace)
{
    mBox->loadFromFile(copyOf(QStringLiteral("bmp/g/pal8.bmp"), QStringLiteral("a.bmp")));
    const QImage before = mBox->picture().image;
    // A file cut short, a path never written, a relative name without a file, and an empty path.
    // The box is checked after each one, so a later failure can't hide what an earlier one
    // changed.
    const QString bad[] = {copyOf(QStringLiteral("bmp/b/shortfile.bmp"), QStringLiteral("short.bmp")),
                           mDir.filePath(QStringLiteral("missing.bmp")), QStringLiteral("x.png"), QString()};
    for (const QString &path : bad) {
        EXPECT_THROW(mBox->loadFromFile(path), PictureError) << path.toStdString();
        EXPECT_EQ(mBox->geometry(), QRect(10, 20, 127, 64));
        EXPECT_EQ(mBox->picture().image, before);
    }
}

TEST_F(PictureBoxTest, AnEmptyPictureReplacesTheOldOneButNotTheBox)
{
    QByteArray bytes = testfiles::readCorpus(QStringLiteral("bmp/g/rgb24.bmp"));
    // Bytes 18 to 21 of a BMP file hold the width. Only they become 0, so the picture still loads,
    // as 0 x 64.
    testfiles::setU32(bytes, 18, 0);
    testfiles::writeFile(mDir.filePath(QStringLiteral("zero.bmp")), bytes);
    mBox->loadFromFile(copyOf(QStringLiteral("bmp/g/pal8.bmp"), QStringLiteral("a.bmp")));
    mBox->loadFromFile(mDir.filePath(QStringLiteral("zero.bmp")));
    EXPECT_EQ(mBox->geometry(), QRect(10, 20, 127, 64));
    EXPECT_EQ(mBox->picture().size, QSize(0, 64));
    // Panel point (50, 50) is (40, 30) in the box, where the old 127 x 64 picture would show if it
    // were still drawn.
    EXPECT_EQ(mPanel.grab().toImage().pixelColor(50, 50), QColor(Qt::red));
}

TEST_F(PictureBoxTest, AZoomShowsEachPixelAsASharpSquareAndTheBoxFollows)
{
    mBox->setZoom(3);
    // 105 * 3 = 315: the zoom also applies to the size without a picture.
    EXPECT_EQ(mBox->geometry(), QRect(10, 20, 315, 315)) << "the empty box";
    mBox->loadFromFile(copyOf(QStringLiteral("bmp/g/rgb24.bmp"), QStringLiteral("a.bmp")));
    const QSize size = mBox->picture().size;
    EXPECT_EQ(mBox->geometry(), QRect(QPoint(10, 20), size * 3)) << "a load keeps the zoom";
    mBox->setZoom(8);
    EXPECT_EQ(mBox->geometry(), QRect(QPoint(10, 20), size * 8));
    EXPECT_EQ(mBox->naturalSize(), size);
    const QImage source = mBox->picture().image.convertToFormat(QImage::Format_RGB32);
    const QImage shot = mBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The loop below runs over the grab's size and reads the source at an eighth of it, so a wrong
    // size has to stop the test here.
    ASSERT_EQ(shot.size(), size * 8);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_EQ(shot.pixel(x, y), source.pixel(x / 8, y / 8)) << "smoothed at " << x << "," << y;
    // A zoom below 1 is raised to 1, which brings back the natural size.
    mBox->setZoom(0);
    EXPECT_EQ(mBox->zoom(), 1);
    EXPECT_EQ(mBox->geometry(), QRect(QPoint(10, 20), size));
}

// Records presses that reach the box through the window's own routing of mouse input.
class PressCounter : public QObject
{
public:
    int presses = 0;

protected:
    // Returning false lets the box still get the event; the filter just counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// A picture loaded elsewhere shows as a loaded one does; while the next is loading, a veil lies
// over the one shown, and goes with it.
TEST_F(PictureBoxTest, APictureLoadingElsewhereShowsAVeilTillItComes)
{
    QImage blue(8, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    mBox->showPicture(Picture{blue.size(), blue});
    EXPECT_EQ(mBox->size(), QSize(8, 6));
    EXPECT_EQ(mBox->grab().toImage().pixel(3, 3), qRgb(0, 0, 255));
    mBox->setLoading(true);
    EXPECT_TRUE(mBox->isLoading());
    const QRgb veiled = mBox->grab().toImage().pixel(3, 3);
    EXPECT_NE(veiled, qRgb(0, 0, 255));
    // The veil must change the pixel yet leave blue stronger than red; an opaque grey one would
    // fail here.
    EXPECT_GT(qBlue(veiled), qRed(veiled)) << "the picture shows through";
    mBox->setLoading(false);
    EXPECT_EQ(mBox->grab().toImage().pixel(3, 3), qRgb(0, 0, 255));
}

TEST_F(PictureBoxTest, TakesPressesOverTheWholeBoxWithoutAPicture)
{
    PressCounter counter;
    mBox->installEventFilter(&counter);
    mPanel.show();
    // The clicks need a native window, and windowHandle() has one to give only once the panel has
    // been shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mPanel));
    // One pixel inside the top left corner, the middle, and the very last pixel: 10 + 105 - 1 =
    // 114 and 20 + 105 - 1 = 124.
    for (const QPoint at : {QPoint(11, 21), QPoint(60, 70), QPoint(114, 124)}) {
        EXPECT_EQ(mPanel.childAt(at), mBox);
        QTest::mouseClick(mPanel.windowHandle(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(counter.presses, 3);
}

} // namespace
} // namespace novu
