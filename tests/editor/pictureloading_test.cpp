// Pictures that take more than a moment (every metafile) load on worker threads: the window goes
// on at once with a placeholder in the slot's box, a newer path drops the older load, and an
// error found on the worker is told when it comes as the change's own error would have been.
#include "corpus.h"
#include "windowfixture.h"

#include "picture/pictureerrors.h"
#include "platform/picturebox.h"
#include "skin/osfiles.h"

#include <QFile>

#include <algorithm>

namespace novu::testing {
namespace {

class PictureLoadingTest : public WindowTest
{
protected:
    /// A corpus file copied under the program folder.
    QString corpusCopy(const QString &corpus, const QString &as) const
    {
        const QString path = programFile(as);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(NOVU_CORPUS_DIR "/") + corpus, path)) << path.toStdString();
        return path;
    }
    void browse(int n, const QString &answer)
    {
        showTabOf(n);
        mOd.answers.push_back({answer});
        QTest::mouseClick(browseButton(n), Qt::LeftButton);
    }
    qsizetype problemsTelling(const QString &text) const
    {
        const QStringList all = problemTexts();
        return std::count_if(all.begin(), all.end(), [&](const QString &p) { return p.contains(text); });
    }
    /// An enhanced metafile cut after its header: it begins as one, and only its load finds
    /// that its records are missing.
    QString junkMetafile() const
    {
        const QString path = programFile(QStringLiteral("junk.emf"));
        QFile corpus(QStringLiteral(NOVU_CORPUS_DIR "/emf/g/pillow-drawing.emf"));
        EXPECT_TRUE(corpus.open(QIODevice::ReadOnly));
        EXPECT_TRUE(writeAll(path, corpus.read(120)));
        return path;
    }
};

TEST_F(PictureLoadingTest, AMetafileLoadsOnAWorkerWhileTheWindowGoesOn)
{
    const QString metafile = corpusCopy(QStringLiteral("wmf/g/wmfjs-ellipse.wmf"), QStringLiteral("r.wmf"));
    pathField(3)->setText(metafile);
    EXPECT_TRUE(image(3)->isLoading()) << "the box shows a placeholder meanwhile";
    EXPECT_FALSE(image(3)->hasPicture());
    EXPECT_EQ(stored("file3"), metafile) << "the settings file does not wait for the picture";
    mForm->waitForPictures();
    EXPECT_FALSE(image(3)->isLoading());
    EXPECT_TRUE(image(3)->hasPicture());
    EXPECT_EQ(image(3)->size(), QSize(96, 96));
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
}

TEST_F(PictureLoadingTest, ANewerPathForASlotDropsTheOlderLoad)
{
    const QString metafile = corpusCopy(QStringLiteral("wmf/g/wmfjs-ellipse.wmf"), QStringLiteral("r.wmf"));
    const QString bitmap = copyOf("pal8w124.bmp", QStringLiteral("pics"), QStringLiteral("b.bmp"));
    pathField(4)->setText(metafile);
    pathField(4)->setText(bitmap); // a bitmap loads at once
    EXPECT_FALSE(image(4)->isLoading());
    EXPECT_EQ(image(4)->size(), QSize(124, 61));
    mForm->waitForPictures();
    EXPECT_EQ(image(4)->size(), QSize(124, 61)) << "the metafile's load was dropped";
}

// A browsed file's errors are shown: what is known without reading at once, what the worker
// finds when it comes; the box keeps the picture it had.
TEST_F(PictureLoadingTest, ABrowsedMetafilesErrorIsShownWhenItComes)
{
    const QString bitmap = copyOf("pal8w124.bmp", QStringLiteral("pics"), QStringLiteral("b.bmp"));
    pathField(5)->setText(bitmap);
    const QString gone = programFile(QStringLiteral("gone.emf"));
    browse(5, gone);
    EXPECT_EQ(mErrors.texts, QStringList{pictureerrors::cannotOpen(gone) + u'.'});
    EXPECT_FALSE(image(5)->isLoading());

    mErrors.texts.clear();
    browse(5, junkMetafile());
    EXPECT_TRUE(mErrors.texts.isEmpty());
    mForm->waitForPictures();
    EXPECT_EQ(mErrors.texts, QStringList{pictureerrors::invalidEnhancedMetafile() + u'.'});
    EXPECT_FALSE(image(5)->isLoading());
    EXPECT_EQ(image(5)->size(), QSize(124, 61)) << "the box keeps the picture it had";
}

// A file that does not begin as a metafile is refused at once, as a bitmap's load would be.
TEST_F(PictureLoadingTest, AFileThatDoesNotBeginAsAMetafileIsToldAtOnce)
{
    const QString text = programFile(QStringLiteral("notes.emf"));
    ASSERT_TRUE(writeAll(text, "a line of text\r\n"));
    browse(7, text);
    EXPECT_EQ(mErrors.texts, QStringList{pictureerrors::invalidEnhancedMetafile() + u'.'});
    EXPECT_FALSE(image(7)->isLoading());
}

// Typed, the same failure opens no box: it goes into the problems list when it comes.
TEST_F(PictureLoadingTest, ATypedMetafilesFailureGoesIntoTheProblemsList)
{
    pathField(6)->setText(junkMetafile());
    EXPECT_EQ(problemsTelling(pictureerrors::invalidEnhancedMetafile()), 0) << "not before it is known";
    mForm->waitForPictures();
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
    EXPECT_EQ(problemsTelling(pictureerrors::invalidEnhancedMetafile()), 1) << problemTexts().join(u'|').toStdString();
}

// The restore goes on past a metafile whose content fails on its worker, and its error, like
// every error of the restore, opens no box.
TEST_F(PictureLoadingTest, AtStartUpAMetafileThatFailsOpensNoBox)
{
    const QString bitmap = copyOf("pal8w124.bmp", QStringLiteral("pics"), QStringLiteral("b.bmp"));
    const QByteArray settings = "[tavi]\r\nfile1=" + fileaccess::os::encodeName(junkMetafile())
        + "\r\nfile2=" + fileaccess::os::encodeName(bitmap) + "\r\n";
    ASSERT_TRUE(writeAll(iniPath(), settings));
    restart();
    mForm->waitForPictures();
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
    EXPECT_EQ(pathField(1)->text(), junkMetafile());
    EXPECT_FALSE(image(1)->hasPicture());
    EXPECT_FALSE(image(1)->isLoading());
    EXPECT_TRUE(image(2)->hasPicture());
    EXPECT_EQ(problemsTelling(pictureerrors::invalidEnhancedMetafile()), 1) << problemTexts().join(u'|').toStdString();
}

} // namespace
} // namespace novu::testing
