/*
 * Prepares the output folder's path and creates the folder for the commands that write files.
 */
#include "commands.h"
#include "texts.h"
#include "windowtexts.h"

#include "skin/errors.h"
#include "skin/fileaccess.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace novu::cli {

QString folderWithSeparator(const QString &dir)
{
    // Handled first, because adding a separator to an empty path would name the root folder.
    if (dir.isEmpty())
        return QStringLiteral("./");
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

void makeFolder(const QString &folder)
{
    // Given an error_code, create_directories reports failure there instead of throwing its own
    // exception; a folder that already exists is no error.
    std::error_code error;
    // A path of UTF-16 characters, which stays whole on Windows too.
    std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), error);
    if (error) {
        throw IoError(NovuSkin::tr("cannot create the folder '%1': %2")
                          .arg(folder, inUserLanguage(fileaccess::reasonText(error.value()))));
    }
}

} // namespace novu::cli
