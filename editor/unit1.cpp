#include "unit1.h"

#include "formlayout.h"
#include "historybinding.h"
#include "layoutvalues.h"
#include "picturewatch.h"
#include "platform/picturebox.h"
#include "platform/windowfont.h"
#include "previewview.h"
#include "slotrows.h"
#include "windowcontrols.h"
#include "windowgrowth.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace novu {

using namespace formlayout;

namespace {

QString nameOf(const char *kind, int number)
{
    return QLatin1String(kind) + QString::number(number);
}

int pageIndex(Page page)
{
    return static_cast<int>(page);
}

} // namespace

/// The progress bar and the event pump as Combine and Split see them.
class TForm1::Progress : public ProgressObserver
{
public:
    Progress(QProgressBar *bar, EventPump &pump) : mBar(bar), mPump(pump) { }
    void setProgress(int maximum, int position) override
    {
        mBar->setMaximum(maximum);
        mBar->setValue(position);
    }
    void pumpEvents() override { mPump.pump(); }

private:
    QProgressBar *mBar;
    EventPump &mPump;
};

TForm1::TForm1(PlatformServices platform, QWidget *parent)
    : QMainWindow(parent), mPlatform(platform), mBuilder(platform.programFolder)
{
    mPictureWatch = new PictureWatch(this);
    buildWindow();
    mProgress = std::make_unique<Progress>(mPb, mPlatform.eventPump);
    mProjectWatch = mProject.subscribe([this](const SkinProject::Change &change) { projectChanged(change); });
    bindEvents();
    setTabOrder();
    bindHistory();
    makeSessionParts();
    mButton1->setFocus(Qt::OtherFocusReason);
    // An error of the creation event is reported, and the window is made all the same.
    guarded([this] { FormCreate(); });
}

ProgressObserver &TForm1::progress()
{
    return *mProgress;
}

TForm1::~TForm1()
{
    // The controls go after this destructor, and the focus moves as they go.
    disconnect(mFocusWatch);
    mSessionWriter.reset(); // what waits is written while the project is still whole
    mSessionWatch = {};
    mProjectWatch = {};
}

QWidget *TForm1::sheet(Page page) const
{
    return mSheets[pageIndex(page)];
}

void TForm1::waitForPictures()
{
    for (PreviewView *view : mPreviews)
        view->waitForPictures();
}

PreviewView &TForm1::preview(Page page) const
{
    return *mPreviews[pageIndex(page)];
}

bool TForm1::isPanel(const QObject *object) const
{
    return std::any_of(mPreviews.begin(), mPreviews.end(),
                       [object](const PreviewView *view) { return view->panel() == object; });
}

QWidget *TForm1::currentElement() const
{
    for (const PreviewView *view : mPreviews)
        if (QWidget *element = view->currentElement())
            return element;
    return nullptr;
}

void TForm1::followShowingTab()
{
    QWidget *showing = mPageControl->currentWidget();
    for (PreviewView *view : mPreviews)
        if (showing == sheet(view->page()))
            mCurrentPanel = view->panel();
    for (PreviewView *view : mPreviews)
        view->setCurrent(view->panel() == mCurrentPanel);
}

void TForm1::buildWindow()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(text(Caption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    applyFormLook(this);
    // Files dragged over any control come here: the fields pass them on (EditBox).
    setAcceptDrops(true);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->resize(ClientSize);
    setCentralWidget(client);
    buildMenu();

    mPageControl = new QTabWidget(client);
    mPageControl->setObjectName(QStringLiteral("PageControl1"));
    mPageControl->setGeometry(PageControlBox);
    buildPages();
    buildBottomStrip(client);
    mSlotRows = std::make_unique<SlotRows>(mSheets, mNewLabel, mProject, mHistory, mPlatform.od, this);
    mLayoutValues = std::make_unique<LayoutValues>(mSheets, mNewLabel, mProject, mPlatform.colorDialog, this);
    followGrowth(client);
    move(FirstPosition);
}

void TForm1::setPreviewZoom(int factor)
{
    // The first preview to take the factor holds it within the zoom's range; the others follow.
    mPreviews[0]->setZoomFactor(factor);
    const int held = mPreviews[0]->zoomFactor();
    if (held == mPreviewZoom)
        return;
    mPreviewZoom = held;
    for (PreviewView *view : mPreviews)
        view->setZoomFactor(held);
    emit previewZoomChanged(held);
}

void TForm1::previewProblemsChanged()
{
    // Told at every drag step: the list hears only of a change.
    std::vector<Problem> found;
    for (const PreviewView *view : mPreviews)
        if (view) {
            const std::vector<Problem> own = view->problems();
            found.insert(found.end(), own.begin(), own.end());
        }
    if (found == mPreviewProblems)
        return;
    mPreviewProblems = found;
    mProblems.setProblemsOf(QStringLiteral("preview"), std::move(found));
}

void TForm1::showKeptView()
{
    // Everything of the window is made by now (the status line too): its first size is final.
    resize(sizeHint());
    mFirstSize = size();
    if (const std::optional<int> zoom = keptZoomFactor())
        setPreviewZoom(*zoom);
    if (const std::optional<QSize> kept = keptWindowSize())
        resize(kept->expandedTo(mFirstSize));
    mViewShown = true;
    connect(this, &TForm1::previewZoomChanged, this, &TForm1::keepShownView);
}

void TForm1::keepShownView()
{
    // The first zoom and size are the default: a window left as it started keeps nothing.
    const bool asAtFirst = mPreviewZoom == 1 && size() == mFirstSize;
    if (asAtFirst && !keptZoomFactor() && !keptWindowSize())
        return;
    keepView(mPreviewZoom, size());
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (mViewShown)
        keepShownView();
}

void TForm1::followGrowth(QWidget *client)
{
    // The window starts at its first size, the least it may have; made larger, the previews take
    // the room and the bottom strip stays at the bottom, every other control where it stands.
    mGrowth = new WindowGrowth(client, ClientSize);
    mGrowth->follow(mPageControl, Anchor::Grow);
    for (PreviewView *view : mPreviews)
        mGrowth->follow(view->panel(), Anchor::Grow);
    mGrowth->follow(mPb, Anchor::GrowAcrossDown);
    for (const Place *place : {&OutputNameLabel, &OutputNameField, &OpenInfoButton, &CombineButton, &SplitButton})
        mGrowth->follow(client->findChild<QWidget *>(QLatin1String(place->name)), Anchor::MoveAcrossDown);
}

void TForm1::buildBottomStrip(QWidget *client)
{
    mPb = new QProgressBar(client);
    mPb->setObjectName(QLatin1String(ProgressBar.name));
    mPb->setGeometry(ProgressBar.box);
    mPb->setRange(0, 100);
    mPb->setValue(0);
    mPb->setTextVisible(false);
    mPb->setFocusPolicy(Qt::NoFocus);

    QLabel *outputLabel = mNewLabel(client, QLatin1String(OutputNameLabel.name), OutputNameLabel.box.topLeft(),
                                    text(OutputNameLabel.text));
    mOutputName = newEdit(client, QLatin1String(OutputNameField.name), OutputNameField.box, mProject.outputName());
    labelField(outputLabel, mOutputName, outputLabel->text());
    mButton22 = newButton(client, QLatin1String(OpenInfoButton.name), OpenInfoButton.box, text(OpenInfoButton.text));
    mButton1 = newButton(client, QLatin1String(CombineButton.name), CombineButton.box, text(CombineButton.text));
    mButton2 = newButton(client, QLatin1String(SplitButton.name), SplitButton.box, text(SplitButton.text));
}

void TForm1::buildPages()
{
    for (int i = 0; i < 3; ++i) {
        auto *page = new QWidget;
        page->setObjectName(nameOf("TabSheet", i + 1));
        page->setAutoFillBackground(true); // button face, as the window, not the style's pane colour
        mPageControl->addTab(page, text(SheetCaptions[i]));
        mSheets[i] = page;
        mPreviews[i] =
            new PreviewView(static_cast<Page>(i), page, mProject, mHistory, mPlatform.errorReport, *mPictureWatch);
        connect(mPreviews[i], &PreviewView::zoomChanged, this, &TForm1::setPreviewZoom);
        connect(mPreviews[i], &PreviewView::marksChanged, this, &TForm1::previewProblemsChanged);
        // The problems list waits for a drag's end (showProblems): its rebuild at every step
        // would make the drag slow.
        connect(mPreviews[i], &PreviewView::dragEnded, this, &TForm1::showProblems);
        // A picture that loads on a worker tells its outcome when it comes.
        connect(mPreviews[i], &PreviewView::pictureLoaded, this,
                [this, view = mPreviews[i]](int n, const QString &path) {
                    mProblems.pictureLoaded(n, path, view->image(n)->naturalSize()); // at any zoom
                });
        connect(mPreviews[i], &PreviewView::pictureFailed, this,
                [this](int n, const QString &path, const QString &error, bool shown) {
                    mProblems.pictureFailed(n, path, Problem::Kind::UnloadablePicture, error);
                    if (shown)
                        guarded([&] { throw PictureError(error); });
                });
    }
    mPageControl->setCurrentIndex(0);
}

void TForm1::buildMenu()
{
    enum Kind { Command, Separator, ShellCommand };
    struct Item
    {
        const char *menu; ///< nullptr: on the bar itself
        const char *name;
        const char16_t *caption;
        Kind kind;
        Handler handler; ///< the window's own commands only
    };
    static const std::array<Item, 6> items{{
        {"File1", "O1", u"情報ファイルを開く(&O)", Command, &TForm1::Button22Click},
        {"File1", "N1", u"-", Separator, nullptr},
        {"File1", "Exit1", u"終了(&X)", ShellCommand, nullptr},
        {nullptr, "R1", u"結合(&R)", Command, &TForm1::Button1Click},
        {"Help1", "ReadmeR1", u"Readme(&R)", ShellCommand, nullptr},
        {"Help1", "About1", u"バージョン情報(&V)", ShellCommand, nullptr},
    }};
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("File1"));
    QAction *combine = menuBar()->addAction(QString()); // the bar's second entry, filled below
    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("Help1"));

    for (const Item &item : items) {
        QMenu *menu = item.menu && QLatin1String(item.menu) == file->objectName() ? file : help;
        QAction *action = !item.menu ? combine
            : item.kind == Separator ? menu->addSeparator()
                                     : menu->addAction(QString());
        action->setObjectName(QLatin1String(item.name));
        if (item.kind == Separator)
            continue;
        action->setText(text(item.caption));
        if (item.kind == Command)
            actionBinding(action, item.handler);
    }
    mShellItems = {findChild<QAction *>(QStringLiteral("Exit1")), findChild<QAction *>(QStringLiteral("ReadmeR1")),
                   findChild<QAction *>(QStringLiteral("About1"))};
}

void TForm1::clickBinding(QPushButton *button, std::function<void(QObject *Sender)> handler)
{
    connect(button, &QPushButton::clicked, this,
            [this, button, handler = std::move(handler)] { guarded([&] { handler(button); }); });
    button->installEventFilter(this); // Enter on a focused button
}

void TForm1::actionBinding(QAction *action, Handler handler)
{
    connect(action, &QAction::triggered, this, [this, action, handler] { guarded([&] { (this->*handler)(action); }); });
}

void TForm1::bindEvents()
{
    clickBinding(mButton1, [this](QObject *Sender) { Button1Click(Sender); });
    clickBinding(mButton2, [this](QObject *Sender) { Button2Click(Sender); });
    clickBinding(mButton22, [this](QObject *Sender) { Button22Click(Sender); });
    clickBinding(mLayoutValues->colourButton(), [this](QObject *Sender) { mLayoutValues->Button23Click(Sender); });
    for (QPushButton *browse : mSlotRows->browseButtons())
        clickBinding(browse, [this](QObject *Sender) {
            // The user chose the file: what keeps it from loading is told at once, as well as listed.
            const QScopedValueRollback<bool> reported(mReportSlotErrors, true);
            mSlotRows->Button3Click(Sender);
        });

    // Each field writes the project; the project's change runs the handling (projectChanged).
    using Kind = SkinProject::Change::Kind;
    for (int v = 1; v <= SkinProject::ValueCount; ++v)
        connect(fieldOf(Kind::Value, v), &QLineEdit::textChanged, this,
                [this, v](const QString &t) { fieldEdited(Kind::Value, v, t); });
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        connect(fieldOf(Kind::Coord, c), &QLineEdit::textChanged, this,
                [this, c](const QString &t) { fieldEdited(Kind::Coord, c, t); });
    connect(mOutputName, &QLineEdit::textChanged, this,
            [this](const QString &t) { fieldEdited(Kind::OutputName, 0, t); });

    connect(mPageControl, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { PageControl1Change(mPageControl); }); });
}

void TForm1::setTabOrder()
{
    mTabOrder.clear();
    for (const char *name : TabOrder)
        mTabOrder.push_back(control(name));
    for (std::size_t i = 1; i < mTabOrder.size(); ++i)
        QWidget::setTabOrder(mTabOrder[i - 1], mTabOrder[i]);
    mFocusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

QWidget *TForm1::control(const char *name) const
{
    const QLatin1String wanted(name);
    if (wanted == QLatin1String("PageControl1"))
        return mPageControl->tabBar();
    // One walk of the tree for all the names asked while the window is built, not one a name.
    QWidget *found = mControlsByName.value(wanted);
    if (!found) {
        mControlsByName.clear();
        for (QWidget *widget : centralWidget()->findChildren<QWidget *>())
            if (!widget->objectName().isEmpty() && !mControlsByName.contains(widget->objectName()))
                mControlsByName.insert(widget->objectName(), widget);
        found = mControlsByName.value(wanted);
    }
    Q_ASSERT_X(found, "TForm1::control", name);
    return found;
}

bool TForm1::focusNextPrevChild(bool next)
{
    // Qt's own walk of the focus ring stops on the tab strip when it wraps; walk our order instead.
    // A preview has no place in it: Tab there goes on from the control focused before it.
    const auto n = static_cast<std::ptrdiff_t>(mTabOrder.size());
    QWidget *from = isPanel(QApplication::focusWidget()) ? mFocusBefore : QApplication::focusWidget();
    const auto at = std::find(mTabOrder.begin(), mTabOrder.end(), from);
    std::ptrdiff_t i = at == mTabOrder.end() ? (next ? -1 : 0) : at - mTabOrder.begin();
    for (std::ptrdiff_t step = 0; step < n; ++step) {
        i = ((next ? i + 1 : i - 1) % n + n) % n;
        QWidget *w = mTabOrder[static_cast<std::size_t>(i)];
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void TForm1::fieldEdited(SkinProject::Change::Kind kind, int number, const QString &text)
{
    if (mShowingText)
        return;
    // Typing in a field is one step with the typing before it, until the focus moves on.
    EditHistory::Step step(mHistory, EditHistory::Merge::Typing, fieldOf(kind, number));
    guarded([&] { mProject.setText(kind, number, text); });
}

void TForm1::projectChanged(const SkinProject::Change &change)
{
    showText(change);
    try {
        runChangeHandler(change);
    } catch (...) {
        if (reportsErrorOf(change))
            mPlatform.errorReport.show(std::current_exception());
    }
}

void TForm1::showText(const SkinProject::Change &change)
{
    QLineEdit *field = fieldOf(change.kind, change.number);
    const QString text = mProject.text(change.kind, change.number);
    if (field->text() == text)
        return; // the user typed it
    const bool showing = std::exchange(mShowingText, true);
    field->setText(text);
    mShowingText = showing;
}

QLineEdit *TForm1::fieldOf(SkinProject::Change::Kind kind, int number) const
{
    switch (kind) {
    case SkinProject::Change::Value:
        return number <= SkinProject::SlotCount ? mSlotRows->pathField(number) : mLayoutValues->field(number);
    case SkinProject::Change::Coord: return mSlotRows->coordField(number);
    case SkinProject::Change::OutputName: break;
    }
    return mOutputName;
}

void TForm1::runChangeHandler(const SkinProject::Change &change)
{
    switch (change.kind) {
    case SkinProject::Change::Value:
        if (change.number > SkinProject::SlotCount) {
            preview(SkinProject::pageOfValue(change.number)).layoutValueChanged(change.number);
            return;
        }
        slotPathChanged(change.number);
        return;
    case SkinProject::Change::Coord:
        preview(SkinProject::slot(SkinProject::slotOfCoord(change.number)).page).coordinateChanged(change.number);
        return;
    case SkinProject::Change::OutputName: return; // the output name has no change handling
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    return event->type() == QEvent::KeyPress && enterClicks(watched, static_cast<QKeyEvent *>(event));
}

bool TForm1::enterClicks(QObject *watched, const QKeyEvent *key)
{
    // Qt clicks a focused button on Space; Enter does the same here, as outside dialogs it does not.
    auto *button = qobject_cast<QPushButton *>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!button || !enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    button->click();
    return true;
}

void TForm1::PageControl1Change(QObject *)
{
    followShowingTab();
}

void TForm1::bindHistory()
{
    mHistoryBinding = std::make_unique<HistoryBinding>(this, mHistory, mPlatform.errorReport);
    using Kind = SkinProject::Change::Kind;
    for (int v = 1; v <= SkinProject::ValueCount; ++v)
        mHistoryBinding->watchField(fieldOf(Kind::Value, v));
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        mHistoryBinding->watchField(fieldOf(Kind::Coord, c));
    mHistoryBinding->watchField(mOutputName);
    // The list tab's two text boxes show a text and take no typing; their undo keys do the window's.
    mHistoryBinding->watchField(preview(Page::List).element(TextArea::ListName));
    mHistoryBinding->watchField(preview(Page::List).element(TextArea::List));
}

void TForm1::focusMoved(QWidget *now)
{
    if (now && now->window() == this && std::find(mTabOrder.begin(), mTabOrder.end(), now) != mTabOrder.end())
        mFocusBefore = now;
}

} // namespace novu
