// Renders the real main window, one PNG per tab, and the About dialog, into the folder given as
// the first argument. scripts/screenshot.sh runs it under Xvfb so the real fonts and style apply.
#include "app/program.h"
#include "app/unit2.h"
#include "editor/unit1.h"

#include <QApplication>
#include <QDir>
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
    qInfo("%s %s (%dx%d)", ok ? "wrote" : "could not write", qPrintable(path), pixmap.width(), pixmap.height());
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    novu::Program program;
    novu::TForm1 &form1 = program.mainWindow();
    novu::TForm2 *form2 = &program.aboutDialog();
    program.show();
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
