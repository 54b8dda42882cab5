// Program start: Qt's texts in the user's language and the window font everywhere, the main
// window, then the hidden About dialog, then the event loop until the main window closes.
// Nothing is asked or saved at the end.
#include "editor/unit1.h"
#include "menucommands.h"
#include "platform/applicationlook.h"
#include "platform/services.h"
#include "platform/windowfont.h"
#include "unit2.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/novu/mainicon.ico")));
    novu::prepareApplicationLook();

    novu::DesktopPlatform platform;
    novu::TForm1 form1(platform.services());
    auto *form2 = new novu::TForm2(&form1); // hidden until About; lives as long as the window
    new novu::MenuCommands(form1, *form2, platform.services()); // owned by the window
    platform.services().errorReport.setParentWindow(&form1);

    form1.show();
    // Once the window is up, so the box stands over it.
    QTimer::singleShot(0, &form1, [&platform] {
        novu::reportMissingJapaneseFont(platform.services().errorReport, novu::japaneseFamilies());
    });
    QApplication::exec();
    return 0;
}
