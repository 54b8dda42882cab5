// Undo and redo of the window's values: the keys, the fields' own undo replaced, and where one
// step of typing ends.
#include "unit1.h"

#include "previewview.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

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

void TForm1::makeHistoryActions()
{
    auto *undo = new QAction(this);
    undo->setObjectName(QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto *redo = new QAction(this);
    redo->setObjectName(QStringLiteral("Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *action : {undo, redo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action); // on the window, not in the menu, whose items are fixed
    }
    connect(undo, &QAction::triggered, this, [this] { guarded([this] { mHistory.undo(); }); });
    connect(redo, &QAction::triggered, this, [this] { guarded([this] { mHistory.redo(); }); });

    // Typing in one field is one step until the focus moves to another control of the window. A
    // report box coming and going takes the focus out of the window and back: no new step.
    mFocusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
    for (QLineEdit *field : mFieldTable)
        watchField(field);
    for (QLineEdit *field : mCoordTable)
        watchField(field);
    watchField(mOutputName);
    watchField(listName());
    watchField(list());
}

void TForm1::watchField(QWidget *field)
{
    field->installEventFilter(this);
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit || edit->isReadOnly())
        return;
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](QPoint at) { showFieldMenu(edit, at); });
}

bool TForm1::isTextField(const QObject *object) const
{
    const auto in = [object](const auto &table) {
        return std::find(table.begin(), table.end(), object) != table.end();
    };
    return in(mFieldTable) || in(mCoordTable) || object == mOutputName || object == listName() || object == list();
}

bool TForm1::historyKey(QObject *watched, QKeyEvent *key)
{
    // A field would take these keys for its own undo; the window's undo runs instead, so the two
    // never disagree. Declining the shortcut override lets the window's own shortcut run.
    const HistoryKey which = isTextField(watched) ? historyKeyOf(key) : HistoryKey::None;
    if (which == HistoryKey::None)
        return false;
    if (key->type() == QEvent::KeyPress)
        guarded([&] { which == HistoryKey::Undo ? mHistory.undo() : mHistory.redo(); });
    return true;
}

bool TForm1::dropIntoField(QObject *field, QEvent *drop)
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

void TForm1::showFieldMenu(QLineEdit *field, QPoint at)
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
                [this, undo] { guarded([&] { undo ? mHistory.undo() : mHistory.redo(); }); });
    }
    menu->popup(field->mapToGlobal(at));
}

void TForm1::focusMoved(QWidget *now)
{
    if (!now || now->window() != this)
        return;
    if (now != mLastFocus)
        mHistory.endMerging();
    mLastFocus = now;
    if (std::find(mTabOrder.begin(), mTabOrder.end(), now) != mTabOrder.end())
        mFocusBefore = now;
}

QWidget *TForm1::listName() const
{
    return preview(Page::List).element(TextArea::ListName);
}

QWidget *TForm1::list() const
{
    return preview(Page::List).element(TextArea::List);
}

} // namespace novu
