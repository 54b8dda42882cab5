#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "help.h"
#include "terminalprogress.h"

#include "skin/errors.h"
#include "skin/infofile.h"
#include "skin/settingsstore.h"
#include "skin/skinbuilder.h"
#include "skin/skinproject.h"

namespace novu::cli {

namespace {

void takeSlotPaths(const Arguments &arguments, const QString &folder, SkinProject &project)
{
    if (arguments.has(QStringLiteral("settings"))) {
        if (!arguments.positional.isEmpty())
            throw UsageError(QStringLiteral("give the pictures either as arguments or by --settings, not both"));
        const SettingsStore store(arguments.option(QStringLiteral("settings")), folder);
        // A missing or unreadable file would read as 19 empty paths: say what is wrong instead.
        store.requireReadable();
        for (int n = 1; n <= SkinProject::SlotCount; ++n)
            project.setSlotPath(n, store.ReadSlotPath(n));
        return;
    }
    if (arguments.positional.size() != SkinProject::SlotCount) {
        throw UsageError(QStringLiteral("combine needs exactly %1 pictures, not %2")
                             .arg(SkinProject::SlotCount)
                             .arg(arguments.positional.size()));
    }
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        project.setSlotPath(n, arguments.positional.at(n - 1));
}

} // namespace

int runCombine(const QStringList &args)
{
    const Arguments arguments = parseArguments(
        args, {QStringLiteral("settings"), QStringLiteral("info"), QStringLiteral("output"), QStringLiteral("dir")},
        {QuietFlag});
    if (arguments.help) {
        printLine(commandHelp(QStringLiteral("combine")));
        return ExitOk;
    }
    const QString folder = folderWithSeparator(arguments.option(QStringLiteral("dir")));
    return runWithProgress(arguments.flag(QuietFlag.name), [&](ProgressObserver &progress) {
        SkinProject project;
        takeSlotPaths(arguments, folder, project);
        if (arguments.has(QStringLiteral("info")))
            infofile::read(arguments.option(QStringLiteral("info")), project);
        if (arguments.has(QStringLiteral("output")))
            project.setOutputName(arguments.option(QStringLiteral("output")));
        makeFolder(folder);
        SkinBuilder builder(folder);
        builder.combine(project, progress);
        return ExitOk;
    });
}

} // namespace novu::cli
