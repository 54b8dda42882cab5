// Program start: the main window, then the hidden About dialog, then the event loop until the
// main window closes. Nothing is asked or saved at the end.
#include "platform/windowfont.h"
#include "program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    novu::FontConfigurationLoad fonts; // while the display connects
    QApplication app(argc, argv);
    fonts.wait();
    novu::Program program;
    program.show();
    QApplication::exec();
    return 0;
}
