// Undo and redo on the real window: each kind of step, typed, dragged, browsed, dropped, opened
// and picked with the keys a user presses, and what an undone change runs again; first the history
// on a project alone.
#include "corpus.h"
#include "editor/edithistory.h"
#include "keyinput.h"
#include "windowfixture.h"

#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

#include <vector>

namespace novu::testing {
namespace {

using namespace Qt::StringLiterals;

// The history on a project of its own, no window: it listens to the project itself.
TEST(EditHistoryOnItsOwn, RecordsWhatTheProjectTellsAndUndoWritesItBackToEveryListener)
{
    // Declaration order matters here: locals are destroyed in reverse, so the subscription goes
    // before the vector its lambda writes to, and the history before the project it listens to.
    SkinProject project;
    EditHistory history(project);
    std::vector<QString> told;
    const SkinProject::Subscription listener =
        project.subscribe([&](const SkinProject::Change &c) { told.push_back(project.text(c.kind, c.number)); });

    project.setCoord(3, u"12"_s);
    {
        // The braces end the guard's life before the next write, so setOutputName() is recorded
        // again. Three writes therefore leave two steps.
        const EditHistory::Unrecorded unrecorded(history);
        project.setValue(20, u"7"_s); // no step: as the start-up restore
    }
    project.setOutputName(u"skin"_s);
    ASSERT_EQ(history.stack().count(), 2);

    // Steps come back newest first: the output name, then coordinate 3. The write to value 20 lies
    // between them in time but is passed over.
    history.undo();
    EXPECT_EQ(project.outputName(), u"out");
    history.undo();
    EXPECT_EQ(project.coord(3), u"0");
    EXPECT_EQ(project.value(20), u"7") << "the unrecorded change stays";
    EXPECT_FALSE(history.stack().canUndo());
    history.redo();
    EXPECT_EQ(project.coord(3), u"12");
    // Six writes are heard in order: three direct ones (12, 7, skin), two undone (out, 0) and one
    // redone (12). The listener reads the text back from the project, so each entry is what the
    // project held when it was told.
    EXPECT_EQ(told, (std::vector<QString>{u"12"_s, u"7"_s, u"skin"_s, u"out"_s, u"0"_s, u"12"_s}))
        << "the other listeners hear every write, undone and redone ones too";
    EXPECT_EQ(history.stack().count(), 2) << "undo and redo record nothing again";
}

class HistoryTest : public ActiveWindowTest
{
protected:
    /// The keys, pressed where the focus is, as a user does.
    static void press(Qt::Key key, Qt::KeyboardModifiers shift)
    {
        // The keys go to whatever holds the focus, not to a named widget, so a test must put the
        // focus where it wants the shortcut tried. A failed assertion leaves only this helper; the
        // calling test runs on and is marked as failed.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the focus";
        QTest::keyClick(focus, key, shift);
    }
    static void undo() { press(Qt::Key_Z, Qt::ControlModifier); }
    static void redo() { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    static void redoByY() { press(Qt::Key_Y, Qt::ControlModifier); }

    // QUndoStack counts undone steps too, so this number does not fall after undo(). The stack's
    // index() tells how many steps are applied.
    qsizetype steps() const { return mForm->undoStack().count(); }

    /// A copy of a good corpus bitmap in the program folder.
    QString picture(const char *corpusName, const QString &as) const
    {
        // QFile::copy() does not overwrite, so each name can be used once per program folder. The
        // check is an EXPECT because a fatal assertion cannot stand in a function that returns a
        // value.
        const QString path = programFile(as);
        EXPECT_TRUE(QFile::copy(corpusBitmap(corpusName).path, path)) << path.toStdString();
        return path;
    }
};

TEST_F(HistoryTest, TypingInOneFieldIsOneStepUntilTheFocusMovesOn)
{
    typeOver(xField(1), u"12"_s);
    QTest::keyClick(xField(1), Qt::Key_Tab); // on to slot 1's y field
    ASSERT_EQ(QApplication::focusWidget(), yField(1));
    // Arriving by Tab selects the field's whole text, so the keys replace the "0" rather than add
    // to it.
    QTest::keyClicks(yField(1), u"-7"_s);
    ASSERT_EQ(image(1)->pos(), QPoint(12, -7));
    EXPECT_EQ(steps(), 2);

    undo(); // while the field has the focus: the window's undo, not the field's own
    EXPECT_EQ(yField(1)->text(), u"0"_s) << "the whole typing at once, not one key";
    // Coordinates run in x, y pairs: slot n has its x at 2n - 1 and its y at 2n, so slot 1's y is
    // coordinate 2.
    EXPECT_EQ(mForm->project().coord(2), u"0"_s);
    EXPECT_EQ(image(1)->y(), 0) << "the picture moved back";
    // The focus is still in the y field, yet this press takes back the step made in the x field.
    undo();
    EXPECT_EQ(xField(1)->text(), u"0"_s);
    EXPECT_EQ(image(1)->x(), 0);
    undo(); // nothing left
    EXPECT_EQ(xField(1)->text(), u"0"_s);

    // Redo starts with the step undone last, so x returns before y. The two presses use different
    // shortcuts, which covers both.
    redo();
    EXPECT_EQ(xField(1)->text(), u"12"_s);
    EXPECT_EQ(image(1)->x(), 12);
    redoByY();
    EXPECT_EQ(yField(1)->text(), u"-7"_s);
    EXPECT_EQ(image(1)->y(), -7);
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

TEST_F(HistoryTest, TypingThatEndsWhereItBeganLeavesNoStep)
{
    QLineEdit *x = xField(4);
    x->setFocus();
    // With the cursor at the end and nothing selected, the text goes from "0" to "05" and back to
    // "0". The project does change on the way, but the net result is nothing to undo.
    x->end(false);
    QTest::keyClick(x, Qt::Key_5);
    QTest::keyClick(x, Qt::Key_Backspace);
    EXPECT_EQ(x->text(), u"0"_s);
    EXPECT_EQ(steps(), 0);
}

TEST_F(HistoryTest, AWholeDragIsOneStepAndDragsOnSeveralTabsUndoFromAnother)
{
    // Every picture stands at 0, 0 under the title: the topmost picture, below the title, and
    // free of snapping.
    Pointer &pointer = this->pointer();
    pointer.hold(Qt::AltModifier);
    pointer.pressOn(image(10), QPoint(10, 50));
    // Five moves of 4, 6 add up to 20, 30. Each one moves the picture, but they all belong to one
    // press and so to one step.
    for (int i = 0; i < 5; ++i)
        pointer.moveBy(QPoint(4, 6));
    pointer.release();
    ASSERT_EQ(image(10)->pos(), QPoint(20, 30));
    ASSERT_TRUE(clickTab(2));
    QWidget *listName = child("ls1"); // above the list name field, both at 0, 0
    const QPoint listNameAt = listName->pos();
    pointer.drag(listName, QPoint(20, 5), QPoint(30, 11));
    ASSERT_EQ(listName->pos(), listNameAt + QPoint(30, 11));
    // Going back to the first tab hides the list name, so the undo below has to work on a control
    // that is not on show.
    ASSERT_TRUE(clickTab(1));
    EXPECT_EQ(steps(), 2);

    undo();
    EXPECT_EQ(field(LayoutValue::ListX)->text(), u"0"_s);
    EXPECT_EQ(field(LayoutValue::ListY)->text(), u"0"_s);
    EXPECT_EQ(listName->pos(), QPoint(0, 0)) << "placed where its texts say again, though its tab is hidden";
    undo();
    EXPECT_EQ(image(10)->pos(), QPoint(0, 0));
    EXPECT_EQ(xField(10)->text(), u"0"_s);
    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), 1) << "undo switches no tab";

    redo();
    EXPECT_EQ(image(10)->pos(), QPoint(20, 30));
    EXPECT_EQ(yField(10)->text(), u"30"_s);
    redo();
    EXPECT_EQ(listName->pos(), listNameAt + QPoint(30, 11));
}

TEST_F(HistoryTest, ABrowseIsOneStepAndUndoLoadsAndStoresThePathAgain)
{
    const QString first = picture("pal8w124.bmp", u"first.bmp"_s);
    const QString second = picture("rgb24.bmp", u"second.bmp"_s);
    for (const QString &path : {first, second}) {
        // One answer is queued for each click, so the first browse gets the first path and the
        // second replaces it. Undoing once must then lead back to the first picture, not to an
        // empty slot.
        mOd.answers.push_back({path});
        QTest::mouseClick(browseButton(3), Qt::LeftButton);
    }
    ASSERT_EQ(image(3)->size(), QSize(127, 64));
    EXPECT_EQ(steps(), 2);
    const QString settings = programFile(u"tavi.ini"_s);

    undo();
    EXPECT_EQ(pathField(3)->text(), first);
    EXPECT_EQ(image(3)->size(), QSize(124, 61)) << "the slot's picture loaded again";
    EXPECT_TRUE(fileBytes(settings).contains("file3=" + novu::fileaccess::os::encodeName(first))) << "stored again";
    redo();
    EXPECT_EQ(image(3)->size(), QSize(127, 64));
    EXPECT_TRUE(fileBytes(settings).contains("file3=" + novu::fileaccess::os::encodeName(second)));
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

TEST_F(HistoryTest, OpenInfoFileIsOneStepForAllTheValuesItSet)
{
    QByteArray bytes;
    for (int line = 1; line <= 95; ++line)
        bytes += (line <= 38       ? QByteArray::number(line * 2)
                      : line <= 76 ? "0"
                      : line <= 94 ? QByteArray::number(line)
                                   : "restored")
            + "\r\n";
    const QString info = programFile(u"skin.txt"_s);
    ASSERT_TRUE(writeAll(info, bytes));
    // An untouched project supplies the defaults to compare with; nothing has been edited in the
    // window yet, so it starts from the same ones.
    const SkinProject before;
    QLabel *title = child<QLabel>("Label86");
    const QRect titleBefore = title->geometry();

    mOd.answers.push_back({info});
    QTest::mouseClick(child("Button22"), Qt::LeftButton);
    int changed = 0;
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        changed += mForm->project().coord(c) != before.coord(c);
    for (int v = SkinProject::FirstLayoutValue; v <= SkinProject::ValueCount; ++v)
        changed += mForm->project().value(v) != before.value(v);
    changed += mForm->project().outputName() != before.outputName();
    // That is 38 coordinates, 18 layout values and the output name. Fewer would mean that the
    // single step below was not tested on everything.
    ASSERT_EQ(changed, 57);
    // Slot 19 has coordinates 37 and 38, doubled to 74 and 76.
    ASSERT_EQ(image(19)->pos(), QPoint(74, 76));
    EXPECT_EQ(steps(), 1);

    undo();
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        EXPECT_EQ(mForm->project().coord(c), before.coord(c)) << c;
    for (int v = SkinProject::FirstLayoutValue; v <= SkinProject::ValueCount; ++v)
        EXPECT_EQ(mForm->project().value(v), before.value(v)) << v;
    EXPECT_EQ(xField(19)->text(), u"0"_s);
    // This is coordinate 22, which starts as an empty text and not as "0"; undo has to bring the
    // empty text back.
    EXPECT_EQ(yField(11)->text(), QString()) << "the fields show what the project holds";
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), u"out"_s);
    EXPECT_EQ(image(19)->pos(), QPoint(0, 0)) << "every picture moved back";
    EXPECT_EQ(titleLook().font.pixelSize(), 12) << "9 points";
    EXPECT_EQ(title->size(), titleBefore.size()) << "the frame its values give";
    redo();
    EXPECT_EQ(image(19)->pos(), QPoint(74, 76));
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), u"restored"_s);
    EXPECT_EQ(titleLook().font.pixelSize(), 119) << "89 points";
}

TEST_F(HistoryTest, ADropIntoAFieldIsAStepOfItsOwn)
{
    QLineEdit *output = child<QLineEdit>("Edit72");
    typeOver(output, u"ab"_s);
    QMimeData text;
    text.setText(u"X"_s);
    // A drag comes in over the field's end, then drops there.
    QDragEnterEvent enter(QPoint(output->width() - 2, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(output, &enter);
    // The point is just inside the right edge, beyond the short text, so the X lands behind "ab".
    // The focus does not move in between; the drop alone must close the typing step.
    QDropEvent drop(QPointF(output->width() - 2, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(output, &drop);
    ASSERT_EQ(output->text(), u"abX"_s);
    // End drops any selection and puts the cursor behind the X, so the next key adds to the
    // dropped text instead of replacing it.
    QTest::keyClick(output, Qt::Key_End);
    QTest::keyClick(output, Qt::Key_Y);
    EXPECT_EQ(steps(), 3) << "typing, the drop, typing again";
    undo();
    EXPECT_EQ(output->text(), u"abX"_s);
    undo();
    EXPECT_EQ(output->text(), u"ab"_s);
    EXPECT_EQ(mForm->project().outputName(), u"ab"_s);
}

TEST_F(HistoryTest, TheColourButtonIsAStepAndUndoAppliesTheColourAgain)
{
    mColors.answers = {QColor(255, 0, 0)};
    QTest::mouseClick(child("Button23"), Qt::LeftButton);
    ASSERT_EQ(titleLook().colour, QColor(255, 0, 0));
    undo();
    EXPECT_EQ(field(LayoutValue::TitleFontColour)->text(), u"0"_s);
    // The field holds the colour as a number with red in the lowest byte: pure red was 255, and
    // the 0 that undo writes back is black.
    EXPECT_EQ(titleLook().colour, QColor(0, 0, 0)) << "colour 0 applied";
}

TEST_F(HistoryTest, CombineAndSplitAreNoStepsAndLeaveTheStackAsItWas)
{
    typeOver(field(LayoutValue::TitleWidth), u"200"_s);
    ASSERT_EQ(steps(), 1);
    QTest::mouseClick(child("Button1"), Qt::LeftButton);   // no pictures: fails at slot 1
    static_cast<QPushButton *>(child("Button2"))->click(); // the dialog is cancelled
    EXPECT_EQ(mErrors.texts.size(), 1);
    EXPECT_EQ(steps(), 1);
    // An index equal to the count means the typed step is still applied, so neither button undid
    // it or added to it.
    EXPECT_EQ(mForm->undoStack().index(), 1);
    // With the focus on a button, no text field can handle the keys, so the undo must come from
    // the window.
    child("Button1")->setFocus();
    undo();
    EXPECT_EQ(field(LayoutValue::TitleWidth)->text(), u"135"_s);
}

TEST_F(HistoryTest, TheFieldsMenuUndoesWithTheWindow)
{
    typeOver(xField(1), u"33"_s);
    QLineEdit *other = yField(1);
    other->setFocus();
    QMenu *menu = nullptr;
    // The timer is set before the request, and fires when events are next processed, by which time
    // the menu is open. It fires only once: if the active popup is no menu then, the pointer stays
    // null and the wait below runs out.
    QTimer::singleShot(0, mForm.get(), [&menu] { menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); });
    emit other->customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return menu != nullptr; }, 5000)) << "no menu opened";
    // The entry is found by the object name Qt gives it in a line edit's standard menu, so its
    // caption does not matter.
    QAction *undoEntry = menu->findChild<QAction *>(u"edit-undo"_s);
    ASSERT_NE(undoEntry, nullptr) << "the field's menu has no undo entry";
    EXPECT_TRUE(undoEntry->isEnabled()) << "the window has a step to undo, though this field has none";
    undoEntry->trigger();
    // Triggering the action directly does not close the popup as a click would.
    menu->close();
    EXPECT_EQ(xField(1)->text(), u"0"_s);
    EXPECT_EQ(image(1)->x(), 0);
}

TEST_F(HistoryTest, TheStartUpRestoreIsNoStep)
{
    const QString path = picture("pal8w125.bmp", u"kept.bmp"_s);
    ASSERT_TRUE(
        writeAll(programFile(u"tavi.ini"_s), "[tavi]\r\nfile2=" + novu::fileaccess::os::encodeName(path) + "\r\n"));
    restart();
    ASSERT_TRUE(showActive());
    // This proves that the restore took place; without it, a count of zero steps could just mean
    // that nothing was restored.
    EXPECT_EQ(pathField(2)->text(), path);
    EXPECT_EQ(steps(), 0);
}

} // namespace
} // namespace novu::testing
