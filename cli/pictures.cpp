/*
 * Loads pictures for the commands, replacing the run's application with a Gui one when a metafile
 * first needs it.
 */
#include "pictures.h"

#include <QGuiApplication>

namespace novu::cli {

namespace {

ApplicationSlot *gSlot = nullptr;

// Metafiles draw their text with fonts, which needs the Gui application.
void needGuiApplicationFor(const QString &kind)
{
    const QString lower = kind.toLower();
    if (lower != u"emf" && lower != u"wmf")
        return;
    // A Gui application already in the slot is kept, so later metafiles reuse the one the first
    // made; with no slot set nothing is replaced.
    if (!gSlot || qobject_cast<QGuiApplication *>(gSlot->application.get()))
        return;
    gSlot->makeApplication<QGuiApplication>();
}

} // namespace

void useApplicationSlot(ApplicationSlot &slot)
{
    gSlot = &slot;
}

Picture loadPicture(const QString &path)
{
    needGuiApplicationFor(pictureExtension(path));
    return loadPictureFile(path);
}

Picture loadPicture(const QByteArray &bytes, const QString &kind)
{
    needGuiApplicationFor(kind);
    return loadPictureBytes(bytes, kind);
}

} // namespace novu::cli
