// The window as program start leaves it: Qt's menus and boxes in the window font, every field of
// the layout's sizes showing three digits whole, the focus shown from the start, and a missing
// Japanese font told once.
#include "../platform/editshots.h"
#include "posixonly.h"
#include "windowfixture.h"

#include "app/menucommands.h"
#include "app/unit2.h"
#include "platform/applicationlook.h"
#include "platform/editbox.h"
#include "platform/windowfont.h"

#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStyleOption>
#include <QTimer>

#include <map>

namespace novu::testing {
namespace {

/// The window made after the program's start-up look, in the locale the test chooses.
class LookTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // The look comes before the fixture's window, because the tests check a window made under
        // it.
        prepareApplicationLook();
        WindowTest::SetUp();
    }

    void TearDown() override
    {
        // The fixture's own clean-up runs first. Then the default locale goes back before the
        // translations are installed again, because installQtTranslations follows the default
        // locale. In the other order, a test's Hebrew would stay installed for the tests that run
        // after it.
        WindowTest::TearDown();
        QLocale::setDefault(mSavedLocale);
        installQtTranslations();
    }

    // Filled when the fixture object is constructed, before any test body can change the
    // process-wide default locale.
    const QLocale mSavedLocale;
};

// The state a style would be given to draw the widget. initFrom sets State_HasFocus from the
// widget itself, but State_KeyboardFocusChange from an attribute of its window, so the two flags
// can differ.
QStyle::State stateOf(QWidget *widget)
{
    QStyleOption option;
    option.initFrom(widget);
    return option.state;
}

TEST_F(LookTest, EveryFieldOfTheLayoutsSizesShowsThreeDigitsOrAMinusAndTwoWhole)
{
    std::map<std::pair<int, int>, int> fieldsOfSize;
    for (QLineEdit *field : mForm->findChildren<QLineEdit *>()) {
        const QSize size = field->size();
        // Only the small number-sized fields count. Anything of another height, or wider than 49
        // pixels, is left out of both the tally and the checks.
        if (size.height() != 20 || size.width() > 49)
            continue;
        ++fieldsOfSize[{size.width(), size.height()}];
        ASSERT_NE(qobject_cast<EditBox *>(field), nullptr) << field->objectName().toStdString() << " is no EditBox";
        // A field of the same place, size and font: the window's own frames a field whose text is
        // no number (the empty text, here) in the problem colour, which is no part of the text.
        EditBox box(field->parentWidget());
        box.setGeometry(field->geometry());
        box.setFont(field->font());
        // Both texts are three characters long: the widest kind of positive value and a negative
        // one with two digits.
        for (const QString &text : {QStringLiteral("888"), QStringLiteral("-88")}) {
            // Two things are checked. The shown columns must be as wide as the text's full ink, so
            // that no column is cut off, and they must lie inside the text area, so that none runs
            // under the frame.
            const Columns shown = shownColumns(&box, text);
            EXPECT_EQ(shown.width(), inkWidth(text, box.font()))
                << field->objectName().toStdString() << " cuts " << text.toStdString();
            EXPECT_GE(shown.first, box.textArea().left()) << field->objectName().toStdString();
            EXPECT_LE(shown.last, box.textArea().right()) << field->objectName().toStdString();
        }
    }
    // 38 coordinate fields and 17 layout value fields of 25 pixels, the font colour field of 49.
    EXPECT_EQ(fieldsOfSize, (std::map<std::pair<int, int>, int>{{{25, 20}, 55}, {{49, 20}, 1}}));
}

TEST_F(LookTest, FocusOnCombineIsShownFromTheStart)
{
    // QApplication::focusWidget() is null while no window of the program is active, so the window
    // must be active before the focus can be asked for.
    ASSERT_TRUE(showActive());
    auto *combine = child<QPushButton>("Button1");
    ASSERT_EQ(QApplication::focusWidget(), combine);
    EXPECT_TRUE(stateOf(combine) & QStyle::State_HasFocus);
    EXPECT_TRUE(stateOf(combine) & QStyle::State_KeyboardFocusChange) << "the style draws the cue";
    const QImage focused = shotOf(combine);

    // The picture with the focus was taken first and serves as the reference for both comparisons.
    // The mouse is given as the reason because styles may show the cue only for focus moved by the
    // keyboard.
    child<QLineEdit>("Edit72")->setFocus(Qt::MouseFocusReason);
    EXPECT_NE(shotOf(combine), focused) << "the focused button looks different";
    combine->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(shotOf(combine), focused) << "the cue comes back with the focus, also by the mouse";
}

TEST_F(LookTest, AboutShowsTheFocusOnOk)
{
    auto *about = new TForm2(mForm.get());
    new MenuCommands(*mForm, *about, {mOd, mColors, mErrors, mPump, mShell, mProgramFolder}); // owned by the window
    ASSERT_TRUE(showActive());
    bool seen = false;
    // Queued before the menu action is triggered, since the trigger returns only when the box is
    // closed. The timer fires inside the box's own event loop, looks at the focus there and closes
    // the box. If the box never ran, seen would stay false and the last check would fail.
    QTimer::singleShot(0, about, [&] {
        auto *ok = about->findChild<QPushButton *>(QStringLiteral("Button1"));
        // A missing button leaves seen false, and the && in the next check then keeps stateOf from
        // being called with null.
        seen = ok && about->focusWidget() == ok;
        EXPECT_TRUE(seen && (stateOf(ok) & QStyle::State_KeyboardFocusChange)) << "the style draws the cue";
        about->done(QDialog::Rejected);
    });
    child<QAction>("About1")->trigger();
    EXPECT_TRUE(seen) << "OK had the focus";
}

TEST_F(LookTest, MenusAndAboutUseTheWindowFont)
{
    // QFontInfo gives the family actually found on this machine, not the one asked for, so both
    // sides are compared after any font substitution.
    const QString family = QFontInfo(windowFont()).family();
    for (const char *name : {"File1", "Help1"}) {
        const QFont font = child<QMenu>(name)->font();
        EXPECT_EQ(QFontInfo(font).family(), family) << name;
        EXPECT_EQ(font.pixelSize(), 12) << name;
    }
    EXPECT_EQ(QFontInfo(mForm->menuBar()->font()).family(), family);
    TForm2 about(mForm.get());
    EXPECT_EQ(QFontInfo(about.findChild<QLabel *>(QStringLiteral("Label1"))->font()).family(), family);
}

TEST_F(LookTest, WindowAndItsMenusStayLeftToRightInARightToLeftLanguage)
{
    QLocale::setDefault(QLocale(QStringLiteral("he_IL")));
    installQtTranslations();
    // Without this the checks below would prove nothing, since a left-to-right application gives
    // left-to-right widgets anyway.
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    mForm->show();
    EXPECT_EQ(mForm->layoutDirection(), Qt::LeftToRight);
    // A menu is a window of its own, and Qt does not pass a layout direction on to child windows,
    // so the menus are checked apart from the form.
    for (const char *name : {"File1", "Help1"})
        EXPECT_EQ(child<QMenu>(name)->layoutDirection(), Qt::LeftToRight) << name;
    EXPECT_EQ(child<QLineEdit>("Edit1")->layoutDirection(), Qt::LeftToRight);
}

TEST_F(LookTest, MissingJapaneseFontIsToldOnceOnStandardErrorAndInTheBox)
{
    ::testing::internal::CaptureStderr();
    // A list with one family must report nothing. Standard error is captured over both calls, so
    // the exact comparisons below would also catch a message from this one.
    EXPECT_FALSE(reportMissingJapaneseFont(mErrors, {QStringLiteral("IPAPGothic")}));
    EXPECT_TRUE(reportMissingJapaneseFont(mErrors, {}));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mErrors.texts, QStringList{missingJapaneseFontText()});
    EXPECT_EQ(QString::fromStdString(err), QStringLiteral("novu-skin-tool: ") + missingJapaneseFontText() + u'\n');
    EXPECT_TRUE(missingJapaneseFontText().contains(QStringLiteral("fonts-ipafont-gothic")));
}

TEST(ProgramStartTest, WithoutAJapaneseFontTheProgramSaysSoAndGoesOn)
{
    NOVU_POSIX_ONLY("Fontconfig, through which the test hides the Japanese fonts");
    // The real program in a folder of its own, seeing only the Latin fonts.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The program runs from a copy, so that files it keeps beside itself land in the temporary
    // folder and go away with it.
    const QString program = folder.filePath(QStringLiteral("novu-skin-tool"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(NOVU_PROGRAM_DIR "/novu-skin-tool"), program));
    const QString config = folder.filePath(QStringLiteral("fonts.conf"));
    // This configuration names a single font folder, and its cache is in the temporary folder too,
    // so the fonts and cache of the user running the test play no part.
    ASSERT_TRUE(writeAll(config,
                         QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                        "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                                        "<cachedir>%1</cachedir></fontconfig>\n")
                             .arg(folder.filePath(QStringLiteral("cache")))
                             .toUtf8()));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted());
    QString err;
    const QString told = QStringLiteral("novu-skin-tool: ") + missingJapaneseFontText();
    // At most 60 rounds of up to 500 ms, about 30 seconds. The loop ends sooner when the message
    // is complete or the program has exited. The text is gathered in err because it may arrive in
    // pieces.
    for (int wait = 0; wait < 60 && !err.contains(told) && process.state() == QProcess::Running; ++wait) {
        process.waitForReadyRead(500);
        err += QString::fromLocal8Bit(process.readAllStandardError());
    }
    // Read before the kill, after which the process would no longer count as running.
    const bool stillRunning = process.state() == QProcess::Running; // the box waits for OK
    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(err.contains(told)) << err.toStdString();
    EXPECT_EQ(err.count(told), 1);
    EXPECT_TRUE(stillRunning);
}

} // namespace
} // namespace novu::testing
