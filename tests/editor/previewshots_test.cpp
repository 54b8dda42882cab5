// The three tabs of the window with a small demo skin, shot offscreen and compared with their
// reference images (tests/data/preview-reference), within a tolerance. The demo's pictures are made
// here, so the shots depend only on the window's drawing and the fonts install-deps.sh installs.
// A deliberate change of drawing updates them: NOVU_UPDATE_REFERENCES=1 ./editor_tests
// --gtest_filter='PreviewShots*', then look at each.
#include "posixonly.h"
#include "referenceshot.h"
#include "windowfixture.h"

#include <QImage>
#include <QPainter>

namespace novu::testing {
namespace {

const QString ReferenceFolder = QStringLiteral(NOVU_PREVIEW_REFERENCE_DIR);
const QString FailedFolder = QStringLiteral(NOVU_PREVIEW_FAILED_DIR);

/// A picture of the demo: a gradient with a border, so that a shift or a smoothing shows.
QImage demoPicture(QSize size, QColor from, QColor to)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::black);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

struct DemoSlot
{
    int slot;
    QSize size;
    QColor from, to;
    QPoint at;
};

// clang-format off
const DemoSlot DemoSlots[] = {
    {1, {300, 120}, QColor(40, 40, 90), QColor(90, 140, 200), {0, 0}},    // main body
    {2, {24, 24}, QColor(0, 160, 0), QColor(200, 255, 200), {16, 84}},    // play
    {3, {24, 24}, QColor(160, 0, 0), QColor(255, 200, 200), {44, 84}},    // stop
    {9, {12, 12}, QColor(200, 0, 0), QColor(255, 255, 255), {282, 6}},    // close
    {10, {40, 14}, QColor(250, 200, 0), QColor(120, 60, 0), {8, 6}},      // logo
    {11, {220, 160}, QColor(30, 60, 30), QColor(120, 200, 120), {0, 0}},  // lyrics body
    {15, {200, 180}, QColor(60, 30, 60), QColor(200, 120, 200), {0, 0}},  // list body
};
// clang-format on

class PreviewShots : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        SkinProject &project = mForm->project();
        for (const DemoSlot &demo : DemoSlots) {
            const QString path = programFile(QStringLiteral("demo%1.bmp").arg(demo.slot));
            ASSERT_TRUE(demoPicture(demo.size, demo.from, demo.to).save(path, "BMP"));
            project.setSlotPath(demo.slot, path);
            project.setCoord(2 * demo.slot - 1, QString::number(demo.at.x()));
            project.setCoord(2 * demo.slot, QString::number(demo.at.y()));
        }
        const std::pair<LayoutValue, const char *> values[] = {
            {LayoutValue::TitleX, "60"},         {LayoutValue::TitleY, "30"},
            {LayoutValue::TitleWidth, "180"},    {LayoutValue::TitleHeight, "16"},
            {LayoutValue::TitleFontSize, "10"},  {LayoutValue::TitleFontColour, "16777215"},
            {LayoutValue::LyricsX, "20"},        {LayoutValue::LyricsY, "20"},
            {LayoutValue::LyricsWidth, "180"},   {LayoutValue::LyricsHeight, "120"},
            {LayoutValue::ListNameX, "10"},      {LayoutValue::ListNameY, "10"},
            {LayoutValue::ListNameWidth, "180"}, {LayoutValue::ListNameHeight, "20"},
            {LayoutValue::ListX, "10"},          {LayoutValue::ListY, "40"},
            {LayoutValue::ListWidth, "180"},     {LayoutValue::ListHeight, "130"},
        };
        for (const auto &[value, text] : values)
            project.setValue(value, QString::fromLatin1(text));
        ASSERT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
        mForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mForm.get()));
    }

    /// The tab as it shows, less the slot path fields: they show the demo's temporary folder,
    /// which is named anew at every run.
    QImage shotOfTab(int tab)
    {
        child<QTabWidget>("PageControl1")->setCurrentIndex(tab);
        QApplication::processEvents();
        QWidget *sheet = child(name("TabSheet", tab + 1));
        QImage shot = sheet->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPainter painter(&shot);
        for (int n = 1; n <= SkinProject::SlotCount; ++n)
            if (static_cast<int>(SkinProject::slot(n).page) == tab)
                painter.fillRect(QRect(pathField(n)->mapTo(sheet, QPoint(0, 0)), pathField(n)->size()), Qt::gray);
        return shot;
    }
};

TEST_F(PreviewShots, EachTabShowsTheDemoSkinAsItsReference)
{
    NOVU_POSIX_ONLY("the references hold the window's text, whose edge pixels are the Linux text rasteriser's");
    for (int tab = 0; tab < 3; ++tab) {
        const QString reference = ReferenceFolder + QStringLiteral("/tab%1.png").arg(tab + 1);
        EXPECT_TRUE(matchesReference(shotOfTab(tab), reference, FailedFolder)) << "tab " << tab + 1;
    }
}

} // namespace
} // namespace novu::testing
