// Drag steps on a preview zoomed to 800 %, painted through Qt's own update path, against a floor
// that paints the same cached pictures (each enlarged without smoothing) at the moved place in one
// widget, run by turns (interleaved.h): wall_ratio and cpu_ratio are the preview over the floor.
//   dragAtEightHundredPercent: a preview's stage with 19 pictures, each step a move of the
//     topmost with its frame and guide;
//   dragInTheWindowAtEightHundredPercent: the real window's main body tab with its 10 pictures,
//     each step a mouse move on the topmost through the drag, the project, the fields, the
//     history, the session and the problems list, snapping included.
// Run from the build folder: ./bench/preview_bench
#include "interleaved.h"
#include "widgetsmain.h"

#include "editor/previewoverlay.h"
#include "editor/previewstage.h"
#include "editor/unit1.h"
#include "platform/picturebox.h"
#include "platform/services.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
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

/// The floor: one widget that paints the cached pictures, enlarged, at their places.
class Floor : public QWidget
{
public:
    int paints = 0;

    explicit Floor(int pictures = Pictures)
    {
        const QImage picture = QImage(PictureFile).convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < pictures; ++i)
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

/// Twenty drag steps of the program, then of the floor, by turns; each step one skin pixel to the
/// side and the next back.
template <class Program> void stepsByTurns(benchmark::State &state, Program &program, Floor &floor)
{
    constexpr int StepsPerRun = 20;
    int programDirection = 1, floorDirection = 1;
    novu::bench::interleaved(
        state,
        [&] {
            for (int i = 0; i < StepsPerRun; ++i)
                program.step(programDirection = -programDirection);
        },
        [&] {
            for (int i = 0; i < StepsPerRun; ++i)
                floor.step(floorDirection = -floorDirection);
        });
}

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
    stepsByTurns(state, preview, floor);
}

BENCHMARK(dragAtEightHundredPercent)->Unit(benchmark::kMillisecond)->Iterations(30);

/// The real window over services that ask nothing, in a program folder of its own.
struct Window
{
    static constexpr int MainPictures = 10;
    QTemporaryDir folder;
    novu::OpenDialog od;
    novu::ColorDialog colours;
    novu::ErrorReport errors{QStringLiteral("preview_bench")};
    novu::EventPump pump;
    novu::Shell shell;
    novu::TForm1 form{novu::PlatformServices{od, colours, errors, pump, shell, folder.path() + u'/'}};
    QWidget *moved = nullptr;

    Window()
    {
        novu::SkinProject &project = form.project();
        for (int n = 1; n <= MainPictures; ++n) {
            project.setSlotPath(n, PictureFile);
            project.setCoord(2 * n - 1, QString::number(placeOf(n - 1).x()));
            project.setCoord(2 * n, QString::number(placeOf(n - 1).y()));
        }
        // The title frame out of the way, so the topmost picture takes the presses.
        project.setValue(novu::LayoutValue::TitleY, QStringLiteral("300"));
        form.setPreviewZoom(Zoom);
        form.resize(View + QSize(420, 120));
        form.show();
        form.activateWindow(); // a drag ends when its window is not the active one
        moved = form.findChild<QWidget *>(QStringLiteral("Image10"));
        paintNow(&form);
        for (int wait = 0; wait < 100 && !form.isActiveWindow(); ++wait)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        send(QEvent::MouseButtonPress, QPoint(20, 20));
    }
    ~Window() { send(QEvent::MouseButtonRelease, QPoint(20, 20)); }

    void send(QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, QPointF(at), QPointF(moved->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(moved, &event);
    }

    /// One skin pixel to the side and back, as the pointer moves 8 screen pixels.
    void step(int direction)
    {
        send(QEvent::MouseMove, QPoint(20 + direction * Zoom, 20));
        paintNow(&form);
    }
};

void dragInTheWindowAtEightHundredPercent(benchmark::State &state)
{
    Floor floor(Window::MainPictures);
    Window window; // shown last, so it is the active window that a drag needs
    const QString x = window.form.project().coord(19);
    window.step(1);
    if (window.form.project().coord(19) == x) {
        state.SkipWithError("the drag does not move the picture");
        return;
    }
    stepsByTurns(state, window, floor);
}

BENCHMARK(dragInTheWindowAtEightHundredPercent)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
