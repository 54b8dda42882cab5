#include "picturebox.h"

#include "picture/picturerender.h"

#include <QPainter>

namespace novu {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // The panel shows through wherever the picture draws nothing (or there is no picture).
    setAttribute(Qt::WA_NoSystemBackground);
    resize(105, 105);
}

void PictureBox::loadFromFile(const QString &path)
{
    Picture loaded = loadPictureFile(path); // throws before anything changes
    mPicture = std::move(loaded);
    if (mPicture.size.width() > 0 && mPicture.size.height() > 0)
        resize(mPicture.size);
    update();
}

bool PictureBox::hasPicture() const
{
    return mPicture.size.isValid();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawPicture(painter, mPicture);
}

} // namespace novu
