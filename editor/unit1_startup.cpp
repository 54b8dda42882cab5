// The creation event: the settings store, the restore of the session or of the stored slot paths,
// the current panel.
#include "unit1.h"

#include "slotrows.h"

namespace novu {

void TForm1::FormCreate()
{
    mSettings =
        std::make_unique<SettingsStore>(mPlatform.programFolder + QStringLiteral("tavi.ini"), mPlatform.programFolder);
    mSlotRows->setSettings(mSettings.get());
    // A file that is there but refused is told once; the window starts with empty slots.
    guarded([this] { mSettings->requireReadableIfPresent(); });
    // The session holds every value of the skin as the last run left it; without one the window
    // starts from the paths in tavi.ini alone. The session is written from the first change on.
    if (const std::optional<Session> session = readSession())
        restoreSession(*session);
    else
        restoreSlotPaths();
    startKeepingSession();
    showKeptView();
    followShowingTab();
    showProblems();
}

void TForm1::restoreSlotPaths() noexcept
{
    // Each stored path goes through the slot's own change handling (store back, load picture).
    // A slot that fails is in the problems list and the restore goes on with the next: one moved
    // file must not hide the others.
    mRestoring = true;
    const EditHistory::Unrecorded unrecorded(mHistory); // the restore is where the history begins
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        try {
            mProject.setSlotPath(n, mSettings->ReadSlotPath(n));
        } catch (...) { }
    }
    mRestoring = false;
}

} // namespace novu
