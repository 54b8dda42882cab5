// The layout value fields with their labels, and the colour button of the title font.
#include "layoutvalues.h"

#include "editor/formlayout.h"
#include "editor/textareadrawing.h"
#include "editor/windowcontrols.h"
#include "platform/colordialog.h"
#include "skin/numbers.h"

#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace novu {

using namespace formlayout;

namespace {

/// The colour the title font colour field holds, as the colour button shows it.
constexpr int ColourSwatchSize = 10;

/// A layout value field's labels as the tables place them, on the field's row to its left: its own
/// label, the one right in front of it ("x" before a frame's x field), and the row's headings
/// before it, which stand for no one field ("表示枠位置" before the frame's x and y fields).
struct FieldLabels
{
    const LabelPlace *own = nullptr;
    std::vector<const LabelPlace *> headings; ///< left to right
};

bool onRowOf(const LabelPlace &label, const LayoutField &field)
{
    return label.page == pageOf(field) && label.at.y() >= field.top && label.at.y() < field.top + LayoutFieldHeight;
}

/// The field a label stands for: the next control to its right on its row, if that is a field.
const LayoutField *fieldAfter(const LabelPlace &label)
{
    const LayoutField *next = nullptr;
    for (const LayoutField &field : LayoutFields)
        if (onRowOf(label, field) && field.left > label.at.x() && (!next || field.left < next->left))
            next = &field;
    if (!next)
        return nullptr;
    for (const LabelPlace &other : LayoutLabels)
        if (onRowOf(other, *next) && other.at.x() > label.at.x() && other.at.x() < next->left)
            return nullptr; // another label stands between
    return next;
}

FieldLabels labelsOf(const LayoutField &field)
{
    FieldLabels labels;
    for (const LabelPlace &label : LayoutLabels) {
        if (!onRowOf(label, field) || label.at.x() >= field.left)
            continue;
        const LayoutField *after = fieldAfter(label);
        if (after == &field)
            labels.own = &label;
        else if (!after)
            labels.headings.push_back(&label);
    }
    std::sort(labels.headings.begin(), labels.headings.end(),
              [](const LabelPlace *a, const LabelPlace *b) { return a->at.x() < b->at.x(); });
    return labels;
}

QWidget *sheetOf(const std::array<QWidget *, 3> &sheets, Page page)
{
    return sheets[static_cast<std::size_t>(page)];
}

} // namespace

LayoutValues::LayoutValues(const std::array<QWidget *, 3> &sheets, LabelMaker &newLabel, SkinProject &project,
                           ColorDialog &colours, QWidget *window)
    : mProject(project), mColours(colours), mWindow(window)
{
    for (const LayoutField &field : LayoutFields) {
        const QRect box(field.left, field.top, field.width, LayoutFieldHeight);
        mFields[static_cast<std::size_t>(number(field.value) - SkinProject::FirstLayoutValue)] =
            newEdit(sheetOf(sheets, pageOf(field)), QLatin1String(field.name), box, mProject.value(field.value));
    }
    mButton23 = newButton(sheetOf(sheets, Page::Main), QLatin1String(ColourButton.name), ColourButton.box,
                          text(ColourButton.text));
    buildLabels(sheets, newLabel);
    showColour();
}

void LayoutValues::showColour()
{
    // The field is too narrow for the number and a swatch: the button beside it shows the colour.
    const std::optional<int> reference = tryTextToInteger(mProject.value(LayoutValue::TitleFontColour));
    if (!reference) {
        mButton23->setIcon(QIcon());
        return;
    }
    QPixmap swatch(ColourSwatchSize, ColourSwatchSize);
    swatch.fill(colourOfReference(*reference));
    QPainter painter(&swatch);
    painter.setPen(Qt::darkGray);
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    mButton23->setIconSize(swatch.size());
    mButton23->setIcon(QIcon(swatch));
}

void LayoutValues::buildLabels(const std::array<QWidget *, 3> &sheets, LabelMaker &newLabel)
{
    QHash<const LabelPlace *, QLabel *> made;
    for (const LabelPlace &label : LayoutLabels)
        made.insert(&label,
                    newLabel(sheetOf(sheets, label.page), QLatin1String(label.name), label.at, text(label.text)));

    // A layout value field is read by its labels: "表示枠位置 x", "リスト名 サイズ y", "FONT色".
    for (const LayoutField &row : LayoutFields) {
        const FieldLabels labels = labelsOf(row);
        QStringList words;
        for (const LabelPlace *heading : labels.headings)
            words << text(heading->text);
        QLineEdit *edit = field(number(row.value));
        if (labels.own) {
            words << text(labels.own->text);
            labelField(made.value(labels.own), edit, words.join(u' '));
        } else {
            edit->setAccessibleName(words.join(u' '));
        }
    }
}

void LayoutValues::Button23Click(QObject *)
{
    // The dialog starts on the field's colour, or on the one chosen last in it while the field holds
    // no number; an equal text runs nothing.
    if (const std::optional<int> reference = tryTextToInteger(mProject.value(LayoutValue::TitleFontColour)))
        mColours.setColor(colourOfReference(*reference));
    if (!mColours.execute(mWindow))
        return;
    mProject.setValue(LayoutValue::TitleFontColour, IntegerToText(referenceOfColour(mColours.color())));
}

} // namespace novu
