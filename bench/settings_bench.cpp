// The settings store against its floors, run by turns in one benchmark (see interleaved.h):
//   one keystroke's store (WriteSlotPath) vs one safe save of the same file: its bytes written to
//     a new file, fdatasync, rename over the old one; with a 1 KB and a 3 MB tavi.ini
//   start-up with a 3 MB tavi.ini vs with a 1 KB one naming the same 19 pictures: the real window
//     made and restored; the store's part alone as a process of its own (settings_probe, as the
//     window's restore uses it); and the store's reads alone within this process
//   a start-up's reads of a 15 MB settings file written just before, and an hour before, vs
//     reading and parsing it once
// Run from the build folder: ./bench/settings_bench
#include "interleaved.h"
#include "widgetsmain.h"

#include "editor/unit1.h"
#include "platform/services.h"
#include "skin/fileaccess.h"
#include "skin/inifile.h"
#include "skin/settingsstore.h"
#include "skin/skinproject.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace novu;

namespace {

/// 19 real pictures of the corpus, as a user's skin would name them.
QByteArray picturePath(int n)
{
    static const char *const names[] = {"rgb24",       "pal1",      "pal4",          "pal8",    "pal4rle",
                                        "rgb16",       "pal8os2",   "pal8w124",      "rgb32",   "pal1bg",
                                        "pal8topdown", "rgb16-565", "pal8nonsquare", "pal8rle", "pal4gs",
                                        "pal8gs",      "rgb24pal",  "rgb32bf",       "pal8v5"};
    return QByteArray(NOVU_CORPUS_DIR "/bmp/g/") + names[n - 1] + ".bmp";
}

QByteArray taviSection()
{
    QByteArray bytes = "[tavi]\r\n";
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        bytes += "file" + QByteArray::number(n) + "=" + picturePath(n) + "\r\n";
    return bytes + "defdir=" NOVU_CORPUS_DIR "/bmp/g/\r\n";
}

/// A settings file of about 1 KB, as the program writes it, or of 3 MB: the same section after
/// another program's 3 MB of keys, so that every lookup has the most to pass.
QByteArray iniBytes(bool large)
{
    QByteArray bytes;
    if (large) {
        bytes = "[other]\r\n";
        for (int i = 0; bytes.size() < (3 << 20); ++i)
            bytes += "entry" + QByteArray::number(i) + "=a value another program keeps here\r\n";
    }
    return bytes + taviSection();
}

/// A folder holding one settings file, dated an hour back so that it counts as settled.
struct IniFolder
{
    explicit IniFolder(bool large) : bytes(iniBytes(large))
    {
        path = dir.filePath(QStringLiteral("tavi.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    }
    QString folder() const { return dir.path() + u'/'; }

    QTemporaryDir dir;
    QByteArray bytes;
    QString path;
};

void writeSyncRename(const std::string &target, const QByteArray &bytes)
{
    const std::string temporary = target + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        return;
    ::fdatasync(fd);
    ::close(fd);
    ::rename(temporary.c_str(), target.c_str());
}

void BM_KeystrokeAgainstSafeSave(benchmark::State &state)
{
    IniFolder ini(state.range(0) != 0);
    SettingsStore store(ini.path, ini.folder());
    const std::string floorTarget = QFile::encodeName(ini.folder() + QStringLiteral("floor.ini")).toStdString();
    // Each keystroke changes the value, as typing does; both values have the same length.
    int keystroke = 0;
    bench::interleaved(
        state,
        [&] { store.WriteSlotPath(5, QStringLiteral("/home/user/pictures/skin/part1%1.bmp").arg(keystroke++ % 2)); },
        [&] { writeSyncRename(floorTarget, ini.bytes); });
}
BENCHMARK(BM_KeystrokeAgainstSafeSave)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

/// The window made over the folder's settings file, as the program starts: the 19 pictures are
/// restored from it (and stored back), then the window is shown and painted once.
void startWindow(const IniFolder &ini)
{
    OpenDialog od;
    ColorDialog colors;
    ErrorReport errors(QStringLiteral("novu-skin-tool"));
    EventPump pump;
    Shell shell;
    TForm1 form(PlatformServices{od, colors, errors, pump, shell, ini.folder()});
    form.show();
    QCoreApplication::processEvents();
}

void BM_WindowStartupLargeAgainstSmall(benchmark::State &state)
{
    IniFolder large(true), small(false);
    bench::interleaved(
        state, [&] { startWindow(large); }, [&] { startWindow(small); });
}
BENCHMARK(BM_WindowStartupLargeAgainstSmall)->Unit(benchmark::kMillisecond)->Iterations(20);

void startUp(const QString &path, const QString &folder)
{
    const SettingsStore store(path, folder);
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        benchmark::DoNotOptimize(store.ReadSlotPath(n));
    benchmark::DoNotOptimize(store.ReadBrowseLocation());
}

void BM_StartupLargeAgainstSmallInProcess(benchmark::State &state)
{
    IniFolder large(true), small(false);
    bench::interleaved(
        state, [&] { startUp(large.path, large.folder()); }, [&] { startUp(small.path, small.folder()); });
}
BENCHMARK(BM_StartupLargeAgainstSmallInProcess)->Unit(benchmark::kMillisecond)->Iterations(50);

/// The floor of a start-up's reads: the file read and parsed once, then each key looked up.
void readOnceAndLookUp(const QString &path)
{
    const auto bytes = fileaccess::readWhole(path, fileaccess::MaxWholeFileBytes);
    const IniFile ini(*bytes);
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        benchmark::DoNotOptimize(ini.value("tavi", "file" + QByteArray::number(n)));
    benchmark::DoNotOptimize(ini.value("tavi", "defdir"));
}

/// A start-up's reads of a 15 MB settings file written just before (argument 0) or an hour
/// before (1), against reading and parsing it once.
void BM_StartupReadsAgainstReadingOnce(benchmark::State &state)
{
    const bool old = state.range(0) != 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tavi.ini")), folder = dir.path() + u'/';
    QByteArray bytes = "[other]\r\n";
    for (int i = 0; bytes.size() < (15 << 20); ++i)
        bytes += "entry" + QByteArray::number(i) + "=a value another program keeps here\r\n";
    bytes += taviSection();
    const auto writeFile = [&] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            state.SkipWithError("cannot write the settings file");
        file.close();
        if (old) {
            const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
            ::usleep(30'000); // its change time too is past the clock's tick
        }
    };
    bench::interleavedMeasured(
        state,
        [&] {
            writeFile();
            return bench::measure([&] { startUp(path, folder); });
        },
        [&] {
            writeFile();
            return bench::measure([&] { readOnceAndLookUp(path); });
        });
}
BENCHMARK(BM_StartupReadsAgainstReadingOnce)
    ->ArgName("old")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void runProbe(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    char *const argv[] = {const_cast<char *>(SETTINGS_PROBE_EXE), const_cast<char *>(file.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, SETTINGS_PROBE_EXE, nullptr, nullptr, argv, environ) != 0)
        return;
    int status = 0;
    waitpid(pid, &status, 0);
}

void BM_StartupLargeAgainstSmallAsAProcess(benchmark::State &state)
{
    IniFolder large(true), small(false);
    bench::interleaved(
        state, [&] { runProbe(large.path); }, [&] { runProbe(small.path); }, false);
}
BENCHMARK(BM_StartupLargeAgainstSmallAsAProcess)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
