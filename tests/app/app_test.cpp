// The shell: the About dialog, Exit, Readme, the application title, the error report's form, the
// icons and the files the build puts beside the program.
#include "windowfixture.h"

#include "app/menucommands.h"
#include "app/unit2.h"
#include "skin/errors.h"
#include "skin/infofile.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace novu::testing {

/// Takes the URLs the desktop would have opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // In the order they were opened.
    std::vector<QUrl> urls;
public slots:
    // Must stay a slot taking one QUrl: QDesktopServices calls it by its name, given as a string.
    void open(const QUrl &url) { urls.push_back(url); }
};

namespace {

// Adds the About dialog and the menu's commands to the window that WindowTest sets up.
class ShellTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base's SetUp() returns from that function alone; the macro stops
        // this one too, before mForm is used.
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        // The window is the dialog's parent and deletes it. The dialog comes before the commands,
        // which take a reference to it.
        mAbout = new TForm2(mForm.get());
        new MenuCommands(*mForm, *mAbout, services()); // owned by the window
    }

    // The values go in by position, so their order has to follow the fields of PlatformServices.
    PlatformServices services() { return {mOd, mColors, mErrors, mPump, mShell, mProgramFolder}; }

    TForm2 *mAbout = nullptr;
};

// The dialog's state noted while it is open; the checks on it come after both showings have ended.
struct AboutLook
{
    bool visible = false;
    bool modal = false;
    QString focus;
    QPoint centre;
};

TEST_F(ShellTest, AboutIsModalCentredWithFocusOnOkEveryTime)
{
    ASSERT_TRUE(showActive());
    std::vector<AboutLook> looks;
    bool stillOpenAfterEscape = false;
    // Runs inside the dialog's own event loop, while the trigger() that opened it has not yet
    // returned.
    auto inspectThenClose = [&] {
        QWidget *focus = mAbout->focusWidget();
        looks.push_back({mAbout->isVisible(), QApplication::activeModalWidget() == mAbout,
                         focus ? focus->objectName() : QString(), mAbout->frameGeometry().center()});
        QWidget *ok = mAbout->findChild<QPushButton *>(QStringLiteral("Button1"));
        // Sent to the button, which passes a key it does not use up to the dialog; a plain QDialog
        // would close on it.
        QTest::keyClick(ok, Qt::Key_Escape);
        stillOpenAfterEscape = mAbout->isVisible();
        mAbout->move(0, 0); // the next showing must be centred again
        QTest::keyClick(ok, Qt::Key_Return);
        if (mAbout->isVisible())
            mAbout->done(QDialog::Rejected); // keep a failing test from hanging
    };
    for (int showing = 0; showing < 2; ++showing) {
        // Queued before the trigger, because a modal dialog keeps trigger() from returning until
        // it is closed.
        QTimer::singleShot(0, mAbout, inspectThenClose);
        child<QAction>("About1")->trigger();
        EXPECT_FALSE(mAbout->isVisible()) << "OK closed it, showing " << showing;
        EXPECT_TRUE(stillOpenAfterEscape) << "Escape does nothing";
    }
    // Without both looks the loop below would check too little, or nothing, and still pass.
    ASSERT_EQ(looks.size(), 2u);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    for (const AboutLook &look : looks) {
        EXPECT_TRUE(look.visible);
        EXPECT_TRUE(look.modal);
        EXPECT_EQ(look.focus, QStringLiteral("Button1"));
        // Allows for rounding to whole pixels: a centre off by 1 across and 1 down gives 2 and
        // passes, 2 and 1 gives 3 and fails.
        EXPECT_LE((look.centre - screenCentre).manhattanLength(), 2);
    }
}

TEST_F(ShellTest, AboutShowsPictureNameAndVersion)
{
    EXPECT_EQ(mAbout->windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(mAbout->size(), QSize(184, 143));
    EXPECT_EQ(mAbout->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("NOVU用SKIN作成TooL"));
    EXPECT_EQ(mAbout->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Ver0.82β"));
    auto *picture = mAbout->findChild<QLabel *>(QStringLiteral("Image1"));
    EXPECT_EQ(picture->geometry(), QRect(8, 8, 32, 32));
    // In the dialog's coordinates: the button ends at 104 + 75 = 179 across and 104 + 25 = 129
    // down, inside 184 by 143.
    EXPECT_EQ(mAbout->findChild<QPushButton *>(QStringLiteral("Button1"))->geometry(), QRect(104, 104, 75, 25));
    EXPECT_FALSE(mAbout->isVisible()) << "made hidden";
}

TEST_F(ShellTest, ExitClosesTheWindowAndEndsTheEventLoop)
{
    ASSERT_TRUE(showActive());
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    // Ends the loop after ten seconds if Exit does not, so that a failure is reported instead of a
    // hang.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        QCoreApplication::quit();
    });
    guard.start(10000);
    QAction *exit = child<QAction>("Exit1");
    // Triggered from within the running loop, since a quit requested before exec() would have no
    // effect.
    QTimer::singleShot(0, mForm.get(), [exit] { exit->trigger(); });
    QApplication::exec();
    EXPECT_FALSE(guardFired) << "the event loop ended when the window closed";
    EXPECT_FALSE(mForm->isVisible());
}

TEST(ReadmeTest, OpensReadmeFromTheCurrentFolderWithTheDesktop)
{
    QTemporaryDir folder;
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    const QString start = QDir::currentPath();
    ScriptedOpenDialog od;
    ScriptedColorDialog colours;
    RecordingErrorReport errors;
    ScriptedPump pump;
    Shell shell; // the real one; the desktop's handler is stubbed below
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    {
        // Declared before the form, as are the stubs it refers to, so they outlive the window that
        // uses them.
        const PlatformServices services{od, colours, errors, pump, shell, folder.path() + u'/'};
        TForm1 form(services);
        new MenuCommands(form, *new TForm2(&form), services); // both owned by the window
        QDir::setCurrent(folder.path());
        form.findChild<QAction *>(QStringLiteral("ReadmeR1"))->trigger();

        // A file chosen in the open dialog moves the current folder, and the read-me with it.
        QDir(folder.path()).mkdir(QStringLiteral("elsewhere"));
        const QString info = folder.filePath(QStringLiteral("elsewhere/skin.txt"));
        // an untouched skin: nothing to report
        ASSERT_TRUE(writeAll(info, infofile::encode(SkinProject(), ReadStats())));
        // The scripted dialog's answer to the next opening: this one file.
        od.answers.push_back({info});
        form.findChild<QAction *>(QStringLiteral("O1"))->trigger();
        form.findChild<QAction *>(QStringLiteral("ReadmeR1"))->trigger();
    }
    // The handler goes while the catcher it points to still exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDir::setCurrent(start);

    ASSERT_EQ(catcher.urls.size(), 2u);
    // Only the address is compared; the test puts no readme.txt in either folder.
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(folder.filePath(QStringLiteral("readme.txt"))));
    EXPECT_EQ(catcher.urls[1], QUrl::fromLocalFile(folder.filePath(QStringLiteral("elsewhere/readme.txt"))));
    EXPECT_TRUE(errors.texts.isEmpty()) << "the read-me command reports nothing of its own";
}

struct TitleCase
{
    const char *program;
    const char *title;
};

// Lets GoogleTest name a failing row by its program instead of dumping the struct's bytes.
void PrintTo(const TitleCase &row, std::ostream *os)
{
    *os << row.program;
}

class DefaultTitle : public ::testing::TestWithParam<TitleCase>
{ };

TEST_P(DefaultTitle, IsTheFileNameUpToItsFirstDotWithTheRestLowered)
{
    // "C:/tools/MyApp.exe" loses its folder, then what follows the first dot, leaving "MyApp"; the
    // first letter stays and the rest is lowered, giving "Myapp".
    EXPECT_EQ(defaultApplicationTitle(QLatin1String(GetParam().program)), QLatin1String(GetParam().title));
}

// The last two rows hold the edge cases: a dot in a folder's name does not cut the title, and a
// small first letter is not raised.
INSTANTIATE_TEST_SUITE_P(Names, DefaultTitle,
                         ::testing::Values(TitleCase{"/usr/lib/novu-skin-tool/novu-skin-tool", "novu-skin-tool"},
                                           TitleCase{"C:/tools/MyApp.exe", "Myapp"}, TitleCase{"Skin.Tool.EXE", "Skin"},
                                           TitleCase{"/opt/a.b/NOVU", "Novu"},
                                           TitleCase{"/opt/a.b/xNOVU.bin", "xnovu"}));

TEST(ErrorReportTest, ShowsTheTextWithTheReportsDotUnderTheTitle)
{
    RecordingErrorReport report;
    report.show(QStringLiteral("ファイル a.ini に書き込めません"));
    report.show(QStringLiteral("done."));
    report.show(std::make_exception_ptr(IoError(QStringLiteral("x"))));
    report.show(std::make_exception_ptr(std::runtime_error("plain")));
    // A dot is added only where the text has none at its end, so "done." does not become "done..".
    // An exception gives its message under the same rule, whether it is the program's own type or
    // a standard one.
    EXPECT_EQ(report.texts,
              (QStringList{QStringLiteral("ファイル a.ini に書き込めません."), QStringLiteral("done."),
                           QStringLiteral("x."), QStringLiteral("plain.")}));
    EXPECT_EQ(report.titles, QStringList(4, QStringLiteral("novu-skin-tool")));
}

/// The bit count an icon file's first image is stored with.
int iconBitCount(const QString &path)
{
    const QByteArray bytes = fileBytes(path);
    // The sum, 36, is right only for an icon with a single entry whose image follows at once and
    // starts with a bitmap header, not a PNG.
    const int offset = 6 + 16 + 14; // directory, entry, then the image header up to biBitCount
    // The field has two bytes, low one first, and the usual counts up to 32 fit in the low one. A
    // file too short to hold both gives -1, which equals no expected count.
    return bytes.size() > offset + 1 ? static_cast<unsigned char>(bytes[offset]) : -1;
}

TEST(IconTest, ApplicationIconIs16ColoursAboutPicture256)
{
    EXPECT_EQ(QImage(QStringLiteral(":/novu/mainicon.ico")).size(), QSize(32, 32));
    EXPECT_EQ(QImage(QStringLiteral(":/novu/about.ico")).size(), QSize(32, 32));
    EXPECT_EQ(iconBitCount(QStringLiteral(":/novu/mainicon.ico")), 4);
    EXPECT_EQ(iconBitCount(QStringLiteral(":/novu/about.ico")), 8);
}

TEST(BuildTest, ReadmeLiesBesideTheProgram)
{
    EXPECT_TRUE(QFile::exists(QStringLiteral(NOVU_PROGRAM_DIR "/readme.txt")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(NOVU_PROGRAM_DIR "/" NOVU_PROGRAM_NAME)));
}

} // namespace
} // namespace novu::testing

#include "app_test.moc"
