#pragma once

#include <QColor>

class QWidget;

namespace novu {

/// The colour dialog: starts on the colour chosen last in it (black at first), or the one set.
class ColorDialog
{
public:
    virtual ~ColorDialog() = default;

    QColor color() const { return mColor; }
    /// The colour the next showing starts on.
    void setColor(const QColor &color) { mColor = color; }

    /// Shows the dialog; on OK the chosen colour becomes color() and true is returned.
    bool execute(QWidget *parent);

protected:
    /// The user's answer: a colour, or an invalid QColor for cancel. Tests script this.
    virtual QColor ask(QWidget *parent, const QColor &initial);

private:
    QColor mColor = Qt::black;
};

} // namespace novu
