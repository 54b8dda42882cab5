// The picture watch against a floor that reloads a picture at once when inotify tells its folder
// changed (a close after writing, a rename into it), run by turns in one benchmark:
//   latency: a new bitmap renamed over the followed file, until the preview image holds it
//   cpu: 19 followed files, each replaced 10 times a second for 2 s; the CPU time of a process
//     that does nothing but follow them (the watch, or the floor)
// Run from the build folder: ./bench/picturewatch_bench
#include "interleaved.h"

#include "editor/picturewatch.h"
#include "platform/picturebox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace novu;

namespace {

constexpr int FileCount = 19;
constexpr int ChangesPerSecond = 10;
constexpr int LoadSeconds = 2;

QByteArray corpusBytes(const char *name)
{
    QFile file(QStringLiteral(NOVU_CORPUS_DIR "/bmp/g/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the corpus bitmap");
    return file.readAll();
}

// Two bitmaps of different sizes, so that each reload shows in the picture's size.
const QByteArray &version(int n)
{
    static const QByteArray versions[] = {corpusBytes("pal8w124.bmp"), corpusBytes("pal8w125.bmp")};
    return versions[n % 2];
}

// As an editor saves: a new file beside it, renamed over it.
void replace(const QByteArray &path, const QByteArray &bytes)
{
    const QByteArray temporary = path + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::close(fd) != 0
        || ::rename(temporary.constData(), path.constData()) != 0)
        ::_exit(1);
}

/// What follows the files: the size of the picture each last loaded.
class Follower
{
public:
    virtual ~Follower() = default;
    virtual QSize shown(int n) const = 0;
};

class WatchFollower : public Follower
{
public:
    explicit WatchFollower(const QStringList &files)
    {
        for (const QString &file : files) {
            auto &image = mImages.emplace_back(std::make_unique<PictureBox>());
            image->loadFromFile(file);
            mWatch.follow(image.get(), file);
        }
    }
    QSize shown(int n) const override { return mImages[size_t(n)]->size(); }

private:
    std::vector<std::unique_ptr<PictureBox>> mImages;
    PictureWatch mWatch;
};

// The floor: the folder's events read as they come, each file named reloaded at once into its
// preview image (as the window must show it: decoding alone would leave it unshown).
class FloorFollower : public Follower
{
public:
    explicit FloorFollower(const QStringList &files) : mFiles(files), mFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString &file : files) {
            auto &image = mImages.emplace_back(std::make_unique<PictureBox>());
            image->loadFromFile(file);
        }
        ::inotify_add_watch(mFd, QFile::encodeName(QFileInfo(files.first()).absolutePath()).constData(),
                            IN_CLOSE_WRITE | IN_MOVED_TO);
        mNotifier = std::make_unique<QSocketNotifier>(mFd, QSocketNotifier::Read);
        QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this] {
            alignas(inotify_event) char buffer[4096];
            for (ssize_t got; (got = ::read(mFd, buffer, sizeof buffer)) > 0;) {
                for (ssize_t at = 0; at < got;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                    at += ssize_t(sizeof(inotify_event) + event->len);
                    const QString name = QString::fromLocal8Bit(event->name);
                    for (qsizetype i = 0; i < mFiles.size(); ++i)
                        if (mFiles[i].endsWith(u'/' + name))
                            mImages[size_t(i)]->loadFromFile(mFiles[i]);
                }
            }
        });
    }
    ~FloorFollower() override
    {
        mNotifier.reset();
        ::close(mFd);
    }
    QSize shown(int n) const override { return mImages[size_t(n)]->size(); }

private:
    QStringList mFiles;
    int mFd;
    std::unique_ptr<QSocketNotifier> mNotifier;
    std::vector<std::unique_ptr<PictureBox>> mImages;
};

struct Folder
{
    explicit Folder(int count)
    {
        for (int n = 0; n < count; ++n) {
            const QString path = dir.filePath(QStringLiteral("slot%1.bmp").arg(n));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(version(0)) != version(0).size())
                qFatal("cannot write the benchmark pictures");
            files << path;
        }
    }
    QTemporaryDir dir;
    QStringList files;
};

template <typename F> bench::Sample latency(Folder &folder, F &follower, int &turn)
{
    ++turn;
    const QSize wanted = follower.shown(0) == QSize(124, 61) ? QSize(125, 62) : QSize(124, 61);
    QElapsedTimer timer;
    timer.start();
    replace(QFile::encodeName(folder.files.first()), version(wanted.width() == 125 ? 1 : 0));
    while (follower.shown(0) != wanted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (timer.elapsed() > 5000)
            qFatal("the picture never followed its file");
    }
    return {double(timer.nsecsElapsed()) / 1e6, 0};
}

void BM_RenameToShownVsFloor(benchmark::State &state)
{
    Folder watchFolder(1), floorFolder(1);
    WatchFollower watch(watchFolder.files);
    FloorFollower floor(floorFolder.files);
    int turns = 0;
    bench::interleavedMeasured(
        state, [&] { return latency(watchFolder, watch, turns); }, [&] { return latency(floorFolder, floor, turns); },
        false);
}
BENCHMARK(BM_RenameToShownVsFloor)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A follower of its own, as a process: `picturewatch_bench --follow watch|floor FOLDER` follows
/// the folder's files until its standard input closes; its CPU time is read from the system, so
/// that neither follower shares a process (and its costs) with the other or with the writer.
int follow(const char *kind, const QString &folder)
{
    QStringList files;
    for (int n = 0; n < FileCount; ++n)
        files << QDir(folder).filePath(QStringLiteral("slot%1.bmp").arg(n));
    std::unique_ptr<Follower> follower;
    if (qstrcmp(kind, "watch") == 0)
        follower = std::make_unique<WatchFollower>(files);
    else
        follower = std::make_unique<FloorFollower>(files);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    if (::write(STDOUT_FILENO, "ready\n", 6) != 6)
        return 1;
    return QCoreApplication::exec();
}

/// A running follower process: its standard input is held open until it goes.
struct FollowerProcess
{
    FollowerProcess(const char *kind, const Folder &folder)
    {
        int in[2], out[2];
        // Close-on-exec, so that no follower holds another's (or its own) input open past the
        // exec; the ends dup'ed onto its standard input and output stay.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            qFatal("pipe failed");
        pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const QByteArray path = QFile::encodeName(folder.dir.path());
            ::execl("/proc/self/exe", "picturewatch_bench", "--follow", kind, path.constData(), nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdinFd = in[1];
        char ready[6];
        if (::read(out[0], ready, sizeof ready) != 6)
            qFatal("the follower did not start");
        ::close(out[0]);
    }
    ~FollowerProcess()
    {
        ::close(stdinFd);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    /// CPU time the process has used so far, from the scheduler's own count.
    double cpuMs() const
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
        double ns = 0;
        stat >> ns;
        return ns / 1e6;
    }
    pid_t pid = 0;
    int stdinFd = -1;
};

// The follower's CPU while each of the folder's files is replaced 10 times a second.
bench::Sample underLoad(const Folder &folder, const FollowerProcess &follower)
{
    std::vector<QByteArray> paths;
    for (const QString &file : folder.files)
        paths.push_back(QFile::encodeName(file));
    const double wall = bench::nowMs(CLOCK_MONOTONIC), cpu = follower.cpuMs();
    for (int round = 0; round < ChangesPerSecond * LoadSeconds; ++round) {
        for (const QByteArray &path : paths)
            replace(path, version(round + 1));
        ::usleep(1000000 / ChangesPerSecond);
    }
    ::usleep(100'000); // the last round's events handled
    return {bench::nowMs(CLOCK_MONOTONIC) - wall, follower.cpuMs() - cpu};
}

void BM_NineteenFilesTenTimesASecondVsFloor(benchmark::State &state)
{
    const Folder watchFolder(FileCount), floorFolder(FileCount);
    const FollowerProcess watch("watch", watchFolder), floor("floor", floorFolder);
    bench::interleavedMeasured(
        state, [&] { return underLoad(watchFolder, watch); }, [&] { return underLoad(floorFolder, floor); });
}
BENCHMARK(BM_NineteenFilesTenTimesASecondVsFloor)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--follow") == 0)
        return follow(argv[2], QFile::decodeName(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
