// A drag step on a preview zoomed to 800 % with 19 pictures on it, painted through Qt's own
// update path, against a floor that paints the same cached pictures (each enlarged without
// smoothing) at the moved place in one widget, run by turns (interleaved.h): wall_ratio and
// cpu_ratio are the preview over the floor. Run from the build folder: ./bench/preview_bench
#include "interleaved.h"
#include "widgetsmain.h"

#include "editor/previewoverlay.h"
#include "editor/previewstage.h"
#include "platform/picturebox.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QScrollBar>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

constexpr int Zoom = 8;
constexpr int Pictures = 19;
constexpr QSize View{800, 600};
const QString PictureFile = QStringLiteral(NOVU_CORPUS_DIR "/bmp/g/rgb24.bmp");

/// Where picture i stands, in skin pixels: spread over the part of the stage the view shows.
QPoint placeOf(int i)
{
    return {(i % 5) * 20, (i / 5) * 18};
}

/// Paints what is waiting to be painted, as the event loop would before the next event.
void paintNow(QWidget *window)
{
    while (!window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
}

/// Counts the paints a widget receives, to make sure a step paints at all.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

struct Preview
{
    QWidget window;
    QFrame *panel = new QFrame(&window);
    novu::PreviewStage *stage = nullptr;
    std::vector<novu::PictureBox *> images;

    Preview()
    {
        panel->setGeometry(QRect(QPoint(0, 0), View));
        panel->setAutoFillBackground(true);
        stage = new novu::PreviewStage(View, panel);
        for (int i = 0; i < Pictures; ++i) {
            auto *image = new novu::PictureBox(panel);
            image->loadFromFile(PictureFile);
            image->move(placeOf(i));
            stage->addElement(image);
            images.push_back(image);
        }
        stage->setZoomFactor(Zoom);
        stage->horizontalScrollBar()->setValue(0);
        stage->verticalScrollBar()->setValue(0);
        window.resize(View);
        window.show();
        paintNow(&window);
    }

    /// One drag step of the last picture (the topmost), one skin pixel, with its frame and guide.
    void step(int direction)
    {
        novu::PictureBox *moved = images.back();
        const QPoint place = stage->skinBox(moved).topLeft() + QPoint(direction, 0);
        stage->setSkinPlace(moved, place);
        novu::OverlayMarks marks;
        marks.current = stage->viewBox(moved);
        marks.currentSkin = stage->skinBox(moved);
        marks.guideX = marks.current->left();
        stage->overlay()->setMarks(marks);
        paintNow(&window);
    }
};

/// The floor: one widget that paints the 19 cached pictures, enlarged, at their places.
class Floor : public QWidget
{
public:
    int paints = 0;

    Floor()
    {
        const QImage picture = QImage(PictureFile).convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < Pictures; ++i)
            mPictures.push_back({picture, placeOf(i)});
        resize(View);
        setAttribute(Qt::WA_OpaquePaintEvent);
        show();
        paintNow(this);
    }

    void step(int direction)
    {
        Placed &moved = mPictures.back();
        const QRect before = boxOf(moved);
        moved.place += QPoint(direction, 0);
        update(before | boxOf(moved));
        paintNow(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        for (const Placed &placed : mPictures)
            painter.drawImage(boxOf(placed), placed.image);
    }

private:
    struct Placed
    {
        QImage image;
        QPoint place;
    };
    static QRect boxOf(const Placed &placed) { return {placed.place * Zoom, placed.image.size() * Zoom}; }
    std::vector<Placed> mPictures;
};

void dragAtEightHundredPercent(benchmark::State &state)
{
    Preview preview;
    Floor floor;
    if (preview.images.back()->naturalSize().isEmpty()) {
        state.SkipWithError("the corpus picture does not load");
        return;
    }
    // Both show the same pixels before the marks come, or the comparison would mean nothing.
    const QRect shown = preview.stage->viewport()->rect(); // less the scroll bars
    if (preview.panel->grab(shown).toImage().convertToFormat(QImage::Format_RGB32)
        != floor.grab(shown).toImage().convertToFormat(QImage::Format_RGB32)) {
        state.SkipWithError("the preview and the floor show different pixels");
        return;
    }
    PaintCounter counter;
    preview.images.back()->installEventFilter(&counter);
    preview.step(1);
    floor.step(1);
    if (counter.paints == 0 || floor.paints < 2) {
        state.SkipWithError("a step paints nothing");
        return;
    }
    int previewDirection = 1, floorDirection = 1;
    constexpr int StepsPerRun = 20;
    novu::bench::interleaved(
        state,
        [&] {
            for (int i = 0; i < StepsPerRun; ++i)
                preview.step(previewDirection = -previewDirection);
        },
        [&] {
            for (int i = 0; i < StepsPerRun; ++i)
                floor.step(floorDirection = -floorDirection);
        });
}

BENCHMARK(dragAtEightHundredPercent)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
