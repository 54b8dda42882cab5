// The window's Combine and novu-skin combine of the same values write the same two files: the real
// window is filled in through its widgets and combines into its program folder, then the real
// executable combines the same pictures with the values the window left behind.
#include "keyinput.h"
#include "toolrun.h"
#include "windowfixture.h"

#include <QFile>

namespace novu::testing {
namespace {

using clitest::runTool;
using clitest::slotPictures;
using clitest::ToolRun;

class WindowAndToolTest : public WindowTest
{
protected:
    /// The window's values, typed into its fields; the title colour comes from the colour button.
    void fillInTheWindow()
    {
        ASSERT_TRUE(showActive());
        for (int n = 1; n <= SkinProject::SlotCount; ++n)
            typeOver(pathField(n), mPictures.at(n - 1));
        static const struct
        {
            const char *field;
            const char *text;
        } typed[] = {
            {"Edit11", "abc"},  // slot 1's x, no number: kept as typed
            {"Edit32", " 12"},  // slot 11's x
            {"Edit44", "+5"},   // slot 15's x
            {"Edit57", "-20"},  // slot 19's y
            {"Edit58", "左"},   // the list name's left, not in ASCII
            {"Edit62", ""},     // the list name's width, emptied
            {"Edit70", "$C"},   // the title's font size, in hex
            {"Edit75", "-20"},  // the title's width
            {"Edit72", "skin"}, // the output name
        };
        for (const auto &row : typed)
            typeOver(child<QLineEdit>(row.field), QString::fromUtf8(row.text));
        mColors.answers.push_back(QColor(255, 0, 0));
        QTest::mouseClick(child("Button23"), Qt::LeftButton);
    }

    QStringList mPictures = slotPictures();
};

TEST_F(WindowAndToolTest, CombineOfTheSameValuesWritesTheSameFiles)
{
    ASSERT_NO_FATAL_FAILURE(fillInTheWindow());
    mErrors.texts.clear(); // the half-typed paths and numbers were refused on the way
    QTest::mouseClick(child("Button1"), Qt::LeftButton);
    ASSERT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();

    const QString info = programFile(QStringLiteral("skin.txt"));
    const QList<QByteArray> lines = fileBytes(info).split('\n');
    ASSERT_EQ(lines.size(), 96) << "95 lines, each ended by CR LF";
    // The typed values did reach the file, so the tool below has more than defaults to copy.
    EXPECT_EQ(lines[20], " 12\r");
    EXPECT_EQ(lines[76], "\x8d\xb6\r") << "左 in code page 932";
    EXPECT_EQ(lines[88], "$C\r");
    EXPECT_EQ(lines[89], "255\r") << "the colour button's red";
    EXPECT_EQ(lines[94], "skin\r");

    // The pictures as arguments, or as the window stored them in its settings file while typing.
    const QString settings = programFile(QStringLiteral("tavi.ini"));
    const struct
    {
        const char *name;
        QStringList args;
    } runs[] = {
        {"pictures", QStringList{QStringLiteral("--output"), QStringLiteral("skin")} + mPictures},
        {"settings", {QStringLiteral("--settings"), settings}},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        const QString folder = programFile(QLatin1String(run.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const ToolRun tool = runTool(
            QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), folder, QStringLiteral("--info"), info}
            + run.args);
        ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
        for (const QString &file : {QStringLiteral("skin.bmp"), QStringLiteral("skin.txt")}) {
            const QByteArray expected = fileBytes(programFile(file));
            ASSERT_FALSE(expected.isEmpty()) << file.toStdString();
            EXPECT_TRUE(fileBytes(folder + u'/' + file) == expected) << file.toStdString() << " differs";
        }
    }
}

} // namespace
} // namespace novu::testing
