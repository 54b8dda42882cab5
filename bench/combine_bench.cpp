// Combine against the floor of a plain copy of the same 19 files into one file through a large
// buffer, in one run; and Combine's peak memory for small and large slot files.
#include "skin/skinbuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace novu;

namespace {

class NoProgress : public ProgressObserver
{
public:
    void setProgress(int, int) override {}
    void pumpEvents() override {}
};

/// 19 slot files of the given size in a folder of their own, with a project naming them.
struct SlotSet
{
    explicit SlotSet(qint64 bytesEach)
    {
        QDir(dir.path()).mkpath(QStringLiteral("prog"));
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qsizetype i = 0; i < block.size(); ++i)
            block[i] = char(i * 131 + 7);
        for (int n = 1; n <= SkinProject::SlotCount; ++n) {
            const QString path = dir.filePath(QStringLiteral("slot%1.bmp").arg(n));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            for (qint64 left = bytesEach; left > 0; left -= block.size())
                f.write(block.constData(), std::min<qint64>(left, block.size()));
            project.setSlotPath(n, path);
            paths.push_back(QFile::encodeName(path).toStdString());
        }
        total = bytesEach * SkinProject::SlotCount;
    }
    QString program() const { return dir.filePath(QStringLiteral("prog/")); }

    QTemporaryDir dir;
    SkinProject project;
    std::vector<std::string> paths;
    qint64 total = 0;
};

SlotSet &eightMegabyteSet()
{
    static SlotSet set(8 << 20);
    return set;
}

void BM_Combine(benchmark::State &state)
{
    SlotSet &set = eightMegabyteSet();
    SkinBuilder builder(set.program());
    NoProgress progress;
    for (auto _ : state)
        builder.combine(set.project, progress);
    state.SetBytesProcessed(state.iterations() * set.total);
}
BENCHMARK(BM_Combine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void catInto(const std::string &out, const SlotSet &set, std::vector<char> &buffer,
             benchmark::State &state, bool sync = false)
{
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (const std::string &path : set.paths) {
        const int i = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        for (ssize_t r; (r = ::read(i, buffer.data(), buffer.size())) > 0;)
            if (::write(o, buffer.data(), size_t(r)) != r)
                state.SkipWithError("short write");
        ::close(i);
    }
    if (sync)
        ::fsync(o);
    ::close(o);
}

enum class Replace { InPlace, ByRename, ByRenameAfterSync };

/// What a plain copy of the set costs: `cat a b ... > out` through one large buffer and straight
/// system calls, writing the output in place or into a new file renamed over the old one.
void catFloor(benchmark::State &state, Replace replace)
{
    SlotSet &set = eightMegabyteSet();
    const std::string out = QFile::encodeName(set.program() + QStringLiteral("cat.bmp")).toStdString();
    const std::string temp = replace == Replace::InPlace ? out : out + ".new";
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        catInto(temp, set, buffer, state, replace == Replace::ByRenameAfterSync);
        if (replace != Replace::InPlace)
            ::rename(temp.c_str(), out.c_str());
    }
    state.SetBytesProcessed(state.iterations() * set.total);
}

/// The floor: the output rewritten in place.
void BM_CatFloor(benchmark::State &state) { catFloor(state, Replace::InPlace); }
BENCHMARK(BM_CatFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

/// A replacement that can fail without harm: what Combine's own file handling costs beyond the copy.
void BM_CatReplaceFloor(benchmark::State &state) { catFloor(state, Replace::ByRename); }
BENCHMARK(BM_CatReplaceFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

/// The new file synced to disk before the rename, as QSaveFile does so that a crash never leaves
/// an empty file in place of the old one.
void BM_CatReplaceSyncFloor(benchmark::State &state) { catFloor(state, Replace::ByRenameAfterSync); }
BENCHMARK(BM_CatReplaceSyncFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
    SlotSet set(state.range(0) << 20);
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
