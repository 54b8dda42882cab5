// One tab's preview: its elements placed by the project's texts, dragging and nudging them.
//
// One step of a drag, from the mouse to the screen:
//   1. the view's PreviewDrag takes the element's mouse event and hands it to Image1MouseMove;
//   2. Image1MouseMove asks the drag for the element's new place, held inside the panel (the drag
//      moves nothing itself);
//   3. placeElement writes that place into the project as the element's x and y texts, once;
//   4. the project's change reaches the window, which shows each text in its field and hands the
//      change to this view (coordinateChanged, layoutValueChanged), which moves the element there.
// A whole drag, press to release, is one step of the undo history. A nudge writes the same way,
// the place shifted by the arrow key instead of the pointer.
#include "previewview.h"

#include "editor/focusframe.h"
#include "editor/formlayout.h"
#include "editor/guarded.h"
#include "editor/picturewatch.h"
#include "editor/previewdrag.h"
#include "editor/textareadrawing.h"
#include "editor/windowcontrols.h"
#include "platform/picturebox.h"
#include "platform/shapebox.h"
#include "skin/numbers.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace novu {

using namespace formlayout;

namespace {

/// Qt keeps a widget's place and size within QWIDGETSIZE_MAX; a field may hold any 32-bit value.
/// The preview shows the nearest place it can while the field keeps the value as typed. Both
/// limits lie far outside every panel, so a drag starting there ends where it would from the true
/// value.
int shownPlace(int place)
{
    return std::clamp(place, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

/// A widget cannot be narrower than nothing: a zero or negative size shows as an empty box.
int shownLength(int length)
{
    return std::clamp(length, 0, QWIDGETSIZE_MAX);
}

/// Qt takes no point size below 1; a caption in more than 1000 points is far wider than any panel
/// already, and larger fonts would only cost memory in the glyph cache.
int shownPointSize(int points)
{
    return std::clamp(points, 1, 1000);
}

int pageIndex(Page page)
{
    return static_cast<int>(page);
}

} // namespace

PreviewView::PreviewView(Page page, QWidget *sheet, SkinProject &project, EditHistory &history, ErrorReport &errors,
                         PictureWatch &pictureWatch)
    : QObject(sheet), mPage(page), mProject(project), mHistory(history), mErrors(errors), mPictureWatch(pictureWatch),
      mPanel(new QFrame(sheet))
{
    const int i = pageIndex(page);
    mPanel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    mPanel->setGeometry(PanelBoxes[static_cast<std::size_t>(i)]);
    mPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    mPanel->setLineWidth(1);
    mPanel->setAutoFillBackground(true);
    buildElements();
    makeDrag();
}

PreviewView::~PreviewView() = default;

void PreviewView::buildElements()
{
    // Created bottom to top: a later sibling lies above an earlier one.
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        if (SkinProject::slot(n).page != mPage)
            continue;
        auto *image = new PictureBox(mPanel);
        image->setObjectName(QLatin1String(SlotControlNames[n - 1].image));
        image->setGeometry({ImagePlaces[n - 1], EmptyImageSize});
        mImages.emplace_back(n, image);
    }
    for (TextArea area : TextAreas)
        if (pageOf(area) == mPage)
            mTextAreas.emplace_back(area, newTextArea(area));
}

QWidget *PreviewView::newTextArea(TextArea area)
{
    const Place &place = placeOf(area);
    const QString name = QLatin1String(place.name);
    switch (area) {
    case TextArea::TitleFrame: {
        mTitleFrame = new QLabel(text(place.text), mPanel);
        mTitleFrame->setObjectName(name);
        mTitleFrame->setAlignment(Qt::AlignCenter);
        QPalette white = mTitleFrame->palette();
        white.setColor(QPalette::Window, Qt::white);
        mTitleFrame->setPalette(white);
        mTitleFrame->setAutoFillBackground(true);
        mTitleFrame->setGeometry(place.box);
        return mTitleFrame;
    }
    case TextArea::LyricsFrame: {
        auto *frame = new ShapeBox(mPanel);
        frame->setObjectName(name);
        frame->setGeometry(place.box);
        return frame;
    }
    case TextArea::ListName: {
        QLineEdit *listName = newEdit(mPanel, name, place.box, text(place.text));
        listName->setReadOnly(true);
        return listName;
    }
    case TextArea::List: break;
    }
    auto *list = new QPlainTextEdit(text(place.text), mPanel);
    list->setObjectName(name);
    list->setGeometry(place.box);
    list->setReadOnly(true);
    list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    list->setTabChangesFocus(true);
    list->setFocusPolicy(Qt::StrongFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

void PreviewView::makeDrag()
{
    // The drag takes the elements' mouse events and hands them to the three mouse handlers, which
    // drive it in turn.
    auto mouse = [this](QWidget *element, PreviewDrag::MouseStep step, Qt::MouseButton button,
                        Qt::KeyboardModifiers shift, QPoint at) {
        guarded(mErrors, [&] {
            switch (step) {
            case PreviewDrag::MouseStep::Press: Image1MouseDown(element, button, shift, at.x(), at.y()); break;
            case PreviewDrag::MouseStep::Move: Image1MouseMove(element, shift, at.x(), at.y()); break;
            case PreviewDrag::MouseStep::Release: Image1MouseUp(element, button, shift, at.x(), at.y()); break;
            }
        });
    };
    mDrag = new PreviewDrag([this]() -> QWidget * { return mIsCurrent ? mPanel : nullptr; }, mouse, this);
    mDrag->setElementSize([this](QWidget *element) { return previewSize(element); });
    for (const auto &[area, element] : mTextAreas)
        mDrag->addElement(element);
    for (const auto &[n, image] : mImages)
        mDrag->addElement(image);

    // A click on an element gives the panel the focus: the arrow keys then move the element.
    mPanel->installEventFilter(this);
    mFocusFrame = new FocusFrame(mPanel);
}

PictureBox *PreviewView::image(int n) const
{
    for (const auto &[slot, image] : mImages)
        if (slot == n)
            return image;
    return nullptr;
}

int PreviewView::slotOfImage(const QObject *control) const
{
    for (const auto &[slot, image] : mImages)
        if (image == control)
            return slot;
    return 0;
}

QWidget *PreviewView::element(TextArea area) const
{
    for (const auto &[a, element] : mTextAreas)
        if (a == area)
            return element;
    return nullptr;
}

QWidget *PreviewView::previewElement(QObject *receiver) const
{
    for (const auto &[area, element] : mTextAreas)
        if (receiver == element)
            return element;
    const int n = slotOfImage(receiver);
    return n ? image(n) : nullptr;
}

void PreviewView::Image1MouseDown(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    // Any button starts a drag: Qt grabs the pointer for the pressed element on every button.
    QWidget *element = previewElement(Sender);
    if (!element)
        return;
    mHistory.endMerging(); // a new drag is a step of its own
    mDrag->press(element, QPoint(X, Y));
}

void PreviewView::Image1MouseMove(QObject *Sender, Qt::KeyboardModifiers, int X, int Y)
{
    QWidget *element = previewElement(Sender);
    if (!element)
        return;
    if (const std::optional<QPoint> place = mDrag->move(element, QPoint(X, Y))) {
        EditHistory::Step step(mHistory, EditHistory::Merge::Drag, element);
        placeElement(element, *place);
    }
}

void PreviewView::Image1MouseUp(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    QWidget *element = previewElement(Sender);
    if (mDrag->release(element))
        makeCurrent(element);
}

void PreviewView::makeCurrent(QWidget *element)
{
    // The previews take the focus by click only: they have no place in the tab order.
    mPanel->setFocus(Qt::MouseFocusReason);
    mCurrentElement = element;
    mFocusFrame->setElement(element);
}

bool PreviewView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != mPanel)
        return false;
    if (event->type() == QEvent::KeyPress)
        return nudgeKey(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusOut)
        lostFocus(static_cast<QFocusEvent *>(event)->reason());
    return false;
}

bool PreviewView::nudgeKey(QKeyEvent *key)
{
    if (!mCurrentElement)
        return false;
    const Qt::KeyboardModifiers shift = key->modifiers() & ~Qt::KeypadModifier;
    if (shift != Qt::NoModifier && shift != Qt::ShiftModifier)
        return false;
    const int step = shift == Qt::ShiftModifier ? 10 : 1;
    QPoint offset;
    switch (key->key()) {
    case Qt::Key_Left: offset = {-step, 0}; break;
    case Qt::Key_Right: offset = {step, 0}; break;
    case Qt::Key_Up: offset = {0, -step}; break;
    case Qt::Key_Down: offset = {0, step}; break;
    default: return false;
    }
    guarded(mErrors, [&] {
        // Held inside the panel as a drag is; presses in a row on one element are one step.
        if (const std::optional<QPoint> place = mDrag->placeBy(mCurrentElement, offset)) {
            EditHistory::Step burst(mHistory, EditHistory::Merge::Nudge, mCurrentElement);
            placeElement(mCurrentElement, *place);
        }
    });
    return true;
}

void PreviewView::lostFocus(Qt::FocusReason reason)
{
    // The window going inactive (a report box, another program) keeps the current element.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    mCurrentElement = nullptr;
    mFocusFrame->setElement(nullptr);
}

PreviewView::PlaceTexts PreviewView::placeTextsOf(const QWidget *element) const
{
    if (const int n = slotOfImage(element))
        return {SkinProject::Change::Coord, 2 * n - 1, 2 * n};
    PlaceTexts texts{SkinProject::Change::Value, 0, 0};
    for (const LayoutValueRow &row : LayoutValueRows) {
        if (this->element(row.area) != element)
            continue;
        if (row.property == AreaProperty::Left)
            texts.x = number(row.value);
        if (row.property == AreaProperty::Top)
            texts.y = number(row.value);
    }
    return texts;
}

void PreviewView::placeElement(QWidget *element, QPoint place)
{
    const PlaceTexts texts = placeTextsOf(element);
    mProject.setText(texts.kind, texts.x, IntegerToText(place.x()));
    mProject.setText(texts.kind, texts.y, IntegerToText(place.y()));
    // A text the project holds already changes nothing, so an element that stands elsewhere than
    // its texts say (every element may, until its fields first change) is put there directly.
    if (element->pos() != place)
        element->move(place);
}

void PreviewView::coordinateChanged(int c)
{
    // A text that is no whole number leaves the picture where it is, without a word.
    const std::optional<int> number = tryTextToInteger(mProject.coord(c));
    PictureBox *picture = image(SkinProject::slotOfCoord(c));
    if (!number || !picture)
        return;
    if (SkinProject::coordIsX(c))
        picture->move(shownPlace(*number), picture->y());
    else
        picture->move(picture->x(), shownPlace(*number));
}

void PreviewView::slotPathChanged(int n)
{
    PictureBox *picture = image(n);
    const QString path = mProject.slotPath(n);
    picture->loadFromFile(path);
    mPictureWatch.follow(picture, path); // a picture follows the file it came from
}

void PreviewView::layoutValueChanged(int v)
{
    // A refused text ends here, before the preview is touched; the window reports it.
    const int number = TextToInteger(mProject.value(v));
    const LayoutValueRow &row = SkinProject::layoutRow(v);
    QWidget *target = element(row.area);
    if (!target)
        return;
    switch (row.property) {
    case AreaProperty::Left: target->move(shownPlace(number), target->y()); break;
    case AreaProperty::Top: target->move(target->x(), shownPlace(number)); break;
    case AreaProperty::Width: setPreviewSize(target, QSize(number, previewSize(target).height())); break;
    case AreaProperty::Height: setPreviewSize(target, QSize(previewSize(target).width(), number)); break;
    case AreaProperty::FontSize: setTitlePointSize(number); break;
    case AreaProperty::FontColour: setTitleColour(number); break;
    }
}

// As with any font property, setting the value the font has already changes nothing, so the label
// keeps its box: retyping 9 as 09 shows nothing new.

void PreviewView::setTitlePointSize(int points)
{
    if (points == mTitlePointSize)
        return;
    mTitlePointSize = points;
    QFont font = mTitleFrame->font();
    font.setPointSize(shownPointSize(points));
    mTitleFrame->setFont(font);
    refitTitleFrame();
}

void PreviewView::setTitleColour(int reference)
{
    if (reference == mTitleColour)
        return;
    mTitleColour = reference;
    QPalette palette = mTitleFrame->palette();
    palette.setColor(QPalette::WindowText, colourOfReference(reference));
    mTitleFrame->setPalette(palette);
    refitTitleFrame();
}

void PreviewView::setPreviewSize(QWidget *element, QSize size)
{
    mFieldSizes[element] = size;
    element->resize(shownLength(size.width()), shownLength(size.height()));
}

QSize PreviewView::previewSize(QWidget *element) const
{
    const auto found = mFieldSizes.find(element);
    return found == mFieldSizes.end() ? element->size() : found->second;
}

void PreviewView::refitTitleFrame()
{
    // A font change fits the label to its caption, keeping its left and top; the frame size of
    // the fields shows again only when one of them next changes.
    mTitleFrame->adjustSize();
    mFieldSizes.erase(mTitleFrame);
}

} // namespace novu
