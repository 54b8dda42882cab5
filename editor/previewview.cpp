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

#include "editor/formlayout.h"
#include "editor/guarded.h"
#include "editor/picturewatch.h"
#include "editor/previewdrag.h"
#include "editor/previewguides.h"
#include "editor/previewoverlay.h"
#include "editor/previewstage.h"
#include "editor/textareaelement.h"
#include "editor/windowcontrols.h"
#include "picture/pictureloader.h"
#include "picture/pictureloadqueue.h"
#include "platform/picturebox.h"
#include "platform/windowfont.h"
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

/// The sample each text area shows where the player shows a song's texts.
const char16_t *sampleOf(TextArea area)
{
    switch (area) {
    case TextArea::ListName: return ListNameSample;
    case TextArea::List: return ListSample;
    case TextArea::LyricsFrame: return LyricsSample;
    case TextArea::TitleFrame: break;
    }
    return TitleSample;
}

/// The player's own texts (lyrics, list) are in its window font; only the title's size and colour
/// are the skin's.
constexpr int PlayerPoints = 9;

int pageIndex(Page page)
{
    return static_cast<int>(page);
}

} // namespace

PreviewView::PreviewView(Page page, QWidget *sheet, SkinProject &project, EditHistory &history, ErrorReport &errors,
                         PictureWatch &pictureWatch)
    : QObject(sheet), mPage(page), mProject(project), mHistory(history), mErrors(errors), mPictureWatch(pictureWatch),
      mLoads(new PictureLoadQueue(this)), mPanel(new QFrame(sheet))
{
    connect(mLoads, &PictureLoadQueue::loaded, this, [this](int n, const QString &path, const Picture &picture) {
        mQuietLoads.erase(n);
        image(n)->setLoading(false);
        image(n)->showPicture(picture);
        emit pictureLoaded(n, path);
    });
    connect(mLoads, &PictureLoadQueue::failed, this, [this](int n, const QString &path, const QString &error) {
        const bool quiet = mQuietLoads.erase(n) > 0;
        image(n)->setLoading(false); // the box keeps the picture it had
        emit pictureFailed(n, path, error, !quiet);
    });
    const int i = pageIndex(page);
    mPanel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    mPanel->setGeometry(PanelBoxes[static_cast<std::size_t>(i)]);
    mPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    mPanel->setLineWidth(1);
    mPanel->setAutoFillBackground(true);
    mStage = new PreviewStage(mPanel->size(), mPanel);
    connect(mStage, &PreviewStage::zoomChanged, this, [this](int factor) {
        refreshMarks();
        emit zoomChanged(factor);
    });
    buildElements();
    makeDrag();
    showProjectTexts();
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
        mStage->addElement(image);
        // Whoever loads it (the slot's path, the file watch), the stage and the marks follow.
        connect(image, &PictureBox::loaded, this, [this] {
            mStage->relayout();
            bodyChanged();
        });
    }
    for (TextArea area : TextAreas)
        if (pageOf(area) == mPage) {
            QWidget *element = newTextArea(area);
            mTextAreas.emplace_back(area, element);
            mStage->addElement(element);
        }
}

QWidget *PreviewView::newTextArea(TextArea area)
{
    // Each keeps the kind the users' documentation gives it (a label, a shape, a one-line and a
    // multi-line text box) and draws only what the player draws: the sample text over the body.
    const Place &place = placeOf(area);
    QWidget *element = nullptr;
    switch (area) {
    case TextArea::TitleFrame: element = new TextAreaElement<QLabel>(text(place.text), mPanel); break;
    case TextArea::LyricsFrame: element = new TextAreaElement<QWidget>(mPanel); break;
    case TextArea::ListName: {
        auto *listName = new TextAreaElement<QLineEdit>(text(place.text), mPanel);
        listName->setReadOnly(true);
        element = listName;
        break;
    }
    case TextArea::List: {
        auto *list = new TextAreaElement<QPlainTextEdit>(text(place.text), mPanel);
        list->setReadOnly(true);
        list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        list->setTabChangesFocus(true);
        list->setFocusPolicy(Qt::StrongFocus);
        element = list;
        break;
    }
    }
    element->setObjectName(QLatin1String(place.name));
    element->setGeometry(place.box);
    return element;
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
    mDrag->setGeometry({[this](QWidget *element) { return mStage->skinBox(element); },
                        [this] { return mStage->stage(); }, [this] { return mStage->zoomFactor(); }});
    for (const auto &[area, element] : mTextAreas)
        mDrag->addElement(element);
    for (const auto &[n, image] : mImages)
        mDrag->addElement(image);

    connect(mDrag, &PreviewDrag::ended, this, &PreviewView::dragEnded);

    // A click on an element gives the panel the focus: the arrow keys then move the element.
    mPanel->installEventFilter(this);
}

bool PreviewView::isDragging() const
{
    return mDrag->isActive();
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

void PreviewView::Image1MouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)
{
    QWidget *element = previewElement(Sender);
    if (!element)
        return;
    std::optional<QPoint> place = mDrag->move(element, QPoint(X, Y));
    if (!place)
        return;
    // The element snaps to the body's edges and centre lines and to the other elements' edges;
    // Alt drags freely. A snap the stage would not hold is no snap.
    const QRect box = mStage->skinBox(element);
    Snapped snapped{*place, std::nullopt, std::nullopt};
    if (!(Shift & Qt::AltModifier)) {
        PictureBox *body = bodyImage();
        std::vector<QRect> others;
        for (const auto &[n, picture] : mImages)
            if (picture != element && picture != body && picture->hasPicture())
                others.push_back(mStage->skinBox(picture));
        for (const auto &[area, other] : mTextAreas)
            if (other != element)
                others.push_back(mStage->skinBox(other));
        const std::optional<QRect> bodyBox = element != body ? mStage->body() : std::nullopt;
        snapped = snapToLines(*place, box.size(), snapLinesOf(bodyBox, others), mStage->zoomFactor());
        if (holdToStage(snapped.place.x(), snapped.place.y(), box.size(), mStage->stage()) != snapped.place)
            snapped = {*place, std::nullopt, std::nullopt};
    }
    EditHistory::Step step(mHistory, EditHistory::Merge::Drag, element);
    mDragged = element;
    placeElement(element, snapped.place);
    setGuides(snapped.guideX, snapped.guideY);
}

void PreviewView::Image1MouseUp(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    QWidget *element = previewElement(Sender);
    mDragged = nullptr;
    mGuideX = mGuideY = std::nullopt;
    refreshMarks();
    if (mDrag->release(element))
        makeCurrent(element);
}

void PreviewView::makeCurrent(QWidget *element)
{
    // The previews take the focus by click only: they have no place in the tab order.
    mPanel->setFocus(Qt::MouseFocusReason);
    mCurrentElement = element;
    refreshMarks();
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
    refreshMarks();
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
    if (mStage->skinBox(element).topLeft() != place) {
        mStage->setSkinPlace(element, place);
        refreshMarks();
    }
}

void PreviewView::coordinateChanged(int c)
{
    // A text that is no whole number leaves the picture where it is, without a word.
    const std::optional<int> number = tryTextToInteger(mProject.coord(c));
    PictureBox *picture = image(SkinProject::slotOfCoord(c));
    if (!number || !picture)
        return;
    const QPoint at = mStage->skinBox(picture).topLeft();
    mStage->setSkinPlace(picture, SkinProject::coordIsX(c) ? QPoint(*number, at.y()) : QPoint(at.x(), *number));
    bodyChanged();
}

void PreviewView::slotPathChanged(int n)
{
    PictureBox *picture = image(n);
    const QString path = mProject.slotPath(n);
    mLoads->cancel(n); // a newer path drops the older load
    mQuietLoads.erase(n);
    picture->setLoading(false);
    if (loadsQuickly(path)) {
        picture->loadFromFile(path);
    } else {
        checkPictureFile(path); // what its first bytes tell is told at once
        mLoads->load(n, path);
        if (!mShowLoadErrors)
            mQuietLoads.insert(n);
        picture->setLoading(true);
    }
    mPictureWatch.follow(picture, path); // a picture follows the file it came from
}

void PreviewView::waitForPictures()
{
    mLoads->waitForDone();
}

void PreviewView::layoutValueChanged(int v)
{
    // A refused text ends here, before the preview is touched; the window reports it.
    applyLayoutValue(v, TextToInteger(mProject.value(v)));
}

void PreviewView::applyLayoutValue(int v, int number)
{
    const LayoutValueRow &row = SkinProject::layoutRow(v);
    QWidget *target = element(row.area);
    if (!target)
        return;
    const QRect box = mStage->skinBox(target);
    switch (row.property) {
    case AreaProperty::Left: mStage->setSkinPlace(target, {number, box.y()}); break;
    case AreaProperty::Top: mStage->setSkinPlace(target, {box.x(), number}); break;
    case AreaProperty::Width: mStage->setSkinSize(target, {number, box.height()}); break;
    case AreaProperty::Height: mStage->setSkinSize(target, {box.width(), number}); break;
    case AreaProperty::FontSize: mTitlePoints = number; break;
    case AreaProperty::FontColour: mTitleColour = number; break;
    }
    restyle(row.area);
    refreshMarks();
}

void PreviewView::restyle(TextArea area)
{
    // The look follows the values as they are, whatever order they were set in: the frame is
    // always the one its four values give.
    QWidget *target = element(area);
    const bool title = area == TextArea::TitleFrame;
    const TextAreaLook look{QRect(QPoint(0, 0), mStage->skinBox(target).size()), text(sampleOf(area)),
                            playerFont(windowFont(), title ? mTitlePoints : PlayerPoints),
                            title ? colourOfReference(mTitleColour) : QColor(Qt::black)};
    switch (area) {
    case TextArea::TitleFrame: static_cast<TextAreaElement<QLabel> *>(target)->setLook(look); break;
    case TextArea::LyricsFrame: static_cast<TextAreaElement<QWidget> *>(target)->setLook(look); break;
    case TextArea::ListName: static_cast<TextAreaElement<QLineEdit> *>(target)->setLook(look); break;
    case TextArea::List: static_cast<TextAreaElement<QPlainTextEdit> *>(target)->setLook(look); break;
    }
}

void PreviewView::showProjectTexts()
{
    for (const auto &[n, picture] : mImages) {
        const auto coordinate = [this](int c) { return tryTextToInteger(mProject.coord(c)).value_or(0); };
        mStage->setSkinPlace(picture, {coordinate(2 * n - 1), coordinate(2 * n)});
    }
    for (int v = SkinProject::FirstLayoutValue; v <= SkinProject::ValueCount; ++v)
        if (element(SkinProject::layoutRow(v).area))
            applyLayoutValue(v, tryTextToInteger(mProject.value(v)).value_or(0));
    bodyChanged();
}

PictureBox *PreviewView::bodyImage() const
{
    // The body is the first slot of its tab.
    return mImages.empty() ? nullptr : mImages.front().second;
}

int PreviewView::zoomFactor() const
{
    return mStage->zoomFactor();
}

void PreviewView::setZoomFactor(int factor)
{
    mStage->setZoomFactor(factor);
}

QRect PreviewView::skinBox(const QWidget *element) const
{
    return mStage->skinBox(element);
}

void PreviewView::bodyChanged()
{
    PictureBox *body = bodyImage();
    mStage->setBody(body && body->hasPicture() ? std::optional(mStage->skinBox(body)) : std::nullopt);
    refreshMarks();
}

std::vector<std::pair<int, int>> PreviewView::overlappingSlots() const
{
    std::vector<PlacedPart> parts;
    const PictureBox *body = bodyImage();
    for (const auto &[n, picture] : mImages)
        if (picture != body && picture->hasPicture())
            parts.push_back({n, mStage->skinBox(picture)});
    return overlappingParts(parts);
}

std::vector<QWidget *> PreviewView::elementsOutsideBody() const
{
    const std::optional<QRect> body = mStage->body();
    if (!body)
        return {};
    std::vector<QWidget *> elements;
    std::vector<PlacedPart> parts;
    const PictureBox *bodyPicture = bodyImage();
    for (const auto &[n, picture] : mImages)
        if (picture != bodyPicture && picture->hasPicture()) {
            parts.push_back({int(elements.size()), mStage->skinBox(picture)});
            elements.push_back(picture);
        }
    for (const auto &[area, element] : mTextAreas) {
        parts.push_back({int(elements.size()), mStage->skinBox(element)});
        elements.push_back(element);
    }
    std::vector<QWidget *> outside;
    for (const int i : partsOutside(*body, parts))
        outside.push_back(elements[std::size_t(i)]);
    return outside;
}

void PreviewView::setGuides(std::optional<int> x, std::optional<int> y)
{
    if (x == mGuideX && y == mGuideY)
        return;
    mGuideX = x;
    mGuideY = y;
    refreshMarks();
}

void PreviewView::refreshMarks()
{
    const int factor = mStage->zoomFactor();
    OverlayMarks marks;
    if (mCurrentElement) {
        marks.current = mStage->viewBox(mCurrentElement);
        marks.currentSkin = mStage->skinBox(mCurrentElement);
    }
    // Each part once; the one being dragged is marked again when it is let go, so a drag step
    // repaints no outline that only moves with it.
    const auto mark = [&](QWidget *element) {
        const QRect box = mStage->viewBox(element);
        if (element != mDragged && std::find(marks.problems.begin(), marks.problems.end(), box) == marks.problems.end())
            marks.problems.push_back(box);
    };
    for (const auto &[a, b] : overlappingSlots())
        for (const int n : {a, b})
            mark(image(n));
    for (QWidget *element : elementsOutsideBody())
        mark(element);
    if (mGuideX)
        marks.guideX = *mGuideX * factor;
    if (mGuideY)
        marks.guideY = *mGuideY * factor;
    mStage->overlay()->setMarks(std::move(marks));
    emit marksChanged();
}

std::vector<Problem> PreviewView::problems() const
{
    std::vector<Problem> found;
    const auto captionOf = [](int n) { return SkinProject::slot(n).caption; };
    for (const auto &[a, b] : overlappingSlots()) {
        found.push_back({Problem::Kind::Overlap, SkinProject::Change::Coord, 2 * a - 1,
                         QStringLiteral("画像が%1の画像と重なっています").arg(captionOf(b))});
        found.push_back({Problem::Kind::Overlap, SkinProject::Change::Coord, 2 * b - 1,
                         QStringLiteral("画像が%1の画像と重なっています").arg(captionOf(a))});
    }
    const std::optional<QRect> body = mStage->body();
    const QString bodyCaption = captionOf(mImages.front().first);
    for (QWidget *element : elementsOutsideBody()) {
        const bool hangs = body && mStage->skinBox(element).intersects(*body);
        if (const int n = slotOfImage(element)) {
            if (hangs)
                found.push_back({Problem::Kind::OutsideBody, SkinProject::Change::Coord, 2 * n - 1,
                                 QStringLiteral("画像が%1の画像からはみ出しています").arg(bodyCaption)});
            continue;
        }
        const PlaceTexts texts = placeTextsOf(element);
        found.push_back({Problem::Kind::OutsideBody, SkinProject::Change::Value, texts.x,
                         (hangs ? QStringLiteral("表示枠が%1の画像からはみ出しています")
                                : QStringLiteral("表示枠が%1の画像の外にあります"))
                             .arg(bodyCaption)});
    }
    return found;
}

} // namespace novu
