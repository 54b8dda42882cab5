#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPoint>

#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace novu {

class EditHistory;
class ErrorReport;

/// Binds the window to its undo history: the undo and redo keys (Ctrl+Z; Ctrl+Shift+Z and
/// Ctrl+Y) as actions of the window, the same keys and the context menu's entries in every text
/// field doing the window's undo instead of the field's own, a drop into a field as a step of its
/// own, and the end of a step of typing when the focus moves to another control.
class HistoryBinding : public QObject
{
    Q_OBJECT
public:
    HistoryBinding(QWidget *window, EditHistory &history, ErrorReport &errors);
    ~HistoryBinding() override;

    /// A text field of the window: its undo keys, its menu's undo entries and drops into it go
    /// through the history.
    void watchField(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isTextField(const QObject *object) const;
    bool historyKey(QObject *watched, QKeyEvent *key);
    bool dropIntoField(QObject *field, QEvent *drop);
    void showFieldMenu(QLineEdit *field, QPoint at);
    void focusMoved(QWidget *now);

    QWidget *mWindow;
    EditHistory &mHistory;
    ErrorReport &mErrors;
    std::vector<QWidget *> mFields;
    QMetaObject::Connection mFocusWatch;
    QWidget *mLastFocus = nullptr; ///< the window's focus widget as last seen
};

} // namespace novu
