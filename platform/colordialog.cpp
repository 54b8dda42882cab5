/*
 * Runs Qt's own colour dialog from the colour kept last; a cancel yields an invalid QColor and
 * leaves that colour alone.
 */
#include "colordialog.h"

#include <QColorDialog>

namespace novu {

bool ColorDialog::execute(QWidget *parent)
{
    const QColor chosen = ask(parent, mColor);
    if (!chosen.isValid())
        return false;
    mColor = chosen;
    return true;
}

QColor ColorDialog::ask(QWidget *parent, const QColor &initial)
{
    return QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
}

} // namespace novu
