// The layout value fields on the real window: typing moves, sizes and styles the text areas on the
// previews, refused texts are reported once per change, the title label refits to its caption, and
// the colour button writes the chosen colour.
#include "keyinput.h"
#include "windowfixture.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace novu::testing {
namespace {

using namespace Qt::StringLiterals;

// Builds the message expected for a refused text. The text stands between the quotes unchanged,
// blanks included, so an empty text gives two quotes side by side.
QString refused(const QString &text)
{
    return u"'"_s + text + u"' は整数ではありません."_s;
}

class LayoutTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone; without this wrapper
        // the next line would go on with a window that may not be there.
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        ASSERT_TRUE(showActive());
    }

    using WindowTest::field;
    // Declaring this overload would hide the base's field(LayoutValue), hence the using
    // declaration above.
    QLineEdit *field(const char *name) const { return child<QLineEdit>(name); }
    QLabel *title() const { return child<QLabel>("Label86"); }

    void showTab(int tab) { child<QTabWidget>("PageControl1")->setCurrentIndex(tab); }

    /// The same number in another text, in one keystroke: a zero typed in front.
    void prependZero(QLineEdit *edit)
    {
        edit->setFocus();
        // Puts the cursor in front without selecting, so "9" becomes "09" in a single text change.
        edit->home(false);
        QTest::keyClick(edit, Qt::Key_0);
    }

    QColor titleColour() const { return titleLook().colour; }
};

// ---- typing ------------------------------------------------------------------------------------

TEST_F(LayoutTest, EveryRefusedTextOnTheWayIsReportedOnceAndLeavesThePreview)
{
    showTab(1);
    QLineEdit *x = field("Edit66");
    QWidget *frame = child("sh1");
    const int startLeft = frame->x();

    // Emptying the field is one change and so gives one report. The keys after it pass through
    // "-", refused, and "-7", accepted; the added "a" is refused again. That makes the three
    // errors expected below.
    clearByKey(x);
    EXPECT_EQ(frame->x(), startLeft) << "the empty text moves nothing";
    QTest::keyClicks(x, u"-7"_s);
    EXPECT_EQ(frame->x(), -7);
    QTest::keyClick(x, Qt::Key_A);
    EXPECT_EQ(frame->x(), -7) << "a refused text keeps the previous value";

    EXPECT_EQ(mErrors.texts, QStringList({refused(u""_s), refused(u"-"_s), refused(u"-7a"_s)}));
    EXPECT_EQ(x->text(), u"-7a"_s) << "the field keeps the text as typed";
    // The project stores the refused text too; just the preview holds on to the last good number.
    EXPECT_EQ(mForm->project().value(28), u"-7a"_s);

    // The text is "-7" again, a valid number, so no fourth error may appear.
    QTest::keyClick(x, Qt::Key_Backspace);
    EXPECT_EQ(mErrors.texts.size(), 3) << "the next change tries again";
}

// Which value sets which property of which element follows the skin info file's line order
// (AnInfoFileWithFiveBadValues... below); here: each of the 16 place and size fields sets exactly
// one property of one element, and together they set all four of each of the four elements.
TEST_F(LayoutTest, EachPlaceAndSizeFieldSetsOnePropertyOfOneElementAndNothingElse)
{
    const char *elements[] = {"cb1", "ls1", "sh1", "Label86"};
    std::set<std::pair<std::string, int>> seen; // element, and 0-3 for left, top, width, height
    // Raised before each use, so the 16 fields get 32 to 47. With a different number for each
    // field, a value cannot be mistaken for one typed earlier.
    int typed = 31;
    for (int v = SkinProject::FirstLayoutValue; v <= SkinProject::ValueCount; ++v) {
        if (v == number(LayoutValue::TitleFontSize) || v == number(LayoutValue::TitleFontColour))
            continue; // these two style the title label (below)
        QLineEdit *edit = field(static_cast<LayoutValue>(v));
        // A field on a hidden tab cannot take the keyboard focus, so its page is brought to the
        // front first. The field's parent is that page.
        showTab(child<QTabWidget>("PageControl1")->indexOf(edit->parentWidget()));
        std::map<std::string, QRect> before;
        for (const char *name : elements)
            before[name] = child(name)->geometry();

        typeOver(edit, QString::number(++typed));

        std::vector<std::pair<std::string, int>> changed;
        for (const char *name : elements) {
            const QRect now = child(name)->geometry();
            const QRect was = before[name];
            // Row 0 holds the geometry before the typing and row 1 the one after it, in the part
            // order used by seen.
            const int parts[2][4] = {{was.x(), was.y(), was.width(), was.height()},
                                     {now.x(), now.y(), now.width(), now.height()}};
            for (int part = 0; part < 4; ++part) {
                if (parts[0][part] == parts[1][part])
                    continue;
                changed.emplace_back(name, part);
                EXPECT_EQ(parts[1][part], typed) << edit->objectName().toStdString() << " on " << name;
            }
        }
        // This has to stop the test, because front() below needs an element.
        ASSERT_EQ(changed.size(), 1u) << edit->objectName().toStdString() << " changed " << changed.size();
        seen.insert(changed.front());
    }
    // The set drops duplicates, so four elements with four parts each reach 16 only when no two
    // fields set the same part.
    EXPECT_EQ(seen.size(), 16u) << "every place and size of every text area has a field of its own";
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

struct Accepted
{
    const char16_t *text;
    int shown; // the left edge the list name field takes
};

TEST_F(LayoutTest, EveryAcceptedFormOfANumberAppliesItsValue)
{
    showTab(2);
    // "$", "x" and "0x" in either case start a hexadecimal number, so C gives 12. Leading blanks,
    // a plus and leading zeros are accepted. Eight hexadecimal digits fill all 32 bits, which
    // makes $FFFFFFFF -1. The last two are the ends of the int range.
    const Accepted forms[] = {
        {u"12", 12},
        {u"$C", 12},
        {u"x0c", 12},
        {u"X0C", 12},
        {u"0XC", 12},
        {u"0xc", 12},
        {u" 12", 12},
        {u"+12", 12},
        {u"012", 12},
        {u"  -0012", -12},
        {u"$FFFFFFFF", -1},
        // Far outside every panel: shown at the widest place a widget can have.
        {u"-2147483648", -QWIDGETSIZE_MAX},
        {u"2147483647", QWIDGETSIZE_MAX},
    };
    QLineEdit *x = field("Edit58");
    QWidget *listName = child("cb1");
    for (const Accepted &form : forms) {
        // Many of the forms mean 12, so the element is moved away first; otherwise a form that did
        // nothing would pass on the result of the one before.
        x->setText(u"30"_s);
        ASSERT_EQ(listName->x(), 30);
        mErrors.texts.clear();
        const QString text = QString::fromUtf16(form.text);
        typeOver(x, text);
        EXPECT_EQ(listName->x(), form.shown) << text.toStdString();
        // The list need not be empty: typing "$C" passes through "$", which is refused and
        // reported on the way. Only the finished text must not be among the errors.
        EXPECT_FALSE(mErrors.texts.contains(refused(text))) << text.toStdString();
        EXPECT_EQ(mForm->project().value(20), text) << "stored as typed";
    }
}

TEST_F(LayoutTest, ARefusedTextIsReportedWithTheWholeText)
{
    // Blanks are refused behind or between digits, as are a sign before "$", a second sign, a
    // prefix without digits and full-width digits. 2147483648 and -2147483649 lie one outside the
    // int range, and $100000000 needs a 33rd bit.
    const char16_t *texts[] = {u"12 ",         u"1 2",        u" ",   u"-",    u"-$1", u"$",  u"2147483648",
                               u"-2147483649", u"$100000000", u"1.5", u"１２", u"0x",  u"+-1"};
    showTab(0);
    QLineEdit *height = field("Edit76");
    QLabel *label = title();
    height->setText(u"30"_s);
    for (const char16_t *t : texts) {
        const QString text = QString::fromUtf16(t);
        mErrors.texts.clear();
        height->setText(text); // as a paste or the info file reader does: one change
        EXPECT_EQ(mErrors.texts, QStringList{refused(text)});
        EXPECT_EQ(label->height(), 30) << text.toStdString();
        // Each case starts again from an accepted 30, so a height of 30 afterwards shows that the
        // refused text changed nothing.
        height->setText(u"30"_s);
    }
}

TEST_F(LayoutTest, ANegativeOrZeroSizeIsStoredAndShowsAsAnEmptyBox)
{
    showTab(1);
    QWidget *frame = child("sh1");
    typeOver(field("Edit68"), u"00"_s); // the field holds "0" already
    EXPECT_EQ(frame->width(), 0);
    typeOver(field("Edit69"), u"-40"_s);
    // The height of -40 is shown as 0, while the project keeps the typed text, as checked at the
    // end.
    EXPECT_EQ(frame->size(), QSize(0, 0));
    typeOver(field("Edit68"), u"50"_s);
    EXPECT_EQ(frame->size(), QSize(50, 0)) << "the height the field says stays in force";
    EXPECT_EQ(mForm->project().value(31), u"-40"_s);
}

// ---- the title label's font --------------------------------------------------------------------

TEST_F(LayoutTest, TheTitleFrameIsTheOneItsValuesGiveWhateverTheOrderOfEdits)
{
    // The same four values in two orders: the font's size and colour never refit the frame.
    const auto typeAll = [this](const std::vector<std::pair<const char *, QString>> &edits) {
        for (const auto &[name, text] : edits)
            typeOver(field(name), text);
        return std::tuple{title()->geometry(), titleLook().frame, titleLook().font.pixelSize(), titleColour()};
    };
    const auto fontFirst =
        typeAll({{"Edit70", u"20"_s}, {"Edit71", u"255"_s}, {"Edit73", u"4"_s}, {"Edit75", u"200"_s}});
    EXPECT_EQ(std::get<0>(fontFirst), QRect(4, 0, 200, 12));
    EXPECT_EQ(std::get<1>(fontFirst), QRect(0, 0, 200, 12));
    EXPECT_EQ(std::get<2>(fontFirst), 27) << "20 points at 96 pixels per inch";
    EXPECT_EQ(std::get<3>(fontFirst), QColor(255, 0, 0));
    restart();
    const auto sizeFirst =
        typeAll({{"Edit75", u"200"_s}, {"Edit73", u"4"_s}, {"Edit71", u"255"_s}, {"Edit70", u"20"_s}});
    EXPECT_EQ(sizeFirst, fontFirst);
    EXPECT_EQ(title()->text(), u"ここに曲名が表示されます"_s);
    EXPECT_TRUE(mErrors.texts.isEmpty()) << mErrors.texts.join(u'\n').toStdString();
}

TEST_F(LayoutTest, APointSizeQtCannotTakeIsShownHeldAndStoredAsTyped)
{
    typeOver(field("Edit70"), u"0"_s);
    EXPECT_EQ(titleLook().font.pixelSize(), 1);
    typeOver(field("Edit70"), u"-5"_s);
    EXPECT_EQ(titleLook().font.pixelSize(), 1);
    typeOver(field("Edit70"), u"2147483647"_s);
    EXPECT_EQ(titleLook().font.pixelSize(), 1333) << "1000 points";
    EXPECT_EQ(field("Edit70")->text(), u"2147483647"_s);
    EXPECT_EQ(title()->size(), QSize(135, 12));
}

struct ColourCase
{
    const char16_t *text;
    QColor shown;
};

TEST_F(LayoutTest, TheColourFieldIsAColourReferenceShownInItsLow24Bits)
{
    // Red is the lowest byte, then green, then blue: $123456 has red 0x56, green 0x34 and blue
    // 0x12. Bits above the 24th are ignored, so 16777216, which is 2 to the 24th, shows black and
    // $01FF0000 shows blue, while -1 has all bits set and shows white.
    const ColourCase cases[] = {
        {u"255", QColor(255, 0, 0)},      {u"65280", QColor(0, 255, 0)},
        {u"16711680", QColor(0, 0, 255)}, {u"$123456", QColor(0x56, 0x34, 0x12)},
        {u"16777215", Qt::white},         {u"-1", Qt::white},
        {u"16777216", Qt::black},         {u"$01FF0000", QColor(0, 0, 255)},
    };
    for (const ColourCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        typeOver(field("Edit71"), text);
        EXPECT_EQ(titleColour(), c.shown) << text.toStdString();
        EXPECT_EQ(field("Edit71")->text(), text);
    }
}

// ---- the colour button -------------------------------------------------------------------------

TEST_F(LayoutTest, TheColourButtonWritesTheChosenColourReference)
{
    QLineEdit *colour = field("Edit71");
    // Each click takes the next answer. Blue comes back as 255 * 65536 = 16711680, since blue is
    // the third byte.
    mColors.answers = {QColor(255, 0, 0), QColor(0, 0, 255)};
    QTest::mouseClick(child("Button23"), Qt::LeftButton);
    EXPECT_EQ(colour->text(), u"255"_s);
    EXPECT_EQ(titleColour(), QColor(255, 0, 0));
    QTest::mouseClick(child("Button23"), Qt::LeftButton);
    EXPECT_EQ(colour->text(), u"16711680"_s);
    EXPECT_EQ(titleColour(), QColor(0, 0, 255));

    colour->setText(u"$FF"_s); // the dialog starts on its own last colour, not on the field
    mErrors.texts.clear();
    QTest::mouseClick(child("Button23"), Qt::LeftButton); // no answer left: cancelled
    EXPECT_EQ(colour->text(), u"$FF"_s);
    // "$FF" is 255, so the red comes from the text set above and not from the cancelled dialog,
    // whose last colour was blue.
    EXPECT_EQ(titleColour(), QColor(255, 0, 0));
    EXPECT_TRUE(mErrors.texts.isEmpty());
}

TEST_F(LayoutTest, BlackAtStartRunsNothingAndKeepsTheDefaultTextColour)
{
    QLabel *label = title();
    const QColor start = titleColour();
    const QSize size = label->size();
    int changes = 0;
    // Counts changes of the text. Black is written as "0", which the field already holds, and
    // QLineEdit does not signal a text equal to the old one; so neither the colour nor the refit
    // is applied.
    QObject::connect(field("Edit71"), &QLineEdit::textChanged, [&changes] { ++changes; });
    mColors.answers = {QColor(Qt::black)};
    QTest::mouseClick(child("Button23"), Qt::LeftButton);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(field("Edit71")->text(), u"0"_s);
    EXPECT_EQ(titleColour(), start);
    EXPECT_EQ(label->size(), size) << "no refit either";
}

// ---- the info file -----------------------------------------------------------------------------

TEST_F(LayoutTest, AnInfoFileWithFiveBadValuesReportsEachInLineOrderAndRestoresTheRest)
{
    // Layout value v is line v + 57; five of them are no numbers.
    const std::map<int, QByteArray> bad = {{21, "a"}, {25, ""}, {29, "1 2"}, {33, "-"}, {36, "12 "}};
    QByteArray bytes;
    for (int line = 1; line <= 95; ++line) {
        const int v = line - 57;
        QByteArray text = QByteArray::number(line);
        if (bad.contains(v))
            text = bad.at(v);
        else if (line == 95)
            text = "restored";
        bytes += text + "\r\n";
    }
    const QString path = programFile(u"skin.txt"_s);
    ASSERT_TRUE(writeAll(path, bytes));

    mOd.answers.push_back({path});
    QTest::mouseClick(child("Button22"), Qt::LeftButton);

    EXPECT_EQ(mErrors.texts,
              QStringList({refused(u"a"_s), refused(u""_s), refused(u"1 2"_s), refused(u"-"_s), refused(u"12 "_s)}));
    for (int c = 1; c <= 38; ++c)
        EXPECT_EQ(mForm->project().coord(c), QString::number(c));
    for (int v = 20; v <= 37; ++v)
        EXPECT_EQ(mForm->project().value(v),
                  bad.contains(v) ? QString::fromLatin1(bad.at(v)) : QString::number(v + 57));
    EXPECT_EQ(child<QLineEdit>("Edit72")->text(), u"restored"_s);
    // The good values reached the preview, the bad ones left their elements as they were.
    EXPECT_EQ(child("cb1")->geometry(), QRect(77, 0, 79, 80)); // x, bad y, width, height
    EXPECT_EQ(child("ls1")->geometry(), QRect(81, 0, 83, 84)); // x, bad y, width, height
    EXPECT_EQ(child("sh1")->geometry(), QRect(85, 0, 87, 88)); // x, bad y, width, height
    EXPECT_EQ(title()->geometry(), QRect(91, 92, 135, 94));    // x, y, bad width, height
    EXPECT_EQ(titleLook().font.pixelSize(), 119);              // 89 points
    EXPECT_EQ(child("Image1")->pos(), QPoint(1, 2));
}

} // namespace
} // namespace novu::testing
