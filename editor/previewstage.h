#pragma once

#include "editor/previewzoom.h"

#include <QPointer>
#include <QRect>
#include <QScrollArea>

#include <optional>
#include <unordered_map>

class QWheelEvent;

namespace novu {

class PreviewOverlay;

/// The inside of one preview panel: a scroll area over the stage on which the panel's elements
/// stand, each at its box in skin pixels times the zoom. It fills its panel and follows the
/// panel's size; scroll bars show when the zoomed stage is larger than the panel. Ctrl+wheel over
/// it and the zoom keys while its panel has the focus change the zoom (zoomCommandOfKey).
class PreviewStage : public QScrollArea
{
    Q_OBJECT
public:
    /// previewBox: the panel's own size at 1:1, the least stage a drag is held to.
    PreviewStage(QSize previewBox, QWidget *panel);

    /// The elements' parent.
    QWidget *content() const { return widget(); }
    PreviewOverlay *overlay() const { return mOverlay; }
    int zoomFactor() const { return mZoom.factor(); }
    const PreviewZoom &zoom() const { return mZoom; }

    /// Takes an element onto the stage at its present box, read as skin pixels (its place and
    /// size at 1:1). A preview image keeps its own size, in its picture's pixels, at every zoom.
    void addElement(QWidget *element);
    void setSkinPlace(QWidget *element, QPoint place);
    /// Sets a text area's size; a preview image sizes itself from its picture.
    void setSkinSize(QWidget *element, QSize size);
    /// The element's box in skin pixels, from its last place and size (or its picture's).
    QRect skinBox(const QWidget *element) const;
    /// An element's box in the stage's (the content's) pixels.
    QRect viewBox(const QWidget *element) const { return mZoom.toView(skinBox(element)); }

    /// The body picture's box, which joins the preview's own box in the stage; none without a body.
    void setBody(std::optional<QRect> body);
    std::optional<QRect> body() const { return mBody; }
    /// The area a drag is held to, in skin pixels (stageOf).
    QRect stage() const;

    bool setZoomFactor(int factor);
    /// Carries out a zoom command, keeping the skin point under the view point where it is.
    bool applyZoom(ZoomCommand command, std::optional<QPoint> around = std::nullopt);

    /// Places the elements again after a change of an element's size from outside (a picture load).
    void relayout();

signals:
    void zoomChanged(int factor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeShown(QWidget *element);
    void resizeContent();
    bool wheel(QWheelEvent *event, QWidget *receiver);
    /// After a change of the factor from before: everything placed again, the view scrolled.
    bool rezoomed(int before, std::optional<QPoint> around);

    QSize mPreviewBox;
    PreviewZoom mZoom;
    std::optional<QRect> mBody;
    struct Box
    {
        QPoint place;
        QSize size; ///< unused for a preview image
    };
    std::unordered_map<const QWidget *, Box> mBoxes;
    PreviewOverlay *mOverlay = nullptr;
};

} // namespace novu
