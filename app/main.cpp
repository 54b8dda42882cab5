// Program start: the main window, then the hidden About dialog, then the event loop until the
// main window closes. Nothing is asked or saved at the end.
#include "platform/windowfont.h"
#include "program.h"
#include "startarguments.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // --help and --version are answered before anything of the GUI is made: they need no display.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (const novu::StartArguments early = novu::readStartArguments(args);
        early.action == novu::StartArguments::Help || early.action == novu::StartArguments::Version)
        return novu::answer(early);

    novu::FontConfigurationLoad fonts; // while the display connects
    QApplication app(argc, argv);
    fonts.wait(); // taken over even when the window does not start: nothing is left running
    // What is left once Qt took its own options (-platform, -style ...).
    const novu::StartArguments start = novu::readStartArguments(QApplication::arguments().mid(1));
    if (start.action != novu::StartArguments::Run)
        return novu::answer(start);
    novu::Program program;
    program.show(start.infoFile);
    QApplication::exec();
    return 0;
}
