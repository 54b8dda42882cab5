// The creation event: the settings store, the restore of the stored slot paths, the current panel.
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
    restoreSlotPaths();
    followShowingTab();
}

void TForm1::restoreSlotPaths() noexcept
{
    // Each stored path goes through the slot's own change handling (store back, load picture).
    // While mRestoring the listener hands its errors back here: the first one ends the restore and
    // is dropped, so the later slots are neither read nor written and are tried again next start.
    mRestoring = true;
    const EditHistory::Unrecorded unrecorded(mHistory); // the restore is where the history begins
    try {
        for (int n = 1; n <= SkinProject::SlotCount; ++n)
            mProject.setSlotPath(n, mSettings->ReadSlotPath(n));
    } catch (...) { }
    mRestoring = false;
}

} // namespace novu
