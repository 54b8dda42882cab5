// Files dropped on the window from a file manager: a picture onto a slot's path field or its
// preview image sets the slot's path as browsing does; a skin info file anywhere else is opened.
// The drag cursor tells which drops are taken; the fields themselves take no files (EditBox), so
// no URL ever lands in a field.
#include "unit1.h"

#include "editor/previewview.h"
#include "editor/slotrows.h"
#include "picture/pictureloader.h"
#include "platform/droppedfiles.h"

#include <QDropEvent>
#include <QScopedValueRollback>

#include <optional>

namespace novu {

namespace {

/// The window only reads the files it is given: it takes them as a copy (or a link), never as a
/// move, after which the program they came from would delete them.
std::optional<Qt::DropAction> readingAction(Qt::DropActions offered)
{
    if (offered & Qt::CopyAction)
        return Qt::CopyAction;
    if (offered & Qt::LinkAction)
        return Qt::LinkAction;
    return std::nullopt;
}

/// Takes the drag or drop when `take` holds and the source lets the window read the files;
/// refuses it otherwise. True when taken.
bool answer(QDropEvent *event, bool take)
{
    const std::optional<Qt::DropAction> action = readingAction(event->possibleActions());
    if (!take || !action) {
        event->ignore();
        return false;
    }
    event->setDropAction(*action);
    event->accept();
    return true;
}

/// Combine names its skin info files so.
bool isInfoFileName(const QString &path)
{
    return path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

} // namespace

TForm1::DropPlan TForm1::dropPlan(QPoint at, const QMimeData *data) const
{
    const QStringList files = droppedFiles(data);
    if (files.isEmpty())
        return {};
    // Of several files, the first counts, as of several chosen in the open dialog.
    if (const int n = slotOfControl(childAt(at)))
        return {DropPlan::SlotFile, n, files.first()};
    if (isInfoFileName(files.first()) && !mBuilder.isRunning())
        return {DropPlan::InfoFile, 0, files.first()};
    return {};
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    // Files may be taken somewhere in the window, and the moves that follow tell where; a drag
    // refused here would get no moves at all until it crossed into another field.
    answer(event, !droppedFiles(event->mimeData()).isEmpty());
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    answer(event, dropPlan(event->position().toPoint(), event->mimeData()).kind != DropPlan::Refused);
}

void TForm1::dropEvent(QDropEvent *event)
{
    const DropPlan plan = dropPlan(event->position().toPoint(), event->mimeData());
    if (!answer(event, plan.kind != DropPlan::Refused))
        return;
    // The drop is answered first and the work follows, so an error box it shows does not keep the
    // program the files came from waiting for the answer.
    QMetaObject::invokeMethod(
        this, [this, plan] { guarded([&] { takeDrop(plan); }); }, Qt::QueuedConnection);
}

void TForm1::takeDrop(const DropPlan &plan)
{
    switch (plan.kind) {
    case DropPlan::SlotFile:
        // A drop misses more easily than a choice in the dialog: a file that does not load as a
        // picture is refused with the error its loading gives, and the slot keeps what it had. A
        // picture that takes more than a moment is checked by its first bytes: the slot loads it
        // on a worker, and what that finds is told when it comes.
        if (loadsQuickly(plan.file))
            loadPictureFile(plan.file);
        else
            checkPictureFile(plan.file);
        {
            const QScopedValueRollback<bool> reported(mReportSlotErrors, true);
            mSlotRows->takeSlotFile(plan.slot, plan.file);
        }
        return;
    case DropPlan::InfoFile: openInfoFile(plan.file); return;
    case DropPlan::Refused: return;
    }
}

int TForm1::slotOfControl(const QObject *control) const
{
    if (const int n = mSlotRows->slotOfPathField(control))
        return n;
    for (const PreviewView *view : mPreviews)
        if (const int n = view->slotOfImage(control))
            return n;
    return 0;
}

} // namespace novu
