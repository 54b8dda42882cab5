/*
 * Turns a file name and folder into a local file URL and passes it to the desktop's opener through
 * the overridable open().
 */
#include "shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace novu {

void Shell::ShellOpen(const QString &fileName, const QString &workingFolder)
{
    open(documentUrl(fileName, workingFolder));
}

QUrl Shell::documentUrl(const QString &fileName, const QString &workingFolder)
{
    const QDir base = workingFolder.isEmpty() ? QDir::current() : QDir(workingFolder);
    // An absolute fileName is returned by absoluteFilePath as it is, so the folder then has no
    // effect.
    return QUrl::fromLocalFile(base.absoluteFilePath(fileName));
}

void Shell::open(const QUrl &url)
{
    QDesktopServices::openUrl(url); // the launcher's result says nothing about the file
}

} // namespace novu
