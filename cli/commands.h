#pragma once

#include <QStringList>

namespace novu::cli {

// Each takes the arguments after its name and returns the exit status; a command line that
// does not fit throws UsageError.
int runCombine(const QStringList &args);
int runSplit(const QStringList &args);
int runCheck(const QStringList &args);
int runProbe(const QStringList &args);
int runRender(const QStringList &args);

/// The folder a --dir value names, as the core wants it: ending with a separator; the current
/// folder when empty.
QString folderWithSeparator(const QString &dir);

/// Creates the folder and the folders above it that are missing; throws IoError naming the folder
/// and the reason when it cannot.
void makeFolder(const QString &folder);

} // namespace novu::cli
