#pragma once

#include <QWidget>

namespace novu {

/// A rectangle shape: solid white fill and a black one-pixel outline over its whole box.
class ShapeBox : public QWidget
{
    Q_OBJECT
public:
    explicit ShapeBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace novu
