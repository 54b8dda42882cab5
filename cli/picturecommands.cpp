#include "picturecommands.h"

#include "console.h"
#include "texts.h"

#include "skin/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace novu::cli {

namespace {

// Beside the program in a build folder or a portable copy; in the program's library folder when
// installed.
QString modulePath()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString file = QLatin1String(PictureModuleName) + QLatin1String(system::ModuleSuffix);
    const QString beside = programFolder.filePath(file);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(programFolder.filePath(QStringLiteral(NOVU_MODULE_FROM_BIN "/") + file));
}

} // namespace

int runPictureCommand(const Command &command, const QStringList &args, ApplicationSlot &slot)
{
    const QString path = modulePath();
    // Never closed: the application it may have made lives on in the slot.
    QString reason;
    void *entry = system::moduleEntry(path, PictureCommandEntryName, reason);
    if (!entry) {
        printError(NovuSkin::tr("cannot load the picture commands (%1): %2").arg(path, reason));
        return ExitProblem;
    }
    return reinterpret_cast<PictureCommandEntry>(entry)(command, args, slot);
}

} // namespace novu::cli
