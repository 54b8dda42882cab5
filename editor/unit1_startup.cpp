// The creation event: the settings store, the restore of the stored slot paths, the current panel.
#include "unit1.h"

#include <QTabWidget>

namespace novu {

void TForm1::FormCreate()
{
    mSettings = std::make_unique<SettingsStore>(mPlatform.programFolder + QStringLiteral("tavi.ini"),
                                                mPlatform.programFolder);
    mCurrentPanel = mPanels[mPageControl->currentIndex()];
}

} // namespace novu
