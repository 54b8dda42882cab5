#pragma once

#include "editor/edithistory.h"
#include "editor/guarded.h"
#include "editor/problemlist.h"
#include "editor/windowcontrols.h"
#include "platform/services.h"
#include "skin/sessionfile.h"
#include "skin/settingsstore.h"
#include "skin/skinbuilder.h"
#include "skin/skinproject.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMimeData;
class QProgressBar;
class QResizeEvent;
class QPushButton;
class QTabWidget;

namespace novu {

class HistoryBinding;
class LayoutValues;
class PictureBox;
class PictureWatch;
class PreviewView;
class SlotRows;
class WindowGrowth;

/// The main window's shell: three tabs over one SkinProject, each with its slot rows (SlotRows),
/// its layout value fields (LayoutValues) and its preview (PreviewView); a bottom strip with the
/// progress bar, the output name and the skin file commands; the menu; the tab order; dropped
/// files; the undo history's binding (HistoryBinding). The controls are made from tables and
/// named as the users' documentation names them, so tests find each with findChild.
///
/// How a change travels, always one way: a field's edit (fieldEdited), a browse, a drag or nudge,
/// an info file read, an undo or redo writes the project; the project tells its listeners in turn:
/// the history records the change, then the window (projectChanged) shows the text in its field
/// and hands the change to the one room it concerns: a slot path to SlotRows, which stores it in
/// the settings file, then to the slot's preview, which loads the picture; a coordinate or a
/// layout value to its tab's preview, which moves, sizes or styles the element; last the session
/// watch, which updates the problems list and has the session file written. Nothing of that
/// writes the project again.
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
    /// Waits for the pictures loading on worker threads and shows them (closing, tests).
    void waitForPictures();

    /// What keeps the skin from being right, shown under the preview and at each field. Other
    /// parts add what they find with setProblemsOf().
    ProblemList &problems() { return mProblems; }
    /// The session file the window keeps every value of the skin in, beside tavi.ini.
    QString sessionPath() const;
    /// The view's part of the session (the previews' zoom, the window's size): what the last run
    /// left, and what this run keeps for the next.
    std::optional<int> keptZoomFactor() const { return mKept.zoomFactor; }
    std::optional<QSize> keptWindowSize() const { return mKept.windowSize; }
    void keepView(std::optional<int> zoomFactor, std::optional<QSize> windowSize);
    /// The info files opened or written lately, the newest first (File > 最近のスキン).
    const QStringList &recentSkins() const { return mKept.recentSkins; }
    /// The previews' zoom, one whole factor for the three tabs: zooming one zooms them all, so
    /// the window keeps one zoom with the session.
    int previewZoom() const { return mPreviewZoom; }
    void setPreviewZoom(int factor);

    // The creation event: the start-up restore and the current panel.
    void FormCreate();

    // Skin file commands.
    void Button1Click(QObject *Sender);  ///< Combine
    void Button2Click(QObject *Sender);  ///< Split
    void Button22Click(QObject *Sender); ///< Open info file
    /// Reads a skin info file into the values, as one step; nothing while Combine or Split runs.
    /// Open info file, a drop and the command line's info file come here.
    void openInfoFile(const QString &file);

    // The tab change that picks the current panel, which bounds a drag.
    void PageControl1Change(QObject *Sender);

signals:
    /// The session file was written (failure empty) or could not be (failure says why).
    void sessionWritten(const QString &failure);
    /// The previews' zoom changed, by the user or by setPreviewZoom.
    void previewZoomChanged(int factor);

protected:
    /// Watches the buttons: Enter clicks a focused one.
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    /// Files dropped on the window (unit1_drop.cpp); the cursor shows whether a drop is taken.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    /// A new size of the window is kept with the session.
    void resizeEvent(QResizeEvent *event) override;

private:
    class Progress;

    // Building the window from its tables.
    void buildWindow();
    void buildBottomStrip(QWidget *client);
    void followGrowth(QWidget *client);
    void buildPages();
    void buildMenu();
    void bindEvents();
    void setTabOrder();
    QWidget *sheet(Page page) const;
    PreviewView &preview(Page page) const;
    bool isPanel(const QObject *object) const;
    /// The current panel follows the showing tab; with no tab showing it stays as it was.
    void followShowingTab();
    /// A control of the client area by name; the tab strip stands for "PageControl1".
    QWidget *control(const char *name) const;
    /// The client area's named controls, gathered when a name is first missing from them.
    mutable QHash<QString, QWidget *> mControlsByName;
    LabelMaker mNewLabel;

    // The one way a change travels (see the class comment).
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
    void clickBinding(QPushButton *button, std::function<void(QObject *Sender)> handler);
    bool enterClicks(QObject *watched, const QKeyEvent *key);
    void actionBinding(QAction *action, Handler handler);

    /// The undo history's binding, watching every text field.
    void bindHistory();
    /// The focus moved within the window: Tab order remembers where the focus was before a
    /// preview took it.
    void focusMoved(QWidget *now);
    /// The open dialog in the program folder offering those kinds of file, as Split and Open info
    /// file use it: the first file chosen, or nothing when cancelled.
    QString chooseInProgramFolder(const QStringList &filters);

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
    void restoreSlotPaths() noexcept; ///< the start-up restore from tavi.ini, every slot it can

    // The session kept, the problems shown, the Edit menu and the recent skins (unit1_session.cpp).
    void makeSessionParts();
    void makeEditMenu();
    void restoreSession(const Session &session) noexcept;
    /// A slot path's change: stored (SlotRows), then loaded (its tab's preview), the outcome told
    /// to the problems list either way.
    void slotPathChanged(int n);
    /// A slot's file changed on disk and was loaded again (PictureWatch).
    void pictureReloaded(PictureBox *image, const QString &failure);
    /// The session file as it is at start; one that cannot be read is kept aside and said.
    std::optional<Session> readSession();
    void startKeepingSession();
    void showRecentSkins();
    void addRecentSkin(const QString &path);
    /// The problems list and the fields' frames as the problems are now; while a preview element is
    /// dragged, once it is let go.
    void showProblems();
    void placeProblemList();
    void goToProblem(const QListWidgetItem *item);
    void showStatus(const QString &text);
    /// Whether a change handler's error is shown by the error report: a slot path's only when the
    /// user browsed or dropped the file; it is in the problems list in any case.
    bool reportsErrorOf(const SkinProject::Change &change) const;
    ProgressObserver &progress();

    PlatformServices mPlatform;
    SkinProject mProject;
    SkinBuilder mBuilder;
    std::unique_ptr<Progress> mProgress;
    ShellItems mShellItems{};

    QFrame *mCurrentPanel = nullptr;
    std::unique_ptr<SettingsStore> mSettings;
    /// True while FormCreate restores the session or the stored paths: a change handler's error
    /// then goes to the problems list only, and the restore goes on.
    bool mRestoring = false;
    /// True while a browsed or dropped file becomes a slot's path: its load error is reported.
    bool mReportSlotErrors = false;
    /// True while the window shows a project text in its field: that is no edit of the user's.
    bool mShowingText = false;
    EditHistory mHistory{mProject}; ///< the project's first listener
    SkinProject::Subscription mProjectWatch;
    QMetaObject::Connection mFocusWatch;
    QWidget *mFocusBefore = nullptr; ///< the last control of the tab order that had the focus
    ProblemList mProblems{mProject};
    std::vector<Problem> mShownProblems;
    QListWidget *mProblemList = nullptr;
    QLabel *mStatusText = nullptr;
    QMenu *mRecentMenu = nullptr;
    bool mSessionFailed = false; ///< the status line says that the last session write failed
    /// The session's parts beyond the project's values: the recent skins and the view.
    Session mKept;
    SkinProject::Subscription mSessionWatch;
    PictureWatch *mPictureWatch = nullptr;

    // The rooms of the window, each made with its controls while the window is built.
    std::unique_ptr<SlotRows> mSlotRows;
    std::unique_ptr<LayoutValues> mLayoutValues;
    std::unique_ptr<HistoryBinding> mHistoryBinding;

    std::vector<QWidget *> mTabOrder; ///< every control that can take the focus, in Tab order
    QTabWidget *mPageControl = nullptr;
    std::array<QWidget *, 3> mSheets{};
    std::array<PreviewView *, 3> mPreviews{}; ///< one a tab
    WindowGrowth *mGrowth = nullptr;          ///< moves the controls that follow the window's size
    int mPreviewZoom = 1;
    /// Shows the zoom and the window size the session kept, then keeps them as they change.
    void showKeptView();
    /// The problems the previews see go to the problems list.
    void previewProblemsChanged();
    std::vector<Problem> mPreviewProblems;
    void keepShownView();
    QSize mFirstSize;                 ///< the window's size at first, which a session need not keep
    bool mViewShown = false;          ///< the kept view is shown: a change from now on is the user's
    QPushButton *mButton1 = nullptr;  ///< Combine
    QPushButton *mButton2 = nullptr;  ///< Split, below the client area
    QPushButton *mButton22 = nullptr; ///< Open info file
    QProgressBar *mPb = nullptr;
    QLineEdit *mOutputName = nullptr;

    /// Last, so that it goes first and writes what waits while all it reads is still there.
    std::unique_ptr<SessionWriter> mSessionWriter;
};

} // namespace novu
