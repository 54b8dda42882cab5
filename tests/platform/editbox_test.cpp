// The single-line edit: the widest numbers of a field's size show whole inside its frame, and
// neither the narrow margins nor long scrolled texts change the frame.
#include "editshots.h"
#include "platform/editbox.h"
#include "platform/windowfont.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace novu::testing {
namespace {

/// A form with the window's look holding edits.
class EditBoxTest : public ::testing::Test
{
protected:
    // The look goes onto the form before any edit exists, so the children made later by editOf
    // start out under it.
    EditBoxTest() { applyFormLook(&mForm); }

    // Makes an edit of exactly the given size as a child of mForm, which owns it and deletes it
    // along with the fixture.
    EditBox *editOf(QSize size)
    {
        auto *edit = new EditBox(&mForm);
        edit->setGeometry(QRect(QPoint(8, 8), size));
        return edit;
    }

    QWidget mForm;
};

struct FitCase
{
    const char *name;
    QSize size;
    const char *text;
};

void PrintTo(const FitCase &row, std::ostream *os)
{
    *os << row.name;
}

class FieldFit : public EditBoxTest, public ::testing::WithParamInterface<FitCase>
{ };

TEST_P(FieldFit, ShowsTheWholeTextInsideTheFrameWithTheCaretAtEitherEnd)
{
    const FitCase &row = GetParam();
    EditBox *edit = editOf(row.size);
    const QString text = QLatin1String(row.text);
    // Measured in the edit's own font, letter spacing included, so both widths come from the same
    // glyphs at the same distances.
    const int ink = inkWidth(text, edit->font());
    // Without ink both widths would be 0 and the comparison below would pass on nothing.
    ASSERT_GT(ink, 0) << "the text draws nothing in the window font";
    const QRect area = edit->textArea(); // the inside of the style's frame
    for (const bool atStart : {false, true}) {
        // A digit cut off at either side makes the shown run narrower than the ink drawn alone.
        const Columns shown = shownColumns(edit, text, atStart);
        EXPECT_EQ(shown.width(), ink) << (atStart ? "caret at the start" : "caret at the end");
        EXPECT_GE(shown.first, area.left());
        // Both ends are inclusive: Columns::last is the last differing column and QRect::right()
        // is left + width - 1.
        EXPECT_LE(shown.last, area.right());
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutSizes, FieldFit,
                         ::testing::Values(FitCase{"Coordinate888", {25, 20}, "888"},
                                           FitCase{"CoordinateMinus88", {25, 20}, "-88"},
                                           FitCase{"Colour888", {49, 20}, "888"},
                                           FitCase{"ColourMinus88", {49, 20}, "-88"}),
                         [](const auto &info) { return std::string(info.param.name); });

/// The pixels of a shot outside a rectangle, the rest painted over.
QImage outside(QImage shot, const QRect &inside)
{
    QPainter painter(&shot);
    painter.fillRect(inside, Qt::magenta);
    return shot;
}

TEST_F(EditBoxTest, FrameIsThatOfAnyLineEditUnfocusedAndFocused)
{
    mForm.resize(200, 100);
    EditBox *edit = editOf({25, 20});
    auto *plain = new QLineEdit(&mForm);
    plain->setGeometry(60, 8, 25, 20);
    // One rectangle serves both shots, because the two edits have the same size and it is relative
    // to the widget.
    const QRect area = edit->textArea();
    EXPECT_EQ(outside(shotOf(edit), area), outside(shotOf(plain), area)) << "unfocused";

    mForm.show();
    mForm.activateWindow();
    // A widget gets keyboard focus only in an active window, so the focused shots have to wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mForm));
    edit->setFocus();
    // Taken before the plain edit gets the focus, since only one of the two can hold it at a time.
    const QImage editFocused = shotOf(edit);
    plain->setFocus();
    EXPECT_EQ(outside(editFocused, area), outside(shotOf(plain), area)) << "focused";
}

TEST_F(EditBoxTest, TintColoursTheWholeFrameAndOnlyIt)
{
    EditBox *edit = editOf({25, 20});
    edit->setText(QStringLiteral("12"));
    const QRect area = edit->textArea();
    const QImage plain = shotOf(edit);
    edit->setTint(Qt::red);
    const QImage tinted = shotOf(edit);
    EXPECT_EQ(tinted.copy(area), plain.copy(area)) << "the text is drawn as ever";
    // In a 25 x 20 edit the last column is 24 and the last row 19: the four corners, then a point
    // along the top and one down the left side.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(24, 0), QPoint(0, 19), QPoint(24, 19), QPoint(12, 0), QPoint(0, 10)})
        EXPECT_EQ(tinted.pixelColor(corner), QColor(Qt::red)) << corner.x() << "," << corner.y();
    // An invalid colour stands for no tint.
    edit->setTint(QColor());
    EXPECT_EQ(shotOf(edit), plain) << "no tint: the style's frame again";
}

// Unfocused, then focused: the frame's sides are repainted as the frame of that state.
TEST_F(EditBoxTest, LongTextScrolledToEitherEndLeavesTheFrameAsItWas)
{
    EditBox *edit = editOf({25, 20});
    const QRect area = edit->textArea();
    for (const bool focused : {false, true}) {
        if (focused) {
            mForm.show();
            mForm.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&mForm));
            edit->setFocus();
        }
        // Empties the edit again and takes a new reference, as the focused frame may look
        // different from the unfocused one.
        edit->clear();
        const QImage frame = outside(shotOf(edit), area);
        for (const bool atStart : {false, true}) {
            // Called for its effect: it leaves the text in the edit with the caret at the chosen
            // end. Eleven characters cannot fit 25 pixels, so the edit has to scroll.
            shownColumns(edit, QStringLiteral("-2147483648"), atStart);
            EXPECT_EQ(outside(shotOf(edit), area), frame)
                << (focused ? "focused, " : "unfocused, ") << (atStart ? "caret at the start" : "caret at the end");
        }
    }
}

TEST_F(EditBoxTest, TakesTheFormsFontWithOnlyItsSpacingOwn)
{
    EditBox *edit = editOf({25, 20});
    EXPECT_EQ(QFontInfo(edit->font()).family(), QFontInfo(windowFont()).family());
    EXPECT_EQ(edit->font().pixelSize(), 12);
    QFont larger = windowFont();
    larger.setPixelSize(20);
    mForm.setFont(larger);
    // Qt passes a parent's font on only for the attributes a child has not set itself. An edit
    // that had set a size of its own would stay at 12 here.
    EXPECT_EQ(edit->font().pixelSize(), 20) << "a later change of the form's font reaches the edit";
}

/// Drags data onto an edit and drops it there through real drag and drop events; returns whether
/// the edit took the drop.
bool dropOnto(EditBox *edit, QMimeData *data)
{
    const QPointF at(4, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    // Accepting either event counts as taking the drop, so false means that both were refused.
    return enter.isAccepted() || drop.isAccepted();
}

TEST_F(EditBoxTest, DroppedFilesLeaveTheTextAndGoOnWhileDroppedTextIsTaken)
{
    EditBox *edit = editOf({200, 20});
    edit->setText(QStringLiteral("a.bmp"));
    // An edit that looked just at the text would insert the URL, which the check of the unchanged
    // text would catch.
    QMimeData files; // as a file manager gives them: the URLs, and their text beside them
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/skin/play.bmp"))});
    files.setText(QStringLiteral("file:///home/u/skin/play.bmp"));
    EXPECT_FALSE(dropOnto(edit, &files));
    EXPECT_EQ(edit->text(), QStringLiteral("a.bmp"));

    QMimeData text;
    text.setText(QStringLiteral("x"));
    EXPECT_TRUE(dropOnto(edit, &text));
    // Checks for a change and not for an exact text, because where the x lands depends on the drop
    // point.
    EXPECT_NE(edit->text(), QStringLiteral("a.bmp")) << "text dropped from elsewhere is typed in, as before";
}

} // namespace
} // namespace novu::testing
