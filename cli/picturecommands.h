#pragma once

#include "application.h"

#include <QString>
#include <QStringList>

namespace novu::cli {

// The commands that load pictures (probe, check, render) live in a module of their own, loaded only when
// one of them runs: pictures need Qt Gui, and loading its libraries alone would take twice as
// long as starting any other command.

/// Whether the command is one of the module's.
bool isPictureCommand(const QString &command);

/// Loads the module and runs the command there (with its usage errors handled as in main);
/// ExitProblem with a message when the module cannot be loaded.
int runPictureCommand(const QString &command, const QStringList &args, ApplicationSlot &slot);

/// The module's entry, found by this name.
using PictureCommandEntry = int (*)(const QString &command, const QStringList &args, ApplicationSlot &slot);
inline constexpr char PictureCommandEntryName[] = "novu_skin_picture_command";
inline constexpr char PictureModuleName[] = "novu-skin-pictures.so";

} // namespace novu::cli
