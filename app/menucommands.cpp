#include "menucommands.h"

#include "editor/unit1.h"
#include "platform/programfolder.h"
#include "unit2.h"

#include <QAction>

namespace novu {

MenuCommands::MenuCommands(TForm1 &form, TForm2 &about, PlatformServices platform)
    : QObject(&form), mForm(form), mAbout(about), mPlatform(platform)
{
    const TForm1::ShellItems items = form.shellItems();
    bind(items.exit, &MenuCommands::Exit1Click);
    bind(items.readme, &MenuCommands::ReadmeR1Click);
    bind(items.about, &MenuCommands::About1Click);
}

void MenuCommands::bind(QAction *item, Handler handler)
{
    // No exception may cross Qt's signal machinery: an error goes to the standard error report.
    connect(item, &QAction::triggered, this, [this, item, handler] {
        try {
            (this->*handler)(item);
        } catch (...) {
            mPlatform.errorReport.show(std::current_exception());
        }
    });
}

void MenuCommands::Exit1Click(QObject *)
{
    mForm.close(); // as the close box: the main window closes and the program ends
}

void MenuCommands::ReadmeR1Click(QObject *)
{
    const QString readme = QStringLiteral("readme.txt");
    mPlatform.shell.ShellOpen(readme, readmeFolder(readme));
}

void MenuCommands::About1Click(QObject *)
{
    mAbout.exec();
}

} // namespace novu
