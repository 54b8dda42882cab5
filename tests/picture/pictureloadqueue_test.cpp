// The picture load queue: pictures load on worker threads while the asking thread goes on, a
// newer request for a slot supersedes the older (never delivered, not started when it had not
// started), and failures arrive with the loader's own text.
#include "picture/pictureerrors.h"
#include "picture/pictureloader.h"
#include "picture/pictureloadqueue.h"
#include "picturetestfiles.h"
#include "skin/errors.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace novu {
namespace {

struct Delivered
{
    int slot;
    QString path;
    QSize size;    // of a loaded picture
    QString error; // of a failed one
};

/// Everything a queue delivers, in order.
struct Deliveries
{
    explicit Deliveries(PictureLoadQueue &queue)
    {
        QObject::connect(&queue, &PictureLoadQueue::loaded, [this](int slot, const QString &path, const Picture &p) {
            all.push_back({slot, path, p.size, {}});
        });
        QObject::connect(&queue, &PictureLoadQueue::failed, [this](int slot, const QString &path, const QString &e) {
            all.push_back({slot, path, {}, e});
        });
    }
    std::vector<Delivered> all;
};

class PictureLoadQueueTest : public testing::Test
{
protected:
    QString file(const QString &name, const QString &corpus)
    {
        const QString path = mDir.filePath(name);
        testfiles::writeFile(path, testfiles::readCorpus(corpus));
        return path;
    }
    QTemporaryDir mDir;
};

TEST_F(PictureLoadQueueTest, LoadsEachSlotsPictureOrTellsWhyNot)
{
    PictureLoadQueue queue;
    Deliveries got(queue);
    const QString bitmap = file(QStringLiteral("a.bmp"), QStringLiteral("bmp/g/pal8.bmp"));
    const QString metafile = file(QStringLiteral("b.wmf"), QStringLiteral("wmf/g/wmfjs-ellipse.wmf"));
    const QString missing = mDir.filePath(QStringLiteral("missing.bmp"));
    queue.load(1, bitmap);
    queue.load(2, metafile);
    queue.load(3, missing);
    EXPECT_TRUE(queue.isLoading(1) && queue.isLoading(2) && queue.isLoading(3));
    queue.waitForDone();
    ASSERT_EQ(got.all.size(), 3u);
    for (const Delivered &d : got.all) {
        switch (d.slot) {
        case 1: EXPECT_EQ(d.size, QSize(127, 64)); break;
        case 2: EXPECT_EQ(d.size, QSize(96, 96)); break;
        default: EXPECT_EQ(d.error, pictureerrors::cannotOpen(missing)); break;
        }
        EXPECT_FALSE(queue.isLoading(d.slot));
    }
}

/// A load that waits at a gate: the first request blocks the one worker until released.
struct GatedLoads
{
    QSemaphore gate;
    std::mutex mutex;
    std::vector<QString> started;
    PictureLoadQueue::Load load()
    {
        return [this](const QString &path) {
            {
                const std::lock_guard lock(mutex);
                started.push_back(path);
            }
            if (path == u"gate")
                gate.acquire();
            return Picture{QSize(int(path.size()), 1), QImage()};
        };
    }
};

// The asking thread goes on while a load is held up, and a request superseded before it started
// is never loaded; one superseded while it ran is loaded but never delivered.
TEST_F(PictureLoadQueueTest, ANewerRequestSupersedesTheOlder)
{
    GatedLoads loads;
    PictureLoadQueue queue(nullptr, loads.load(), 1);
    Deliveries got(queue);
    queue.load(7, QStringLiteral("gate")); // holds the one worker
    queue.load(5, QStringLiteral("older"));
    queue.load(5, QStringLiteral("newer"));
    loads.gate.release();
    queue.waitForDone();
    ASSERT_EQ(got.all.size(), 2u);
    EXPECT_EQ(got.all[0].path, u"gate");
    EXPECT_EQ(got.all[1].path, u"newer");
    EXPECT_EQ(got.all[1].slot, 5);
    EXPECT_EQ(loads.started, (std::vector<QString>{QStringLiteral("gate"), QStringLiteral("newer")}));

    got.all.clear();
    queue.load(3, QStringLiteral("gate"));
    queue.load(3, QStringLiteral("after")); // while the gated one runs or waits
    loads.gate.release();
    queue.waitForDone();
    ASSERT_EQ(got.all.size(), 1u);
    EXPECT_EQ(got.all[0].path, u"after");
}

TEST_F(PictureLoadQueueTest, ACancelledSlotGetsNothing)
{
    GatedLoads loads;
    PictureLoadQueue queue(nullptr, loads.load(), 1);
    Deliveries got(queue);
    queue.load(2, QStringLiteral("gate"));
    queue.load(4, QStringLiteral("kept"));
    queue.cancel(2);
    EXPECT_FALSE(queue.isLoading(2));
    EXPECT_TRUE(queue.isLoading(4));
    loads.gate.release();
    queue.waitForDone();
    ASSERT_EQ(got.all.size(), 1u);
    EXPECT_EQ(got.all[0].slot, 4);
}

// Closing with loads pending drops them: the queue waits for the running one and nothing is
// delivered after it is gone.
TEST_F(PictureLoadQueueTest, DestroyingTheQueueDropsWhatIsPending)
{
    GatedLoads loads;
    std::atomic<int> delivered = 0;
    {
        PictureLoadQueue queue(nullptr, loads.load(), 1);
        QObject::connect(&queue, &PictureLoadQueue::loaded, [&] { ++delivered; });
        queue.load(1, QStringLiteral("gate"));
        queue.load(2, QStringLiteral("never"));
        loads.gate.release(); // lets the running load end while the queue waits for it
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

// ---- What is told before a load: checkPictureFile and loadsQuickly ---------------------------

struct CheckCase
{
    const char *name;
    const char *file;   // written in the folder: "" a missing file
    QByteArray content; // or a corpus file's, when `corpus` is set
    const char *corpus;
    QString error; // empty: passes the check; "open" the cannot-open error of the path
};

void PrintTo(const CheckCase &row, std::ostream *os)
{
    *os << row.name;
}

class PictureCheck : public PictureLoadQueueTest, public testing::WithParamInterface<CheckCase>
{ };

TEST_P(PictureCheck, TellsWhatTheFirstBytesTell)
{
    const CheckCase &row = GetParam();
    const QString path = mDir.filePath(QString::fromLatin1(row.file));
    if (row.corpus)
        testfiles::writeFile(path, testfiles::readCorpus(QString::fromLatin1(row.corpus)));
    else if (!row.content.isNull())
        testfiles::writeFile(path, row.content);
    QString error;
    try {
        checkPictureFile(path);
    } catch (const PictureError &e) {
        error = e.text();
    }
    EXPECT_EQ(error, row.error == u"open" ? pictureerrors::cannotOpen(path) : row.error);
}

const CheckCase CheckCases[] = {
    {"GoodMetafile", "a.wmf", {}, "wmf/g/wmfjs-ellipse.wmf", {}},
    {"GoodEnhancedMetafile", "a.emf", {}, "emf/g/pillow-drawing.emf", {}},
    {"TextNamedAsAMetafile", "notes.emf", "a line of text\r\n", nullptr, pictureerrors::invalidEnhancedMetafile()},
    {"EmptyMetafile", "empty.wmf", "", nullptr, pictureerrors::invalidMetafile()},
    {"MissingFile", "gone.emf", QByteArray(), nullptr, QStringLiteral("open")},
    {"UnknownKind", "a.png", "x", nullptr, pictureerrors::unknownExtension(QStringLiteral("png"))},
};

INSTANTIATE_TEST_SUITE_P(Files, PictureCheck, testing::ValuesIn(CheckCases),
                         [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST_F(PictureLoadQueueTest, OnlySmallBitmapsAndIconsLoadQuickly)
{
    const QString small = file(QStringLiteral("a.bmp"), QStringLiteral("bmp/g/pal8.bmp"));
    const QString metafile = file(QStringLiteral("b.wmf"), QStringLiteral("wmf/g/wmfjs-ellipse.wmf"));
    const QString big = mDir.filePath(QStringLiteral("big.bmp"));
    testfiles::writeFile(big, QByteArray(QuickLoadBytes + 1, '\0'));
    EXPECT_TRUE(loadsQuickly(small));
    EXPECT_FALSE(loadsQuickly(metafile));
    EXPECT_FALSE(loadsQuickly(big));
    EXPECT_TRUE(loadsQuickly(QStringLiteral("no kind.txt"))) << "its error is at once";
}

} // namespace
} // namespace novu
