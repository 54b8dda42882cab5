#pragma once

// The edits a skin maker makes before the program is killed, made through the window's own fields,
// shared by the test and the process it kills.

#include "editor/formlayout.h"
#include "editor/unit1.h"

#include <QLineEdit>
#include <QString>

#include <stdexcept>
#include <vector>

namespace novu::testing {

struct SessionEdit
{
    SkinProject::Change::Kind kind;
    int number;
    QString text;
};

/// pictures: a folder holding a.bmp and b.bmp. Every kind of value, on every tab, and texts that
/// are no number or no picture: all of them are the skin maker's work.
inline std::vector<SessionEdit> sessionEdits(const QString &pictures)
{
    using Kind = SkinProject::Change::Kind;
    return {
        {Kind::Value, 1, pictures + QStringLiteral("/a.bmp")},
        {Kind::Value, 16, pictures + QStringLiteral("/b.bmp")},
        {Kind::Value, 12, pictures + QStringLiteral("/not yet typed to the e")},
        {Kind::Coord, 1, QStringLiteral("-7")},
        {Kind::Coord, 2, QStringLiteral("12")},
        {Kind::Coord, 21, QStringLiteral("30")}, // slot 11, empty at start
        {Kind::Coord, 31, QStringLiteral("$1F")},
        {Kind::Coord, 32, QStringLiteral("4 ")},
        {Kind::Value, number(LayoutValue::TitleWidth), QStringLiteral("200")},
        {Kind::Value, number(LayoutValue::ListNameX), QStringLiteral("+5")},
        {Kind::Value, number(LayoutValue::LyricsHeight), QStringLiteral("77")},
        {Kind::OutputName, 0, QStringLiteral("わたしのスキン")},
    };
}

/// The field a value, coordinate or the output name is typed into, by the window's names.
inline QLineEdit *fieldOfEdit(const TForm1 &form, const SessionEdit &edit)
{
    using Kind = SkinProject::Change::Kind;
    const auto &names = formlayout::SlotControlNames;
    const char *name = edit.kind == Kind::OutputName ? formlayout::OutputNameField.name
        : edit.kind == Kind::Coord
        ? (SkinProject::coordIsX(edit.number)
               ? names[static_cast<std::size_t>(SkinProject::slotOfCoord(edit.number) - 1)].xField
               : names[static_cast<std::size_t>(SkinProject::slotOfCoord(edit.number) - 1)].yField)
        : edit.number <= SkinProject::SlotCount ? names[static_cast<std::size_t>(edit.number - 1)].path
                                                : formlayout::fieldOf(static_cast<LayoutValue>(edit.number)).name;
    auto *field = form.findChild<QLineEdit *>(QLatin1String(name));
    if (!field)
        throw std::runtime_error(std::string("no field ") + name);
    return field;
}

/// Makes the edits as a user pasting over each field's whole text does.
inline void makeEdits(const TForm1 &form, const std::vector<SessionEdit> &edits)
{
    for (const SessionEdit &edit : edits) {
        QLineEdit *field = fieldOfEdit(form, edit);
        field->selectAll();
        field->insert(edit.text);
    }
}

} // namespace novu::testing
