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

QWidget *TForm1::element(TextArea area) const
{
    return mTextAreas[static_cast<std::size_t>(area)];
}

void TForm1::layoutValueChanged(int v)
{
    // A refused text ends here, before the preview is touched; the listener reports it.
    const int number = TextToInteger(mProject.value(v));
    const LayoutValueRow &row = SkinProject::layoutRow(v);
    QWidget *target = element(row.area);
    switch (row.property) {
    case AreaProperty::Left: target->move(shownPlace(number), target->y()); break;
    case AreaProperty::Top: target->move(target->x(), shownPlace(number)); break;
    case AreaProperty::Width: setPreviewSize(target, QSize(number, previewSize(target).height())); break;
    case AreaProperty::Height: setPreviewSize(target, QSize(previewSize(target).width(), number)); break;
    case AreaProperty::FontSize: setTitlePointSize(number); break;
    case AreaProperty::FontColour: setTitleColour(number); break;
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

void TForm1::Button23Click(QObject *)
{
    // The dialog starts on the colour chosen last in it, not on the field; an equal text runs nothing.
    ColorDialog &dialog = mPlatform.colorDialog;
    if (!dialog.execute(this))
        return;
    mProject.setValue(LayoutValue::TitleFontColour, IntegerToText(referenceOfColour(dialog.color())));
}

} // namespace novu
