// What the window's start-up does with the settings file, as a process of its own: each slot's
// path read, and a non-empty one stored back as the restore does, then the browse location.
// settings_bench starts it on a small and a large file.
#include "skin/settingsstore.h"
#include "skin/skinproject.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QFile::decodeName(argv[1]);
    novu::SettingsStore store(path, QFileInfo(path).absolutePath() + u'/');
    for (int n = 1; n <= novu::SkinProject::SlotCount; ++n) {
        const QString slot = store.ReadSlotPath(n);
        if (!slot.isEmpty())
            store.WriteSlotPath(n, slot);
    }
    return store.ReadBrowseLocation().isEmpty() ? 1 : 0;
}
