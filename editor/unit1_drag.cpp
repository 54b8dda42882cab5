// Dragging the preview elements, and the current panel that bounds a drag.
#include "unit1.h"

namespace novu {

void TForm1::Image1MouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
}

void TForm1::Image1MouseMove(QObject *, Qt::KeyboardModifiers, int, int)
{
}

void TForm1::Image1MouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
}

void TForm1::PageControl1Change(QObject *)
{
}

} // namespace novu
