#include "pictures.h"

#include <QGuiApplication>

namespace novu::cli {

namespace {

ApplicationSlot *gSlot = nullptr;

void needGuiApplication()
{
    if (!gSlot || qobject_cast<QGuiApplication *>(gSlot->application.get()))
        return;
    // One application object at a time: the core one goes before the Gui one is made.
    const QString name = QCoreApplication::applicationName();
    gSlot->application.reset();
    gSlot->application = std::make_unique<QGuiApplication>(gSlot->argc, gSlot->argv);
    QCoreApplication::setApplicationName(name);
}

} // namespace

void useApplicationSlot(ApplicationSlot &slot)
{
    gSlot = &slot;
}

Picture loadPicture(const QString &path)
{
    const QString extension = pictureExtension(path).toLower();
    if (extension == u"emf" || extension == u"wmf")
        needGuiApplication();
    return loadPictureFile(path);
}

} // namespace novu::cli
