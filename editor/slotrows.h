#pragma once

#include "skin/skinproject.h"

#include <array>

class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace novu {

class EditHistory;
class LabelMaker;
class OpenDialog;
class SettingsStore;

/// The 19 slot rows on their tabs: each slot's caption, path field (Edit1 ...), x and y fields and
/// browse button (Button3 ...). Browsing sets a slot's path; the project's change of a path is
/// stored in the settings file here (SlotPathChanged) before the preview loads the picture.
class SlotRows
{
public:
    SlotRows(const std::array<QWidget *, 3> &sheets, LabelMaker &newLabel, SkinProject &project, EditHistory &history,
             OpenDialog &od, QWidget *window);

    QLineEdit *pathField(int n) const { return mPathFields[static_cast<std::size_t>(n - 1)]; }
    QLineEdit *coordField(int c) const { return mCoordFields[static_cast<std::size_t>(c - 1)]; }
    const std::array<QPushButton *, SkinProject::SlotCount> &browseButtons() const { return mBrowseButtons; }
    /// The slot whose path field the control is; 0 for any other.
    int slotOfPathField(const QObject *control) const;

    /// The settings file, which the creation event opens.
    void setSettings(SettingsStore *settings) { mSettings = settings; }

    /// The 19 browse buttons: finds the button's slot and browses for it; a control that is not
    /// one of them does nothing.
    void Button3Click(QObject *Sender);
    void BrowseSlotFile(int n);
    /// What browsing does with the chosen file, and a drop on a slot with the dropped one: the
    /// slot's path, then its folder as the next browse location; one step.
    void takeSlotFile(int n, const QString &file);
    /// The project's change of slot n's path, stored in the settings file. Stored first: a path
    /// that names no picture is still remembered, and a settings file that cannot be written
    /// keeps the picture from loading (this throws, so the preview is not told).
    void SlotPathChanged(int n);

private:
    SkinProject &mProject;
    EditHistory &mHistory;
    OpenDialog &mOd;
    QWidget *mWindow; ///< the open dialog's parent
    SettingsStore *mSettings = nullptr;
    std::array<QLineEdit *, SkinProject::SlotCount> mPathFields{};
    std::array<QLineEdit *, SkinProject::CoordCount> mCoordFields{};
    std::array<QPushButton *, SkinProject::SlotCount> mBrowseButtons{};
};

} // namespace novu
