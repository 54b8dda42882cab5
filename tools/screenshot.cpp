// Renders the real main window, one PNG per tab, and the About dialog, into the folder given as
// the first argument. scripts/screenshot.sh runs it under Xvfb so the real fonts and style apply.
#include "app/menucommands.h"
#include "app/unit2.h"
#include "editor/unit1.h"
#include "platform/applicationlook.h"
#include "platform/services.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool save(const QPixmap &pixmap, const QString &path)
{
    const bool ok = pixmap.save(path);
    qInfo("%s %s (%dx%d)", ok ? "wrote" : "could not write", qPrintable(path), pixmap.width(),
          pixmap.height());
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/novu/mainicon.ico")));
    novu::prepareApplicationLook();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    novu::DesktopPlatform platform;
    novu::TForm1 form1(platform.services());
    auto *form2 = new novu::TForm2(&form1);
    new novu::MenuCommands(form1, *form2, platform.services()); // owned by the window
    form1.show();
    settle();

    bool ok = save(form1.screen()->grabWindow(0), out.filePath(QStringLiteral("screen.png")));
    auto *tabs = form1.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        settle();
        ok = save(form1.grab(), out.filePath(QStringLiteral("tab%1.png").arg(i + 1))) && ok;
    }
    QTimer::singleShot(200, form2, [&] {
        ok = save(form2->grab(), out.filePath(QStringLiteral("about.png"))) && ok;
        form2->close();
    });
    form2->exec();
    return ok ? 0 : 1;
}
