#include "programfolder.h"

#include "skin/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace novu {

namespace {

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
    if (!installed && system::mayWriteFolder(executableFolder))
        return withTrailingSeparator(executableFolder);
    // When the folder cannot be made, every write names the file it could not write there.
    QDir().mkpath(userFolder);
    return withTrailingSeparator(userFolder);
}

QString userDataFolder()
{
    return system::userDataRoot() + QStringLiteral("novu-skin-tool/");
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
