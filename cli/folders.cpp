#include "commands.h"

#include "skin/errors.h"
#include "skin/fileaccess.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace novu::cli {

QString folderWithSeparator(const QString &dir)
{
    if (dir.isEmpty())
        return QStringLiteral("./");
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

void makeFolder(const QString &folder)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        throw IoError(
            QStringLiteral("cannot create the folder '%1': %2").arg(folder, fileaccess::reasonText(error.value())));
    }
}

} // namespace novu::cli
