// Pictures that follow their files, on the real window: a slot's file rewritten in place or
// replaced by a rename is shown again soon after; a file that goes away or no longer loads keeps
// the last picture, opens no box and writes nothing (what is gone or no longer loads is shown at
// its field).
#include "corpus.h"
#include "posixonly.h"
#include "windowfixture.h"

#include <QDir>
#include <QSaveFile>

namespace novu::testing {
namespace {

using namespace Qt::StringLiterals;

/// Far longer than the watch takes; only a watch that never reloads waits this long.
constexpr int Patience = 5000;

class PictureWatchTest : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        ASSERT_TRUE(QDir(mProgramFolder).mkdir(u"pictures"_s));
    }

    QString picturePath(const QString &name) const { return programFile(u"pictures/"_s + name); }

    /// Slot n shows a copy of the corpus bitmap, set as its path.
    QString show(int n, const char *corpusName, const QString &as)
    {
        const QString path = picturePath(as);
        EXPECT_TRUE(QFile::copy(corpusBitmap(corpusName).path, path)) << path.toStdString();
        pathField(n)->setText(path);
        EXPECT_EQ(image(n)->size(), corpusBitmap(corpusName).size) << "slot " << n << " shows " << corpusName;
        return path;
    }

    static QByteArray bitmap(const char *corpusName) { return fileBytes(corpusBitmap(corpusName).path); }

    [[nodiscard]] ::testing::AssertionResult waitForSize(int n, QSize size)
    {
        if (QTest::qWaitFor([&] { return image(n)->size() == size; }, Patience))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "slot " << n << " still shows a picture of " << image(n)->width() << " x " << image(n)->height();
    }

    QByteArray settings() const { return fileBytes(programFile(u"tavi.ini"_s)); }
};

enum class Save { InPlace, RenameOver };

/// Saves new bytes over a file as image editors do.
[[nodiscard]] ::testing::AssertionResult save(const QString &path, const QByteArray &bytes, Save how)
{
    if (how == Save::InPlace)
        return writeAll(path, bytes);
    QSaveFile file(path); // a new file beside it, renamed over it
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return ::testing::AssertionFailure() << "cannot save " << path.toStdString() << " by a rename";
    return ::testing::AssertionSuccess();
}

struct SaveCase
{
    const char *name;
    Save how;
};

void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class Saves : public PictureWatchTest, public ::testing::WithParamInterface<SaveCase>
{ };

TEST_P(Saves, LoadThePictureAgainAtItsPlaceWithoutWritingTheSettings)
{
    const Save how = GetParam().how;
    const QString path = show(2, "pal8w124.bmp", u"two.bmp"_s);
    xField(2)->setText(u"30"_s);
    const QPoint place = image(2)->pos();
    const QByteArray stored = settings();

    ASSERT_TRUE(save(path, bitmap("rgb24.bmp"), how));
    ASSERT_TRUE(waitForSize(2, QSize(127, 64)));
    EXPECT_EQ(image(2)->pos(), place);

    ASSERT_TRUE(save(path, bitmap("pal8w126.bmp"), how)); // and the next save after it
    ASSERT_TRUE(waitForSize(2, QSize(126, 63)));

    EXPECT_EQ(pathField(2)->text(), path);
    EXPECT_EQ(settings(), stored) << "a reload is no change of the slot's path";
    EXPECT_EQ(mForm->undoStack().count(), 2) << "nor a step: the path and the x typed before";
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(AsEditorsSave, Saves,
                         ::testing::Values(SaveCase{"inPlace", Save::InPlace},
                                           SaveCase{"renameOver", Save::RenameOver}),
                         [](const auto &info) { return std::string(info.param.name); });

enum class Loss { Removed, RenamedAway, NoLongerAPicture };

struct LossCase
{
    const char *name;
    Loss loss;
};

void PrintTo(const LossCase &c, std::ostream *os)
{
    *os << c.name;
}

class Losses : public PictureWatchTest, public ::testing::WithParamInterface<LossCase>
{ };

TEST_P(Losses, KeepTheLastPictureAndShowTheProblemAtTheFieldOnly)
{
    const QString lost = show(4, "pal8w124.bmp", u"four.bmp"_s);
    const QString other = show(5, "pal8w125.bmp", u"five.bmp"_s);
    const QByteArray stored = settings();

    const Loss loss = GetParam().loss;
    if (loss == Loss::Removed)
        ASSERT_TRUE(QFile::remove(lost));
    else if (loss == Loss::RenamedAway)
        ASSERT_TRUE(QFile::rename(lost, picturePath(u"four.bak"_s)));
    else
        ASSERT_TRUE(save(lost, "BM but no bitmap at all", Save::InPlace));
    // The other slot's save comes after the loss; once it shows, the loss has been looked at.
    ASSERT_TRUE(save(other, bitmap("rgb24.bmp"), Save::InPlace));
    ASSERT_TRUE(waitForSize(5, QSize(127, 64)));

    EXPECT_EQ(image(4)->size(), QSize(124, 61));
    EXPECT_TRUE(image(4)->hasPicture());
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
    EXPECT_EQ(settings(), stored);
    const QString problem = shownProblem(pathField(4));
    EXPECT_NE(problem, QString()) << "what is gone or no longer loads is shown at its field";
    if (loss != Loss::NoLongerAPicture) {
        EXPECT_TRUE(problem.contains(u"ファイル "_s + lost + u" は開けません"_s)) << problem.toStdString();
    }

    // The editor finishes its save: the picture follows again.
    ASSERT_TRUE(save(lost, bitmap("pal8w126.bmp"), Save::RenameOver));
    ASSERT_TRUE(waitForSize(4, QSize(126, 63)));
    EXPECT_EQ(shownProblem(pathField(4)), QString());
}

INSTANTIATE_TEST_SUITE_P(MidSave, Losses,
                         ::testing::Values(LossCase{"removed", Loss::Removed},
                                           LossCase{"renamedAway", Loss::RenamedAway},
                                           LossCase{"noLongerAPicture", Loss::NoLongerAPicture}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PictureWatchTest, ASlotFollowsOnlyTheFileItsPictureCameFromLast)
{
    const QString first = show(7, "pal8w124.bmp", u"first.bmp"_s);
    show(7, "pal8w125.bmp", u"second.bmp"_s);
    const QString marker = show(8, "pal8w124.bmp", u"marker.bmp"_s);
    ASSERT_TRUE(save(first, bitmap("rgb24.bmp"), Save::InPlace));
    ASSERT_TRUE(save(marker, bitmap("pal8w126.bmp"), Save::InPlace));
    ASSERT_TRUE(waitForSize(8, QSize(126, 63)));
    EXPECT_EQ(image(7)->size(), QSize(125, 62)) << "the file it showed before is followed no more";
}

// A file being rewritten is looked at once its writer closes it, never half written.
TEST_F(PictureWatchTest, AFileStillOpenForWritingIsLoadedOnceClosed)
{
    const QString path = show(3, "pal8w124.bmp", u"three.bmp"_s);
    const QString marker = show(6, "pal8w124.bmp", u"six.bmp"_s);
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray bytes = bitmap("rgb24.bmp");
    ASSERT_EQ(writer.write(bytes), bytes.size());
    ASSERT_TRUE(writer.flush());
    // The marker's save comes after the write; once it shows, the write has been seen too.
    ASSERT_TRUE(save(marker, bitmap("pal8w125.bmp"), Save::RenameOver));
    ASSERT_TRUE(waitForSize(6, QSize(125, 62)));
    EXPECT_EQ(image(3)->size(), QSize(124, 61)) << "loaded while its writer still held it open";

    writer.close();
    ASSERT_TRUE(waitForSize(3, QSize(127, 64)));
}

// A slot whose path is a link follows the file the link points to, in the folder that holds it.
TEST_F(PictureWatchTest, ALinkFollowsTheFileItPointsTo)
{
    NOVU_POSIX_ONLY("symbolic links, which Qt makes as shortcuts on Windows");
    ASSERT_TRUE(QDir(mProgramFolder).mkdir(u"elsewhere"_s));
    const QString target = programFile(u"elsewhere/real.bmp"_s);
    ASSERT_TRUE(QFile::copy(corpusBitmap("pal8w124.bmp").path, target));
    const QString link = picturePath(u"link.bmp"_s);
    ASSERT_TRUE(QFile::link(target, link));
    pathField(9)->setText(link);
    ASSERT_EQ(image(9)->size(), QSize(124, 61));

    ASSERT_TRUE(save(target, bitmap("rgb24.bmp"), Save::InPlace));
    ASSERT_TRUE(waitForSize(9, QSize(127, 64)));
    ASSERT_TRUE(save(target, bitmap("pal8w126.bmp"), Save::RenameOver));
    ASSERT_TRUE(waitForSize(9, QSize(126, 63)));
}

// A picture loaded again counts in the problems list by its own pixels, as a first load does,
// whatever the zoom: a body counted at its zoomed size would cover a part lying outside it.
TEST_F(PictureWatchTest, AReloadedPictureCountsInPicturePixelsAtAnyZoom)
{
    const int body = ProblemList::bodyOf(Page::Main);
    int part = body + 1;
    while (SkinProject::slot(part).page != Page::Main)
        ++part;
    const QString bodyPath = show(body, "pal8w124.bmp", u"body.bmp"_s);
    show(part, "pal8w124.bmp", u"part.bmp"_s);
    xField(part)->setText(u"130"_s); // just right of the body, which stays narrower
    mForm->setPreviewZoom(2);
    const auto outside = [&] {
        const auto problem = mForm->problems().problemAt(SkinProject::Change::Coord, 2 * part - 1);
        return problem && problem->kind == Problem::Kind::OutsideBody;
    };
    ASSERT_TRUE(outside());

    ASSERT_TRUE(save(bodyPath, bitmap("pal8w126.bmp"), Save::InPlace));
    ASSERT_TRUE(QTest::qWaitFor([&] { return image(body)->naturalSize() == QSize(126, 63); }, Patience));
    EXPECT_TRUE(outside()) << "the body of 126 pixels was counted at its zoomed size";
}

} // namespace
} // namespace novu::testing
