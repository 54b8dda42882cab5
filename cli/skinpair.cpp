/*
 * Works on the path's text alone, without looking at the disk.
 */
#include "skinpair.h"

#include <QFileInfo>

namespace novu::cli {

QString imagePathBeside(const QString &infoPath)
{
    const QString name = QFileInfo(infoPath).fileName();
    const QString folder = infoPath.left(infoPath.size() - name.size());
    // Searched in the file name only, so "a.b/info" becomes "a.b/info.bmp" and not "a.bmp".
    const qsizetype dot = name.lastIndexOf(u'.');
    return folder + (dot < 0 ? name : name.left(dot)) + QStringLiteral(".bmp");
}

} // namespace novu::cli
