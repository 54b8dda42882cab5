// The skin file commands of the main window: Combine, Split and Open info file.
#include "unit1.h"

#include "skin/infofile.h"

namespace novu {

// Combine and Split let the event loop run between slots, so a click can start a second command
// inside the first; such a start is refused and the running command goes on undisturbed.

void TForm1::Button1Click(QObject *)
{
    if (mBuilder.isRunning())
        return;
    // Both named now, as Combine takes the output name once at its start: the name may change
    // while the slots are copied, and the status line and the recent skins must name what was
    // written.
    const QString image = mBuilder.imagePath(mProject);
    const QString info = mBuilder.infoPath(mProject);
    mBuilder.combine(mProject, progress());
    addRecentSkin(info);
    showStatus(QStringLiteral("結合しました: %1 と %2").arg(image, info));
}

void TForm1::Button2Click(QObject *)
{
    if (mBuilder.isRunning())
        return;
    // The outputs go to the process's current folder: the chosen file's folder once chosen.
    mBuilder.split([this] { return chooseInProgramFolder(OpenDialog::skinImageFilters()); }, QString(), progress());
}

QString TForm1::chooseInProgramFolder(const QStringList &filters)
{
    mPlatform.od.setInitialDir(mPlatform.programFolder);
    mPlatform.od.setFilters(filters);
    if (!mPlatform.od.execute(this))
        return {};
    return mPlatform.od.files().first();
}

void TForm1::Button22Click(QObject *)
{
    if (mBuilder.isRunning())
        return;
    const QString chosen = chooseInProgramFolder(OpenDialog::infoFileFilters());
    if (!chosen.isEmpty())
        openInfoFile(chosen);
}

void TForm1::openInfoFile(const QString &file)
{
    if (mBuilder.isRunning())
        return;
    EditHistory::Step step(mHistory); // all the values it sets are one step
    infofile::read(file, mProject);
    addRecentSkin(file);
    mBuilder.noteInfoFile(file); // Split may cut an image by its statistics
}

} // namespace novu
