// novu-skin's help, completion and man page, checked against its command table.
#include "cli/commandtable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "qtprinters.h"
#include "toolrun.h"

#include "tests/support/posixonly.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace novu {
namespace {

using namespace clitest;
using cli::ArgumentKind;
using cli::Commands;

// Holds what novu-skin prints, and what its bash completion offers, against the command table and
// against fixed texts in two languages. Where expectations are built from Commands, through nameOf
// and longForm, a new row in the table is at once demanded of the help, the man page and the
// completion. The tool is run through runTool, which hands back exit code, output and errors, with
// the language set for each run. The completion script is run by Completion in a folder of sample
// files, and filesOf says which of those fit each kind of argument.
QString nameOf(const cli::Command &command)
{
    return QStringView(command.name).toString();
}

QString longForm(const cli::Option &option)
{
    return QStringLiteral("--") + QStringView(option.name).toString();
}

// A file that cannot be opened gives an empty string, the same as an empty file, so the caller has
// to check for that before searching the text.
QString readSource(const char *relative)
{
    QFile file(QStringLiteral(NOVU_SOURCE_DIR "/") + QLatin1String(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(CliHelpTest, ProgramHelpNamesEveryCommandAndVersionIsGnuStyle)
{
    const ToolRun help = runTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: novu-skin COMMAND"))) << help.out.toStdString();
    EXPECT_EQ(help.err, QString());
    // The line break and two spaces pin the name to the start of a list entry, and the space after
    // it keeps a longer name with the same beginning from counting.
    for (const cli::Command &command : Commands)
        EXPECT_TRUE(help.out.contains(QStringLiteral("\n  ") + nameOf(command) + u' '))
            << nameOf(command).toStdString();

    const ToolRun version = runTool({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    const QStringList lines = version.out.split(u'\n');
    // An ASSERT, since at(1) and at(2) below must not be reached with fewer lines.
    ASSERT_GE(lines.size(), 3) << version.out.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("novu-skin (NOVU skin builder) " NOVU_VERSION));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Copyright (c) 20"))) << version.out.toStdString();
    EXPECT_EQ(lines.at(2), QStringLiteral("License MIT: <https://opensource.org/licenses/MIT>."));
}

// Each command's help shows its usage with every option of its row, and lists each option.
TEST(CliHelpTest, CommandHelpShowsTheOptionsOfItsRow)
{
    for (const cli::Command &command : Commands) {
        const QString name = nameOf(command);
        const ToolRun run = runTool({name, QStringLiteral("--help")});
        EXPECT_EQ(run.exitCode, 0) << name.toStdString();
        // The usage line, and the other form's below it.
        const QString usage = run.out.section(u'\n', 0, command.otherForm ? 1 : 0);
        EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage: novu-skin ") + name)) << usage.toStdString();
        for (const cli::Option *option : command.options) {
            // The usage line shows the short form where there is one: an option with the letter x
            // is looked for as -x, one without a letter by its long name.
            const QString inUsage = option->letter.isNull() ? longForm(*option) : QStringLiteral("-") + option->letter;
            // The option that selects the other form is required there, so it follows a space; the
            // rest are optional and follow an opening bracket, as in "[-x".
            const bool switchesForm = command.otherForm && command.otherForm->option == option;
            EXPECT_TRUE(usage.contains((switchesForm ? u' ' : u'[') + inUsage))
                << usage.toStdString() << " lacks " << inUsage.toStdString();
            // In the list a lettered option begins its line as "-x, ", one without a letter with
            // its long name. The line break keeps a mention in the usage line or in running text
            // from counting.
            EXPECT_TRUE(run.out.contains(
                QStringLiteral("\n  ")
                + (option->letter.isNull() ? longForm(*option) : QStringLiteral("-%1, ").arg(option->letter))))
                << name.toStdString() << " lists no " << longForm(*option).toStdString();
        }
        // And takes no other.
        const ToolRun other = runTool({name, QStringLiteral("--colour")});
        // Exit code 2 marks a command line that is wrong in itself; the tests of failed work
        // expect 1.
        EXPECT_EQ(other.exitCode, 2) << name.toStdString();
    }
}

// The man page names every command and every option of each.
TEST(CliHelpTest, ManPageNamesEveryCommandAndOption)
{
    const QString manPage = readSource("cli/novu-skin.1.in");
    ASSERT_FALSE(manPage.isEmpty());
    for (const cli::Command &command : Commands) {
        EXPECT_TRUE(manPage.contains(QStringLiteral(".B ") + nameOf(command))) << nameOf(command).toStdString();
        for (const cli::Option *option : command.options) {
            QString roff = longForm(*option);
            // In roff source a literal minus is written with a backslash, so --dir has to be
            // looked for as \-\-dir.
            roff.replace(u'-', QStringLiteral("\\-"));
            EXPECT_TRUE(manPage.contains(roff)) << nameOf(command).toStdString() << " " << roff.toStdString();
        }
    }
}

// The language of everything novu-skin prints is the user's, as the environment names it: Japanese
// for a Japanese locale, English otherwise.
struct LanguageCase
{
    const char *name;
    // The values stand in the order LANGUAGE, LC_ALL, LANG, as the rows below use them; nullptr
    // stands for a variable with no value.
    Language language;
    bool japanese;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LanguageCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const LanguageCase &row, std::ostream *os)
{
    *os << row.name;
}

class LanguageTest : public testing::TestWithParam<LanguageCase>
{ };

TEST_P(LanguageTest, HelpAndMessagesOfBothModulesAreInTheUsersLanguage)
{
    const Language &language = GetParam().language;
    const bool japanese = GetParam().japanese;
    const ToolRun help = runTool({QStringLiteral("--help")}, {}, language);
    EXPECT_TRUE(help.out.startsWith(japanese ? QStringLiteral("使い方: novu-skin コマンド")
                                             : QStringLiteral("Usage: novu-skin COMMAND")))
        << help.out.toStdString();
    const ToolRun combine = runTool({QStringLiteral("combine"), QStringLiteral("--help")}, {}, language);
    EXPECT_TRUE(combine.out.contains(japanese ? QStringLiteral("  --dir フォルダ        書き出し先フォルダ")
                                              : QStringLiteral("  --dir DIR         the folder to write into")))
        << combine.out.toStdString();
    // A usage error of the program, and one of the picture module.
    const ToolRun split = runTool({QStringLiteral("split")}, {}, language);
    // Compared whole, so an extra line on standard error fails too; the second line must name the
    // same command as the first.
    EXPECT_EQ(split.err,
              japanese ? QStringLiteral("novu-skin: split には情報ファイルと、多くとも 1 つの画像ファイルが必要です\n"
                                        "novu-skin: 詳しくは 'novu-skin split --help' を実行してください。\n")
                       : QStringLiteral("novu-skin: split needs INFO and at most one IMAGE\n"
                                        "novu-skin: Try 'novu-skin split --help' for more information.\n"));
    const ToolRun version = runTool({QStringLiteral("--version")}, {}, language);
    EXPECT_TRUE(version.out.endsWith(japanese
                                         ? QStringLiteral("法律の許す限り、無保証です。\n")
                                         : QStringLiteral("There is NO WARRANTY, to the extent permitted by law.\n")))
        << version.out.toStdString();
    const ToolRun probe = runTool({QStringLiteral("probe")}, {}, language);
    EXPECT_TRUE(probe.err.startsWith(japanese ? QStringLiteral("novu-skin: probe には画像が少なくとも 1 つ必要です")
                                              : QStringLiteral("novu-skin: probe needs at least one PICTURE")))
        << probe.err.toStdString();
}

// LC_ALL outranks LANG, so en_US over ja_JP gives English. A LANGUAGE list outranks both, and its
// first usable entry wins: "fr:ja" passes over French, which has no translation, and gives
// Japanese even under a German LANG, while "en_GB:ja" stops at English. In the C locale the list
// is not consulted, so "ja" with LC_ALL=C stays English.
INSTANTIATE_TEST_SUITE_P(
    Environments, LanguageTest,
    testing::Values(LanguageCase{"NoLocale", {nullptr, nullptr, nullptr}, false},
                    LanguageCase{"CLocale", {nullptr, nullptr, "C.UTF-8"}, false},
                    LanguageCase{"JapaneseLang", {nullptr, nullptr, "ja_JP.UTF-8"}, true},
                    LanguageCase{"JapaneseWithoutCountry", {nullptr, nullptr, "ja"}, true},
                    LanguageCase{"GermanLang", {nullptr, nullptr, "de_DE.UTF-8"}, false},
                    LanguageCase{"LcAllOverLang", {nullptr, "en_US.UTF-8", "ja_JP.UTF-8"}, false},
                    LanguageCase{"JapaneseLcAll", {nullptr, "ja_JP.UTF-8", "C.UTF-8"}, true},
                    LanguageCase{"LanguageListFirst", {"ja", nullptr, "en_US.UTF-8"}, true},
                    LanguageCase{"LanguageListSkipsWhatIsMissing", {"fr:ja", nullptr, "de_DE.UTF-8"}, true},
                    LanguageCase{"LanguageListEnglishFirst", {"en_GB:ja", nullptr, "ja_JP.UTF-8"}, false},
                    LanguageCase{"LanguageListIgnoredInTheCLocale", {"ja", "C", nullptr}, false}));

// To a reader of English, no failure is told in the window's Japanese: each of the core's
// messages and reasons that novu-skin passes on has its English.
TEST(CliLanguageTest, FailuresToldToAnEnglishReaderHoldNoJapanese)
{
    QTemporaryDir folder;
    // Writes one file into the folder and returns its path. The QFile is destroyed on return,
    // which flushes and closes it, so the tool started later sees all the bytes.
    const auto file = [&](const char *name, const QByteArray &bytes) {
        const QString path = folder.filePath(QLatin1String(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) << name;
        return path;
    };
    // The contents belie the suffixes, so a reader chosen by suffix has to fail on the bytes and
    // say why.
    const QString fake = file("fake.bmp", "PNG, not a bitmap"), icon = file("fake.ico", "no icon"),
                  enhanced = file("fake.emf", "no metafile"), metafile = file("fake.wmf", "no metafile");
    // afile is an ordinary file used below as if it were a folder, so afile/skin cannot be
    // created. The path in missing is never written to.
    const QString notAFolder = file("afile", "x"), missing = folder.filePath(QStringLiteral("none.txt"));
    const QStringList pictures = slotPictures();
    // Each line is well formed but must fail in its work, hence the exit code 1 expected below. A
    // line that broke the usage rules would end with 2 and never reach the messages meant here. A
    // new failure message is covered by adding a command line that provokes it.
    const QList<QStringList> commandLines{
        {QStringLiteral("probe"), fake, icon, enhanced, metafile, missing, QStringLiteral("notes.md")},
        {QStringLiteral("check"), missing},
        {QStringLiteral("check"), QStringLiteral("/dev/zero")},
        {QStringLiteral("split"), missing},
        {QStringLiteral("render"), fake, folder.filePath(QStringLiteral("out.png"))},
        {QStringLiteral("render"), pictures.first(), folder.filePath(QStringLiteral("none/out.png"))},
        QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), notAFolder + QStringLiteral("/skin")}
            + pictures,
        QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), folder.path(), QStringLiteral("--output"),
                    QStringLiteral("/abs")}
            + pictures,
        QStringList{QStringLiteral("combine"), QStringLiteral("--dir"), folder.path(), QStringLiteral("--settings"),
                    missing},
    };
    // The first range takes in Japanese punctuation, kana and the common kanji, the second the
    // full-width forms. The フ of ファイル is U+30D5, for example, and falls in the first.
    static const QRegularExpression japanese(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    for (const QStringList &args : commandLines) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(u' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(japanese)) << run.err.toStdString();
    }
}

// What --json prints is for programs: the same whatever the user's language.
TEST(CliLanguageTest, JsonIsTheSameInEveryLanguage)
{
    QTemporaryDir folder;
    const QString info = folder.filePath(QStringLiteral("skin.txt"));
    QFile file(info);
    // The text is nine bytes long with its line break, so a short write stops the test here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("one line\n") == 9);
    file.close();
    const QString picture = folder.filePath(QStringLiteral("empty.bmp"));
    // The unnamed QFile is gone at the end of the statement, leaving a closed file of zero bytes.
    ASSERT_TRUE(QFile(picture).open(QIODevice::WriteOnly));
    // Each of these runs fails, so the JSON of a failure is what gets compared: it must still be
    // printed on standard output, though the exit code is 1.
    for (const QStringList &args : {QStringList{QStringLiteral("check"), QStringLiteral("--json"), info},
                                    QStringList{QStringLiteral("probe"), QStringLiteral("--json"), picture},
                                    QStringList{QStringLiteral("render"), QStringLiteral("--json"),
                                                QStringLiteral("--dir"), folder.path(), picture}}) {
        const ToolRun english = runTool(args);
        const ToolRun japanese = runTool(args, {}, {nullptr, nullptr, "ja_JP.UTF-8"});
        EXPECT_EQ(english.exitCode, 1) << args.join(u' ').toStdString();
        EXPECT_FALSE(english.out.isEmpty()) << args.join(u' ').toStdString();
        EXPECT_EQ(japanese.out, english.out) << args.join(u' ').toStdString();
        // Shows that the second run really spoke another language. If the Japanese setting had no
        // effect, the equal JSON above would prove nothing.
        EXPECT_NE(japanese.err, english.err) << args.join(u' ').toStdString() << ": the messages are translated";
    }
}

// The bash completion, run as bash runs it: the words typed so far (the last is the one being
// completed), in a folder holding a file of every kind; the completions offered, sorted.
class Completion
{
public:
    Completion()
    {
        // The upper-case suffixes of body.BMP and shot.PNG make the script show that it matches
        // suffixes whatever their case. A file added here has to be added to the lists in filesOf
        // as well.
        for (const char *file : {"body.BMP", "logo.emf", "notes.txt", "skin.txt", "skin.bmp", "tavi.ini", "shot.PNG"}) {
            QFile out(mFolder.filePath(QLatin1String(file)));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write("x") == 1) << file;
        }
        EXPECT_TRUE(QDir(mFolder.path()).mkdir(QStringLiteral("pieces")));
    }

    // Sets the variables bash would set, calls the completion function and reads back COMPREPLY.
    // For the words check and an empty one, COMP_WORDS holds novu-skin, check and the empty word,
    // and COMP_CWORD is 2, the index of the last. A caller that wants the next argument completed
    // must therefore end its list with an empty string.
    QStringList offered(const QStringList &words) const
    {
        QStringList quoted{QStringLiteral("novu-skin")};
        // The quotes keep an empty word as an element of the array. A word must not hold a single
        // quote itself, as that would end the quoting.
        for (const QString &word : words)
            quoted.append(u'\'' + word + u'\'');
        // Sorting under LC_ALL=C goes by bytes, capitals before small letters, which matches
        // QStringList::sort() for the names used here. With nothing to offer, printf still prints
        // one empty line, which SkipEmptyParts drops below, so the result is an empty list.
        const QString script = QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _novu_skin; "
                                              "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort")
                                   .arg(QStringLiteral(NOVU_SOURCE_DIR "/cli/novu-skin.bash"), quoted.join(u' '))
                                   .arg(quoted.size() - 1);
        QProcess bash;
        // The script completes file names relative to the current folder, so the sample files come
        // back as bare names.
        bash.setWorkingDirectory(mFolder.path());
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
        EXPECT_TRUE(bash.waitForFinished(60000));
        // An error in the script could otherwise pass for a completion that offers nothing, which
        // some cases expect.
        EXPECT_EQ(bash.readAllStandardError(), QByteArray());
        return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir mFolder;
};

// What the completion offers for an argument of each kind in the folder above.
QStringList filesOf(ArgumentKind kind)
{
    // The folder pieces is offered for each kind except Text, since the way to a file may lead
    // through a folder. Each list is in byte order, as offered() returns it. A kind without an
    // entry makes at() throw, so a new ArgumentKind needs its row here.
    static const std::map<ArgumentKind, QStringList> files{
        {ArgumentKind::Text, {}},
        {ArgumentKind::Folder, {QStringLiteral("pieces")}},
        {ArgumentKind::Picture,
         {QStringLiteral("body.BMP"), QStringLiteral("logo.emf"), QStringLiteral("pieces"),
          QStringLiteral("skin.bmp")}},
        {ArgumentKind::InfoFile, {QStringLiteral("notes.txt"), QStringLiteral("pieces"), QStringLiteral("skin.txt")}},
        {ArgumentKind::Image, {QStringLiteral("body.BMP"), QStringLiteral("pieces"), QStringLiteral("skin.bmp")}},
        {ArgumentKind::Settings, {QStringLiteral("pieces"), QStringLiteral("tavi.ini")}},
        {ArgumentKind::Png, {QStringLiteral("pieces"), QStringLiteral("shot.PNG")}},
    };
    return files.at(kind);
}

// Each argument after the words is completed as its kind, then nothing more unless the last repeats.
void expectArguments(const Completion &completion, QStringList words, std::span<const ArgumentKind> arguments,
                     bool lastRepeats)
{
    // Asks with an empty last word, then puts x in that place and moves on. With two kinds after
    // one command word, the first is asked for at index 2 and the second at index 3. The words are
    // a copy, so the caller's list does not grow.
    for (const ArgumentKind kind : arguments) {
        EXPECT_EQ(completion.offered(words + QStringList{QString()}), filesOf(kind)) << words.size();
        words.append(QStringLiteral("x"));
    }
    // lastRepeats must not be set for an empty list of arguments, because back() needs an element.
    const QStringList beyond = lastRepeats ? filesOf(arguments.back()) : QStringList();
    EXPECT_EQ(completion.offered(words + QStringList{QString()}), beyond) << "after the last argument";
}

// Every command, option and argument of the table is completed as the table says.
TEST(CliCompletionTest, FollowsTheCommandTable)
{
    NOVU_POSIX_ONLY("bash completion");
    // One folder serves the whole test, as offered() changes nothing in it.
    const Completion completion;
    // These two are not commands of the table, so they are added by hand; the same goes for --help
    // among each command's options below.
    QStringList commands{QStringLiteral("--help"), QStringLiteral("--version")};
    for (const cli::Command &command : Commands)
        commands.append(nameOf(command));
    commands.sort();
    EXPECT_EQ(completion.offered({QString()}), commands);

    for (const cli::Command &command : Commands) {
        const QString name = nameOf(command);
        SCOPED_TRACE(name.toStdString());
        QStringList options{QStringLiteral("--help")};
        for (const cli::Option *option : command.options) {
            options.append(longForm(*option));
            if (!option->letter.isNull())
                options.append(QStringLiteral("-") + option->letter);
            // The word after an option that takes a value is completed as that value's kind, not
            // as an argument of the command.
            if (!option->isFlag()) {
                EXPECT_EQ(completion.offered({name, longForm(*option), QString()}), filesOf(option->value))
                    << longForm(*option).toStdString();
            }
        }
        options.sort();
        // A single dash begins the long and the short forms alike, so both are expected.
        EXPECT_EQ(completion.offered({name, QStringLiteral("-")}), options);

        expectArguments(completion, {name}, command.arguments, command.lastRepeats);
        if (const cli::OtherForm *form = command.otherForm) {
            SCOPED_TRACE("the other form");
            // The option that selects this form is given with x as its value, so the form's own
            // arguments are counted from the word after that.
            expectArguments(completion, {name, longForm(*form->option), QStringLiteral("x")}, form->arguments,
                            form->lastRepeats);
        }
    }
}

// What the table cannot say: completion by a word's start, and an option's value skipped.
struct CompletionCase
{
    const char *name;
    QStringList words;
    QStringList offered;
};

void PrintTo(const CompletionCase &row, std::ostream *os)
{
    *os << row.name;
}

class CompletionTest : public testing::TestWithParam<CompletionCase>
{ };

TEST_P(CompletionTest, OffersWhatTheCommandTakes)
{
    NOVU_POSIX_ONLY("bash completion");
    // The temporary Completion lives until the whole expression is done, so its folder is still
    // there while bash runs.
    EXPECT_EQ(Completion().offered(GetParam().words), GetParam().offered);
}

// After split --dir pieces the next word is the first argument, so info files are offered; taking
// pieces for that argument would offer something else. For check skin.txt s, only skin.bmp fits:
// skin.txt and shot.PNG also begin with s but are not of the Image kind, and pieces begins
// otherwise.
INSTANTIATE_TEST_SUITE_P(
    Words, CompletionTest,
    testing::Values(
        CompletionCase{
            "CommandByItsStart", {QStringLiteral("c")}, {QStringLiteral("check"), QStringLiteral("combine")}},
        CompletionCase{"LongOptionsByTheirStart",
                       {QStringLiteral("combine"), QStringLiteral("--")},
                       {QStringLiteral("--dir"), QStringLiteral("--help"), QStringLiteral("--info"),
                        QStringLiteral("--output"), QStringLiteral("--quiet"), QStringLiteral("--settings")}},
        CompletionCase{"ImageByItsStart",
                       {QStringLiteral("check"), QStringLiteral("skin.txt"), QStringLiteral("s")},
                       {QStringLiteral("skin.bmp")}},
        CompletionCase{"ValueOfAnOptionIsNoArgument",
                       {QStringLiteral("split"), QStringLiteral("--dir"), QStringLiteral("pieces"), QString()},
                       {QStringLiteral("notes.txt"), QStringLiteral("pieces"), QStringLiteral("skin.txt")}}));

} // namespace
} // namespace novu
