// The layout value fields: each moves, sizes or styles its element on the preview.
#include "unit1.h"

#include "platform/shapebox.h"
#include "skin/numbers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace novu {

namespace {

constexpr int TitleColourValue = 33;

/// A widget cannot be narrower than nothing: a zero or negative size shows as an empty box.
int shownLength(int length)
{
    return std::clamp(length, 0, QWIDGETSIZE_MAX);
}

/// Qt takes no point size below 1; a caption in more than 1000 points is far wider than any panel
/// already, and larger fonts would only cost memory in the glyph cache.
int shownPointSize(int points)
{
    return std::clamp(points, 1, 1000);
}

/// A colour reference holds red in bits 0-7, green in 8-15 and blue in 16-23; higher bits have no
/// colour of their own, so only the low 24 are shown.
QColor colourOfReference(int reference)
{
    return QColor(reference & 0xFF, (reference >> 8) & 0xFF, (reference >> 16) & 0xFF);
}

int referenceOfColour(const QColor &colour)
{
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

} // namespace

int TForm1::shownPlace(int place)
{
    return std::clamp(place, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

TForm1::LayoutTarget TForm1::layoutTarget(int value) const
{
    using enum LayoutTarget::Property;
    // By value number, from 20 on.
    const std::array<LayoutTarget, 18> targets{{
        {mListName, Left}, {mListName, Top}, {mListName, Width}, {mListName, Height},
        {mList, Left}, {mList, Top}, {mList, Width}, {mList, Height},
        {mLyricsFrame, Left}, {mLyricsFrame, Top}, {mLyricsFrame, Width}, {mLyricsFrame, Height},
        {mTitleFrame, FontSize}, {mTitleFrame, FontColour},
        {mTitleFrame, Left}, {mTitleFrame, Top}, {mTitleFrame, Width}, {mTitleFrame, Height},
    }};
    return targets.at(static_cast<std::size_t>(value - SkinProject::FirstLayoutValue));
}

void TForm1::applyLayoutValue(int value)
{
    // A refused text ends here, before the preview is touched; the listener reports it.
    const int number = TextToInteger(mFieldTable[value - 1]->text());
    const LayoutTarget target = layoutTarget(value);
    QWidget *element = target.element;
    switch (target.property) {
    case LayoutTarget::Left:
        element->move(shownPlace(number), element->y());
        break;
    case LayoutTarget::Top:
        element->move(element->x(), shownPlace(number));
        break;
    case LayoutTarget::Width:
        setPreviewSize(element, QSize(number, previewSize(element).height()));
        break;
    case LayoutTarget::Height:
        setPreviewSize(element, QSize(previewSize(element).width(), number));
        break;
    case LayoutTarget::FontSize:
        setTitlePointSize(number);
        break;
    case LayoutTarget::FontColour:
        setTitleColour(number);
        break;
    }
}

// As with any font property, setting the value the font has already changes nothing, so the label
// keeps its box: retyping 9 as 09 shows nothing new.

void TForm1::setTitlePointSize(int points)
{
    if (points == mTitlePointSize)
        return;
    mTitlePointSize = points;
    QFont font = mTitleFrame->font();
    font.setPointSize(shownPointSize(points));
    mTitleFrame->setFont(font);
    refitTitleFrame();
}

void TForm1::setTitleColour(int reference)
{
    if (reference == mTitleColour)
        return;
    mTitleColour = reference;
    QPalette palette = mTitleFrame->palette();
    palette.setColor(QPalette::WindowText, colourOfReference(reference));
    mTitleFrame->setPalette(palette);
    refitTitleFrame();
}

void TForm1::setPreviewSize(QWidget *element, QSize size)
{
    mFieldSizes[element] = size;
    element->resize(shownLength(size.width()), shownLength(size.height()));
}

QSize TForm1::previewSize(QWidget *element) const
{
    const auto found = mFieldSizes.find(element);
    return found == mFieldSizes.end() ? element->size() : found->second;
}

void TForm1::refitTitleFrame()
{
    // A font change fits the label to its caption, keeping its left and top; the frame size of
    // the fields shows again only when one of them next changes.
    mTitleFrame->adjustSize();
    mFieldSizes.erase(mTitleFrame);
}

void TForm1::Edit58Change(QObject *)
{
    applyLayoutValue(20);
}

void TForm1::Edit59Change(QObject *)
{
    applyLayoutValue(21);
}

void TForm1::Edit62Change(QObject *)
{
    applyLayoutValue(22);
}

void TForm1::Edit63Change(QObject *)
{
    applyLayoutValue(23);
}

void TForm1::Edit60Change(QObject *)
{
    applyLayoutValue(24);
}

void TForm1::Edit61Change(QObject *)
{
    applyLayoutValue(25);
}

void TForm1::Edit64Change(QObject *)
{
    applyLayoutValue(26);
}

void TForm1::Edit65Change(QObject *)
{
    applyLayoutValue(27);
}

void TForm1::Edit66Change(QObject *)
{
    applyLayoutValue(28);
}

void TForm1::Edit67Change(QObject *)
{
    applyLayoutValue(29);
}

void TForm1::Edit68Change(QObject *)
{
    applyLayoutValue(30);
}

void TForm1::Edit69Change(QObject *)
{
    applyLayoutValue(31);
}

void TForm1::Edit70Change(QObject *)
{
    applyLayoutValue(32);
}

void TForm1::Edit71Change(QObject *)
{
    applyLayoutValue(33);
}

void TForm1::Edit73Change(QObject *)
{
    applyLayoutValue(34);
}

void TForm1::Edit74Change(QObject *)
{
    applyLayoutValue(35);
}

void TForm1::Edit75Change(QObject *)
{
    applyLayoutValue(36);
}

void TForm1::Edit76Change(QObject *)
{
    applyLayoutValue(37);
}

void TForm1::Button23Click(QObject *)
{
    // The dialog starts on the colour chosen last in it, not on the field; an equal text runs nothing.
    ColorDialog &dialog = mPlatform.colorDialog;
    if (!dialog.execute(this))
        return;
    mProject.setValue(TitleColourValue, IntegerToText(referenceOfColour(dialog.color())));
}

} // namespace novu
