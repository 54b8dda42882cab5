#pragma once

#include <QPointer>
#include <QWidget>

namespace novu {

/// A thin dotted frame just outside one preview element, drawn above everything else on its
/// panel and following the element as it moves or changes size. It takes no mouse input, so
/// presses reach the elements beneath.
class FocusFrame : public QWidget
{
public:
    explicit FocusFrame(QWidget *parent);

    /// Frames the element (on its own panel), or nothing.
    void setElement(QWidget *element);
    QWidget *element() const { return mElement; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<QWidget> mElement;
};

} // namespace novu
