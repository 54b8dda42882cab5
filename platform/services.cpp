/*
 * Sets the error title and the program folder once, from the running executable.
 */
#include "services.h"

#include "programfolder.h"

#include <QCoreApplication>

namespace novu {

DesktopPlatform::DesktopPlatform()
    : mErrors(defaultApplicationTitle(QCoreApplication::applicationFilePath())), mProgramFolder(runningProgramFolder())
{ }

} // namespace novu
