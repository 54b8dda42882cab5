#pragma once

#include <QChar>
#include <QtGlobal>

#include <algorithm>
#include <span>
#include <string_view>

namespace novu::cli {

struct Arguments;

// novu-skin's commands and their options, written once: dispatch, the help and the arguments'
// parsing are made from this table, and the tests check the shell completion and the man page
// against it. Texts meant for the user are in English here and translated where they are shown
// (NovuSkin::tr, texts.h).

/// Where a command's code lives: in the program, or in the picture module, which needs Qt Gui and
/// is loaded only for the commands that load pictures.
enum class Module { Program, Pictures };

/// What an argument names, for the completion of its value.
enum class ArgumentKind {
    Text, ///< no file (a name)
    Folder,
    Picture,  ///< bmp, ico, emf or wmf
    InfoFile, ///< a skin info file (txt)
    Image,    ///< a skin image file (bmp)
    Settings, ///< a settings file (ini)
    Png,
};

struct Option
{
    std::u16string_view name; ///< without the dashes
    QChar letter;             ///< the one-letter form after a single dash; null when none
    const char *valueName;    ///< the value's name in the help (translated); nullptr for a flag
    ArgumentKind value;       ///< what the value names
    const char *description;  ///< as a HelpRow's text; nullptr when the command's rows give it
    bool isFlag() const { return valueName == nullptr; }
};

namespace option {
inline constexpr Option Settings{
    u"settings",
    {},
    QT_TRANSLATE_NOOP("NovuSkin", "FILE"),
    ArgumentKind::Settings,
    QT_TRANSLATE_NOOP("NovuSkin",
                      "take the pictures from a settings file (tavi.ini: file1 to file19)\n"
                      "instead of the arguments")};
inline constexpr Option Info{u"info",
                             {},
                             QT_TRANSLATE_NOOP("NovuSkin", "FILE"),
                             ArgumentKind::InfoFile,
                             QT_TRANSLATE_NOOP("NovuSkin",
                                               "take the coordinates, layout values and output name from a skin info\n"
                                               "file; without it the window's defaults are used")};
inline constexpr Option Output{
    u"output",
    {},
    QT_TRANSLATE_NOOP("NovuSkin", "NAME"),
    ArgumentKind::Text,
    QT_TRANSLATE_NOOP("NovuSkin", "the output name (default: the info file's, else \"out\")")};
inline constexpr Option Dir{
    u"dir",
    {},
    QT_TRANSLATE_NOOP("NovuSkin", "DIR"),
    ArgumentKind::Folder,
    QT_TRANSLATE_NOOP("NovuSkin", "the folder to write into, made when missing (default: the current folder)")};
inline constexpr Option Quiet{u"quiet", u'q', nullptr, ArgumentKind::Text,
                              QT_TRANSLATE_NOOP("NovuSkin", "draw no progress bar")};
/// Its meaning is each command's own (a row of the command).
inline constexpr Option Json{u"json", {}, nullptr, ArgumentKind::Text, nullptr};
} // namespace option

/// The option every command takes besides its own.
inline constexpr Option HelpOption{u"help", u'h', nullptr, ArgumentKind::Text, nullptr};

/// One row of a command's list of arguments and options: the term, then its meaning (both
/// translated; lines after the first of the meaning start with no indentation).
struct HelpRow
{
    const char *term;
    const char *text;
};

/// A second form of a command's command line, chosen by one of its options, with arguments of
/// its own (render --dir DIR PICTURE...).
struct OtherForm
{
    const Option *option;
    std::span<const ArgumentKind> arguments;
    bool lastRepeats;
    const char *argumentsUsage; ///< the arguments in its usage line (translated)
};

struct Command
{
    std::u16string_view name;
    Module module;
    std::span<const Option *const> options;
    /// What the arguments after the options name, in order; the last one repeats when
    /// lastRepeats.
    std::span<const ArgumentKind> arguments;
    bool lastRepeats;
    const char *argumentsUsage; ///< the arguments in the usage line (translated)
    const char *summary;        ///< one line for the program's help
    const char *description;    ///< the command's help between the usage line and the options
    /// The help's rows that the options cannot give (the arguments', an option's meaning for
    /// this command: then the option's own row is left out), listed before the options' own.
    std::span<const HelpRow> rows;
    const OtherForm *otherForm = nullptr;
};

namespace table {

inline constexpr const Option *CombineOptions[] = {&option::Settings, &option::Info, &option::Output, &option::Dir,
                                                   &option::Quiet};
inline constexpr ArgumentKind CombineArguments[] = {ArgumentKind::Picture};
inline constexpr HelpRow CombineRows[] = {
    {QT_TRANSLATE_NOOP("NovuSkin", "PICTURE..."),
     QT_TRANSLATE_NOOP("NovuSkin", "the 19 slot pictures, slot 1 first (exactly 19)")},
};

inline constexpr const Option *SplitOptions[] = {&option::Dir, &option::Quiet};
inline constexpr ArgumentKind PairArguments[] = {ArgumentKind::InfoFile, ArgumentKind::Image};

inline constexpr const Option *CheckOptions[] = {&option::Json};
inline constexpr HelpRow CheckRows[] = {
    {"--json",
     QT_TRANSLATE_NOOP(
         "NovuSkin",
         "print JSON instead of the table, one object per line: one per piece\n"
         "{\"slot\", \"offset\", \"length\", \"kind\", \"width\", \"height\", \"problems\"}, then one for\n"
         "the pair {\"info\", \"image\", \"problems\"} with the problems of no single piece.\n"
         "\"kind\" is bmp, ico, emf, wmf or null; \"width\" and \"height\" are null when the\n"
         "piece does not load; \"problems\" is a list of texts, empty when there are none.")},
};

inline constexpr const Option *ProbeOptions[] = {&option::Json};
inline constexpr ArgumentKind ProbeArguments[] = {ArgumentKind::Picture};
inline constexpr HelpRow ProbeRows[] = {
    {"--json",
     QT_TRANSLATE_NOOP("NovuSkin",
                       "print one JSON object per picture and line: {\"file\", \"width\", "
                       "\"height\"}, or\n{\"file\", \"error\"} with the error's text when it "
                       "does not load")},
};

inline constexpr const Option *RenderOptions[] = {&option::Dir, &option::Json};
inline constexpr ArgumentKind RenderArguments[] = {ArgumentKind::Picture, ArgumentKind::Png};
inline constexpr ArgumentKind RenderIntoArguments[] = {ArgumentKind::Picture};
inline constexpr OtherForm RenderInto{&option::Dir, RenderIntoArguments, true,
                                      QT_TRANSLATE_NOOP("NovuSkin", "PICTURE...")};
inline constexpr HelpRow RenderRows[] = {
    {"--dir DIR", QT_TRANSLATE_NOOP("NovuSkin", "draw every PICTURE into DIR")},
    {"--json",
     QT_TRANSLATE_NOOP("NovuSkin",
                       "print one JSON object per picture and line: {\"file\", \"out\"} with the PNG file\n"
                       "written, or {\"file\", \"error\"} with the error's text")},
};

// The help texts keep their lines as the terminal shows them.
// clang-format off
/// Every command, in the order of the help.
inline constexpr Command Commands[] = {
    {u"combine", Module::Program, CombineOptions, CombineArguments, true,
     QT_TRANSLATE_NOOP("NovuSkin", "[PICTURE]..."),
     QT_TRANSLATE_NOOP("NovuSkin", "join 19 pictures into DIR/NAME.bmp and write DIR/NAME.txt"),
     QT_TRANSLATE_NOOP("NovuSkin",
        "Join 19 pictures, in slot order, into DIR/NAME.bmp and write the skin info file DIR/NAME.txt,\n"
        "exactly as the window's Combine does. Both files are replaced only when everything succeeded."),
     CombineRows},
    {u"split", Module::Program, SplitOptions, PairArguments, false,
     QT_TRANSLATE_NOOP("NovuSkin", "INFO [IMAGE]"),
     QT_TRANSLATE_NOOP("NovuSkin", "cut a skin image file into DIR/ss1.bmp ... DIR/ss19.bmp"),
     QT_TRANSLATE_NOOP("NovuSkin",
        "Cut IMAGE (default: INFO with the extension .bmp) into DIR/ss1.bmp ... DIR/ss19.bmp by the\n"
        "read statistics in the skin info file INFO (lines 39 to 76). Nothing is written when the\n"
        "statistics are not usable or the image is shorter than they say."),
     {}},
    {u"check", Module::Pictures, CheckOptions, PairArguments, false,
     QT_TRANSLATE_NOOP("NovuSkin", "INFO [IMAGE]"),
     QT_TRANSLATE_NOOP("NovuSkin", "check that a skin info file and its image file belong together"),
     QT_TRANSLATE_NOOP("NovuSkin",
        "Check that the skin info file INFO and its skin image file IMAGE (default: INFO with the\n"
        "extension .bmp) belong together: 95 lines ended by CR LF, read statistics consistent with each\n"
        "other and with the image's size, and every piece a picture that loads as its kind. Prints a\n"
        "table of the pieces; exits with 1 and names each problem found."),
     CheckRows},
    {u"probe", Module::Pictures, ProbeOptions, ProbeArguments, true,
     QT_TRANSLATE_NOOP("NovuSkin", "PICTURE..."),
     QT_TRANSLATE_NOOP("NovuSkin", "load pictures as the window does and print their sizes"),
     QT_TRANSLATE_NOOP("NovuSkin",
        "Load each picture (bmp, ico, emf, wmf) as the window does and print its width x height, or\n"
        "the error the window would show. Exits with 1 when any picture fails."),
     ProbeRows},
    {u"render", Module::Pictures, RenderOptions, RenderArguments, false,
     QT_TRANSLATE_NOOP("NovuSkin", "PICTURE OUT"),
     QT_TRANSLATE_NOOP("NovuSkin", "draw a picture as the window's preview shows it into a PNG file"),
     QT_TRANSLATE_NOOP("NovuSkin",
        "Draw the picture (bmp, ico, emf, wmf) exactly as the window's preview shows it, at the size\n"
        "probe prints, and write it to OUT as a PNG image, see-through where the picture draws nothing.\n"
        "With --dir, draw each PICTURE into DIR/NAME.png, NAME being the picture's file name without its\n"
        "extension; DIR is made when missing. Each output is replaced only once its whole image is\n"
        "written. A picture that does not load prints the error the window would show, an output that\n"
        "cannot be written the reason; the other pictures are still drawn, and the exit status is 1. A\n"
        "picture of no size (0 x 0, a metafile that states none) has nothing to draw and fails too."),
     RenderRows, &RenderInto},
};
// clang-format on

} // namespace table

inline constexpr std::span<const Command> Commands = table::Commands;

/// The command of that name, or nullptr.
const Command *findCommand(QStringView name);

/// A command's code, run on its command line once taken apart.
using Runner = int (*)(const Arguments &);

/// The runners of one module's commands, by name: the module's own list, checked at compile time
/// against the table by coversModule.
struct RunnerEntry
{
    std::u16string_view command;
    Runner run;
};

/// Whether the runners are those of exactly the module's commands, one each.
consteval bool coversModule(std::span<const RunnerEntry> runners, Module module)
{
    std::size_t own = 0;
    for (const Command &command : Commands) {
        if (command.module != module)
            continue;
        ++own;
        if (std::ranges::count(runners, command.name, &RunnerEntry::command) != 1)
            return false;
    }
    return own == runners.size();
}

/// The runner of the command among the module's; nullptr when it is not one of them.
Runner runnerOf(std::span<const RunnerEntry> runners, const Command &command);

} // namespace novu::cli
