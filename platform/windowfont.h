#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

namespace novu {

/// The font every window of the tool uses: "ＭＳ Ｐゴシック" where it exists, else its stand-in
/// IPAPGothic, else any Japanese font; 12 pixels high.
QFont windowFont();

/// The families installed that can show Japanese text, as the font database lists them.
QStringList japaneseFamilies();

/// The look a form starts with: the window font, the button-face background, the focus cue shown
/// from the start, and left to right whatever the language of Qt's own texts.
void applyFormLook(QWidget *form);

} // namespace novu
