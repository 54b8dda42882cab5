// Files dropped on the real window as a file manager drops them: drag enter, move and drop events
// carrying the files' URLs (and their text), onto a slot's path field, its preview image or
// elsewhere, over real files and a real settings file.
#include "windowfixture.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QUndoStack>
#include <QUrl>

#include <vector>

namespace novu::testing {
namespace {

using namespace Qt::StringLiterals;

constexpr Qt::DropActions EveryAction = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

/// A drag of URLs, event by event as Qt delivers them to the widget under the pointer.
class FileDrag
{
public:
    FileDrag(const QList<QUrl> &urls, Qt::DropActions offered) : mOffered(offered)
    {
        mData.setUrls(urls);
        QStringList texts; // a file manager gives the URLs as text too, which a field would insert
        for (const QUrl &url : urls)
            texts << url.toString();
        mData.setText(texts.join(u'\n'));
    }

    void enter(QWidget *over, QPoint at)
    {
        QDragEnterEvent event(at, mOffered, &mData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(over, &event);
        mTaken = event.isAccepted();
    }

    /// True when the cursor shows that a drop here would be taken.
    bool move(QWidget *over, QPoint at)
    {
        QDragMoveEvent event(at, mOffered, &mData, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(mTaken); // a move starts as the last answer left it
        QApplication::sendEvent(over, &event);
        mTaken = event.isAccepted();
        return mTaken;
    }

    /// Lets go: a drop where the cursor showed it taken, else the drag leaves. True when the drop
    /// was taken; the window's work on it is done when this returns.
    bool release(QWidget *over, QPoint at)
    {
        if (!mTaken) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(over, &leave);
            return false;
        }
        QDropEvent event(QPointF(at), mOffered, &mData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(over, &event);
        mAction = event.dropAction();
        QCoreApplication::processEvents();
        return event.isAccepted();
    }

    /// What the window told the source it did with a taken drop.
    Qt::DropAction action() const { return mAction; }

private:
    QMimeData mData;
    Qt::DropActions mOffered;
    bool mTaken = false;
    Qt::DropAction mAction = Qt::IgnoreAction;
};

/// What a drop carries, or a slot holds.
enum class File { First, Picture, Other, Info, FakeBitmap, Png, Missing, WebAddress };

class DropTest : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        copyOf("pal8w126.bmp", u"pics"_s, u"first.bmp"_s);
        copyOf("rgb24.bmp", u"drops"_s, u"ボタン 1.bmp"_s); // escaped in its URL
        copyOf("pal8w124.bmp", u"other"_s, u"two.bmp"_s);
        QByteArray info;
        for (int line = 1; line <= 95; ++line)
            info += (line <= 38       ? QByteArray::number(line)
                         : line <= 76 ? "0"_ba
                         : line <= 94 ? "10"_ba
                                      : "dropped"_ba)
                + "\r\n";
        ASSERT_TRUE(writeAll(path(File::Info), info));
        ASSERT_TRUE(writeAll(path(File::FakeBitmap), "just a line of text\r\n"));
        ASSERT_TRUE(writeAll(path(File::Png), "just a line of text\r\n"));
        // Slots 2 and 12 hold a picture from the last run; restoring it is no step.
        const QByteArray first = novu::fileaccess::os::encodeName(path(File::First));
        ASSERT_TRUE(writeAll(iniPath(),
                             "[tavi]\r\nfile2=" + first + "\r\nfile12=" + first
                                 + "\r\ndefdir=" + novu::fileaccess::os::encodeName(programFile(u"pics/"_s)) + "\r\n"));
        restart();
        ASSERT_TRUE(showActive());
        ASSERT_EQ(pathField(2)->text(), path(File::First));
        placeAsTheForm(); // the pictures apart, so each can be dropped on
        mStepsBefore = mForm->undoStack().count();
    }

    QString path(File file) const
    {
        switch (file) {
        case File::First: return programFile(u"pics/first.bmp"_s);
        case File::Picture: return programFile(u"drops/ボタン 1.bmp"_s);
        case File::Other: return programFile(u"other/two.bmp"_s);
        case File::Info: return programFile(u"drops/skin.txt"_s);
        case File::FakeBitmap: return programFile(u"drops/fake.bmp"_s);
        case File::Png: return programFile(u"drops/picture.png"_s);
        case File::Missing: return programFile(u"drops/gone.bmp"_s);
        case File::WebAddress: break;
        }
        return {};
    }

    QUrl url(File file) const
    {
        return file == File::WebAddress ? QUrl(u"https://example.org/skins/play.bmp"_s)
                                        : QUrl::fromLocalFile(path(file));
    }

    static QSize sizeOf(File file)
    {
        return corpusBitmap(file == File::Picture     ? "rgb24.bmp"
                                : file == File::Other ? "pal8w124.bmp"
                                                      : "pal8w126.bmp")
            .size;
    }

    /// The steps of the history since the scene was set.
    qsizetype steps() const { return mForm->undoStack().count() - mStepsBefore; }
    qsizetype mStepsBefore = 0;

    /// Where each drag goes on a control: a corner, which on a preview image no other picture
    /// covers.
    static constexpr QPoint Corner{4, 4};
};

struct DropCase
{
    const char *name;
    int slot; ///< the slot watched, and dropped on unless elsewhere names a control
    enum { PathField, Image, Elsewhere } on;
    const char *elsewhere;   ///< the control dropped on, for Elsewhere
    std::vector<File> files; ///< in the order dragged
    Qt::DropActions offered;
    bool cursorTakes; ///< the cursor shows the drop taken, and the window takes it
    File slotHolds;   ///< the slot's path afterwards: First is as before
    bool infoRead;
    const char16_t *error; ///< the error reported, %1 the file's path; empty: none
};

void PrintTo(const DropCase &c, std::ostream *os)
{
    *os << c.name;
}

class Drops : public DropTest, public ::testing::WithParamInterface<DropCase>
{ };

TEST_P(Drops, TakeWhatTheirPlaceTakesAndChangeNothingElse)
{
    const DropCase &c = GetParam();
    showTabOf(c.slot);
    QWidget *target = c.on == DropCase::PathField ? pathField(c.slot)
        : c.on == DropCase::Image                 ? static_cast<QWidget *>(image(c.slot))
                                                  : child(c.elsewhere);
    const QByteArray settingsBefore = fileBytes(iniPath());
    QList<QUrl> urls;
    for (File file : c.files)
        urls << url(file);

    FileDrag drag(urls, c.offered);
    drag.enter(target, Corner);
    EXPECT_EQ(drag.move(target, Corner), c.cursorTakes);
    EXPECT_EQ(drag.release(target, Corner), c.cursorTakes);
    if (c.cursorTakes) {
        EXPECT_EQ(drag.action(), Qt::CopyAction) << "the files are read, never moved";
    }

    const QString error = QString::fromUtf16(c.error);
    const QStringList errors{error.contains(u"%1") ? error.arg(path(c.files.front())) : error};
    EXPECT_EQ(mErrors.texts, error.isEmpty() ? QStringList() : errors);
    const QByteArray key = "file" + QByteArray::number(c.slot);
    const QString holds = path(c.slotHolds);
    EXPECT_EQ(pathField(c.slot)->text(), holds) << "never a URL";
    EXPECT_EQ(stored(key.constData()), holds);
    EXPECT_EQ(image(c.slot)->size(), sizeOf(c.slotHolds));
    EXPECT_EQ(stored("defdir"), QFileInfo(holds).path() + u'/') << "the next browse opens there";
    EXPECT_EQ(mForm->project().outputName(), c.infoRead ? u"dropped"_s : u"out"_s);
    EXPECT_EQ(image(1)->pos(), c.infoRead ? QPoint(1, 2) : QPoint(0, 0));

    if (c.slotHolds == File::First && !c.infoRead) {
        EXPECT_EQ(fileBytes(iniPath()), settingsBefore) << "nothing written";
        EXPECT_EQ(steps(), 0);
        return;
    }
    EXPECT_EQ(steps(), 1);
    child<QAction>("Undo")->trigger();
    EXPECT_EQ(pathField(c.slot)->text(), path(File::First));
    EXPECT_EQ(stored(key.constData()), path(File::First)) << "stored again";
    EXPECT_EQ(image(c.slot)->size(), sizeOf(File::First)) << "loaded again";
    EXPECT_EQ(mForm->project().outputName(), u"out"_s);
    EXPECT_EQ(image(1)->pos(), QPoint(0, 0));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Drops,
    ::testing::Values(
        DropCase{"APictureOnAPathField", 2, DropCase::PathField, nullptr, {File::Picture}, EveryAction, true,
                 File::Picture, false, u""},
        DropCase{"APictureOnItsPreviewImage", 2, DropCase::Image, nullptr, {File::Picture}, EveryAction, true,
                 File::Picture, false, u""},
        DropCase{"OnTheLyricsTab", 12, DropCase::Image, nullptr, {File::Other}, EveryAction, true, File::Other,
                 false, u""},
        DropCase{"SeveralFilesTheFirstCounts", 2, DropCase::PathField, nullptr, {File::Other, File::Picture},
                 EveryAction, true, File::Other, false, u""},
        DropCase{"AnInfoFileOnALabel", 2, DropCase::Elsewhere, "Label87", {File::Info}, EveryAction, true,
                 File::First, true, u""},
        DropCase{"AnInfoFileOnACoordinateField", 2, DropCase::Elsewhere, "Edit11", {File::Info}, EveryAction,
                 true, File::First, true, u""},
        DropCase{"AnInfoFileOnASlotIsNoPicture", 2, DropCase::PathField, nullptr, {File::Info}, EveryAction, true,
                 File::First, false, u"拡張子 .txt の画像形式は処理できません."},
        DropCase{"ATextNamedBitmap", 2, DropCase::Image, nullptr, {File::FakeBitmap}, EveryAction, true,
                 File::First, false, u"ビットマップイメージが不正です."},
        DropCase{"APictureOfAnotherKind", 2, DropCase::PathField, nullptr, {File::Png}, EveryAction, true,
                 File::First, false, u"拡張子 .png の画像形式は処理できません."},
        DropCase{"AFileGoneBeforeTheDrop", 2, DropCase::PathField, nullptr, {File::Missing}, EveryAction, true,
                 File::First, false, u"ファイル %1 は開けません."},
        DropCase{"APictureElsewhere", 2, DropCase::Elsewhere, "Label87", {File::Picture}, EveryAction, false,
                 File::First, false, u""},
        DropCase{"AWebAddress", 2, DropCase::PathField, nullptr, {File::WebAddress}, EveryAction, false,
                 File::First, false, u""},
        // A move would tell the file manager to delete the files once dropped.
        DropCase{"OnlyAsAMove", 2, DropCase::PathField, nullptr, {File::Picture}, Qt::MoveAction, false,
                 File::First, false, u""}),
    [](const ::testing::TestParamInfo<DropCase> &info) { return std::string(info.param.name); });

TEST_F(DropTest, ADragRefusedOverALabelIsTakenOnceItReachesASlot)
{
    // Both lie in the window, which takes the drag: Qt tells it of the moves in between, not of
    // a new entry.
    FileDrag drag({url(File::Picture)}, EveryAction);
    drag.enter(child("Label87"), Corner);
    EXPECT_FALSE(drag.move(child("Label87"), Corner));
    // clang-format on
    EXPECT_TRUE(drag.move(image(2), Corner));
    EXPECT_TRUE(drag.release(image(2), Corner));
    EXPECT_EQ(pathField(2)->text(), path(File::Picture));
}

} // namespace
} // namespace novu::testing
