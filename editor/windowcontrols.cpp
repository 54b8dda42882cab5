#include "windowcontrols.h"

#include "platform/editbox.h"

#include <QPushButton>
#include <QRect>

#include <limits>

namespace novu {

QLineEdit *newEdit(QWidget *parent, const QString &name, const QRect &box, const QString &initial)
{
    auto *edit = new EditBox(parent);
    edit->setObjectName(name);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(box);
    edit->setText(initial);
    edit->setCursorPosition(0);
    return edit;
}

QPushButton *newButton(QWidget *parent, const QString &name, const QRect &box, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(box);
    button->setAutoDefault(false);
    return button;
}

} // namespace novu
