#pragma once

#include <QColor>

class QWidget;

namespace novu {

/// The colour dialog: starts on the colour chosen last in it (black at first).
class ColorDialog
{
public:
    virtual ~ColorDialog() = default;

    QColor color() const { return mColor; }

    /// Shows the dialog; on OK the chosen colour becomes color() and true is returned.
    bool execute(QWidget *parent);

protected:
    /// The user's answer: a colour, or an invalid QColor for cancel. Tests script this.
    virtual QColor ask(QWidget *parent, const QColor &initial);

private:
    QColor mColor = Qt::black;
};

} // namespace novu
