#include "windowcontrols.h"

#include "platform/editbox.h"

#include <QLabel>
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

void labelField(QLabel *label, QWidget *field, const QString &name)
{
    label->setBuddy(field);
    field->setAccessibleName(name);
}

QLabel *LabelMaker::operator()(QWidget *parent, const QString &name, QPoint at, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(at);
    // Measuring a text is a text layout: one for each text, not one for each label.
    const auto known = mSizes.constFind(caption);
    if (known != mSizes.constEnd()) {
        label->resize(*known);
    } else {
        label->adjustSize();
        mSizes.insert(caption, label->size());
    }
    return label;
}

} // namespace novu
