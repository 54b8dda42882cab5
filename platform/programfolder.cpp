#include "programfolder.h"

#include <QCoreApplication>

namespace novu {

QString runningProgramFolder()
{
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString withTrailingSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace novu
