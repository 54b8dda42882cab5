#include "program.h"

#include "editor/guarded.h"
#include "editor/unit1.h"
#include "menucommands.h"
#include "platform/applicationlook.h"
#include "platform/windowfont.h"
#include "resourceicon.h"
#include "unit2.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace novu {

namespace {

/// Before any window: the icon, Qt's texts in the user's language, the window font.
DesktopPlatform preparedPlatform()
{
    QApplication::setWindowIcon(QIcon(resourceIcon(QStringLiteral(":/novu/mainicon.ico"))));
    prepareApplicationLook();
    return {};
}

} // namespace

Program::Program()
    : mPlatform(preparedPlatform()), mForm1(std::make_unique<TForm1>(mPlatform.services())),
      mForm2(new TForm2(mForm1.get())) // hidden until About; lives as long as the window
{
    new MenuCommands(*mForm1, *mForm2, mPlatform.services()); // owned by the window
    mPlatform.services().errorReport.setParentWindow(mForm1.get());
}

Program::~Program() = default;

void Program::show(const QString &infoFile)
{
    mForm1->show();
    // Once the window is up, so the boxes stand over it.
    QTimer::singleShot(0, mForm1.get(), [this, infoFile] {
        if (!infoFile.isEmpty())
            guarded(mPlatform.services().errorReport, [&] { mForm1->openInfoFile(infoFile); });
        reportMissingJapaneseFont(mPlatform.services().errorReport, japaneseFamilies());
    });
}

} // namespace novu
