/*
 * Runs a command and turns whatever it throws into a message and an exit status. Parsing, help and
 * the runner share one try block, so a failure in any of them is reported the same way.
 */
#include "commandrun.h"

#include "arguments.h"
#include "console.h"
#include "help.h"
#include "texts.h"
#include "windowtexts.h"

#include "skin/errors.h"

#include <exception>

namespace novu::cli {

int runCommand(const Command &command, Runner runner, const QStringList &args)
{
    try {
        const Arguments arguments = parseArguments(args, command);
        if (arguments.help) {
            printLine(commandHelp(command));
            return ExitOk;
        }
        return runner(arguments);
    } catch (const UsageError &error) {
        return usageFailure(error.text(), &command);
    } catch (const SkinError &error) {
        printError(inUserLanguage(error.text()));
        // The handler for std::exception must stay last: UsageError derives from it and would
        // otherwise lose its pointer to the help. OutputError, thrown by printLine, ends up there.
        return ExitProblem;
    } catch (const std::exception &error) {
        printError(QString::fromLocal8Bit(error.what()));
        return ExitProblem;
    }
}

int usageFailure(const QString &message, const Command *command)
{
    printError(message);
    const QString helpCall = command ? QStringLiteral("novu-skin %1 --help").arg(QStringView(command->name))
                                     : QStringLiteral("novu-skin --help");
    printError(NovuSkin::tr("Try '%1' for more information.").arg(helpCall));
    return ExitUsage;
}

} // namespace novu::cli
