// novu-skin: combine, split, check and probe skins from the command line, over the window's core.
#include "commands.h"
#include "console.h"
#include "help.h"

#include <QGuiApplication>

#include <exception>

namespace novu::cli {

namespace {

using Runner = int (*)(const QStringList &);

Runner runnerFor(const QString &command)
{
    if (command == u"combine")
        return &runCombine;
    if (command == u"split")
        return &runSplit;
    if (command == u"check")
        return &runCheck;
    if (command == u"probe")
        return &runProbe;
    return nullptr;
}

int usageFailure(const QString &message, const QString &command)
{
    printError(message);
    const QString helpCall = command.isEmpty() ? QStringLiteral("novu-skin --help")
                                               : QStringLiteral("novu-skin %1 --help").arg(command);
    printError(QStringLiteral("Try '%1' for more information.").arg(helpCall));
    return ExitUsage;
}

int run(const QStringList &args)
{
    if (args.isEmpty())
        return usageFailure(QStringLiteral("missing command"), {});
    const QString &first = args.first();
    if (first == u"--help" || first == u"-h") {
        printLine(programHelp());
        return ExitOk;
    }
    if (first == u"--version") {
        printLine(versionText());
        return ExitOk;
    }
    const Runner runner = runnerFor(first);
    if (!runner)
        return usageFailure(QStringLiteral("unknown command '%1'").arg(first), {});
    try {
        return runner(args.mid(1));
    } catch (const UsageError &error) {
        return usageFailure(error.text(), first);
    }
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
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // Qt sees no arguments of ours: a file named like one of its options stays a file.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("novu-skin"));
    try {
        return novu::cli::run(args);
    } catch (const std::exception &error) {
        novu::cli::printError(QString::fromLocal8Bit(error.what()));
        return novu::cli::ExitProblem;
    }
}
