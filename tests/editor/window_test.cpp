// The main window driven through its real widgets: its controls and their numbers, the tab
// order, the keyboard on buttons, the menu, and Combine, Split and Open info file run through it.
#include "posixonly.h"
#include "windowfixture.h"

#include "skin/fileaccess.h"
#include "skin/skinbuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>

namespace novu::testing {
namespace {

// Field names by number, as the users' documentation lists them, worked out independently of the
// window's own tables: the check of those tables. Every other test finds controls through them.
QString slotPathField(int n)
{
    // Slots 1 to 10 are Edit1 to Edit10. From slot 11 on, a row takes three consecutive numbers,
    // path, x and y, so slot 11 is Edit31, slot 12 is Edit34 and slot 19 is Edit55.
    return name("Edit", n <= 10 ? n : 31 + 3 * (n - 11));
}

// Coordinates run in pairs, x then y for each slot, so c goes from 1 to 38. Coordinate 29 gives
// slot 15 and axis 0, hence Edit44; coordinate 20 gives slot 10 and axis 1, hence Edit30.
QString coordField(int c)
{
    const int n = (c + 1) / 2;
    const int axis = (c + 1) % 2; // 0 for x, 1 for y
    return name("Edit", n <= 10 ? 9 + 2 * n + axis : 32 + 3 * (n - 11) + axis);
}

// Covers values 20 to 37 only, one table entry each; values 1 to 19 are the slot paths and belong
// to slotPathField. Another v would index outside the table.
QString layoutField(int v)
{
    // The numbers are not in plain order: 62 and 63 come before 60 and 61, and 72 is left out
    // because Edit72 holds the output name. So value 22 is Edit62 and value 36 is Edit75.
    static const int edits[] = {58, 59, 62, 63, 60, 61, 64, 65, 66, 67, 68, 69, 70, 71, 73, 74, 75, 76};
    return name("Edit", edits[v - 20]);
}

TEST_F(WindowTest, FormHasItsFirstClientAreaPlaceAndFont)
{
    ASSERT_TRUE(showActive());
    EXPECT_EQ(mForm->windowTitle(), QStringLiteral("NOVU専用SKINファイル作成TooL"));
    EXPECT_EQ(mForm->centralWidget()->size(), QSize(839, 424));
    EXPECT_EQ(mForm->centralWidget()->minimumSize(), QSize(839, 424)) << "no smaller than at first";
    EXPECT_TRUE(mForm->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(mForm->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(mForm->pos(), QPoint(193, 109));

    // QFontInfo describes the font actually in use, not the one asked for, so a machine that lacks
    // the expected family fails here and not in some later comparison of geometry.
    const QFontInfo font(child("Edit1")->font());
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.family(), QStringLiteral("IPAPGothic")) << "the metric stand-in of the Japanese UI font";
}

// Goes from the project to the window: each text is set in the project and must appear in the
// field. Every text carries its own number, so two fields swapped in the window's tables cannot
// pass for each other.
TEST_F(WindowTest, EveryValueAndCoordinateHasTheFieldItsNumberNames)
{
    for (int v = 1; v <= SkinProject::ValueCount; ++v) {
        const QString field = v <= 19 ? slotPathField(v) : layoutField(v);
        mForm->project().setValue(v, QStringLiteral("v%1").arg(v));
        EXPECT_EQ(child<QLineEdit>(field)->text(), QStringLiteral("v%1").arg(v)) << v;
    }
    for (int c = 1; c <= SkinProject::CoordCount; ++c) {
        mForm->project().setCoord(c, QStringLiteral("c%1").arg(c));
        EXPECT_EQ(child<QLineEdit>(coordField(c))->text(), QStringLiteral("c%1").arg(c)) << c;
    }
    mForm->project().setOutputName(QStringLiteral("skin"));
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), QStringLiteral("skin"));
}

// Edit77 is one past the highest edit number in use. The exception must name both the type and the
// name asked for, and also list existing controls, of which Edit72 serves as the sample.
TEST_F(WindowTest, AControlTheWindowLacksFailsTheTestListingThoseItHas)
{
    try {
        child<QLineEdit>("Edit77");
        ADD_FAILURE() << "found a control the window does not have";
    } catch (const MissingControl &missing) {
        const std::string message = missing.what();
        EXPECT_NE(message.find("QLineEdit named Edit77"), std::string::npos) << message;
        EXPECT_NE(message.find("Edit72"), std::string::npos) << message;
    }
}

// The opposite direction to the test above: keys typed into the field must reach the project
// without any further step such as leaving the field.
TEST_F(WindowTest, TypingIntoAFieldWritesTheProject)
{
    ASSERT_TRUE(showActive());
    QTest::keyClicks(child("Edit32"), QStringLiteral(" 12"));
    EXPECT_EQ(mForm->project().coord(21), QStringLiteral(" 12")) << "kept as typed";
    // The field already holds 145, so the cursor goes to the end first; the typed 0 then makes
    // 1450. Typed at another place it would give a different number.
    QTest::keyClick(child("Edit62"), Qt::Key_End);
    QTest::keyClicks(child("Edit62"), QStringLiteral("0"));
    EXPECT_EQ(mForm->project().value(22), QStringLiteral("1450"));
    auto *output = child<QLineEdit>("Edit72");
    // Selecting everything first makes the typed text replace the initial name instead of being
    // added to it.
    output->selectAll();
    QTest::keyClicks(output, QStringLiteral("skin"));
    EXPECT_EQ(mForm->project().outputName(), QStringLiteral("skin"));
}

// A settings file refused for its size is told once at start; the window starts with empty slots.
using namespace Qt::StringLiterals;

TEST_F(WindowTest, ASettingsFileTooLargeIsToldOnceAndTheWindowStarts)
{
    ASSERT_TRUE(writeAll(iniPath(), "[tavi]\r\nfile1=/a.bmp\r\n"));
    // Grows the valid little file to one byte over 16 MiB, 16777217 bytes. Its first lines still
    // name a path for slot 1, so an empty slot 1 below shows that nothing of the refused file was
    // taken over.
    ASSERT_TRUE(QFile::resize(iniPath(), (qint64(16) << 20) + 1));
    restart();
    ASSERT_TRUE(showActive());
    EXPECT_EQ(mErrors.texts,
              QStringList{u"設定ファイル %1 を読み込めません（%2）."_s.arg(
                  iniPath(), fileaccess::reasonText(fileaccess::TooLarge))});
    EXPECT_EQ(pathField(1)->text(), QString());
    // The unchanged size shows that starting with empty slots did not write those empty slots back
    // over the user's file.
    EXPECT_EQ(QFileInfo(iniPath()).size(), (qint64(16) << 20) + 1);
}

// Edit11 is coordinate 1, Edit32 is coordinate 21 (slot 11's x) and Edit75 is layout value 36. The
// expected texts are the project's own initial ones, as nothing has been set or loaded here.
TEST_F(WindowTest, FieldsStartWithTheProjectsTexts)
{
    EXPECT_EQ(child<QLineEdit>("Edit11")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>("Edit32")->text(), QString()) << "the lyrics tab's coordinates start empty";
    EXPECT_EQ(child<QLineEdit>("Edit75")->text(), QStringLiteral("135"));
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), QStringLiteral("out"));
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), QString());
}

// A QLineEdit cuts its text at 32767 characters unless its maximum length is raised, so 40000
// characters reveal a field left at that default. The project is checked too, since a shortened
// field text could otherwise be written back to it.
TEST_F(WindowTest, ALongTextIsHeldWhole)
{
    const QString longText(40000, u'7');
    mForm->project().setCoord(1, longText);
    EXPECT_EQ(child<QLineEdit>("Edit11")->text(), longText);
    EXPECT_EQ(mForm->project().coord(1), longText);
}

TEST_F(WindowTest, AnEnlargedWindowGivesTheRoomToThePreviewsAndKeepsTheBottomStripAtTheBottom)
{
    ASSERT_TRUE(showActive());
    const QRect pathField = child("Edit1")->geometry();
    // Adding to the current size, not setting a fixed one, keeps the height of the menu bar out of
    // the sum: the central widget grows by exactly the same 300 by 200, from 839 by 424 to 1139 by
    // 624.
    mForm->resize(mForm->size() + QSize(300, 200));
    // The resize reaches the child widgets through events, so their geometry is read only after
    // these have been handled.
    QApplication::processEvents();
    ASSERT_EQ(mForm->centralWidget()->size(), QSize(1139, 624));
    // The previews take the whole gain: Panel1 goes from 401 by 313 to 701 by 513 and Panel2 from
    // 409 wide to 709. The bottom strip keeps its distance from the lower edge, so Button1 stands
    // at 592, 32 pixels above 624.
    EXPECT_EQ(child("Panel1")->geometry(), QRect(416, 8, 701, 513));
    EXPECT_EQ(child("Panel2")->geometry(), QRect(416, 8, 709, 513));
    EXPECT_EQ(child("PageControl1")->geometry(), QRect(0, 0, 1133, 585));
    EXPECT_EQ(child("Button1")->geometry(), QRect(1092, 592, 43, 25));
    EXPECT_EQ(child("Edit72")->geometry(), QRect(844, 592, 121, 20));
    EXPECT_EQ(child("pb")->geometry(), QRect(8, 592, 749, 24));
    EXPECT_GE(child("Button2")->y(), 624) << "the split button stays below the client area";
    EXPECT_EQ(child("Edit1")->geometry(), pathField) << "the fields keep their places";
    EXPECT_EQ(child("Problems")->geometry(), QRect(416, 524, 701, 30)) << "under the grown preview, not over it";
    // Made smaller again, it is as at first.
    mForm->resize(mForm->size() - QSize(300, 200));
    QApplication::processEvents();
    EXPECT_EQ(child("Panel1")->geometry(), QRect(416, 8, 401, 313));
    EXPECT_EQ(child("Problems")->geometry(), QRect(416, 324, 401, 30));
}

TEST_F(WindowTest, FieldsAndPreviewAgreeFromTheFirstPaint)
{
    ASSERT_TRUE(showActive());
    // Every picture stands where its fields say; the lyrics tab's empty fields say 0.
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        EXPECT_EQ(image(n)->pos(), QPoint(0, 0)) << "slot " << n;
    EXPECT_EQ(child("Label86")->geometry(), QRect(0, 0, 135, 12));
    EXPECT_EQ(child("sh1")->geometry(), QRect(0, 0, 0, 0));
    EXPECT_EQ(child("cb1")->geometry(), QRect(0, 0, 145, 20));
    EXPECT_EQ(child("ls1")->geometry(), QRect(0, 0, 145, 20));
}

// childAt returns the topmost visible child at a point, which is also the one a mouse press would
// reach. The window must therefore be shown, and the elements must overlap as placeAsTheForm
// arranges them, before the stacking can be read.
TEST_F(WindowTest, PreviewsStackLaterElementsAbove)
{
    ASSERT_TRUE(showActive());
    placeAsTheForm();
    auto *panel1 = child<QFrame>("Panel1");
    EXPECT_EQ(panel1->width(), 401);
    EXPECT_EQ(child<QFrame>("Panel2")->width(), 409);
    EXPECT_EQ(child<QFrame>("Panel3")->width(), 409);
    // Images 5 to 10 all cover (140, 140); the highest-numbered takes the press.
    EXPECT_EQ(panel1->childAt(140, 140)->objectName(), QStringLiteral("Image10"));
    EXPECT_EQ(panel1->childAt(50, 150)->objectName(), QStringLiteral("Image5"));
    EXPECT_EQ(panel1->childAt(5, 5)->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(panel1->childAt(10, 250)->objectName(), QStringLiteral("Label86")) << "above the pictures";

    auto *title = child<QLabel>("Label86");
    EXPECT_EQ(title->geometry(), QRect(8, 248, 135, 12));
    EXPECT_EQ(child("sh1")->geometry(), QRect(120, 208, 145, 97));

    auto *listName = child<QLineEdit>("cb1");
    auto *list = child<QPlainTextEdit>("ls1");
    EXPECT_TRUE(listName->isReadOnly());
    EXPECT_TRUE(list->isReadOnly());
    EXPECT_EQ(listName->text(), QStringLiteral("リスト名表示部"));
    EXPECT_EQ(list->toPlainText(), QStringLiteral("リスト表示部"));
    EXPECT_TRUE(child("Panel3")->isAncestorOf(listName));
}

// Rows are counted within their own tab. Button16 belongs to slot 14, the fourth row of the lyrics
// tab, hence 24 * 3; Edit57 is slot 19's y, the fifth row of the list tab, hence 24 * 4.
TEST_F(WindowTest, SlotRowsStepTwentyFourPixels)
{
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(pathField(n)->geometry(), QRect(80, 8 + 24 * (n - 1), 200, 20)) << n;
    EXPECT_EQ(child("Button16")->geometry(), QRect(359, 16 + 24 * 3, 41, 25));
    EXPECT_EQ(child("Edit57")->geometry(), QRect(328, 8 + 24 * 4, 25, 20));
    EXPECT_EQ(child("Edit71")->width(), 49);
    EXPECT_EQ(child("Label10")->pos(), QPoint(1, 16 + 24 * 9));
}

// The button must stay shown and enabled although it lies outside the visible area: Qt passes the
// keyboard focus over hidden and disabled widgets, and Tab is how the tests below reach Split.
TEST_F(WindowTest, SplitButtonLiesBelowTheClientAreaYetIsShown)
{
    ASSERT_TRUE(showActive());
    QWidget *split = child("Button2");
    EXPECT_GT(split->y(), mForm->centralWidget()->height());
    EXPECT_TRUE(split->isVisible());
    EXPECT_TRUE(split->isEnabled());
}

// ---- keyboard ----------------------------------------------------------------------------------

class TabOrderTest : public WindowTest
{
protected:
    // The focus on the tab strip really sits on the tab widget's inner QTabBar, so it is reported
    // under the name of the tab widget that owns it.
    QString focusedControl() const
    {
        auto *tabs = child<QTabWidget>("PageControl1");
        return QApplication::focusWidget() == tabs->tabBar() ? QStringLiteral("PageControl1") : focusName();
    }

    /// The names the focus visits, pressing key once per step, starting from the focus as it is.
    QStringList walk(Qt::Key key, qsizetype steps)
    {
        // The starting control is the first entry, so the list has one entry more than the number
        // of steps.
        QStringList seen{focusedControl()};
        for (qsizetype i = 0; i < steps; ++i) {
            // Each key goes to whichever widget holds the focus at that moment. Sending them all
            // to the first widget would not follow the focus along its path.
            QTest::keyClick(QApplication::focusWidget(), key);
            seen << focusedControl();
        }
        return seen;
    }
};

QStringList names(const char *kind, int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << name(kind, i);
    return list;
}

// The order within a row outside the main tab: path, x, y, then the row's button, whose number is
// the slot's plus 2. Slot 11 gives Edit31, Edit32, Edit33 and Button13.
QStringList rows(int firstSlot, int lastSlot)
{
    QStringList list;
    for (int n = firstSlot; n <= lastSlot; ++n)
        list << slotPathField(n) << coordField(2 * n - 1) << coordField(2 * n) << name("Button", n + 2);
    return list;
}

// The controls outside the tab sheets, visited before those of the showing sheet. The last entry
// is the tab strip itself, as focusedControl names it.
QStringList windowOrder()
{
    return {QStringLiteral("Button1"), QStringLiteral("Button2"), QStringLiteral("Button22"), QStringLiteral("Edit72"),
            QStringLiteral("PageControl1")};
}

struct TabCase
{
    const char *name;
    int tab;
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter in
// failure messages; otherwise it would show the raw bytes of the struct.
void PrintTo(const TabCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the parameter to the plain fixture, so that TEST_F tests can go on using TabOrderTest
// without one.
class TabOrderWalk : public TabOrderTest, public ::testing::WithParamInterface<TabCase>
{ };

QStringList sheetOrder(int tab)
{
    // The main sheet goes by kind and not by row: all ten paths, then the ten buttons, then the
    // twenty coordinates. The other two sheets go row by row, each followed by its layout fields.
    if (tab == 0)
        return names("Edit", 1, 10) + names("Button", 3, 12) + names("Edit", 11, 30)
            + QStringList{QStringLiteral("Edit70"), QStringLiteral("Edit71"), QStringLiteral("Button23")}
        + names("Edit", 73, 76);
    if (tab == 1)
        return rows(11, 14) + names("Edit", 66, 69);
    return rows(15, 19) + names("Edit", 58, 65) + QStringList{QStringLiteral("cb1"), QStringLiteral("ls1")};
}

TEST_P(TabOrderWalk, TabRunsThroughTheShowingSheetAndWrapsShiftTabGoesBack)
{
    child<QTabWidget>("PageControl1")->setCurrentIndex(GetParam().tab);
    ASSERT_TRUE(showActive());
    child("Button1")->setFocus();
    // Button1 stands at both ends, so the walk also proves the wrap. On the main sheet this makes
    // 5 + 47 + 1 = 53 entries, reached with 52 presses.
    const QStringList expected = windowOrder() + sheetOrder(GetParam().tab) + QStringList{QStringLiteral("Button1")};
    EXPECT_EQ(walk(Qt::Key_Tab, expected.size() - 1), expected);

    // The forward walk has ended on Button1, which is also where the reversed list begins, so the
    // focus need not be set again.
    QStringList back = expected;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(walk(Qt::Key_Backtab, back.size() - 1), back);
}

// The case name becomes the suffix of the test name, where GoogleTest allows only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EachTab, TabOrderWalk,
                         ::testing::Values(TabCase{"main", 0}, TabCase{"lyrics", 1}, TabCase{"list", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TabOrderTest, FocusStartsOnCombine)
{
    ASSERT_TRUE(showActive());
    EXPECT_EQ(focusName(), QStringLiteral("Button1"));
}

TEST_F(TabOrderTest, EnterOrSpaceAtStartRunsCombine)
{
    // A QPushButton answers Space by itself, but Return and Enter only when it is a default or
    // auto-default button. Trying all three keys catches a button that lost that setting.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // The counters are cleared for each key, so a run started by one key cannot count as the
        // answer to the next.
        mPump.turns = 0;
        mErrors.texts.clear();
        ASSERT_TRUE(showActive());
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_GT(mPump.turns, 0) << "key " << key;
        EXPECT_EQ(child<QProgressBar>("pb")->maximum(), 19);
        EXPECT_EQ(mErrors.texts.size(), 1) << "no slot paths: Combine stops at slot 1 and says so";
    }
}

TEST_F(TabOrderTest, TabThenEnterRunsTheHiddenSplit)
{
    ASSERT_TRUE(showActive());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("Button2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // No answer is queued, so each question ends as a cancelled dialog. The focus stays on
    // Button2, which lets the Space below ask a second time.
    ASSERT_EQ(mOd.asked.size(), 1u) << "Split asks for the file to cut";
    EXPECT_EQ(mOd.asked[0].initialDir, mProgramFolder);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(mOd.asked.size(), 2u);
}

// ---- menu --------------------------------------------------------------------------------------

TEST_F(WindowTest, MenuBarReadsFileEditCombineHelp)
{
    QStringList bar;
    for (QAction *action : mForm->menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar,
              (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"), QStringLiteral("結合(&R)"),
                           QStringLiteral("ヘルプ(&H)")}));
    auto *file = child<QMenu>("File1");
    ASSERT_EQ(file->actions().size(), 4);
    EXPECT_EQ(file->actions()[0]->objectName(), QStringLiteral("O1"));
    // The second entry is a submenu, so it is recognised by the menu it opens and not by its text.
    EXPECT_EQ(file->actions()[1]->menu(), child<QMenu>("RecentSkins"));
    EXPECT_TRUE(file->actions()[2]->isSeparator());
    EXPECT_EQ(file->actions()[3]->text(), QStringLiteral("終了(&X)"));
    auto *edit = child<QMenu>("EditMenu");
    ASSERT_EQ(edit->actions().size(), 2);
    EXPECT_EQ(edit->actions()[0]->text(), QStringLiteral("元に戻す(&U)"));
    EXPECT_EQ(edit->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(edit->actions()[1]->text(), QStringLiteral("やり直し(&R)"));
    EXPECT_EQ(
        edit->actions()[1]->shortcuts(),
        (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    auto *help = child<QMenu>("Help1");
    ASSERT_EQ(help->actions().size(), 2);
    EXPECT_EQ(help->actions()[0]->text(), QStringLiteral("Readme(&R)"));
    EXPECT_EQ(help->actions()[1]->text(), QStringLiteral("バージョン情報(&V)"));
    // An action without a menu runs when clicked on the bar, where the other entries open a list;
    // the next test relies on this.
    EXPECT_EQ(child<QAction>("R1")->menu(), nullptr) << "Combine sits on the bar itself";
}

TEST_F(WindowTest, ClickingCombineOnTheMenuBarRunsCombineAtOnce)
{
    ASSERT_TRUE(showActive());
    QMenuBar *bar = mForm->menuBar();
    // A menu bar entry is an action and not a widget, so the click goes to the bar at the centre
    // of the action's rectangle. That rectangle is only meaningful once the window is shown and
    // laid out.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(child<QAction>("R1")).center());
    EXPECT_GT(mPump.turns, 0);
    EXPECT_EQ(mErrors.texts.size(), 1);
}

TEST_F(WindowTest, OpenInfoMenuItemAndButtonAskTheSameDialog)
{
    child<QAction>("O1")->trigger();
    QTest::mouseClick(child("Button22"), Qt::LeftButton);
    ASSERT_EQ(mOd.asked.size(), 2u);
    for (const auto &question : mOd.asked)
        EXPECT_EQ(question.initialDir, mProgramFolder);
    EXPECT_TRUE(mErrors.texts.isEmpty()) << "a cancelled dialog changes nothing";
}

// ---- the skin file commands --------------------------------------------------------------------

/// A window whose 19 slots name real bitmap files of different sizes.
class SkinFileTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function. The wrapper stops
        // this one as well, before it works with a window that may not have been made.
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        static const char *pictures[] = {"pal1.bmp",     "pal4.bmp",          "pal4rle.bmp",  "pal8.bmp",
                                         "pal8-0.bmp",   "pal8nonsquare.bmp", "pal8os2.bmp",  "pal8rle.bmp",
                                         "pal8v4.bmp",   "pal8v5.bmp",        "pal8w124.bmp", "pal8w125.bmp",
                                         "pal8w126.bmp", "rgb16-565.bmp",     "rgb16.bmp",    "rgb24.bmp",
                                         "rgb24pal.bmp", "rgb32.bmp",         "pal1wb.bmp"};
        QDir(mProgramFolder).mkdir(QStringLiteral("pictures"));
        for (int n = 1; n <= 19; ++n) {
            // The table and mSlotFiles count from 0 and the slots from 1, so slot n is found at n
            // - 1 throughout these tests.
            const QString source = QStringLiteral(NOVU_CORPUS_DIR "/bmp/g/") + QLatin1String(pictures[n - 1]);
            const QString path = programFile(QStringLiteral("pictures/slot%1.bmp").arg(n));
            ASSERT_TRUE(QFile::copy(source, path)) << source.toStdString();
            mSlotFiles << path;
        }
    }

    // Goes through the fields, as a user would, and so also triggers loading the previews. Tests
    // that change a path or field afterwards clear the errors again before the step they check.
    void fillSlotPaths()
    {
        for (int n = 1; n <= 19; ++n)
            pathField(n)->setText(mSlotFiles[n - 1]);
        mErrors.texts.clear(); // loading the previews is not under test here
    }

    // The expected skin image: the slot files' bytes one after another in slot order, with nothing
    // between them.
    QByteArray joinedSlots() const
    {
        QByteArray all;
        for (const QString &path : mSlotFiles)
            all += fileBytes(path);
        return all;
    }

    QStringList mSlotFiles;
};

TEST_F(SkinFileTest, CombineWritesBothSkinFilesIntoTheProgramFolder)
{
    fillSlotPaths();
    child<QLineEdit>("Edit44")->setText(QStringLiteral("+5"));
    mErrors.texts.clear();
    QTest::mouseClick(child("Button1"), Qt::LeftButton);

    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
    EXPECT_EQ(fileBytes(programFile(QStringLiteral("out.bmp"))), joinedSlots());
    const QList<QByteArray> lines = fileBytes(programFile(QStringLiteral("out.txt"))).split('\n');
    // Splitting at LF leaves an empty piece after the last line end, hence 96 pieces for 95 lines,
    // and each line keeps its CR.
    ASSERT_EQ(lines.size(), 96) << "95 lines, each ended by CR LF";
    EXPECT_EQ(lines[28], QByteArray("+5\r")) << "coordinate 29 is slot 15's x, written as typed";
    for (int n = 1; n <= 19; ++n) {
        const qint64 size = QFileInfo(mSlotFiles[n - 1]).size();
        EXPECT_EQ(lines[38 + n - 1], QByteArray::number((size + 2047) / 2048 + 1) + '\r') << n;
        EXPECT_EQ(lines[57 + n - 1], QByteArray::number(size % 2048) + '\r') << n;
    }
    EXPECT_EQ(lines[94], QByteArray("out\r"));

    auto *pb = child<QProgressBar>("pb");
    EXPECT_EQ(pb->maximum(), 19);
    EXPECT_EQ(pb->value(), 19);
    EXPECT_EQ(mPump.turns, 20) << "once at the start and once before each slot";
}

TEST_F(SkinFileTest, ASecondStartWhileCombineRunsIsRefused)
{
    fillSlotPaths();
    mPump.actAt = 6;
    // The action runs from inside Combine's own event pumping, which is when a real user's click
    // would arrive. It tries every way to start a command: both buttons and menu items, and Split.
    mPump.action = [this] {
        QTest::mouseClick(child("Button1"), Qt::LeftButton);
        child<QAction>("R1")->trigger();
        // Button2 lies below the client area, so it is pressed through click(), which needs no
        // position on the screen.
        static_cast<QPushButton *>(child("Button2"))->click();
        QTest::mouseClick(child("Button22"), Qt::LeftButton);
        child<QAction>("O1")->trigger();
    };
    QTest::mouseClick(child("Button1"), Qt::LeftButton);

    // A nested Combine would have pumped events itself and raised the count above the 20 turns of
    // a single run.
    EXPECT_EQ(mPump.turns, 20) << "no second Combine ran inside the first";
    EXPECT_TRUE(mOd.asked.empty()) << "neither Split nor Open info file started";
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
    EXPECT_EQ(fileBytes(programFile(QStringLiteral("out.bmp"))), joinedSlots());
    EXPECT_FALSE(mForm->builder().isRunning());
}

TEST_F(SkinFileTest, AFailedCombineIsReportedAndTheWindowGoesOn)
{
    fillSlotPaths();
    child<QLineEdit>("Edit3")->setText(programFile(QStringLiteral("missing.bmp")));
    // Setting a path that does not exist may already report a preview error, so the list is
    // emptied to leave only what Combine says.
    mErrors.texts.clear();
    QTest::mouseClick(child("Button1"), Qt::LeftButton);

    ASSERT_EQ(mErrors.texts.size(), 1);
    EXPECT_EQ(mErrors.titles[0], QStringLiteral("novu-skin-tool"));
    EXPECT_FALSE(mErrors.texts[0].isEmpty());
    EXPECT_EQ(child<QProgressBar>("pb")->value(), 3) << "the bar stays at the failing slot's step";
    EXPECT_FALSE(mForm->builder().isRunning());

    // Slot 3 gets its real file back. The complete output afterwards shows that the failed run
    // left nothing behind that blocks or spoils the next one.
    child<QLineEdit>("Edit3")->setText(mSlotFiles[2]);
    mErrors.texts.clear();
    QTest::mouseClick(child("Button1"), Qt::LeftButton);
    EXPECT_TRUE(mErrors.texts.isEmpty()) << "a later Combine runs as usual";
    EXPECT_EQ(fileBytes(programFile(QStringLiteral("out.bmp"))), joinedSlots());
}

TEST_F(SkinFileTest, SplitCutsTheChosenFileIntoItsFolder)
{
    fillSlotPaths();
    QTest::mouseClick(child("Button1"), Qt::LeftButton);
    ASSERT_TRUE(mErrors.texts.isEmpty());
    QDir(mProgramFolder).mkdir(QStringLiteral("cut"));
    // Only the image is copied to the new folder, under another name and with no info file beside
    // it, so the sizes for cutting must come from the Combine that has just run.
    const QString copy = programFile(QStringLiteral("cut/skin.bmp"));
    ASSERT_TRUE(QFile::copy(programFile(QStringLiteral("out.bmp")), copy));

    mOd.answers.push_back({copy});
    static_cast<QPushButton *>(child("Button2"))->click();

    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
    // Choosing a file also makes its folder the current one, and the pieces ss1.bmp to ss19.bmp
    // are expected in that same folder.
    EXPECT_EQ(QDir::current().absolutePath(), QFileInfo(copy).absolutePath());
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(fileBytes(programFile(QStringLiteral("cut/ss%1.bmp").arg(n))), fileBytes(mSlotFiles[n - 1])) << n;
    EXPECT_EQ(child<QProgressBar>("pb")->value(), 19);
}

QByteArray infoFileBytes()
{
    QByteArray bytes;
    for (int line = 1; line <= 95; ++line) {
        QByteArray text;
        if (line <= 38)
            text = "c" + QByteArray::number(line);
        else if (line <= 76)
            text = "0";
        else if (line <= 94)
            text = QByteArray::number(line);
        else
            text = "restored";
        bytes += text + "\r\n";
    }
    return bytes;
}

TEST_F(SkinFileTest, OpenInfoFileRestoresPlacementButNotSlotPaths)
{
    fillSlotPaths();
    QDir(mProgramFolder).mkdir(QStringLiteral("info"));
    const QString info = programFile(QStringLiteral("info/skin.txt"));
    ASSERT_TRUE(writeAll(info, infoFileBytes()));

    mOd.answers.push_back({info, programFile(QStringLiteral("out.bmp"))}); // the first one counts
    QTest::mouseClick(child("Button22"), Qt::LeftButton);

    ASSERT_EQ(mOd.asked.size(), 1u);
    EXPECT_EQ(mOd.asked[0].initialDir, mProgramFolder);
    for (int c = 1; c <= 38; ++c)
        EXPECT_EQ(child<QLineEdit>(coordField(c))->text(), QStringLiteral("c%1").arg(c)) << c;
    // Layout value v stands on line v + 57 and that line holds its own number, so value 20 must
    // read 77 and value 37 must read 94.
    for (int v = 20; v <= 37; ++v)
        EXPECT_EQ(child<QLineEdit>(layoutField(v))->text(), QString::number(v + 57)) << v;
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), QStringLiteral("restored"));
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), mSlotFiles[0]) << "slot paths stay";
    EXPECT_EQ(QDir::current().absolutePath(), QFileInfo(info).absolutePath())
        << "the chosen file's folder becomes the current folder";

    // No answer is left for this second question, so it counts as cancelled; it serves to see
    // which file the dialog proposes.
    child<QAction>("O1")->trigger();
    ASSERT_EQ(mOd.asked.size(), 2u);
    EXPECT_EQ(mOd.asked[1].initialName, info) << "the dialog offers the file chosen last";
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), QStringLiteral("restored")) << "cancel changes nothing";
}

TEST_F(SkinFileTest, AnInfoFileThatCannotBeOpenedIsReported)
{
    mOd.answers.push_back({programFile(QStringLiteral("none.txt"))});
    QTest::mouseClick(child("Button22"), Qt::LeftButton);
    ASSERT_EQ(mErrors.texts.size(), 1);
    EXPECT_EQ(child<QLineEdit>("Edit11")->text(), QStringLiteral("0")) << "nothing changed";
}

TEST_F(SkinFileTest, CombineThenOpenInfoFileGivesBackEveryText)
{
    fillSlotPaths();
    child<QLineEdit>("Edit32")->setText(QStringLiteral("abc"));
    child<QLineEdit>("Edit76")->setText(QStringLiteral("$C"));
    QTest::mouseClick(child("Button1"), Qt::LeftButton);
    // Both fields are overwritten after Combine, so the earlier texts can only come back from
    // out.txt.
    child<QLineEdit>("Edit32")->setText(QStringLiteral("9"));
    child<QLineEdit>("Edit76")->setText(QStringLiteral("7"));
    mErrors.texts.clear();

    mOd.answers.push_back({programFile(QStringLiteral("out.txt"))});
    QTest::mouseClick(child("Button22"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("Edit32")->text(), QStringLiteral("abc"));
    EXPECT_EQ(child<QLineEdit>("Edit76")->text(), QStringLiteral("$C"));
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

// Lets a SkinBuilder run without a window: progress goes nowhere and no events are handled in
// between.
class NoBar : public ProgressObserver
{
public:
    void setProgress(int, int) override { }
    void pumpEvents() override { }
};

// Split cuts the chosen image by its own info file, also in a run that combined nothing: here the
// info file opened last, which lies elsewhere.
TEST_F(SkinFileTest, SplitAfterAFreshStartCutsByTheInfoFileOpenedLast)
{
    QDir(mProgramFolder).mkpath(QStringLiteral("made/info"));
    SkinProject made;
    for (int n = 1; n <= 19; ++n)
        made.setSlotPath(n, mSlotFiles[n - 1]);
    NoBar quiet;
    // A separate builder makes the skin, so the window's own builder has combined nothing when
    // Split is called.
    SkinBuilder(programFile(QStringLiteral("made/"))).combine(made, quiet);
    const QString info = programFile(QStringLiteral("made/info/skin.txt"));
    // Moves the info file to another folder and renames the image, which leaves no info file next
    // to the image for Split to find.
    ASSERT_TRUE(QFile::rename(programFile(QStringLiteral("made/out.txt")), info));
    const QString image = programFile(QStringLiteral("made/skin.bmp"));
    ASSERT_TRUE(QFile::rename(programFile(QStringLiteral("made/out.bmp")), image));

    mOd.answers.push_back({info});
    QTest::mouseClick(child("Button22"), Qt::LeftButton);
    mOd.answers.push_back({image});
    static_cast<QPushButton *>(child("Button2"))->click();

    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
    // The pieces land in the folder of the image, made, and not in made/info, where the info file
    // lies.
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(fileBytes(programFile(QStringLiteral("made/ss%1.bmp").arg(n))), fileBytes(mSlotFiles[n - 1])) << n;
}

// An info file that does not fit the image is refused once, and the earlier pieces, and the file a
// link among them points to, stay byte-identical.
TEST_F(SkinFileTest, SplitWithAMismatchedInfoFileRefusesAndTouchesNothing)
{
    NOVU_POSIX_ONLY("symbolic links, which Qt makes as shortcuts on Windows");
    fillSlotPaths();
    QTest::mouseClick(child("Button1"), Qt::LeftButton);
    ASSERT_TRUE(mErrors.texts.isEmpty());
    QDir(mProgramFolder).mkdir(QStringLiteral("cut"));
    const QString image = programFile(QStringLiteral("cut/skin.bmp"));
    // The image is cut to its first 1000 bytes while the info file beside it still describes the
    // whole skin, so the two cannot fit.
    ASSERT_TRUE(writeAll(image, fileBytes(programFile(QStringLiteral("out.bmp"))).left(1000)));
    ASSERT_TRUE(QFile::copy(programFile(QStringLiteral("out.txt")), programFile(QStringLiteral("cut/skin.txt"))));
    for (int n = 1; n <= 19; ++n)
        ASSERT_TRUE(writeAll(programFile(QStringLiteral("cut/ss%1.bmp").arg(n)), "an earlier piece"));
    const QString target = programFile(QStringLiteral("kept.bmp"));
    ASSERT_TRUE(writeAll(target, "what the link points to"));
    // The link replaces piece 4 only after all the pieces have been written; writing to ss4.bmp
    // through the link would have changed kept.bmp instead.
    ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("cut/ss4.bmp"))));
    ASSERT_TRUE(QFile::link(target, programFile(QStringLiteral("cut/ss4.bmp"))));

    mOd.answers.push_back({image});
    static_cast<QPushButton *>(child("Button2"))->click();

    ASSERT_EQ(mErrors.texts.size(), 1);
    EXPECT_TRUE(mErrors.texts[0].contains(image)) << mErrors.texts[0].toStdString();
    // Reading ss4.bmp follows the link, so slot 4 shows the target's text. The checks after the
    // loop make sure that it is still a link, not a plain file with the same content.
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(fileBytes(programFile(QStringLiteral("cut/ss%1.bmp").arg(n))),
                  n == 4 ? "what the link points to" : "an earlier piece")
            << n;
    EXPECT_TRUE(QFileInfo(programFile(QStringLiteral("cut/ss4.bmp"))).isSymLink());
    EXPECT_EQ(fileBytes(target), "what the link points to");
}

// A file that is no skin info file (a bitmap) gives one error and changes no field.
TEST_F(SkinFileTest, OpenInfoFileOfABitmapChangesNothing)
{
    fillSlotPaths();
    // Gives Edit11 a text other than its initial 0, so that both a reset and a partly read file
    // would show.
    child<QLineEdit>("Edit11")->setText(QStringLiteral("12"));
    mErrors.texts.clear();
    mOd.answers.push_back({mSlotFiles[0]});
    QTest::mouseClick(child("Button22"), Qt::LeftButton);
    ASSERT_EQ(mErrors.texts.size(), 1);
    EXPECT_TRUE(mErrors.texts[0].contains(QStringLiteral("はスキンの情報ファイルではありません")))
        << mErrors.texts[0].toStdString();
    EXPECT_EQ(child<QLineEdit>("Edit11")->text(), QStringLiteral("12"));
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), QStringLiteral("out"));
    EXPECT_EQ(child<QLineEdit>("Edit58")->text(), QStringLiteral("0"));
}

} // namespace
} // namespace novu::testing
