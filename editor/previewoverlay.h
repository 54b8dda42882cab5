#pragma once

#include <QRect>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace novu {

/// What a preview shows above its elements, in view pixels: the current element's frame with its
/// place and size in skin pixels, the parts with a problem, and the guides of a snapped drag.
struct OverlayMarks
{
    std::optional<QRect> current; ///< the current element's box
    QRect currentSkin;            ///< the same box in skin pixels, for its caption
    std::vector<QRect> problems;  ///< overlapping parts and parts outside the body
    std::optional<int> guideX;    ///< a vertical guide's column
    std::optional<int> guideY;    ///< a horizontal guide's row
};

/// The caption of the current element: its place and size in skin pixels.
QString placeCaption(QRect skin);

/// Draws the marks over an area of that size: problems outlined in red, guides across the whole
/// area, and the current element in the highlight colour two pixels wide just outside its box, its
/// caption on a tag above it (below it where there is no room above).
void drawOverlay(QPainter &painter, QSize area, const OverlayMarks &marks, const QPalette &palette);

/// The marks over a preview's elements: covers its parent, follows its size and takes no input,
/// so presses reach the elements beneath.
class PreviewOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewOverlay(QWidget *parent);

    void setMarks(OverlayMarks marks);
    const OverlayMarks &marks() const { return mMarks; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    OverlayMarks mMarks;
};

} // namespace novu
