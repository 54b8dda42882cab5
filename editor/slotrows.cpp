// The slot rows: browsing for a slot's picture, storing a slot path.
#include "slotrows.h"

#include "editor/edithistory.h"
#include "editor/formlayout.h"
#include "editor/windowcontrols.h"
#include "platform/opendialog.h"
#include "skin/settingsstore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace novu {

using namespace formlayout;

namespace {

/// The 1-based place of a control in a table; 0 when it is not there.
template <class Table> int placeIn(const Table &table, const QObject *control)
{
    const auto at =
        std::find_if(table.begin(), table.end(), [control](const QObject *entry) { return entry == control; });
    return at == table.end() ? 0 : static_cast<int>(at - table.begin()) + 1;
}

/// A path up to and including its last separator.
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

/// A slot's row on its tab: 0 for the tab's first slot.
int rowOf(int n)
{
    int row = 0;
    for (int m = 1; m < n; ++m)
        row += SkinProject::slot(m).page == SkinProject::slot(n).page;
    return row;
}

} // namespace

SlotRows::SlotRows(const std::array<QWidget *, 3> &sheets, LabelMaker &newLabel, SkinProject &project,
                   EditHistory &history, OpenDialog &od, QWidget *window)
    : mProject(project), mHistory(history), mOd(od), mWindow(window)
{
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const SkinSlot &slot = SkinProject::slot(n);
        const SlotControls &names = SlotControlNames[n - 1];
        const RowOffsets &row = RowsOfPage[static_cast<std::size_t>(slot.page)];
        const QPoint down(0, RowStep * rowOf(n));
        QWidget *parent = sheets[static_cast<std::size_t>(slot.page)];
        const auto i = static_cast<std::size_t>(n - 1);

        QLabel *caption = newLabel(parent, QLatin1String(names.caption), row.caption + down, slot.caption);
        mPathFields[i] =
            newEdit(parent, QLatin1String(names.path), {row.path + down, PathFieldSize}, mProject.slotPath(n));
        QLabel *labelX = newLabel(parent, QLatin1String(names.labelX), row.labelX + down, QStringLiteral("x"));
        mCoordFields[2 * i] = newEdit(parent, QLatin1String(names.xField), {row.xField + down, CoordFieldSize},
                                      mProject.coord(2 * n - 1));
        QLabel *labelY = newLabel(parent, QLatin1String(names.labelY), row.labelY + down, QStringLiteral("y"));
        mCoordFields[2 * i + 1] =
            newEdit(parent, QLatin1String(names.yField), {row.yField + down, CoordFieldSize}, mProject.coord(2 * n));
        mBrowseButtons[i] =
            newButton(parent, QLatin1String(names.browse), {row.browse + down, BrowseButtonSize}, text(BrowseCaption));

        // A screen reader reads the row's controls by the slot's caption: "本体", "本体 x", "本体 参照".
        const auto ofSlot = [&slot](const QString &what) { return slot.caption + u' ' + what; };
        labelField(caption, mPathFields[i], slot.caption);
        labelField(labelX, mCoordFields[2 * i], ofSlot(labelX->text()));
        labelField(labelY, mCoordFields[2 * i + 1], ofSlot(labelY->text()));
        mBrowseButtons[i]->setAccessibleName(ofSlot(mBrowseButtons[i]->text()));
    }
}

int SlotRows::slotOfPathField(const QObject *control) const
{
    return placeIn(mPathFields, control);
}

void SlotRows::Button3Click(QObject *Sender)
{
    if (const int n = placeIn(mBrowseButtons, Sender))
        BrowseSlotFile(n);
}

void SlotRows::BrowseSlotFile(int n)
{
    mOd.setInitialDir(mSettings->ReadBrowseLocation());
    mOd.setFilters(OpenDialog::pictureFilters());
    if (!mOd.execute(mWindow))
        return;
    takeSlotFile(n, mOd.files().first());
}

void SlotRows::takeSlotFile(int n, const QString &file)
{
    // An equal text runs nothing; a different one runs SlotPathChanged, whose error the project's
    // listener reports at once, so this goes on to store the folder. A browse or a drop is one step.
    EditHistory::Step step(mHistory);
    mProject.setSlotPath(n, file);
    mSettings->WriteBrowseLocation(folderOf(file));
}

void SlotRows::SlotPathChanged(int n)
{
    mSettings->WriteSlotPath(n, mProject.slotPath(n));
}

} // namespace novu
