// The program's window, started exactly as main starts it, that says when its first paint is
// done: it prints the monotonic clock in nanoseconds and ends at once. windowstart_bench runs it
// against bare_window_floor, a bare Qt window with one Japanese label, which does the same.
#include "app/program.h"
#include "editor/unit1.h"
#include "firstpaint.h"
#include "platform/windowfont.h"

#include <QApplication>

int main(int argc, char **argv)
{
    novu::FontConfigurationLoad fonts;
    QApplication app(argc, argv);
    fonts.wait();
    novu::Program program;
    novu::bench::reportFirstPaint(program.mainWindow());
    program.show();
    return QApplication::exec();
}
