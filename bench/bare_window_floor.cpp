// The floor of windowstart_bench: a bare Qt window with one Japanese label (the title frame's
// text, in the window's size), reporting its first paint as window_first_paint does.
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("ここに曲名が表示されます"));
    label.resize(839, 424);
    novu::bench::reportFirstPaint(label);
    label.show();
    return QApplication::exec();
}
