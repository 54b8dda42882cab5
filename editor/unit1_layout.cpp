// The colour button of the title font.
#include "unit1.h"

#include "skin/numbers.h"

namespace novu {

namespace {

int referenceOfColour(const QColor &colour)
{
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

} // namespace

void TForm1::Button23Click(QObject *)
{
    // The dialog starts on the colour chosen last in it, not on the field; an equal text runs nothing.
    ColorDialog &dialog = mPlatform.colorDialog;
    if (!dialog.execute(this))
        return;
    mProject.setValue(LayoutValue::TitleFontColour, IntegerToText(referenceOfColour(dialog.color())));
}

} // namespace novu
