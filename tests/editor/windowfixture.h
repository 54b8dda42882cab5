#pragma once

// The real main window over scripted platform services and a temporary program folder, for the
// window's and the shell's tests.

#include "editor/unit1.h"
#include "platform/services.h"
#include "qtprinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>


namespace novu::testing {

/// A file's bytes; a test fails when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

/// A control's name: a kind word and a number ("Edit", 11).
inline QString name(const char *kind, int number)
{
    return QLatin1String(kind) + QString::number(number);
}


/// An open dialog whose user's answers are scripted; records each question asked.
class ScriptedOpenDialog : public OpenDialog
{
public:
    struct Question
    {
        QString initialDir;
        QString initialName;
    };
    std::deque<QStringList> answers; ///< an empty list (or none left) is a cancel
    std::vector<Question> asked;

protected:
    QStringList ask(QWidget *, const QString &initialDir, const QString &initialName) override
    {
        asked.push_back({initialDir, initialName});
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

protected:
    QColor ask(QWidget *, const QColor &) override
    {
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
    RecordingErrorReport() : ErrorReport(QStringLiteral("novu-skin-tool")) {}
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
        ASSERT_TRUE(mFolder.isValid());
        mStartFolder = QDir::currentPath();
        mProgramFolder = mFolder.path() + u'/';
        mForm = std::make_unique<TForm1>(
            PlatformServices{mOd, mColors, mErrors, mPump, mShell, mProgramFolder});
    }

    void TearDown() override
    {
        mForm.reset();
        QDir::setCurrent(mStartFolder);
    }

    /// Shows the window and makes it the active one, so keys reach its focus widget.
    void showActive()
    {
        mForm->show();
        mForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mForm.get()));
    }

    template <class W = QWidget>
    W *child(const char *name) const
    {
        W *w = mForm->findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << "no control named " << name;
        return w;
    }

    QString focusName() const
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("(none)");
    }

    QString programFile(const QString &name) const { return mProgramFolder + name; }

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

} // namespace novu::testing
