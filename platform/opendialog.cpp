/*
 * Lets the user pick files in a Qt dialog and keeps the answer for the next use. execute() hands
 * the stored folder and last name to the virtual ask(); only a non-empty answer replaces the
 * stored files and name and moves the process's current folder.
 */
#include "opendialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace novu {

namespace {

QStringList withAllFiles(const QString &kind)
{
    return {kind, QStringLiteral("すべてのファイル (*)")};
}

} // namespace

QStringList OpenDialog::pictureFilters()
{
    return withAllFiles(QStringLiteral("画像ファイル (*.bmp *.ico *.emf *.wmf)"));
}

QStringList OpenDialog::infoFileFilters()
{
    return withAllFiles(QStringLiteral("情報ファイル (*.txt)"));
}

QStringList OpenDialog::skinImageFilters()
{
    return withAllFiles(QStringLiteral("スキン画像ファイル (*.bmp)"));
}

bool OpenDialog::execute(QWidget *parent)
{
    const QStringList chosen = ask(parent, mInitialDir, mFileName);
    if (chosen.isEmpty())
        return false;
    mFiles = chosen;
    // Made absolute before the current folder changes, since a relative answer would then resolve
    // against the new folder.
    mFileName = QFileInfo(chosen.first()).absoluteFilePath();
    QDir::setCurrent(QFileInfo(mFileName).absolutePath());
    return true;
}

QStringList OpenDialog::ask(QWidget *parent, const QString &initialDir, const QString &initialName)
{
    // The same dialog on every desktop, so it looks and behaves as the tests see it.
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(initialDir);
    if (!mFilters.isEmpty())
        dialog.setNameFilters(mFilters); // the file system's case does not count in them
    // Only the name part is passed: an absolute path would move the dialog out of initialDir.
    if (!initialName.isEmpty())
        dialog.selectFile(QFileInfo(initialName).fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace novu
