#pragma once

#include <QString>
#include <QStringList>

namespace novu::cli {

using Runner = int (*)(const QStringList &);

/// Runs one command on the arguments after its name: a UsageError is reported with a pointer to
/// the command's help (ExitUsage); any other exception, as a failure (ExitProblem).
int runCommand(Runner runner, const QString &command, const QStringList &args);

/// Reports wrong usage, pointing to the help of the command (the program's when empty).
int usageFailure(const QString &message, const QString &command);

} // namespace novu::cli
