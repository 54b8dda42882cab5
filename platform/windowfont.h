#pragma once

#include <QFont>

class QWidget;

namespace novu {

/// The font every window of the tool uses: "ＭＳ Ｐゴシック" where it exists, else its
/// metric-compatible stand-in IPAPGothic, else any Japanese font; 12 pixels high.
QFont windowFont();

/// The look a form starts with: the window font and the button-face background.
void applyFormLook(QWidget *form);

} // namespace novu
