#pragma once

#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>

class QLabel;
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

/// A label that stands for one field: the field is its buddy, and screen readers call the field
/// by `name`.
void labelField(QLabel *label, QWidget *field, const QString &name);

/// Makes the window's labels, each sized to its text; only its place is given. Every label has
/// the window's font, so one text has one size: it is measured once (many labels read "x", "y").
class LabelMaker
{
public:
    QLabel *operator()(QWidget *parent, const QString &name, QPoint at, const QString &caption);

private:
    QHash<QString, QSize> mSizes;
};

} // namespace novu
