#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QRect;
class QWidget;

namespace novu {

/// A text of the window's tables.
inline QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

/// A field that holds any text, however long: a value read from a skin info file must not be cut.
QLineEdit *newEdit(QWidget *parent, const QString &name, const QRect &box, const QString &initial);

/// A push button at its place, never a default button (the window clicks a focused one on Enter).
QPushButton *newButton(QWidget *parent, const QString &name, const QRect &box, const QString &caption);

} // namespace novu
