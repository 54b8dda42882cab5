#pragma once

#include "platform/services.h"
#include "skin/combine.h"
#include "skin/settingsstore.h"
#include "skin/skinproject.h"

#include <QMainWindow>
#include <QPoint>
#include <QSize>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QAction;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace novu {

class PictureBox;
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

    /// The About dialog the Help menu shows; owned elsewhere (it belongs to the application).
    void setAboutDialog(QDialog *dialog) { mAboutDialog = dialog; }

    // The creation event: the start-up restore and the current panel.
    void FormCreate();

    // Skin file commands.
    void Button1Click(QObject *Sender);  ///< Combine
    void Button2Click(QObject *Sender);  ///< Split
    void Button22Click(QObject *Sender); ///< Open info file

    // Slot rows.
    void Button3Click(QObject *Sender);  ///< the 19 browse buttons
    void Edit1Change(QObject *Sender);   ///< the 19 slot path fields
    void Edit11Change(QObject *Sender);  ///< the 38 coordinate fields
    void BrowseSlotFile(int n);
    void SlotPathChanged(int n);

    // Layout value fields, each with a handler of its own, and the colour button.
    void Edit58Change(QObject *Sender);
    void Edit59Change(QObject *Sender);
    void Edit60Change(QObject *Sender);
    void Edit61Change(QObject *Sender);
    void Edit62Change(QObject *Sender);
    void Edit63Change(QObject *Sender);
    void Edit64Change(QObject *Sender);
    void Edit65Change(QObject *Sender);
    void Edit66Change(QObject *Sender);
    void Edit67Change(QObject *Sender);
    void Edit68Change(QObject *Sender);
    void Edit69Change(QObject *Sender);
    void Edit70Change(QObject *Sender);
    void Edit71Change(QObject *Sender);
    void Edit73Change(QObject *Sender);
    void Edit74Change(QObject *Sender);
    void Edit75Change(QObject *Sender);
    void Edit76Change(QObject *Sender);
    void Button23Click(QObject *Sender);

    // Dragging on the previews, and the tab change that picks the current panel.
    void Image1MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PageControl1Change(QObject *Sender);

    // Menu commands of the shell.
    void Exit1Click(QObject *Sender);
    void ReadmeR1Click(QObject *Sender);
    void About1Click(QObject *Sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class Progress;
    struct LayoutField;
    static const std::array<LayoutField, 18> &layoutFields();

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

    // Following the project both ways.
    void projectChanged(const SkinProject::Change &change);
    void runChangeHandler(const SkinProject::Change &change);
    static void syncField(QLineEdit *field, const QString &text);

    /// Runs an event's work; an error ends it and goes to the standard error report, so no
    /// exception crosses Qt's signal and event machinery.
    template <class Work>
    void guarded(Work &&work) noexcept
    {
        try {
            work();
        } catch (...) {
            mPlatform.errorReport.show(std::current_exception());
        }
    }
    void clickBinding(QPushButton *button, Handler handler);
    void actionBinding(QAction *action, Handler handler);
    /// The open dialog in the program folder, as Split and Open info file use it: the first file
    /// chosen, or nothing when cancelled.
    QString chooseInProgramFolder();
    void restoreSlotPaths() noexcept; ///< the start-up restore; drops its first error and stops
    ProgressObserver &progress();

    PlatformServices mPlatform;
    SkinProject mProject;
    SkinBuilder mBuilder;
    std::unique_ptr<Progress> mProgress;
    QDialog *mAboutDialog = nullptr;

    // The controls the handlers address by number, filled while the window is built.
    std::array<QLineEdit *, SkinProject::ValueCount> mFieldTable{};  ///< value v at v-1
    std::array<QLineEdit *, SkinProject::CoordCount> mCoordTable{};  ///< coordinate c at c-1
    std::array<QPushButton *, SkinProject::SlotCount> mBrowseTable{}; ///< slot n at n-1
    std::array<PictureBox *, SkinProject::SlotCount> mImageTable{};   ///< slot n at n-1
    QFrame *mCurrentPanel = nullptr;
    std::unique_ptr<SettingsStore> mSettings;
    /// True while FormCreate restores the stored paths: a change handler's error then goes back
    /// to the restore, which drops it and stops, instead of to the error report.
    bool mRestoring = false;
    PreviewDrag *mDrag = nullptr;

    // The layout values on the previews, and dragging (unit1_layout.cpp, unit1_drag.cpp).
    /// What one layout value (20-37) sets on the preview.
    struct LayoutTarget
    {
        enum Property { Left, Top, Width, Height, FontSize, FontColour };
        QWidget *element;
        Property property;
    };
    /// Qt keeps a widget's place and size within QWIDGETSIZE_MAX; a field may hold any 32-bit
    /// value. The preview shows the nearest place it can while the field keeps the value as typed.
    /// Both limits lie far outside every panel, so a drag starting there ends where it would from
    /// the true value.
    static int shownPlace(int place);
    LayoutTarget layoutTarget(int value) const;
    void applyLayoutValue(int value);
    void setPreviewSize(QWidget *element, QSize size);
    void setTitlePointSize(int points);
    void setTitleColour(int reference);
    void refitTitleFrame();
    QSize previewSize(QWidget *element) const;
    void makePreviewDrag();
    QWidget *previewElement(QObject *receiver) const;
    void writeDragPosition(QWidget *element, int left, int top);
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
    QLabel *mTitleFrame = nullptr;     ///< Label86
    ShapeBox *mLyricsFrame = nullptr;  ///< sh1
    QLineEdit *mListName = nullptr;    ///< cb1
    QPlainTextEdit *mList = nullptr;   ///< ls1
};

} // namespace novu
