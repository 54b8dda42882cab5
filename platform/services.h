#pragma once

#include "colordialog.h"
#include "errorreport.h"
#include "eventpump.h"
#include "opendialog.h"
#include "shell.h"

#include <QString>

namespace novu {

/// The platform services the main window relies on, handed to it as one object so that tests can
/// put scripted ones in their place. The window does not own them.
struct PlatformServices
{
    OpenDialog &od;
    ColorDialog &colorDialog;
    ErrorReport &errorReport;
    EventPump &eventPump;
    Shell &shell;
    QString programFolder; ///< with a trailing separator
};

/// The real services of a running program, owned in one place (main).
class DesktopPlatform
{
public:
    DesktopPlatform(); ///< needs the QApplication
    PlatformServices services() { return {mOd, mColor, mErrors, mPump, mShell, mProgramFolder}; }

private:
    OpenDialog mOd;
    ColorDialog mColor;
    ErrorReport mErrors;
    EventPump mPump;
    Shell mShell;
    QString mProgramFolder;
};

} // namespace novu
