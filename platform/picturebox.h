#pragma once

#include "picture/pictureloader.h"

#include <QWidget>

namespace novu {

/// A preview image: shows the last picture loaded into it, drawn opaque, each of its pixels a
/// square of zoom x zoom screen pixels, never smoothed. Auto-sizes to a loaded picture whose width
/// and height are both above 0, keeping its position. Without a picture it keeps its box (105 x 105
/// by default, times the zoom), draws nothing and still takes presses.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    /// Loads a picture file; on any failure throws PictureError and keeps the old picture, size
    /// and position.
    void loadFromFile(const QString &path);
    /// Shows a picture loaded elsewhere (a worker thread), as loadFromFile() shows its own.
    void showPicture(Picture picture);

    /// While a picture is being loaded for it, the box shows a placeholder over what it shows.
    void setLoading(bool loading);
    bool isLoading() const { return mLoading; }

    bool hasPicture() const;
    const Picture &picture() const { return mPicture; }
    /// The box in picture pixels: the picture's size, or the empty box's.
    QSize naturalSize() const { return mNaturalSize; }

    /// Shows each picture pixel as a square of factor x factor screen pixels (1 or more); the box
    /// follows, keeping its position.
    void setZoom(int factor);
    int zoom() const { return mZoom; }

signals:
    /// A picture was loaded (and the box took its size).
    void loaded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateOpaque();

    Picture mPicture;
    /// The picture's drawing at its own size, made once per load: each paint only copies from it.
    QImage mDrawn;
    QSize mNaturalSize;
    int mZoom = 1;
    bool mLoading = false;
};

} // namespace novu
