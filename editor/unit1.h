#pragma once

#include "editor/edithistory.h"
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
#include <optional>
#include <unordered_map>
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

class FocusFrame;
class PictureBox;
class PictureWatch;
class PreviewDrag;
class ShapeBox;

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
    QWidget *currentElement() const { return mCurrentElement; }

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

    // Dragging on the previews, and the tab change that picks the current panel.
    void Image1MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PageControl1Change(QObject *Sender);

protected:
    /// Watches the buttons (Enter clicks), the fields (undo keys, drops) and the preview panels
    /// (arrow keys, losing the focus).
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
    void buildPreviews();
    void buildMenu();
    void bindEvents();
    void setTabOrder();
    QWidget *sheet(Page page) const;
    QFrame *panel(Page page) const;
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
    void coordinateChanged(int c);
    void layoutValueChanged(int v);

    /// Runs an event's work; an error ends it and goes to the standard error report, so no
    /// exception crosses Qt's signal and event machinery.
    template <class Work> void guarded(Work &&work) noexcept
    {
        try {
            work();
        } catch (...) {
            mPlatform.errorReport.show(std::current_exception());
        }
    }
    void clickBinding(QPushButton *button, Handler handler);
    bool enterClicks(QObject *watched, const QKeyEvent *key);
    void actionBinding(QAction *action, Handler handler);

    // Undo and redo (unit1_history.cpp).
    void makeHistoryActions();
    void watchField(QWidget *field);
    bool isTextField(const QObject *object) const;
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
    std::array<PictureBox *, SkinProject::SlotCount> mImageTable{};   ///< slot n at n-1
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
    PreviewDrag *mDrag = nullptr;
    PictureWatch *mPictureWatch = nullptr;

    // The layout values on the previews, and dragging (unit1_layout.cpp, unit1_drag.cpp).
    /// Qt keeps a widget's place and size within QWIDGETSIZE_MAX; a field may hold any 32-bit
    /// value. The preview shows the nearest place it can while the field keeps the value as typed.
    /// Both limits lie far outside every panel, so a drag starting there ends where it would from
    /// the true value.
    static int shownPlace(int place);
    QWidget *element(TextArea area) const;
    void setPreviewSize(QWidget *element, QSize size);
    void setTitlePointSize(int points);
    void setTitleColour(int reference);
    void refitTitleFrame();
    QSize previewSize(QWidget *element) const;
    void makePreviewDrag();
    QWidget *previewElement(QObject *receiver) const;
    /// Where the project holds an element's left and top: a picture's two coordinates, or a text
    /// area's two layout values.
    struct PlaceTexts
    {
        SkinProject::Change::Kind kind;
        int x, y;
    };
    PlaceTexts placeTextsOf(const QWidget *element) const;
    /// Writes a place into the project as the element's left and top, which moves the element.
    void placeElement(QWidget *element, QPoint place);
    // Nudging the current element with the arrow keys.
    void makeCurrent(QWidget *element);
    bool nudgeKey(QObject *panel, QKeyEvent *key);
    void panelLostFocus(QObject *panel, Qt::FocusReason reason);
    bool isPanel(const QObject *object) const;
    QWidget *mCurrentElement = nullptr;
    FocusFrame *mFocusFrame = nullptr;
    /// The panel of the showing tab; none while no tab shows. Start-up and the tab change use it.
    QFrame *panelOfShowingTab() const;
    /// A text area's width and height as its fields last set them, where they differ from what the
    /// widget can show (a negative size); dragging clamps with these.
    std::unordered_map<const QWidget *, QSize> mFieldSizes;
    /// The title font's size and colour as last applied; an equal value is no font change. The
    /// colour starts as none: the form's own text colour, which no colour reference equals.
    int mTitlePointSize = 9;
    std::optional<int> mTitleColour;

    std::vector<QWidget *> mTabOrder; ///< every control that can take the focus, in Tab order
    QTabWidget *mPageControl = nullptr;
    std::array<QWidget *, 3> mSheets{};
    std::array<QFrame *, 3> mPanels{};
    QPushButton *mButton1 = nullptr;  ///< Combine
    QPushButton *mButton2 = nullptr;  ///< Split, below the client area
    QPushButton *mButton22 = nullptr; ///< Open info file
    QPushButton *mButton23 = nullptr; ///< the title colour
    QProgressBar *mPb = nullptr;
    QLineEdit *mOutputName = nullptr;
    QLabel *mTitleFrame = nullptr;    ///< Label86
    ShapeBox *mLyricsFrame = nullptr; ///< sh1
    QLineEdit *mListName = nullptr;   ///< cb1
    QPlainTextEdit *mList = nullptr;  ///< ls1
    /// The four text-area elements, in the order of TextArea.
    std::array<QWidget *, TextAreas.size()> mTextAreas{};
};

} // namespace novu
