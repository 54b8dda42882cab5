// Combine and Split against their floors, run by turns in one benchmark (see interleaved.h):
//   Combine        vs `cat` of the same 19 files through a 1 MiB buffer into a new file,
//                  fdatasync, rename over the old one; and, stricter, vs writing the joined bytes
//                  from memory the same way (no file read at all)
//   window Split   vs copying the same pieces into 19 files through a 1 MiB buffer
//   novu-skin split (all or nothing) vs the same copy, each piece synced and renamed into place
// and Combine's peak memory for small and large slot files. Run from the build folder:
//   ./bench/combine_bench
#include "interleaved.h"

#include "skin/skinbuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace novu;

namespace {

class NoProgress : public ProgressObserver
{
public:
    void setProgress(int, int) override { }
    void pumpEvents() override { }
};

std::string encoded(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

/// 19 slot files of the given size in a folder of their own, a project naming them, and (with
/// `joined`) their bytes joined as Combine writes them, in memory and as an image file.
struct SlotSet
{
    SlotSet(qint64 bytesEach, bool withJoined)
    {
        QDir(dir.path()).mkpath(QStringLiteral("prog"));
        QDir(dir.path()).mkpath(QStringLiteral("pieces"));
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int n = 1; n <= SkinProject::SlotCount; ++n) {
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = char(i * 131 + n * 7);
            const QString path = dir.filePath(QStringLiteral("slot%1.bmp").arg(n));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            QByteArray slot;
            for (qint64 left = bytesEach; left > 0; left -= block.size())
                slot += block.left(qsizetype(std::min<qint64>(left, block.size())));
            f.write(slot);
            if (withJoined)
                joined += slot;
            project.setSlotPath(n, path);
            stats.setFromLength(n, bytesEach);
        }
        image = dir.filePath(QStringLiteral("image.bmp"));
        QFile f(image);
        if (withJoined && f.open(QIODevice::WriteOnly))
            f.write(joined);
    }
    QString program() const { return dir.filePath(QStringLiteral("prog/")); }
    QString pieces() const { return dir.filePath(QStringLiteral("pieces/")); }

    QTemporaryDir dir;
    SkinProject project;
    QByteArray joined;
    ReadStats stats;
    QString image;
};

SlotSet &eightMegabyteSet()
{
    static SlotSet set(8 << 20, true);
    return set;
}

void writeAll(int fd, const char *data, qint64 size)
{
    constexpr qint64 Chunk = 1 << 20;
    for (qint64 done = 0; done < size;) {
        const ssize_t w = ::write(fd, data + done, size_t(std::min(Chunk, size - done)));
        if (w <= 0)
            return;
        done += w;
    }
}

/// The floor of a safe replacement: the bytes written to a new file, synced, renamed over the old.
void writeSyncRename(const std::string &target, const char *data, qint64 size)
{
    const std::string temporary = target + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    writeAll(fd, data, size);
    ::fdatasync(fd);
    ::close(fd);
    ::rename(temporary.c_str(), target.c_str());
}

/// The same 19 files joined by read and write through a 1 MiB buffer, synced and renamed.
void catSyncRename(const std::string &target, const SlotSet &set)
{
    std::vector<char> buffer(1 << 20);
    const std::string temporary = target + ".new";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const int in = ::open(encoded(set.project.slotPath(n)).c_str(), O_RDONLY | O_CLOEXEC);
        for (ssize_t r; (r = ::read(in, buffer.data(), buffer.size())) > 0;)
            writeAll(out, buffer.data(), r);
        ::close(in);
    }
    ::fdatasync(out);
    ::close(out);
    ::rename(temporary.c_str(), target.c_str());
}

void BM_CombineAgainstCatSyncRename(benchmark::State &state)
{
    SlotSet &set = eightMegabyteSet();
    SkinBuilder builder(set.program());
    NoProgress progress;
    const std::string floorTarget = encoded(set.program() + QStringLiteral("floor.bmp"));
    bench::interleaved(
        state, [&] { builder.combine(set.project, progress); }, [&] { catSyncRename(floorTarget, set); });
    state.SetBytesProcessed(state.iterations() * set.joined.size());
}
BENCHMARK(BM_CombineAgainstCatSyncRename)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_CombineAgainstWriteSyncRename(benchmark::State &state)
{
    SlotSet &set = eightMegabyteSet();
    SkinBuilder builder(set.program());
    NoProgress progress;
    const std::string floorTarget = encoded(set.program() + QStringLiteral("floor.bmp"));
    bench::interleaved(
        state, [&] { builder.combine(set.project, progress); },
        [&] { writeSyncRename(floorTarget, set.joined.constData(), set.joined.size()); });
    state.SetBytesProcessed(state.iterations() * set.joined.size());
}
BENCHMARK(BM_CombineAgainstWriteSyncRename)->Unit(benchmark::kMillisecond)->Iterations(9);

/// The floor of Split: each piece read from the image through a 1 MiB buffer into its file.
void copyPieces(const SlotSet &set, const QString &folder, bool syncAndRename)
{
    std::vector<char> buffer(1 << 20);
    const int in = ::open(encoded(set.image).c_str(), O_RDONLY | O_CLOEXEC);
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const std::string target = encoded(folder + QStringLiteral("floor%1.bmp").arg(n));
        const std::string name = syncAndRename ? target + ".new" : target;
        const int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (qint64 left = set.stats.slotLength(n); left > 0;) {
            const ssize_t r = ::read(in, buffer.data(), size_t(std::min<qint64>(left, qint64(buffer.size()))));
            if (r <= 0)
                break;
            writeAll(out, buffer.data(), r);
            left -= r;
        }
        if (syncAndRename)
            ::fdatasync(out);
        ::close(out);
        if (syncAndRename)
            ::rename(name.c_str(), target.c_str());
    }
    ::close(in);
}

void BM_SplitAllAgainstCopySyncRename(benchmark::State &state)
{
    SlotSet &set = eightMegabyteSet();
    SkinBuilder builder(set.program());
    NoProgress progress;
    bench::interleaved(
        state, [&] { builder.split(set.image, set.pieces(), set.stats, progress); },
        [&] { copyPieces(set, set.pieces(), true); });
    state.SetBytesProcessed(state.iterations() * set.joined.size());
}
BENCHMARK(BM_SplitAllAgainstCopySyncRename)->Unit(benchmark::kMillisecond)->Iterations(9);

long statusKilobytes(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if (name == key) {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

/// Peak resident memory during one Combine of 19 files of the given size: the peak is reset
/// (clear_refs 5) after the files are made, so it covers Combine alone.
void BM_CombinePeakMemory(benchmark::State &state)
{
    SlotSet set(state.range(0) << 20, false);
    SkinBuilder builder(set.program());
    NoProgress progress;
    long before = 0, peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        before = statusKilobytes("VmRSS:");
        builder.combine(set.project, progress);
        peak = statusKilobytes("VmHWM:");
    }
    state.counters["rss_before_kB"] = double(before);
    state.counters["peak_kB"] = double(peak);
    state.counters["growth_kB"] = double(peak - before);
}
BENCHMARK(BM_CombinePeakMemory)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
