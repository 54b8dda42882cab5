#pragma once

#include "platform/services.h"

#include <memory>

namespace novu {

class TForm1;
class TForm2;

/// The program as it starts: Qt's texts and the window font, the platform services, the main
/// window with its menu commands, and the hidden About dialog. main runs it; the screenshot tool
/// and the start-up benchmark start it the same way. Needs the QApplication.
class Program
{
public:
    Program();
    ~Program();

    TForm1 &mainWindow() { return *mForm1; }
    TForm2 &aboutDialog() { return *mForm2; }

    /// Shows the main window; once it is up, opens the info file when one is given, as Open info
    /// file does (an error goes to the error report), and tells of a missing Japanese font.
    void show(const QString &infoFile = {});

private:
    DesktopPlatform mPlatform;
    std::unique_ptr<TForm1> mForm1;
    TForm2 *mForm2 = nullptr; ///< owned by the main window
};

} // namespace novu
