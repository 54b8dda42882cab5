// Undo and redo of the window's values: the keys, the fields' own undo replaced, and where one
// step of typing ends.
#include "historybinding.h"

#include "editor/edithistory.h"
#include "editor/guarded.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QUndoStack>

#include <algorithm>

namespace novu {

namespace {

enum class HistoryKey { None, Undo, Redo };

/// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo.
HistoryKey historyKeyOf(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers shift = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Z && shift == Qt::ControlModifier)
        return HistoryKey::Undo;
    if ((key->key() == Qt::Key_Z && shift == (Qt::ControlModifier | Qt::ShiftModifier))
        || (key->key() == Qt::Key_Y && shift == Qt::ControlModifier))
        return HistoryKey::Redo;
    return HistoryKey::None;
}

} // namespace

HistoryBinding::HistoryBinding(QWidget *window, EditHistory &history, ErrorReport &errors)
    : mWindow(window), mHistory(history), mErrors(errors)
{
    auto *undo = new QAction(window);
    undo->setObjectName(QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto *redo = new QAction(window);
    redo->setObjectName(QStringLiteral("Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *action : {undo, redo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action); // on the window, not in the menu, whose items are fixed
    }
    connect(undo, &QAction::triggered, this, [this] { guarded(mErrors, [this] { mHistory.undo(); }); });
    connect(redo, &QAction::triggered, this, [this] { guarded(mErrors, [this] { mHistory.redo(); }); });

    // Typing in one field is one step until the focus moves to another control of the window. A
    // report box coming and going takes the focus out of the window and back: no new step.
    mFocusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

HistoryBinding::~HistoryBinding()
{
    disconnect(mFocusWatch);
}

void HistoryBinding::watchField(QWidget *field)
{
    mFields.push_back(field);
    field->installEventFilter(this);
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit || edit->isReadOnly())
        return;
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](QPoint at) { showFieldMenu(edit, at); });
}

bool HistoryBinding::isTextField(const QObject *object) const
{
    return std::find(mFields.begin(), mFields.end(), object) != mFields.end();
}

bool HistoryBinding::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: return historyKey(watched, static_cast<QKeyEvent *>(event));
    case QEvent::Drop: return isTextField(watched) && dropIntoField(watched, event);
    default: return false;
    }
}

bool HistoryBinding::historyKey(QObject *watched, QKeyEvent *key)
{
    // A field would take these keys for its own undo; the window's undo runs instead, so the two
    // never disagree. Declining the shortcut override lets the window's own shortcut run.
    const HistoryKey which = isTextField(watched) ? historyKeyOf(key) : HistoryKey::None;
    if (which == HistoryKey::None)
        return false;
    if (key->type() == QEvent::KeyPress)
        guarded(mErrors, [&] { which == HistoryKey::Undo ? mHistory.undo() : mHistory.redo(); });
    return true;
}

bool HistoryBinding::dropIntoField(QObject *field, QEvent *drop)
{
    // A drop is a step of its own, apart from any typing before or after it.
    mHistory.endMerging();
    bool taken = false;
    {
        EditHistory::Step step(mHistory);
        taken = field->event(drop);
    }
    mHistory.endMerging();
    return taken;
}

void HistoryBinding::showFieldMenu(QLineEdit *field, QPoint at)
{
    // The field's own menu, with its undo and redo entries doing the window's. They are known by
    // their captions, as the field itself words them (in any language).
    const QString undoCaption = QLineEdit::tr("&Undo");
    const QString redoCaption = QLineEdit::tr("&Redo");
    QMenu *menu = field->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        const bool undo = action->text().startsWith(undoCaption);
        if (!undo && !action->text().startsWith(redoCaption))
            continue;
        action->setObjectName(undo ? QStringLiteral("edit-undo") : QStringLiteral("edit-redo"));
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        action->setEnabled(undo ? mHistory.stack().canUndo() : mHistory.stack().canRedo());
        connect(action, &QAction::triggered, this,
                [this, undo] { guarded(mErrors, [&] { undo ? mHistory.undo() : mHistory.redo(); }); });
    }
    menu->popup(field->mapToGlobal(at));
}

void HistoryBinding::focusMoved(QWidget *now)
{
    if (!now || now->window() != mWindow)
        return;
    if (now != mLastFocus)
        mHistory.endMerging();
    mLastFocus = now;
}

} // namespace novu
