// The slot rows: browsing for a slot's picture, storing and loading a slot path.
#include "unit1.h"

#include "editor/picturewatch.h"
#include "editor/previewview.h"
#include "platform/picturebox.h"
#include "skin/numbers.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace novu {

namespace {

/// The 1-based place of a control in one of the window's tables, looking at the first `count`
/// entries; 0 when it is not there.
template <class Table> int placeIn(const Table &table, const QObject *control, std::size_t count)
{
    const auto end = table.begin() + static_cast<std::ptrdiff_t>(std::min(count, table.size()));
    const auto at = std::find_if(table.begin(), end, [control](const QObject *entry) { return entry == control; });
    return at == end ? 0 : static_cast<int>(at - table.begin()) + 1;
}

/// A path up to and including its last separator.
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

} // namespace

void TForm1::Button3Click(QObject *Sender)
{
    if (const int n = placeIn(mBrowseTable, Sender, mBrowseTable.size()))
        BrowseSlotFile(n);
}

int TForm1::slotOfControl(const QObject *control) const
{
    if (const int n = placeIn(mFieldTable, control, SkinProject::SlotCount))
        return n;
    for (const PreviewView *view : mPreviews)
        if (const int n = view->slotOfImage(control))
            return n;
    return 0;
}

void TForm1::BrowseSlotFile(int n)
{
    OpenDialog &od = mPlatform.od;
    od.setInitialDir(mSettings->ReadBrowseLocation());
    if (!od.execute(this))
        return;
    takeSlotFile(n, od.files().first());
}

void TForm1::takeSlotFile(int n, const QString &file)
{
    // An equal text runs nothing; a different one runs SlotPathChanged, whose error the project's
    // listener reports at once, so this goes on to store the folder. A browse or a drop is one step.
    EditHistory::Step step(mHistory);
    mProject.setSlotPath(n, file);
    mSettings->WriteBrowseLocation(folderOf(file));
}

void TForm1::SlotPathChanged(int n)
{
    // Stored first: a path that names no picture is still remembered, and a settings file that
    // cannot be written keeps the picture from loading.
    const QString path = mProject.slotPath(n);
    mSettings->WriteSlotPath(n, path);
    image(n)->loadFromFile(path);
    mPictureWatch->follow(image(n), path); // a picture follows the file it came from
}

} // namespace novu
