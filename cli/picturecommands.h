#pragma once

#include "application.h"
#include "commandtable.h"

#include <QString>
#include <QStringList>

namespace novu::cli {

// The commands that load pictures (probe, check, render) live in a module of their own, loaded only when
// one of them runs: pictures need Qt Gui, and loading its libraries alone would take twice as
// long as starting any other command.

/// Loads the module and runs the command, one of the module's, there (with its usage errors
/// handled as in main); ExitProblem with a message when the module cannot be loaded.
int runPictureCommand(const Command &command, const QStringList &args, ApplicationSlot &slot);

/// The module's entry, found by this name.
using PictureCommandEntry = int (*)(const Command &command, const QStringList &args, ApplicationSlot &slot);
inline constexpr char PictureCommandEntryName[] = "novu_skin_picture_command";
/// The module's file name, without the system's ending (system::ModuleSuffix).
inline constexpr char PictureModuleName[] = "novu-skin-pictures";

} // namespace novu::cli
