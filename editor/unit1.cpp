#include "unit1.h"

#include "formlayout.h"
#include "picturewatch.h"
#include "platform/picturebox.h"
#include "platform/windowfont.h"
#include "previewview.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <limits>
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

/// A label that stands for one field: the field is its buddy, and screen readers call the field
/// by `name`.
void labelField(QLabel *label, QWidget *field, const QString &name)
{
    label->setBuddy(field);
    field->setAccessibleName(name);
}

/// A layout value field's labels as the tables place them, on the field's row to its left: its own
/// label, the one right in front of it ("x" before a frame's x field), and the row's headings
/// before it, which stand for no one field ("表示枠位置" before the frame's x and y fields).
struct FieldLabels
{
    const LabelPlace *own = nullptr;
    std::vector<const LabelPlace *> headings; ///< left to right
};

bool onRowOf(const LabelPlace &label, const LayoutField &field)
{
    return label.page == pageOf(field) && label.at.y() >= field.top && label.at.y() < field.top + LayoutFieldHeight;
}

/// The field a label stands for: the next control to its right on its row, if that is a field.
const LayoutField *fieldAfter(const LabelPlace &label)
{
    const LayoutField *next = nullptr;
    for (const LayoutField &field : LayoutFields)
        if (onRowOf(label, field) && field.left > label.at.x() && (!next || field.left < next->left))
            next = &field;
    if (!next)
        return nullptr;
    for (const LabelPlace &other : LayoutLabels)
        if (onRowOf(other, *next) && other.at.x() > label.at.x() && other.at.x() < next->left)
            return nullptr; // another label stands between
    return next;
}

FieldLabels labelsOf(const LayoutField &field)
{
    FieldLabels labels;
    for (const LabelPlace &label : LayoutLabels) {
        if (!onRowOf(label, field) || label.at.x() >= field.left)
            continue;
        const LayoutField *after = fieldAfter(label);
        if (after == &field)
            labels.own = &label;
        else if (!after)
            labels.headings.push_back(&label);
    }
    std::sort(labels.headings.begin(), labels.headings.end(),
              [](const LabelPlace *a, const LabelPlace *b) { return a->at.x() < b->at.x(); });
    return labels;
}

/// A slot's row on its tab: 0 for the tab's first slot.
int rowOf(int n)
{
    int row = 0;
    for (int m = 1; m < n; ++m)
        row += SkinProject::slot(m).page == SkinProject::slot(n).page;
    return row;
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
    buildWindow();
    mProgress = std::make_unique<Progress>(mPb, mPlatform.eventPump);
    mProjectWatch = mProject.subscribe([this](const SkinProject::Change &change) { projectChanged(change); });
    bindEvents();
    setTabOrder();
    makeHistoryActions();
    mPictureWatch = new PictureWatch(this);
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
    mProjectWatch = {};
}

QWidget *TForm1::sheet(Page page) const
{
    return mSheets[pageIndex(page)];
}

PreviewView &TForm1::preview(Page page) const
{
    return *mPreviews[pageIndex(page)];
}

PictureBox *TForm1::image(int n) const
{
    return preview(SkinProject::slot(n).page).image(n);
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

QLabel *TForm1::newLabel(QWidget *parent, const QString &name, QPoint at, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(at);
    // Every label has the window's font, so one text has one size; measuring it is a text layout.
    const auto known = mLabelSizes.constFind(caption);
    if (known != mLabelSizes.constEnd()) {
        label->resize(*known);
    } else {
        label->adjustSize();
        mLabelSizes.insert(caption, label->size());
    }
    return label;
}

void TForm1::buildWindow()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(text(Caption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    applyFormLook(this);
    // Files dragged over any control come here: the fields pass them on (EditBox).
    setAcceptDrops(true);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(ClientSize);
    setCentralWidget(client);
    buildMenu();
    // The client area is fixed, so the window is too, whatever height the menu bar takes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    mPageControl = new QTabWidget(client);
    mPageControl->setObjectName(QStringLiteral("PageControl1"));
    mPageControl->setGeometry(PageControlBox);
    buildPages();
    buildBottomStrip(client);
    buildSlotRows();
    buildLayoutFields();
    buildLabels();
    move(FirstPosition);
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

    QLabel *outputLabel = newLabel(client, QLatin1String(OutputNameLabel.name), OutputNameLabel.box.topLeft(),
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
        mPreviews[i] = new PreviewView(static_cast<Page>(i), page, mProject, mHistory, mPlatform.errorReport);
    }
    mPageControl->setCurrentIndex(0);
}

void TForm1::buildSlotRows()
{
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const SkinSlot &slot = SkinProject::slot(n);
        const SlotControls &names = SlotControlNames[n - 1];
        const RowOffsets &row = RowsOfPage[pageIndex(slot.page)];
        const QPoint down(0, RowStep * rowOf(n));
        QWidget *parent = sheet(slot.page);

        QLabel *caption = newLabel(parent, QLatin1String(names.caption), row.caption + down, slot.caption);
        mFieldTable[n - 1] =
            newEdit(parent, QLatin1String(names.path), {row.path + down, PathFieldSize}, mProject.slotPath(n));
        QLabel *labelX = newLabel(parent, QLatin1String(names.labelX), row.labelX + down, QStringLiteral("x"));
        mCoordTable[2 * n - 2] = newEdit(parent, QLatin1String(names.xField), {row.xField + down, CoordFieldSize},
                                         mProject.coord(2 * n - 1));
        QLabel *labelY = newLabel(parent, QLatin1String(names.labelY), row.labelY + down, QStringLiteral("y"));
        mCoordTable[2 * n - 1] =
            newEdit(parent, QLatin1String(names.yField), {row.yField + down, CoordFieldSize}, mProject.coord(2 * n));
        mBrowseTable[n - 1] =
            newButton(parent, QLatin1String(names.browse), {row.browse + down, BrowseButtonSize}, text(BrowseCaption));

        // A screen reader reads the row's controls by the slot's caption: "本体", "本体 x", "本体 参照".
        const auto ofSlot = [&slot](const QString &what) { return slot.caption + u' ' + what; };
        labelField(caption, mFieldTable[n - 1], slot.caption);
        labelField(labelX, mCoordTable[2 * n - 2], ofSlot(labelX->text()));
        labelField(labelY, mCoordTable[2 * n - 1], ofSlot(labelY->text()));
        mBrowseTable[n - 1]->setAccessibleName(ofSlot(mBrowseTable[n - 1]->text()));
    }
}

void TForm1::buildLayoutFields()
{
    for (const LayoutField &field : LayoutFields) {
        const QRect box(field.left, field.top, field.width, LayoutFieldHeight);
        mFieldTable[number(field.value) - 1] =
            newEdit(sheet(pageOf(field)), QLatin1String(field.name), box, mProject.value(field.value));
    }
    mButton23 =
        newButton(sheet(Page::Main), QLatin1String(ColourButton.name), ColourButton.box, text(ColourButton.text));
}

void TForm1::buildLabels()
{
    for (const LabelPlace &label : LayoutLabels)
        newLabel(sheet(label.page), QLatin1String(label.name), label.at, text(label.text));

    // A layout value field is read by its labels: "表示枠位置 x", "リスト名 サイズ y", "FONT色".
    for (const LayoutField &row : LayoutFields) {
        const FieldLabels labels = labelsOf(row);
        QStringList words;
        for (const LabelPlace *heading : labels.headings)
            words << text(heading->text);
        QLineEdit *field = mFieldTable[number(row.value) - 1];
        if (labels.own) {
            words << text(labels.own->text);
            labelField(static_cast<QLabel *>(control(labels.own->name)), field, words.join(u' '));
        } else {
            field->setAccessibleName(words.join(u' '));
        }
    }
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

void TForm1::clickBinding(QPushButton *button, Handler handler)
{
    connect(button, &QPushButton::clicked, this,
            [this, button, handler] { guarded([&] { (this->*handler)(button); }); });
    button->installEventFilter(this); // Enter on a focused button
}

void TForm1::actionBinding(QAction *action, Handler handler)
{
    connect(action, &QAction::triggered, this, [this, action, handler] { guarded([&] { (this->*handler)(action); }); });
}

void TForm1::bindEvents()
{
    clickBinding(mButton1, &TForm1::Button1Click);
    clickBinding(mButton2, &TForm1::Button2Click);
    clickBinding(mButton22, &TForm1::Button22Click);
    clickBinding(mButton23, &TForm1::Button23Click);
    for (QPushButton *browse : mBrowseTable)
        clickBinding(browse, &TForm1::Button3Click);

    // Each field writes the project; the project's change runs the handling (projectChanged).
    using Kind = SkinProject::Change::Kind;
    for (int v = 1; v <= SkinProject::ValueCount; ++v)
        connect(mFieldTable[v - 1], &QLineEdit::textChanged, this,
                [this, v](const QString &t) { fieldEdited(Kind::Value, v, t); });
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        connect(mCoordTable[c - 1], &QLineEdit::textChanged, this,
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
        if (mRestoring)
            throw;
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
    case SkinProject::Change::Value: return mFieldTable[number - 1];
    case SkinProject::Change::Coord: return mCoordTable[number - 1];
    case SkinProject::Change::OutputName: break;
    }
    return mOutputName;
}

void TForm1::runChangeHandler(const SkinProject::Change &change)
{
    switch (change.kind) {
    case SkinProject::Change::Value:
        if (change.number <= SkinProject::SlotCount)
            SlotPathChanged(change.number);
        else
            preview(SkinProject::pageOfValue(change.number)).layoutValueChanged(change.number);
        return;
    case SkinProject::Change::Coord:
        preview(SkinProject::slot(SkinProject::slotOfCoord(change.number)).page).coordinateChanged(change.number);
        return;
    case SkinProject::Change::OutputName: return; // the output name has no change handling
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: return historyKey(watched, static_cast<QKeyEvent *>(event));
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        return historyKey(watched, key) || enterClicks(watched, key);
    }
    case QEvent::Drop: return isTextField(watched) && dropIntoField(watched, event);
    default: return false;
    }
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

} // namespace novu
