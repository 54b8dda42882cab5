// novu-skin combine and split as whole processes against C programs doing only the copy the
// issue's floor describes (combine_floor: 19 files joined with 1 MiB buffers into a temporary,
// fdatasync, rename, and a 95-line text the same way; split_floor: each piece cut with 1 MiB
// reads and writes, synced and renamed into place), run by turns; the ratios of the medians count.
// Run from the build folder: ./bench/copy_bench
#include "processrun.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

using novu::bench::Command;

constexpr int SlotCount = 19;

struct Pieces
{
    explicit Pieces(qint64 bytesEach)
    {
        QDir(dir.path()).mkpath(QStringLiteral("tool"));
        QDir(dir.path()).mkpath(QStringLiteral("floor"));
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int n = 1; n <= SlotCount; ++n) {
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = char(i * 131 + n * 7);
            const QString path = dir.filePath(QStringLiteral("slot%1.bmp").arg(n));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write the benchmark pieces");
            for (qint64 left = bytesEach; left > 0; left -= block.size())
                f.write(block.left(qsizetype(std::min<qint64>(left, block.size()))));
            paths.push_back(QFile::encodeName(path).toStdString());
            lengths.push_back(std::to_string(bytesEach));
        }
    }
    std::string folder(const char *name) const
    {
        return QFile::encodeName(dir.filePath(QLatin1String(name))).toStdString();
    }

    QTemporaryDir dir;
    std::vector<std::string> paths;
    std::vector<std::string> lengths;
};

void againstFloor(benchmark::State &state, const Command &tool, const Command &floor)
{
    novu::bench::interleavedMeasured(
        state, [&] { return novu::bench::wholeRun(tool, state); }, [&] { return novu::bench::wholeRun(floor, state); });
}

void BM_CombineProcessVsFloor(benchmark::State &state)
{
    const Pieces pieces(state.range(0) << 20);
    Command tool{NOVU_SKIN_EXE, "combine", "-q", "--dir", pieces.folder("tool")};
    Command floor{NOVU_COMBINE_FLOOR_EXE, pieces.folder("floor")};
    tool.insert(tool.end(), pieces.paths.begin(), pieces.paths.end());
    floor.insert(floor.end(), pieces.paths.begin(), pieces.paths.end());
    againstFloor(state, tool, floor);
}
BENCHMARK(BM_CombineProcessVsFloor)
    ->ArgName("MB")
    ->Arg(8)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SplitProcessVsFloor(benchmark::State &state)
{
    const Pieces pieces(state.range(0) << 20);
    // The pair to cut, made once by novu-skin combine.
    Command combine{NOVU_SKIN_EXE, "combine", "-q", "--dir", pieces.folder(".")};
    combine.insert(combine.end(), pieces.paths.begin(), pieces.paths.end());
    novu::bench::runProcess(combine, state);
    const Command tool{NOVU_SKIN_EXE, "split", "-q", pieces.folder("out.txt"), "--dir", pieces.folder("tool")};
    Command floor{NOVU_SPLIT_FLOOR_EXE, pieces.folder("out.bmp"), pieces.folder("floor")};
    floor.insert(floor.end(), pieces.lengths.begin(), pieces.lengths.end());
    againstFloor(state, tool, floor);
}
BENCHMARK(BM_SplitProcessVsFloor)
    ->ArgName("MB")
    ->Arg(8)
    ->Arg(48)
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
