#pragma once

#include "editor/edithistory.h"
#include "editor/guarded.h"
#include "platform/services.h"
#include "skin/settingsstore.h"
#include "skin/skinbuilder.h"
#include "skin/skinproject.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QSize>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace novu {

class PictureBox;
class PictureWatch;
class PreviewView;

/// The main window: three tabs of slot rows, layout value fields and previews over one
/// SkinProject, a bottom strip with the progress bar, the output name and the skin file commands,
/// and the menu. The controls are made from tables and named as the users' documentation names
/// them, so tests find each with findChild.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    /// The handler of a field's change or a control's click; Sender is the control that raised it.
    using Handler = void (TForm1::*)(QObject *Sender);

    explicit TForm1(PlatformServices platform, QWidget *parent = nullptr);
    ~TForm1() override;

    SkinProject &project() { return mProject; }
    SkinBuilder &builder() { return mBuilder; }
    /// The preview panel of the showing tab, which bounds a drag; none while no tab shows.
    QFrame *currentPanel() const { return mCurrentPanel; }

    /// The menu items whose commands belong to the application shell: the window shows them, the
    /// shell carries them out.
    struct ShellItems
    {
        QAction *exit;   ///< Exit1
        QAction *readme; ///< ReadmeR1
        QAction *about;  ///< About1
    };
    ShellItems shellItems() const { return mShellItems; }

    /// The window's undo and redo (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y), over the project's values.
    const QUndoStack &undoStack() const { return mHistory.stack(); }
    /// The preview element the arrow keys move, framed on its panel; none unless a preview has
    /// the focus.
    QWidget *currentElement() const;

    // The creation event: the start-up restore and the current panel.
    void FormCreate();

    // Skin file commands.
    void Button1Click(QObject *Sender);  ///< Combine
    void Button2Click(QObject *Sender);  ///< Split
    void Button22Click(QObject *Sender); ///< Open info file

    // Slot rows. The handler finds its control's number and goes on by number; a control that
    // is not in the table does nothing.
    void Button3Click(QObject *Sender); ///< the 19 browse buttons
    void BrowseSlotFile(int n);
    void SlotPathChanged(int n);

    // The colour button of the title font.
    void Button23Click(QObject *Sender);

    // The tab change that picks the current panel, which bounds a drag.
    void PageControl1Change(QObject *Sender);

protected:
    /// Watches the buttons (Enter clicks) and the fields (undo keys, drops).
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    /// Files dropped on the window (unit1_drop.cpp); the cursor shows whether a drop is taken.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    class Progress;

    // Building the window from its tables.
    void buildWindow();
    void buildBottomStrip(QWidget *client);
    void buildPages();
    void buildSlotRows();
    void buildLayoutFields();
    void buildLabels();
    void buildMenu();
    void bindEvents();
    void setTabOrder();
    QWidget *sheet(Page page) const;
    PreviewView &preview(Page page) const;
    /// The slot's picture on its tab's preview.
    PictureBox *image(int n) const;
    bool isPanel(const QObject *object) const;
    /// The current panel follows the showing tab; with no tab showing it stays as it was.
    void followShowingTab();
    /// A control of the client area by name; the tab strip stands for "PageControl1".
    QWidget *control(const char *name) const;
    /// The client area's named controls, gathered when a name is first missing from them.
    mutable QHash<QString, QWidget *> mControlsByName;
    /// A label that sizes itself to its text; only its place is given.
    QLabel *newLabel(QWidget *parent, const QString &name, QPoint at, const QString &caption);
    /// A label text's size in the window font: many labels share a text ("x", "y").
    QHash<QString, QSize> mLabelSizes;

    // The data runs one way: a field's edit writes the project; the project's change shows the
    // text in its field and runs the change handling, which reads the project.
    void fieldEdited(SkinProject::Change::Kind kind, int number, const QString &text);
    void projectChanged(const SkinProject::Change &change);
    void showText(const SkinProject::Change &change);
    void runChangeHandler(const SkinProject::Change &change);
    QLineEdit *fieldOf(SkinProject::Change::Kind kind, int number) const;

    /// Runs an event's work; an error goes to the standard error report (editor/guarded.h).
    template <class Work> void guarded(Work &&work) noexcept
    {
        novu::guarded(mPlatform.errorReport, std::forward<Work>(work));
    }
    void clickBinding(QPushButton *button, Handler handler);
    bool enterClicks(QObject *watched, const QKeyEvent *key);
    void actionBinding(QAction *action, Handler handler);

    // Undo and redo (unit1_history.cpp).
    void makeHistoryActions();
    void watchField(QWidget *field);
    bool isTextField(const QObject *object) const;
    /// The list tab's two text boxes (cb1, ls1): they show a text and take no typing.
    QWidget *listName() const;
    QWidget *list() const;
    bool historyKey(QObject *watched, QKeyEvent *key);
    bool dropIntoField(QObject *field, QEvent *drop);
    void showFieldMenu(QLineEdit *field, QPoint at);
    /// The focus moved within the window: a step of typing ends, and Tab order remembers where
    /// the focus was before a preview took it.
    void focusMoved(QWidget *now);
    /// The open dialog in the program folder, as Split and Open info file use it: the first file
    /// chosen, or nothing when cancelled.
    QString chooseInProgramFolder();
    /// What browsing does with the chosen file, and a drop on a slot with the dropped one: the
    /// slot's path, then its folder as the next browse location; one step.
    void takeSlotFile(int n, const QString &file);
    /// Reads a skin info file into the values, as one step; nothing while Combine or Split runs.
    void openInfoFile(const QString &file);

    // Dropped files (unit1_drop.cpp).
    struct DropPlan
    {
        enum Kind { Refused, SlotFile, InfoFile } kind = Refused;
        int slot = 0;
        QString file;
    };
    /// What a drop at that point of the window would do.
    DropPlan dropPlan(QPoint at, const QMimeData *data) const;
    void takeDrop(const DropPlan &plan);
    /// The slot whose path field or preview image the control is; 0 for any other.
    int slotOfControl(const QObject *control) const;
    void restoreSlotPaths() noexcept; ///< the start-up restore; drops its first error and stops
    ProgressObserver &progress();

    PlatformServices mPlatform;
    SkinProject mProject;
    SkinBuilder mBuilder;
    std::unique_ptr<Progress> mProgress;
    ShellItems mShellItems{};

    // The controls the handlers address by number, filled while the window is built.
    std::array<QLineEdit *, SkinProject::ValueCount> mFieldTable{};   ///< value v at v-1
    std::array<QLineEdit *, SkinProject::CoordCount> mCoordTable{};   ///< coordinate c at c-1
    std::array<QPushButton *, SkinProject::SlotCount> mBrowseTable{}; ///< slot n at n-1
    QFrame *mCurrentPanel = nullptr;
    std::unique_ptr<SettingsStore> mSettings;
    /// True while FormCreate restores the stored paths: a change handler's error then goes back
    /// to the restore, which drops it and stops, instead of to the error report.
    bool mRestoring = false;
    /// True while the window shows a project text in its field: that is no edit of the user's.
    bool mShowingText = false;
    EditHistory mHistory{mProject}; ///< the project's first listener
    SkinProject::Subscription mProjectWatch;
    QMetaObject::Connection mFocusWatch;
    QWidget *mLastFocus = nullptr;   ///< the window's focus widget as last seen
    QWidget *mFocusBefore = nullptr; ///< the last control of the tab order that had the focus
    PictureWatch *mPictureWatch = nullptr;

    std::vector<QWidget *> mTabOrder; ///< every control that can take the focus, in Tab order
    QTabWidget *mPageControl = nullptr;
    std::array<QWidget *, 3> mSheets{};
    std::array<PreviewView *, 3> mPreviews{}; ///< one a tab
    QPushButton *mButton1 = nullptr;          ///< Combine
    QPushButton *mButton2 = nullptr;          ///< Split, below the client area
    QPushButton *mButton22 = nullptr;         ///< Open info file
    QPushButton *mButton23 = nullptr;         ///< the title colour
    QProgressBar *mPb = nullptr;
    QLineEdit *mOutputName = nullptr;
};

} // namespace novu
