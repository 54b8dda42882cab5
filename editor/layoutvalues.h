#pragma once

#include "skin/skinproject.h"

#include <array>

class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace novu {

class ColorDialog;
class LabelMaker;

/// The layout value fields (Edit58 to Edit76 but Edit72) on their tabs with their labels, which
/// name them to screen readers, and the colour button (Button23) of the title font. A field's edit
/// travels as every field's does (the window writes it into the project); the colour button
/// writes the chosen colour itself.
class LayoutValues
{
public:
    LayoutValues(const std::array<QWidget *, 3> &sheets, LabelMaker &newLabel, SkinProject &project,
                 ColorDialog &colours, QWidget *window);

    /// The field of layout value v (20..37).
    QLineEdit *field(int v) const { return mFields[static_cast<std::size_t>(v - SkinProject::FirstLayoutValue)]; }
    QPushButton *colourButton() const { return mButton23; }

    /// The colour button: the chosen colour becomes the title font colour.
    void Button23Click(QObject *Sender);
    /// The title font colour's change: the colour button shows it, while the field holds a number.
    void showColour();

private:
    void buildLabels(const std::array<QWidget *, 3> &sheets, LabelMaker &newLabel);

    SkinProject &mProject;
    ColorDialog &mColours;
    QWidget *mWindow; ///< the colour dialog's parent
    std::array<QLineEdit *, SkinProject::LayoutValueCount> mFields{};
    QPushButton *mButton23 = nullptr;
};

} // namespace novu
