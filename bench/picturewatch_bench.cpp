// The picture watch against a floor that reloads a picture at once when inotify tells its folder
// changed (a close after writing, a rename into it), run by turns in one benchmark:
//   latency: a new bitmap renamed over the followed file, until the preview image holds it
//   cpu: 19 followed files, each replaced 10 times a second by another process for 2 s; this
//     process's CPU time while it follows them
// Run from the build folder: ./bench/picturewatch_bench
#include "interleaved.h"
#include "widgetsmain.h"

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
#include <memory>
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

// The floor: the folder's events read as they come, each file named reloaded at once.
class FloorFollower : public Follower
{
public:
    explicit FloorFollower(const QStringList &files) : mFiles(files), mFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString &file : files)
            mPictures.push_back(loadPictureFile(file));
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
                            mPictures[size_t(i)] = loadPictureFile(mFiles[i]);
                }
            }
        });
    }
    ~FloorFollower() override
    {
        mNotifier.reset();
        ::close(mFd);
    }
    QSize shown(int n) const override { return mPictures[size_t(n)].size; }

private:
    QStringList mFiles;
    int mFd;
    std::unique_ptr<QSocketNotifier> mNotifier;
    std::vector<Picture> mPictures;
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

// This process's CPU while another replaces each of the folder's files 10 times a second.
bench::Sample underLoad(Folder &folder)
{
    const double wall = bench::nowMs(CLOCK_MONOTONIC), cpu = bench::nowMs(CLOCK_PROCESS_CPUTIME_ID);
    const pid_t writer = ::fork();
    if (writer == 0) {
        std::vector<QByteArray> paths;
        for (const QString &file : folder.files)
            paths.push_back(QFile::encodeName(file));
        for (int round = 0; round < ChangesPerSecond * LoadSeconds; ++round) {
            for (size_t n = 0; n < paths.size(); ++n)
                replace(paths[n], version(round + 1));
            ::usleep(1000000 / ChangesPerSecond);
        }
        ::_exit(0);
    }
    // Idle between events, as the window is: the loop sleeps until an event or the next look.
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        int status = 0;
        if (::waitpid(writer, &status, WNOHANG) != 0)
            loop.quit();
    });
    look.start(50);
    loop.exec();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return {bench::nowMs(CLOCK_MONOTONIC) - wall, bench::nowMs(CLOCK_PROCESS_CPUTIME_ID) - cpu};
}

void BM_NineteenFilesTenTimesASecondVsFloor(benchmark::State &state)
{
    Folder watchFolder(FileCount), floorFolder(FileCount);
    WatchFollower watch(watchFolder.files);
    FloorFollower floor(floorFolder.files);
    bench::interleavedMeasured(
        state, [&] { return underLoad(watchFolder); }, [&] { return underLoad(floorFolder); });
}
BENCHMARK(BM_NineteenFilesTenTimesASecondVsFloor)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
