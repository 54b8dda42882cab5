/*
 * Prints the width and height of each picture, as plain lines or as one JSON object per picture. A
 * SkinError is reported for its own picture and the loop goes on, so one bad file does not hide
 * the sizes of the others.
 */
#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "jsonline.h"
#include "pictures.h"
#include "texts.h"
#include "windowtexts.h"

#include "skin/errors.h"

namespace novu::cli {

int runProbe(const Arguments &arguments)
{
    if (arguments.positional.isEmpty())
        throw UsageError(NovuSkin::tr("probe needs at least one PICTURE"));
    const bool json = arguments.flag(option::Json);
    int status = ExitOk;
    for (const QString &path : arguments.positional) {
        try {
            const Picture picture = loadPicture(path);
            if (json) {
                printLine(jsonLine({{QStringLiteral("file"), path},
                                    {QStringLiteral("width"), picture.size.width()},
                                    {QStringLiteral("height"), picture.size.height()}}));
            } else {
                printLine(QStringLiteral("%1: %2 x %3").arg(path).arg(picture.size.width()).arg(picture.size.height()));
            }
        } catch (const SkinError &error) {
            // The text exactly as the window's error report shows it.
            const QString text = reportText(error.text());
            // The user's line is translated, while the JSON object below keeps the core's text,
            // the same in every language.
            printError(QStringLiteral("%1: %2").arg(path, inUserLanguage(text)));
            if (json)
                printLine(jsonLine({{QStringLiteral("file"), path}, {QStringLiteral("error"), text}}));
            // Not set back by later pictures that load.
            status = ExitProblem;
        }
    }
    return status;
}

} // namespace novu::cli
