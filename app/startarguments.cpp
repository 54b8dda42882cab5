/*
 * Turns the command line into one StartArguments value and, for anything but a plain run, prints
 * the reply and yields the exit status. The reader only records what was asked and keeps problem
 * texts untranslated; the answering function looks up the user's language and writes. Neither
 * needs a QApplication, so main can call the reader on the raw arguments first and again once Qt
 * has removed its own.
 */
#include "startarguments.h"

#include "skin/system.h"
#include "skin/userlanguage.h"

#include <QFileInfo>

#include <cstdio>

namespace novu {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitProblem = 1;
constexpr int ExitUsage = 2;

// The window's own texts stay Japanese; only what it answers on a terminal follows the user.
constexpr char Context[] = "NovuSkinTool";

// clang-format off
constexpr const char *HelpText = QT_TRANSLATE_NOOP("NovuSkinTool",
    "Usage: novu-skin-tool [INFO-FILE]\n"
    "Build skins for the NOVU media player in a window. With INFO-FILE, the window opens that skin\n"
    "info file at start, as its Open info file button does. The novu-skin command does the same\n"
    "work from a terminal.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit");
// clang-format on

// Whole, or the write failed.
bool write(std::FILE *stream, const QString &text)
{
    const bool written = system::writeText(stream, text + u'\n');
    // The flush comes first in the condition so that it runs even after a failed write; buffered
    // output may only fail here.
    return std::fflush(stream) == 0 && written;
}

} // namespace

StartArguments readStartArguments(const QStringList &args)
{
    StartArguments result;
    QStringList files;
    bool optionsEnded = false;
    for (const QString &arg : args) {
        // An empty argument or a lone "-" counts as a file, as does everything after "--".
        if (optionsEnded || arg.size() < 2 || !arg.startsWith(u'-')) {
            files.append(arg);
        } else if (arg == u"--") {
            optionsEnded = true;
        } else if (arg == u"-h" || arg == u"--help") {
            // Returns at once, so help wins even over an earlier --version or wrong option.
            return {StartArguments::Help, {}, nullptr, {}};
        } else if (arg == u"--version") {
            // Replaces an earlier Wrong; the problem text left behind is not read for Version.
            result.action = StartArguments::Version;
        } else if (result.action == StartArguments::Run) {
            // Only the first unknown option is kept, and the loop goes on because a later --help
            // or --version still outranks it.
            result = {StartArguments::Wrong, {}, QT_TRANSLATE_NOOP("NovuSkinTool", "unrecognized option '%1'"), arg};
        }
    }
    if (result.action != StartArguments::Run)
        return result;
    // Checked after the options, so "--version a b" still prints the version, while "a b" alone is
    // Wrong with the value "2".
    if (files.size() > 1)
        return {StartArguments::Wrong,
                {},
                QT_TRANSLATE_NOOP("NovuSkinTool", "only one INFO-FILE, not %1"),
                QString::number(files.size())};
    if (!files.isEmpty())
        result.infoFile = QFileInfo(files.first()).absoluteFilePath();
    return result;
}

int answer(const StartArguments &arguments)
{
    const UserTranslation translation(QStringLiteral("novu-skin-tool"));
    switch (arguments.action) {
    case StartArguments::Help: return write(stdout, translation.text(Context, HelpText)) ? ExitOk : ExitProblem;
    case StartArguments::Version:
        return write(stdout,
                     versionText(
                         QStringLiteral("novu-skin-tool"),
                         [&](const char *context, const char *source) { return translation.text(context, source); }))
            ? ExitOk
            : ExitProblem;
    case StartArguments::Wrong:
        // The value goes in after translation, so the lookup sees the unchanged source text with
        // its %1.
        write(stderr,
              QStringLiteral("novu-skin-tool: ")
                  + translation.text(Context, arguments.problem).arg(arguments.problemValue));
        write(stderr,
              QStringLiteral("novu-skin-tool: ")
                  + translation.text(
                      Context, QT_TRANSLATE_NOOP("NovuSkinTool", "Try 'novu-skin-tool --help' for more information.")));
        return ExitUsage;
    case StartArguments::Run: break;
    }
    return ExitOk;
}

} // namespace novu
