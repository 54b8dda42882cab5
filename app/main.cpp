// Program start: the main window, then the hidden About dialog, then the event loop until the
// main window closes. Nothing is asked or saved at the end.
#include "program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    novu::Program program;
    program.show();
    QApplication::exec();
    return 0;
}
