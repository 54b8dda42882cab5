#pragma once

#include "commandtable.h"

#include <QString>
#include <QStringList>

namespace novu::cli {

/// Runs one command on the arguments after its name: takes them apart by the command's options
/// and shows its help when asked, else runs it. A UsageError is reported with a pointer to the
/// command's help (ExitUsage); any other exception, as a failure (ExitProblem).
int runCommand(const Command &command, Runner runner, const QStringList &args);

/// Reports wrong usage, pointing to the help of the command (the program's when nullptr).
int usageFailure(const QString &message, const Command *command);

} // namespace novu::cli
