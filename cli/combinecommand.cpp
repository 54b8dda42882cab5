/*
 * Turns the command line of combine into a SkinProject and lets SkinBuilder write the skin. The
 * slot paths come from the arguments or a settings file, then the info file and the output name
 * are applied, and only then is the folder made.
 */
#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "terminalprogress.h"
#include "texts.h"

#include "skin/errors.h"
#include "skin/infofile.h"
#include "skin/settingsstore.h"
#include "skin/skinbuilder.h"
#include "skin/skinproject.h"

namespace novu::cli {

namespace {

void takeSlotPaths(const Arguments &arguments, const QString &folder, SkinProject &project)
{
    // With --settings the store supplies every slot, so pictures given as arguments as well are
    // refused instead of being ignored.
    if (arguments.has(option::Settings)) {
        if (!arguments.positional.isEmpty())
            throw UsageError(NovuSkin::tr("give the pictures either as arguments or by --settings, not both"));
        const SettingsStore store(arguments.option(option::Settings), folder);
        // A missing or unreadable file would read as 19 empty paths: say what is wrong instead.
        store.requireReadable();
        for (int n = 1; n <= SkinProject::SlotCount; ++n)
            project.setSlotPath(n, store.ReadSlotPath(n));
        return;
    }
    if (arguments.positional.size() != SkinProject::SlotCount) {
        throw UsageError(NovuSkin::tr("combine needs exactly %1 pictures, not %2")
                             .arg(SkinProject::SlotCount)
                             .arg(arguments.positional.size()));
    }
    // Slots count from 1 and arguments from 0: slot 1 takes argument 0.
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        project.setSlotPath(n, arguments.positional.at(n - 1));
}

} // namespace

int runCombine(const Arguments &arguments)
{
    const QString folder = folderWithSeparator(arguments.option(option::Dir));
    return runWithProgress(arguments.flag(option::Quiet), [&](ProgressObserver &progress) {
        SkinProject project;
        takeSlotPaths(arguments, folder, project);
        // Read before --output is applied, so that a name given there wins over the info file's.
        if (arguments.has(option::Info))
            infofile::read(arguments.option(option::Info), project);
        if (arguments.has(option::Output))
            project.setOutputName(arguments.option(option::Output));
        // Comes after the steps that can refuse the input, so a wrong number of pictures leaves no
        // new folder behind.
        makeFolder(folder);
        SkinBuilder builder(folder);
        builder.combine(project, progress);
        return ExitOk;
    });
}

} // namespace novu::cli
