#include "picturecommands.h"

#include "console.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace novu::cli {

namespace {

// Beside the program in a build folder or a portable copy; in the program's library folder when
// installed.
QString modulePath()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(QLatin1String(PictureModuleName));
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(
        programFolder.filePath(QStringLiteral(NOVU_MODULE_FROM_BIN "/") + QLatin1String(PictureModuleName)));
}

} // namespace

int runPictureCommand(const Command &command, const QStringList &args, ApplicationSlot &slot)
{
    const QString path = modulePath();
    // Never closed: the application it may have made lives on in the slot.
    void *module = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    void *entry = module ? ::dlsym(module, PictureCommandEntryName) : nullptr;
    if (!entry) {
        printError(
            NovuSkin::tr("cannot load the picture commands (%1): %2").arg(path, QString::fromLocal8Bit(::dlerror())));
        return ExitProblem;
    }
    return reinterpret_cast<PictureCommandEntry>(entry)(command, args, slot);
}

} // namespace novu::cli
