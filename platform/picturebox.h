#pragma once

#include "picture/pictureloader.h"

#include <QWidget>

namespace novu {

/// A preview image: shows the last picture loaded into it, drawn opaque at its natural size.
/// Auto-sizes to a loaded picture whose width and height are both above 0, keeping its position.
/// Without a picture it keeps its box (105 x 105 by default), draws nothing and still takes presses.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    /// Loads a picture file; on any failure throws PictureError and keeps the old picture, size
    /// and position.
    void loadFromFile(const QString &path);

    bool hasPicture() const;
    const Picture &picture() const { return mPicture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Picture mPicture;
};

} // namespace novu
