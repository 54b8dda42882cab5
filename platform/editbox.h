#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPixmap>

class QStyleOptionFrame;

namespace novu {

/// A single-line edit with margins as narrow as the Windows edit control's: the text uses the whole
/// width inside the frame, so a 25-pixel field shows three digits, or a minus sign and two digits,
/// whole. Text scrolled past either end never paints over the frame. Dropped files are not taken
/// as text: the drop goes on to the widgets below, so no file:// URL ever lands in a field.
class EditBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit EditBox(QWidget *parent = nullptr);

    /// The part of the box the text and the caret may use: the inside of the frame.
    QRect textArea() const;

    /// A colour drawn over the frame, so a field can show that its text is wrong; an invalid colour
    /// (the default) draws the frame as the style does.
    void setTint(const QColor &tint);
    QColor tint() const { return mTint; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    /// The frame alone, as the style draws it for `option` over a transparent box of this size.
    QPixmap frame(const QStyleOptionFrame &option) const;
    void repaintSides();

    QColor mTint;
};

} // namespace novu
