#pragma once

// The real main window over scripted platform services and a temporary program folder, for the
// window's and the shell's tests.

#include "corpus.h"
#include "editor/formlayout.h"
#include "editor/textareaelement.h"
#include "editor/unit1.h"
#include "mouseinput.h"
#include "platform/editbox.h"
#include "platform/picturebox.h"
#include "platform/services.h"
#include "qtprinters.h"
#include "skin/inifile.h"
#include "skin/osfiles.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace novu::testing {

/// A control's name: a kind word and a number ("Edit", 11).
inline QString name(const char *kind, int number)
{
    return QLatin1String(kind) + QString::number(number);
}

/// Raised when a test names a control the window lacks: GoogleTest reports it as the test's
/// failure, with the message, and the test stops there.
struct MissingControl : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// The control of that name and kind under root. A missing one throws MissingControl, whose
/// message lists the controls of that kind that do exist.
template <class W> W *findControl(const QObject &root, const QString &name)
{
    if (W *found = root.findChild<W *>(name))
        return found;
    QStringList present;
    for (const W *w : root.findChildren<W *>())
        if (!w->objectName().isEmpty())
            present << w->objectName();
    throw MissingControl("no " + std::string(W::staticMetaObject.className()) + " named " + name.toStdString()
                         + "; there are: " + present.join(QStringLiteral(", ")).toStdString());
}

/// An open dialog whose user's answers are scripted; records each question asked.
class ScriptedOpenDialog : public OpenDialog
{
public:
    struct Question
    {
        QString initialDir;
        QString initialName;
        QStringList filters;
    };
    std::deque<QStringList> answers; ///< an empty list (or none left) is a cancel
    std::vector<Question> asked;

protected:
    QStringList ask(QWidget *, const QString &initialDir, const QString &initialName) override
    {
        asked.push_back({initialDir, initialName, filters()});
        if (answers.empty())
            return {};
        QStringList answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class ScriptedColorDialog : public ColorDialog
{
public:
    std::deque<QColor> answers;
    std::vector<QColor> startedOn; ///< the colour each showing started on

protected:
    QColor ask(QWidget *, const QColor &initial) override
    {
        startedOn.push_back(initial);
        if (answers.empty())
            return {};
        QColor answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

/// Records every report instead of showing a box.
class RecordingErrorReport : public ErrorReport
{
public:
    RecordingErrorReport() : ErrorReport(QStringLiteral("novu-skin-tool")) { }
    QStringList texts;
    QStringList titles;

protected:
    void present(QWidget *, const QString &title, const QString &text) override
    {
        titles << title;
        texts << text;
    }
};

/// Counts the turns of the event loop and runs a scripted action at a chosen one, as a user's
/// click arriving in the middle of a command would.
class ScriptedPump : public EventPump
{
public:
    int turns = 0;
    int actAt = -1;
    std::function<void()> action;

    void pump() override
    {
        ++turns;
        if (turns == actAt && action)
            action();
        QCoreApplication::processEvents();
    }
};

/// The shell with the document handed over recorded instead of opened.
class RecordingShell : public Shell
{
public:
    std::vector<QUrl> opened;

protected:
    void open(const QUrl &url) override { opened.push_back(url); }
};

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mFolder.isValid()) << "no temporary program folder: " << mFolder.errorString().toStdString();
        mStartFolder = QDir::currentPath();
        mProgramFolder = mFolder.path() + u'/';
        mForm = std::make_unique<TForm1>(PlatformServices{mOd, mColors, mErrors, mPump, mShell, mProgramFolder});
    }

    void TearDown() override
    {
        mForm.reset();
        QDir::setCurrent(mStartFolder);
    }

    /// Shows the window and makes it the active one, so keys reach its focus widget.
    [[nodiscard]] ::testing::AssertionResult showActive()
    {
        mForm->show();
        mForm->activateWindow();
        if (!QTest::qWaitForWindowActive(mForm.get()))
            return ::testing::AssertionFailure() << "the window did not become active";
        return ::testing::AssertionSuccess();
    }

    /// A control of the window by name (see findControl for one that is missing).
    template <class W = QWidget> W *child(const QString &name) const { return findControl<W>(*mForm, name); }
    template <class W = QWidget> W *child(const char *name) const { return child<W>(QLatin1String(name)); }

    // A slot's controls and a layout value's field, as the window names them.
    static const formlayout::SlotControls &slotControls(int n)
    {
        return formlayout::SlotControlNames.at(static_cast<std::size_t>(n - 1));
    }
    QLineEdit *pathField(int n) const { return child<QLineEdit>(slotControls(n).path); }
    QLineEdit *xField(int n) const { return child<QLineEdit>(slotControls(n).xField); }
    QLineEdit *yField(int n) const { return child<QLineEdit>(slotControls(n).yField); }
    QPushButton *browseButton(int n) const { return child<QPushButton>(slotControls(n).browse); }
    PictureBox *image(int n) const { return child<PictureBox>(slotControls(n).image); }
    /// A slot's x and y as its fields show them, read as numbers.
    QPoint coordinates(int n) const { return {xField(n)->text().toInt(), yField(n)->text().toInt()}; }
    QLineEdit *field(LayoutValue v) const { return child<QLineEdit>(formlayout::fieldOf(v).name); }

    /// Shows the tab of slot n's row at once, without a click.
    void showTabOf(int n) const
    {
        child<QTabWidget>("PageControl1")->setCurrentIndex(static_cast<int>(SkinProject::slot(n).page));
    }

    /// Builds the window again over the same program folder, so its start-up sees the files as
    /// they are now.
    void restart()
    {
        mForm.reset();
        mForm = std::make_unique<TForm1>(PlatformServices{mOd, mColors, mErrors, mPump, mShell, mProgramFolder});
    }

    /// What the problems list under the preview names, in its order.
    QStringList problemTexts() const
    {
        QStringList texts;
        auto *list = child<QListWidget>("Problems");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    /// The problem a field shows: its tooltip while its frame is tinted; empty when it shows none.
    QString shownProblem(QLineEdit *field) const
    {
        auto *box = qobject_cast<EditBox *>(field);
        if (!box)
            throw MissingControl(field->objectName().toStdString() + " is no EditBox");
        return box->tint().isValid() ? field->toolTip() : QString();
    }

    QString focusName() const
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("(none)");
    }

    /// How the title frame draws: its size, sample, font and colour.
    const TextAreaLook &titleLook() const
    {
        return static_cast<TextAreaElement<QLabel> *>(child<QLabel>("Label86"))->look();
    }

    /// Writes into the fields the places and sizes the form gave the preview elements before the
    /// fields and the preview agreed from the start, for the tests that drag those scenes.
    void placeAsTheForm() const
    {
        SkinProject &project = mForm->project();
        for (int n = 1; n <= SkinProject::SlotCount; ++n) {
            const QPoint at = formlayout::ImagePlaces.at(static_cast<std::size_t>(n - 1));
            project.setCoord(2 * n - 1, QString::number(at.x()));
            project.setCoord(2 * n, QString::number(at.y()));
        }
        for (const LayoutValueRow &row : LayoutValueRows) {
            const QRect box = formlayout::placeOf(row.area).box;
            const int value[] = {box.x(), box.y(), box.width(), box.height()};
            if (row.property <= AreaProperty::Height)
                project.setValue(row.value, QString::number(value[static_cast<int>(row.property)]));
        }
    }

    QString programFile(const QString &name) const { return mProgramFolder + name; }
    QString iniPath() const { return programFile(QStringLiteral("tavi.ini")); }

    /// The stored value of a key of the settings file's section "tavi", or nothing when the file
    /// or the key is missing.
    std::optional<QString> stored(const char *key) const
    {
        if (!QFileInfo::exists(iniPath()))
            return std::nullopt;
        const auto value = IniFile(fileBytes(iniPath())).value("tavi", key);
        return value ? std::optional<QString>(novu::fileaccess::os::decodeName(*value)) : std::nullopt;
    }

    /// A copy of a good corpus bitmap under the program folder, in `folder` (made when missing).
    QString copyOf(const char *corpusName, const QString &folder, const QString &as) const
    {
        const QString dir = programFile(folder);
        EXPECT_TRUE(QDir().mkpath(dir));
        const QString path = dir + u'/' + as;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(corpusBitmap(corpusName).path, path)) << path.toStdString();
        return path;
    }

    QTemporaryDir mFolder;
    QString mProgramFolder;
    QString mStartFolder;
    ScriptedOpenDialog mOd;
    ScriptedColorDialog mColors;
    RecordingErrorReport mErrors;
    ScriptedPump mPump;
    RecordingShell mShell;
    std::unique_ptr<TForm1> mForm;
};

/// The window shown and active, with a pointer over it: for the tests that click, drag and press
/// keys as a user does.
class ActiveWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        ASSERT_TRUE(showActive());
        mPointer.emplace(mForm.get());
    }

    void TearDown() override
    {
        if (mPointer)
            mPointer->letGo();
        WindowTest::TearDown();
    }

    Pointer &pointer() { return *mPointer; }

    /// Shows a tab as the user does, by clicking it, so the tab control's change event runs.
    [[nodiscard]] ::testing::AssertionResult clickTab(int tab)
    {
        QTabBar *bar = child<QTabWidget>("PageControl1")->tabBar();
        pointer().click(bar, bar->tabRect(tab).center());
        if (child<QTabWidget>("PageControl1")->currentIndex() != tab)
            return ::testing::AssertionFailure() << "tab " << tab << " did not show";
        return ::testing::AssertionSuccess();
    }

    std::optional<Pointer> mPointer;
};

} // namespace novu::testing
