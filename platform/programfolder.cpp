#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace novu {

namespace {

bool mayWrite(const QString &folder)
{
    // access() asks the kernel, so a read-only mount counts as well as the permission bits.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace

QString runningProgramFolder()
{
    return chooseProgramFolder(executableFolder(), userDataFolder());
}

QString chooseProgramFolder(const QString &executableFolder, const QString &userFolder)
{
    // An installed copy shares its bin folder with every other program of the prefix, even where
    // the user may write it (root, a prefix in the home folder): its files belong to the user.
    const bool installed = QFileInfo(installedDocumentFolder(executableFolder)).isDir();
    if (!installed && mayWrite(executableFolder))
        return withTrailingSeparator(executableFolder);
    // When the folder cannot be made, every write names the file it could not write there.
    QDir().mkpath(userFolder);
    return withTrailingSeparator(userFolder);
}

QString userDataFolder()
{
    return withTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        + QStringLiteral("novu-skin-tool/");
}

QString installedDocumentFolder(const QString &executableFolder)
{
    return withTrailingSeparator(
        QDir::cleanPath(withTrailingSeparator(executableFolder) + QStringLiteral(NOVU_DOC_FROM_BIN)));
}

QString readmeFolder(const QString &fileName, const QString &documentFolder)
{
    if (QFileInfo::exists(fileName) || !QFileInfo::exists(QDir(documentFolder).filePath(fileName)))
        return {};
    return documentFolder;
}

QString readmeFolder(const QString &fileName)
{
    return readmeFolder(fileName, installedDocumentFolder(executableFolder()));
}

QString withTrailingSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace novu
