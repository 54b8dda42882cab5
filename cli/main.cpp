// novu-skin: combine, split, check, probe and render skins from the command line, over the window's core.
#include "application.h"
#include "arguments.h"
#include "commandrun.h"
#include "commands.h"
#include "console.h"
#include "help.h"
#include "picturecommands.h"
#include "texts.h"

#include "skin/system.h"

#include <QString>
#include <QStringList>

#include <exception>

namespace novu::cli {

namespace {

constexpr RunnerEntry ProgramRunners[] = {{u"combine", &runCombine}, {u"split", &runSplit}};
static_assert(coversModule(ProgramRunners, Module::Program));

int run(const QStringList &args, ApplicationSlot &slot)
{
    if (args.isEmpty())
        return usageFailure(NovuSkin::tr("missing command"), nullptr);
    const QString &first = args.first();
    if (namesOption(HelpOption, first)) {
        printLine(programHelp());
        return ExitOk;
    }
    if (first == u"--version") {
        printLine(versionText());
        return ExitOk;
    }
    const Command *command = findCommand(first);
    if (!command)
        return usageFailure(NovuSkin::tr("unknown command '%1'").arg(first), nullptr);
    if (command->module == Module::Pictures)
        return runPictureCommand(*command, args.mid(1), slot);
    return runCommand(*command, runnerOf(ProgramRunners, *command), args.mid(1));
}

} // namespace

} // namespace novu::cli

// Qt's own notes (a missing runtime folder, font fallbacks) are no business of our users; only
// what stops the program is shown.
void keepQtQuiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        novu::cli::printError(message);
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(&keepQtQuiet);
    // Metafiles draw their text with fonts, which needs a Gui application but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef _WIN32
    // There the offscreen platform reads the fonts of one folder, by default one of Qt's own:
    // Windows' fonts are the ones the metafiles name.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", (qEnvironmentVariable("WINDIR") + QStringLiteral("\\Fonts")).toLocal8Bit());
#endif
    const QStringList args = novu::system::arguments(argc, argv);
    novu::cli::ApplicationSlot slot(argv[0]);
    QCoreApplication::setApplicationName(QStringLiteral("novu-skin"));
    slot.makeApplication<QCoreApplication>();
    try {
        return novu::cli::run(args, slot);
    } catch (const std::exception &error) {
        novu::cli::printError(QString::fromLocal8Bit(error.what()));
        return novu::cli::ExitProblem;
    }
}
