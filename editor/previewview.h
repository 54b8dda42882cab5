#pragma once

#include "editor/edithistory.h"
#include "editor/problemlist.h"
#include "skin/skinproject.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <optional>
#include <set>
#include <utility>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QWidget;

namespace novu {

class ErrorReport;
class PictureBox;
class PictureLoadQueue;
class PictureWatch;
class PreviewDrag;
class PreviewStage;
struct TextAreaLook;

/// The preview of one tab: its panel (Panel1 to Panel3) with the pictures of the tab's slots and
/// the tab's text areas, shown where the project's texts place them, and what the user does
/// there: dragging an element, nudging the current one with the arrow keys. Both write the
/// element's place into the project as its x and y texts, and the element moves when the window
/// hands this view the project's change (coordinateChanged, layoutValueChanged); only a place the
/// project already holds is put on the element directly.
class PreviewView : public QObject
{
    Q_OBJECT
public:
    /// Makes the panel on the tab's sheet and the elements on it, each at its first place.
    PreviewView(Page page, QWidget *sheet, SkinProject &project, EditHistory &history, ErrorReport &errors,
                PictureWatch &pictureWatch);
    ~PreviewView() override;

    Page page() const { return mPage; }
    QFrame *panel() const { return mPanel; }
    /// The zoomed, scrolled inside of the panel, on which the elements stand.
    PreviewStage *stage() const { return mStage; }
    int zoomFactor() const;
    void setZoomFactor(int factor);
    /// The slot's picture; none for a slot of another tab.
    PictureBox *image(int n) const;
    /// The slot whose picture the control is; 0 for any other.
    int slotOfImage(const QObject *control) const;
    /// The text area's element; none for an area of another tab.
    QWidget *element(TextArea area) const;
    /// The element the arrow keys move, framed on the panel; none unless the panel has the focus
    /// (or had it when the window last went inactive).
    QWidget *currentElement() const { return mCurrentElement; }

    /// Whether this is the current panel, the one that bounds a drag; only it takes drags and
    /// nudges.
    void setCurrent(bool current) { mIsCurrent = current; }
    /// Whether an element is held by the mouse (from its press to its release or lost grab).
    bool isDragging() const;

    /// The project's change of a coordinate or a layout value of this tab, shown on its element.
    /// A layout value that is no number throws, before the preview is touched.
    void coordinateChanged(int c);
    void layoutValueChanged(int v);
    /// The project's change of a slot path of this tab, once it is stored: the slot's picture
    /// loads from it and follows the file from then on. A picture that takes more than a moment
    /// (loadsQuickly) loads on a worker thread while its box shows a placeholder; a newer path
    /// drops the older load. Throws what is known at once: an unknown kind, a file that does not
    /// open, and any error of a picture loaded here.
    void slotPathChanged(int n);
    /// Whether the error of a picture that fails on its worker is to be shown: it is told so with
    /// pictureFailed(). Taken for each load as it starts.
    void setLoadErrorsShown(bool shown) { mShowLoadErrors = shown; }
    /// Waits for the pictures loading on workers and shows them (closing, tests).
    void waitForPictures();

    /// The element's box in skin pixels, its size as its fields set it.
    QRect skinBox(const QWidget *element) const;
    /// The pictures of this tab, but the body, that lie over each other: slot numbers, each pair
    /// once.
    std::vector<std::pair<int, int>> overlappingSlots() const;
    /// The elements with a picture or a size that are not wholly inside the body while it shows a
    /// picture.
    std::vector<QWidget *> elementsOutsideBody() const;

    /// What the preview sees wrong, for the problems list: pictures over each other, and parts
    /// not wholly inside the body (a picture wholly outside it is the list's own finding).
    std::vector<Problem> problems() const;

signals:
    void zoomChanged(int factor);
    /// The marks changed: the problems may have too.
    void marksChanged();
    /// A drag ended (released or lost), its last place written and its element marked again.
    void dragEnded();
    /// A slot's picture that loaded on a worker is shown, its box at its size.
    void pictureLoaded(int n, const QString &path);
    /// A slot's picture failed on its worker; its box keeps what it showed. `shown`: as
    /// setLoadErrorsShown() was when the load started.
    void pictureFailed(int n, const QString &path, const QString &error, bool shown);

public:
    // The three mouse handlers every element of the panel shares, as the drag hands them the
    // element's mouse events.
    void Image1MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    /// The panel's arrow keys, and its losing the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildElements();
    QWidget *newTextArea(TextArea area);
    void makeDrag();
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
    void makeCurrent(QWidget *element);
    bool nudgeKey(QKeyEvent *key);
    void lostFocus(Qt::FocusReason reason);

    /// Every element where the project's texts place it and as they size and style it, as the
    /// window is made: the fields and the preview agree from the first paint. A text that is no
    /// number shows as 0 until it is one.
    void showProjectTexts();
    /// Applies one layout value to its element; false for a text that is no number.
    void applyLayoutValue(int v, int number);
    /// Draws a text area anew from its size and, for the title, its font size and colour.
    void restyle(TextArea area);
    /// The body picture's box joins the stage; the marks follow every change.
    void bodyChanged();
    PictureBox *bodyImage() const;
    void refreshMarks();
    /// The current element's box and the guides of a snapped drag, in view pixels.
    void setGuides(std::optional<int> x, std::optional<int> y);

    Page mPage;
    SkinProject &mProject;
    EditHistory &mHistory;
    ErrorReport &mErrors;
    PictureWatch &mPictureWatch;
    PictureLoadQueue *mLoads;
    bool mShowLoadErrors = true;
    std::set<int> mQuietLoads; // slots whose pending load's error is dropped
    QFrame *mPanel;
    /// The pictures of this tab's slots by slot number, and its text areas' elements, in the order
    /// they lie on the panel, lowest first.
    std::vector<std::pair<int, PictureBox *>> mImages;
    std::vector<std::pair<TextArea, QWidget *>> mTextAreas;
    PreviewStage *mStage = nullptr;
    PreviewDrag *mDrag = nullptr;
    QWidget *mCurrentElement = nullptr;
    bool mIsCurrent = false;
    std::optional<int> mGuideX, mGuideY; ///< of a snapped drag, in skin pixels
    QPointer<QWidget> mDragged;          ///< the element a drag is moving, unmarked until let go

    /// The title font's size in points and colour reference as last applied.
    int mTitlePoints = 9;
    int mTitleColour = 0;
};

} // namespace novu
