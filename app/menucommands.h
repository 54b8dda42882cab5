#pragma once

#include "platform/services.h"

#include <QObject>

class QAction;

namespace novu {

class TForm1;
class TForm2;

/// The menu commands of the application shell: Exit, Readme and About. The main window shows
/// their menu items (Exit1, ReadmeR1, About1); these are the items' handlers. Lives as long as the
/// window, which owns it.
class MenuCommands : public QObject
{
    Q_OBJECT
public:
    /// Connects the window's shell items; about is the hidden About dialog, owned elsewhere.
    MenuCommands(TForm1 &form, TForm2 &about, PlatformServices platform);

    void Exit1Click(QObject *Sender);
    void ReadmeR1Click(QObject *Sender);
    void About1Click(QObject *Sender);

private:
    using Handler = void (MenuCommands::*)(QObject *Sender);
    void bind(QAction *item, Handler handler);

    TForm1 &mForm;
    TForm2 &mAbout;
    PlatformServices mPlatform;
};

} // namespace novu
