/*
 * Turns whatever a command throws into a message on standard error and an exit status.
 */
#include "commandrun.h"

#include "console.h"

#include <exception>

namespace novu::cli {

int runCommand(Runner runner, const QString &command, const QStringList &args)
{
    try {
        // UsageError is itself a std::exception, so its handler has to come first, or wrong usage
        // would exit with 1 instead of 2.
        return runner(args);
    } catch (const UsageError &error) {
        return usageFailure(error.text(), command);
    } catch (const std::exception &error) {
        printError(QString::fromLocal8Bit(error.what()));
        return ExitProblem;
    }
}

int usageFailure(const QString &message, const QString &command)
{
    printError(message);
    // "split" gives "novu-skin split --help"; an empty command gives "novu-skin --help".
    const QString helpCall =
        command.isEmpty() ? QStringLiteral("novu-skin --help") : QStringLiteral("novu-skin %1 --help").arg(command);
    printError(QStringLiteral("Try '%1' for more information.").arg(helpCall));
    return ExitUsage;
}

} // namespace novu::cli
