#pragma once

#include "arguments.h"

#include <QString>

namespace novu::cli {

// Each takes its command line, taken apart by its row of the command table, and returns the exit
// status; a command line that does not fit throws UsageError.
int runCombine(const Arguments &arguments);
int runSplit(const Arguments &arguments);
int runCheck(const Arguments &arguments);
int runProbe(const Arguments &arguments);
int runRender(const Arguments &arguments);

/// The folder a --dir value names, as the core wants it: ending with a separator; the current
/// folder when empty.
QString folderWithSeparator(const QString &dir);

/// Creates the folder and the folders above it that are missing; throws IoError naming the folder
/// and the reason when it cannot.
void makeFolder(const QString &folder);

} // namespace novu::cli
