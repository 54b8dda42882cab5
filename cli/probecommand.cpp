#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "help.h"

#include "platform/picture/picture.h"
#include "skin/errors.h"
#include "skin/numbers.h"

namespace novu::cli {

int runProbe(const QStringList &args)
{
    const Arguments arguments = parseArguments(args, {});
    if (arguments.help) {
        printLine(commandHelp(QStringLiteral("probe")));
        return ExitOk;
    }
    if (arguments.positional.isEmpty())
        throw UsageError(QStringLiteral("probe needs at least one PICTURE"));
    int status = ExitOk;
    for (const QString &path : arguments.positional) {
        try {
            const Picture picture = loadPictureFile(path);
            printLine(QStringLiteral("%1: %2 x %3").arg(path).arg(picture.size.width()).arg(picture.size.height()));
        } catch (const SkinError &error) {
            // The text exactly as the window's error report shows it.
            printError(QStringLiteral("%1: %2").arg(path, reportText(error.text())));
            status = ExitProblem;
        }
    }
    return status;
}

} // namespace novu::cli
