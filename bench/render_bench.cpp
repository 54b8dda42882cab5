// novu-skin render --dir over 500 small pictures against a floor process that draws and writes
// the same 500 in one go (render_floor), the two run by turns; the ratio of the medians counts.
#include "processrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using novu::bench::Command;

constexpr int PictureCount = 500;

// Small pictures of every kind the loader takes, copied under names of their own.
const char *const Sources[] = {"bmp/g/pal8.bmp",           "bmp/g/rgb24.bmp",          "bmp/g/pal4rle.bmp",
                               "bmp/g/rgb16-565.bmp",      "ico/g/image-rs-smile.ico", "wmf/g/libwmf-arrow01.wmf",
                               "emf/g/libgdiplus-test.emf"};

QStringList makePictures(const QTemporaryDir &dir)
{
    QStringList paths;
    for (int i = 0; i < PictureCount; ++i) {
        const QString source = QStringLiteral(NOVU_CORPUS_DIR "/") + QLatin1String(Sources[i % std::size(Sources)]);
        const QString path = dir.filePath(QStringLiteral("p%1.%2").arg(i).arg(source.right(3)));
        if (!QFile::copy(source, path))
            qFatal("cannot copy the benchmark pictures");
        paths.append(path);
    }
    return paths;
}

void BM_RenderManyVsFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QStringList pictures = makePictures(dir);
    const QString toolOut = dir.filePath(QStringLiteral("tool")), floorOut = dir.filePath(QStringLiteral("floor"));
    QDir().mkpath(floorOut);
    Command tool{NOVU_SKIN_EXE, "render", "--dir", QFile::encodeName(toolOut).toStdString()};
    Command floor{NOVU_RENDER_FLOOR_EXE, QFile::encodeName(floorOut).toStdString()};
    for (const QString &picture : pictures) {
        tool.push_back(QFile::encodeName(picture).toStdString());
        floor.push_back(tool.back());
    }
    novu::bench::interleavedMeasured(
        state, [&] { return novu::bench::wholeRun(tool, state); }, [&] { return novu::bench::wholeRun(floor, state); });
}
BENCHMARK(BM_RenderManyVsFloor)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
