// The session kept, driven through the real window: a process killed (SIGKILL) after edits and the window
// closed right after one both give every value back at the next start; a first start writes
// nothing; the problems list leads to its fields; the recent skins, the Edit menu and the status
// line after Combine.
#include "keyinput.h"
#include "posixonly.h"
#include "sessionedits.h"
#include "windowfixture.h"

#include "skin/osfiles.h"
#include "skin/sessionfile.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>

namespace novu::testing {
namespace {

// Edits, closes and restarts the real window over one program folder and checks what comes back.
// Two stores take part: the session file, written some time after a change and at closing, and
// tavi.ini, which a start falls back on when there is no readable session. The cases make edits,
// call restart() and read the fields again. Messages collect in mErrors, and the dialogs take
// their answers from queues in mOd and mColors, where no answer stands for cancel. Further cases
// follow the problems list, Combine, the recent skins and undo through the same window.
class SessionTest : public WindowTest
{
protected:
    QString sessionFile() const { return programFile(sessionfile::fileName()); }
    /// A folder with a.bmp and b.bmp, for sessionEdits().
    QString pictures() const
    {
        // Both copies go into the one pics folder, so the path taken from the second file is the
        // folder of the first as well.
        copyOf("pal8w124.bmp", QStringLiteral("pics"), QStringLiteral("a.bmp"));
        return QFileInfo(copyOf("rgb24.bmp", QStringLiteral("pics"), QStringLiteral("b.bmp"))).path();
    }

    /// Every edited value as the window now shows it, and every other as it starts.
    void expectEditsShown(const std::vector<SessionEdit> &edits) const
    {
        for (const SessionEdit &edit : edits)
            EXPECT_EQ(fieldOfEdit(*mForm, edit)->text(), edit.text)
                << fieldOfEdit(*mForm, edit)->objectName().toStdString();
        // Slot 2's path and slot 3's x stand for the untouched values, so sessionEdits() must
        // leave these two alone.
        EXPECT_EQ(pathField(2)->text(), QString()) << "untouched values stay as they start";
        EXPECT_EQ(xField(3)->text(), QStringLiteral("0"));
    }

    /// Waits for the window's next session write; a generous bound only keeps a fault from hanging.
    [[nodiscard]] ::testing::AssertionResult waitForSessionWrite() const
    {
        // The spy sees writes from here on, so call this right after the edit, while the write is
        // still waiting. wait() runs the event loop, which lets it happen.
        QSignalSpy written(mForm.get(), &TForm1::sessionWritten);
        if (!written.wait(30000))
            return ::testing::AssertionFailure() << "no session write";
        // The signal carries the failure text, and an empty one means that the write worked. The
        // first write seen decides.
        if (const QString failure = written.first().first().toString(); !failure.isEmpty())
            return ::testing::AssertionFailure() << failure.toStdString();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SessionTest, KilledAfterEditsTheNextStartHasEveryValueBack)
{
    NOVU_POSIX_ONLY("the process ended by SIGKILL");
#ifndef _WIN32
    const QString folder = pictures();
    const std::vector<SessionEdit> edits = sessionEdits(folder);
    mForm.reset(); // the process has the program folder to itself

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the child run its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NOVU_SESSION_CHILD), {mProgramFolder, folder});
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    QByteArray out;
    // Output can arrive in pieces, so it is gathered until the whole word is there. Waiting in
    // slices of a second lets the loop notice a child that has ended, whose last output is still
    // read before the loop is left, and the 60 seconds bound a child that hangs.
    for (QDeadlineTimer bound(60000); !out.contains("saved\n") && !bound.hasExpired();)
        if (process.waitForReadyRead(1000) || process.state() == QProcess::NotRunning) {
            out += process.readAllStandardOutput();
            if (process.state() == QProcess::NotRunning)
                break;
        }
    ASSERT_TRUE(out.contains("saved\n")) << "the window process said: " << out.toStdString()
                                         << process.readAllStandardError().toStdString();
    process.kill(); // SIGKILL: nothing of the program runs after it
    ASSERT_TRUE(process.waitForFinished());
    // A process ended by a signal is reported as a crash, which shows that it did not close
    // normally and save on its way out.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);

    restart();
    expectEditsShown(edits);
    EXPECT_TRUE(image(1)->hasPicture());
    // The place -7, 12 comes from the restored fields and the size 124 x 61 from the picture, so
    // both the path and the coordinates must have come back.
    EXPECT_EQ(image(1)->geometry(), QRect(-7, 12, 124, 61)) << "loaded and placed as the fields say";
    EXPECT_TRUE(image(16)->hasPicture());
    EXPECT_EQ(stored("file1"), folder + QStringLiteral("/a.bmp")) << "tavi.ini holds the paths as ever";
    EXPECT_EQ(mForm->undoStack().count(), 0) << "the restore is where the history begins";
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
    EXPECT_NE(shownProblem(pathField(12)), QString()) << "the path typed halfway is a problem, shown";
#endif
}

TEST_F(SessionTest, ClosedRightAfterAnEditTheNextStartHasItBack)
{
    const std::vector<SessionEdit> edits = sessionEdits(pictures());
    makeEdits(*mForm, edits);
    // The edits can raise messages of their own. They are dropped so that the last check speaks
    // for closing and starting alone.
    mErrors.texts.clear();
    restart(); // at once, before the session's wait is over: closing writes what waits
    expectEditsShown(edits);
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
}

TEST_F(SessionTest, FirstStartWritesNoSessionUntilAChangeAndTheSessionThenWinsOverTavi)
{
    const QString folder = pictures();
    // Names slot 1's picture in tavi.ini while there is no session file, which is what a first
    // start finds.
    ASSERT_TRUE(writeAll(iniPath(),
                         "[tavi]\r\nfile1=" + fileaccess::os::encodeName(folder + QStringLiteral("/a.bmp")) + "\r\n"));
    restart();
    EXPECT_EQ(pathField(1)->text(), folder + QStringLiteral("/a.bmp")) << "a first start restores tavi.ini";
    EXPECT_FALSE(QFileInfo::exists(sessionFile())) << "the restore is no change of the user's";

    // The first change since the start, and so the first reason to write a session.
    xField(1)->setText(QStringLiteral("5"));
    ASSERT_TRUE(waitForSessionWrite());
    EXPECT_TRUE(QFileInfo::exists(sessionFile()));

    pathField(1)->setText(folder + QStringLiteral("/b.bmp"));
    // The window is gone before tavi.ini is written, so nothing it stores at closing can land on
    // top. The file then says a.bmp and the session b.bmp, and the next start shows which of them
    // wins.
    mForm.reset();
    ASSERT_TRUE(writeAll(iniPath(),
                         "[tavi]\r\nfile1=" + fileaccess::os::encodeName(folder + QStringLiteral("/a.bmp")) + "\r\n"));
    restart();
    EXPECT_EQ(pathField(1)->text(), folder + QStringLiteral("/b.bmp")) << "the whole skin comes from the session";
    EXPECT_EQ(xField(1)->text(), QStringLiteral("5"));
}

TEST_F(SessionTest, ThePreviewsZoomAndTheWindowsSizeAreBackAtTheNextStart)
{
    ASSERT_TRUE(showActive());
    QApplication::processEvents();
    // Empty, rather than the present size, as long as nothing was changed; so a start without
    // changes leaves no size or zoom to restore.
    EXPECT_FALSE(mForm->keptWindowSize().has_value()) << "shown as it started, it keeps nothing";
    EXPECT_FALSE(mForm->keptZoomFactor().has_value());
    mForm->setPreviewZoom(4);
    const QSize larger = mForm->size() + QSize(120, 80);
    mForm->resize(larger);
    QApplication::processEvents();
    EXPECT_EQ(mForm->keptZoomFactor(), 4);
    EXPECT_EQ(mForm->keptWindowSize(), larger);
    restart();
    EXPECT_EQ(mForm->previewZoom(), 4);
    // The size is compared after the window is shown and its events have run, when the layout has
    // given the panel its share of the room.
    ASSERT_TRUE(showActive());
    QApplication::processEvents();
    EXPECT_EQ(mForm->size(), larger);
    EXPECT_EQ(child("Panel1")->size(), QSize(401 + 120, 313 + 80)) << "the previews take the room again";
}

TEST_F(SessionTest, AnUnreadableSessionIsKeptAsideAndTheStartIsAFirstStart)
{
    const QString folder = pictures();
    // The JSON breaks off before its closing brace, so it cannot be read as a session.
    ASSERT_TRUE(writeAll(sessionFile(), "{\"program\": \"novu-skin-tool\", \"format\": 1"));
    ASSERT_TRUE(writeAll(iniPath(),
                         "[tavi]\r\nfile2=" + fileaccess::os::encodeName(folder + QStringLiteral("/a.bmp")) + "\r\n"));
    restart();
    EXPECT_EQ(pathField(2)->text(), folder + QStringLiteral("/a.bmp"));
    // The bytes are kept as they were under the added .bad, and the original name is free again.
    // The start itself writes no new session, being no change of the user's.
    EXPECT_EQ(fileBytes(sessionFile() + QStringLiteral(".bad")), "{\"program\": \"novu-skin-tool\", \"format\": 1");
    EXPECT_FALSE(QFileInfo::exists(sessionFile()));
    const QString status = child<QLabel>("StatusText")->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("セッションファイル ") + sessionFile())) << status.toStdString();
    EXPECT_TRUE(mErrors.texts.isEmpty()) << "said in the status line, not in a box";
}

TEST_F(SessionTest, ASessionThatCannotBeWrittenIsSaidInTheStatusLineUntilAWriteWorks)
{
    // A valid session is written first, because the file has to exist before it can be made
    // read-only and must be readable for the restart.
    ASSERT_TRUE(writeAll(sessionFile(), sessionfile::encode(Session::of(mForm->project()))));
    ASSERT_TRUE(QFile::setPermissions(sessionFile(), QFile::ReadOwner));
    restart();
    xField(1)->setText(QStringLiteral("9"));
    // A wait that ran out would also be false here, so the next line looks for the file's name in
    // the status to tell a refused write from none.
    ASSERT_FALSE(waitForSessionWrite());
    EXPECT_TRUE(child<QLabel>("StatusText")->text().contains(sessionFile()));
    EXPECT_TRUE(mErrors.texts.isEmpty()) << "no box at every change";

    ASSERT_TRUE(QFile::setPermissions(sessionFile(), QFile::ReadOwner | QFile::WriteOwner));
    // Another change is what brings the next write; giving the permission back does not clear the
    // message by itself.
    xField(1)->setText(QStringLiteral("10"));
    ASSERT_TRUE(waitForSessionWrite());
    EXPECT_EQ(child<QLabel>("StatusText")->text(), QString());
}

// Built on the active-window fixture because these cases look at the keyboard focus, which Qt
// gives to a widget of the active window.
class ProblemsTest : public ActiveWindowTest
{ };

TEST_F(ProblemsTest, ClickingAProblemShowsItsTabAndFocusesItsField)
{
    auto *list = child<QListWidget>("Problems");
    EXPECT_EQ(list->parentWidget(), child("TabSheet1")) << "under the showing tab's preview";
    // Slot 11 belongs to another tab than the one showing, so the click has to change the tab
    // before the field can take the focus.
    const QString wanted = QStringLiteral("スロット 11（歌詞本体）の x 座標: '' は整数ではありません");
    const QList<QListWidgetItem *> found = list->findItems(wanted, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << problemTexts().join(u'\n').toStdString();
    // The item's box is in viewport coordinates and lies outside the viewport while the item is
    // scrolled away, where a click would miss it.
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());

    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), 1);
    EXPECT_EQ(focusName(), QStringLiteral("Edit32"));
    QCoreApplication::processEvents(); // the list follows the tab once the click is over
    EXPECT_EQ(list->parentWidget(), child("TabSheet2"));
    EXPECT_TRUE(list->isVisible());
}

TEST_F(ProblemsTest, FieldsShowTheirProblemsLiveAndTheListNamesThem)
{
    EXPECT_EQ(shownProblem(child<QLineEdit>("Edit32")), QStringLiteral("'' は整数ではありません"));
    typeOver(child<QLineEdit>("Edit32"), QStringLiteral("12"));
    EXPECT_EQ(shownProblem(child<QLineEdit>("Edit32")), QString());
    EXPECT_FALSE(problemTexts().contains(QStringLiteral("スロット 11（歌詞本体）の x 座標: '' は整数ではありません")));
    // A project at its start has eight empty places; one was just filled in, which leaves seven
    // beside the missing pictures.
    EXPECT_EQ(problemTexts().size(), SkinProject::SlotCount + 7) << "19 slots without a picture, 7 places left";
}

class SkinCommandsTest : public SessionTest
{
protected:
    void fillSlotPaths()
    {
        // Slots count from 1 and the list from 0. at() throws if there are fewer good bitmaps than
        // slots.
        for (int n = 1; n <= SkinProject::SlotCount; ++n)
            pathField(n)->setText(goodBitmaps().at(static_cast<std::size_t>(n - 1)).path);
        // Ends this helper alone, which is why the cases wrap the call in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
    }
};

TEST_F(SkinCommandsTest, CombineSaysWhereTheFilesWentAndTheInfoFileBecomesARecentSkin)
{
    ASSERT_NO_FATAL_FAILURE(fillSlotPaths());
    // Edit72 holds the name for both results, so mine gives mine.bmp and mine.txt in the program
    // folder.
    child<QLineEdit>("Edit72")->setText(QStringLiteral("mine"));
    QTest::mouseClick(child("Button1"), Qt::LeftButton);
    ASSERT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
    EXPECT_EQ(child<QLabel>("StatusText")->text(),
              QStringLiteral("結合しました: %1mine.bmp と %1mine.txt").arg(mProgramFolder));
    EXPECT_EQ(mForm->recentSkins(), QStringList{programFile(QStringLiteral("mine.txt"))});
    // The ampersand makes the digit the menu's access key; the path follows it unchanged.
    EXPECT_EQ(child<QAction>("RecentSkin1")->text(), QStringLiteral("&1 ") + programFile(QStringLiteral("mine.txt")));
}

TEST_F(SkinCommandsTest, ANameEditedWhileCombineRunsLeavesTheStatusAndRecentSkinsOnTheFilesWritten)
{
    ASSERT_NO_FATAL_FAILURE(fillSlotPaths());
    child<QLineEdit>("Edit72")->setText(QStringLiteral("mine"));
    // The action runs in the middle of the click on Button1 below, so the field changes after
    // Combine has begun.
    mPump.actAt = 6; // while the slots are copied
    mPump.action = [this] { child<QLineEdit>("Edit72")->setText(QStringLiteral("blue")); };
    QTest::mouseClick(child("Button1"), Qt::LeftButton);
    ASSERT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(programFile(QStringLiteral("mine.txt"))));
    // No file under the new name shows that Combine kept the name it began with. The status and
    // the recent skins have to use that one too, and not read the field again at the end.
    ASSERT_FALSE(QFileInfo::exists(programFile(QStringLiteral("blue.txt"))));
    EXPECT_EQ(child<QLabel>("StatusText")->text(),
              QStringLiteral("結合しました: %1mine.bmp と %1mine.txt").arg(mProgramFolder));
    EXPECT_EQ(mForm->recentSkins(), QStringList{programFile(QStringLiteral("mine.txt"))});
}

TEST_F(SkinCommandsTest, ARecentSkinReopensAsOpenInfoFileDoesAndOutlivesTheRun)
{
    ASSERT_NO_FATAL_FAILURE(fillSlotPaths());
    xField(2)->setText(QStringLiteral("44"));
    QTest::mouseClick(child("Button1"), Qt::LeftButton);
    const QString info = programFile(QStringLiteral("out.txt"));
    // After 44 was written to out.txt, the field and the name are changed, so that reopening has
    // something to bring back. The name out was there from the start, as this case sets none
    // before Combine.
    xField(2)->setText(QStringLiteral("1"));
    child<QLineEdit>("Edit72")->setText(QStringLiteral("other"));

    restart();
    ASSERT_EQ(mForm->recentSkins(), QStringList{info});
    child<QAction>("RecentSkin1")->trigger();
    EXPECT_EQ(xField(2)->text(), QStringLiteral("44"));
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), QStringLiteral("out"));
    EXPECT_EQ(pathField(1)->text(), goodBitmaps().at(0).path) << "slot paths stay, as Open info file leaves them";
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'|').toStdString();

    // One step, as Open info file is.
    child<QAction>("Undo")->trigger();
    EXPECT_EQ(xField(2)->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), QStringLiteral("other"));
}

TEST_F(SkinCommandsTest, ABitmapOpenedAsInfoFileChangesNothingAndIsToldOnce)
{
    const std::vector<SessionEdit> edits = sessionEdits(pictures());
    makeEdits(*mForm, edits);
    mErrors.texts.clear();
    // Counted after the edits, so that a step added by the failed opening would show as a
    // difference.
    const int steps = mForm->undoStack().count();

    // Queued before the click, because the dialog takes its answer while the click is being
    // handled.
    mOd.answers.push_back({goodBitmaps().at(0).path});
    QTest::mouseClick(child("Button22"), Qt::LeftButton);
    EXPECT_EQ(mErrors.texts.size(), 1) << mErrors.texts.join(u'|').toStdString();
    expectEditsShown(edits);
    EXPECT_EQ(mForm->undoStack().count(), steps) << "no step of its own";
    EXPECT_EQ(mForm->recentSkins(), QStringList()) << "what is no skin is no recent skin";
}

TEST_F(SessionTest, EachOpenDialogOffersItsKindOfFileBesideAllFilesAndBrowseStartsInTheBrowseFolder)
{
    const QString folder = pictures();
    mOd.answers.push_back({folder + QStringLiteral("/a.bmp")});
    QTest::mouseClick(browseButton(1), Qt::LeftButton);
    mOd.answers.push_back({}); // Open info file, cancelled
    QTest::mouseClick(child("Button22"), Qt::LeftButton);
    static_cast<QPushButton *>(child("Button2"))->click(); // Split, cancelled
    // Slot 12's button is on another tab, which has to be showing for the mouse click to reach it.
    showTabOf(12);
    QTest::mouseClick(browseButton(12), Qt::LeftButton);

    // Four dialogs in the order asked: browse, info file, split, browse. The size is asserted
    // since the entries are then read by index.
    ASSERT_EQ(mOd.asked.size(), 4U);
    EXPECT_EQ(mOd.asked[0].filters,
              (QStringList{QStringLiteral("画像ファイル (*.bmp *.ico *.emf *.wmf)"),
                           QStringLiteral("すべてのファイル (*)")}));
    EXPECT_EQ(mOd.asked[1].filters,
              (QStringList{QStringLiteral("情報ファイル (*.txt)"), QStringLiteral("すべてのファイル (*)")}));
    EXPECT_EQ(mOd.asked[2].filters,
              (QStringList{QStringLiteral("スキン画像ファイル (*.bmp)"), QStringLiteral("すべてのファイル (*)")}));
    EXPECT_EQ(mOd.asked[3].filters, mOd.asked[0].filters);
    EXPECT_EQ(mOd.asked[3].initialDir, folder + u'/') << "the folder browsed last, not the program folder";
}

TEST_F(SessionTest, ColourDialogStartsOnTheFieldsColourAndTheButtonShowsIt)
{
    auto *button = child<QPushButton>("Button23");
    // Looks at the middle pixel of the button's icon, anew at each call. A button without a
    // picture gives an invalid colour, which the case uses to recognise an empty swatch.
    const auto swatchColour = [button] {
        const QImage swatch = button->icon().pixmap(button->iconSize()).toImage();
        return swatch.isNull() ? QColor() : swatch.pixelColor(swatch.width() / 2, swatch.height() / 2);
    };
    EXPECT_EQ(swatchColour(), QColor(Qt::black)) << "0 is black";
    field(LayoutValue::TitleFontColour)->setText(QStringLiteral("255"));
    // Red sits in the lowest byte of the number, so 255 is pure red.
    EXPECT_EQ(swatchColour(), QColor(255, 0, 0));

    mColors.answers.push_back(QColor(0, 0, 255));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(mColors.startedOn.size(), 1U);
    EXPECT_EQ(mColors.startedOn[0], QColor(255, 0, 0)) << "the field's colour, not black";
    // Blue is the highest of the three bytes: 255 x 65536 = 16711680.
    EXPECT_EQ(field(LayoutValue::TitleFontColour)->text(), QStringLiteral("16711680"));
    EXPECT_EQ(swatchColour(), QColor(0, 0, 255));

    field(LayoutValue::TitleFontColour)->setText(QStringLiteral("blue"));
    EXPECT_FALSE(swatchColour().isValid()) << "no number, no colour";
    mErrors.texts.clear();
    QTest::mouseClick(button, Qt::LeftButton); // cancelled
    ASSERT_EQ(mColors.startedOn.size(), 2U);
    // The text gives no colour to start on, so the dialog falls back to the last one accepted, not
    // to the black the field began with.
    EXPECT_EQ(mColors.startedOn[1], QColor(0, 0, 255)) << "the colour chosen last";
    EXPECT_EQ(field(LayoutValue::TitleFontColour)->text(), QStringLiteral("blue"));
}

TEST_F(SessionTest, EditMenuUndoesAndRedoesAndShowsWhatThereIsToDo)
{
    auto *undo = child<QAction>("Undo");
    auto *redo = child<QAction>("Redo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    xField(5)->setText(QStringLiteral("17"));
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    // The text was set in one go and makes one step, so a single undo returns to the starting 0
    // and leaves nothing more to undo.
    EXPECT_EQ(xField(5)->text(), QStringLiteral("0"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_EQ(xField(5)->text(), QStringLiteral("17"));
}

} // namespace
} // namespace novu::testing
