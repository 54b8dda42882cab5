/*
 * Sorts a subcommand's words, in one pass from left to right, into positionals, flags, valued
 * options and a help mark. Dashed words are matched through namesOption, and results are keyed by
 * the long name, so both spellings share one entry. The first bad word throws, even after a help
 * option.
 */
#include "arguments.h"

#include "console.h"
#include "texts.h"

namespace novu::cli {

namespace {

bool isOption(const QString &arg)
{
    return arg.size() > 1 && arg.startsWith(u'-');
}

const Option *optionNamed(const Command &command, const QString &arg)
{
    for (const Option *option : command.options) {
        if (namesOption(*option, arg))
            return option;
    }
    return nullptr;
}

} // namespace

bool namesOption(const Option &option, const QString &word)
{
    if (word.startsWith(u"--"))
        return QStringView(word).mid(2) == QStringView(option.name);
    // The exact size rules out bundled letters: "-ab" matches nothing.
    return !option.letter.isNull() && word.size() == 2 && word.at(0) == u'-' && word.at(1) == option.letter;
}

Arguments parseArguments(const QStringList &args, const Command &command)
{
    Arguments result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (optionsEnded || !isOption(arg)) {
            result.positional.append(arg);
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        if (namesOption(HelpOption, arg)) {
            result.help = true;
            continue;
        }
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        // Only long forms are cut at the equals sign: "--dir=out" looks up "--dir", while "-d=out"
        // is looked up whole and rejected.
        const Option *option = arg.startsWith(u"--") ? optionNamed(command, name) : optionNamed(command, arg);
        if (!option)
            throw UsageError(NovuSkin::tr("unrecognized option '%1'").arg(arg));
        const QString key = QStringView(option->name).toString();
        if (option->isFlag()) {
            if (equals >= 0)
                throw UsageError(NovuSkin::tr("option '%1' doesn't allow an argument").arg(name));
            result.flags.insert(key);
        } else if (equals >= 0) {
            // Splits at the first equals sign: "--x=a=b" stores "a=b", and "--x=" stores an empty
            // value.
            result.options.insert(key, arg.mid(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next word is consumed unexamined, even "--" or another option's name.
            result.options.insert(key, args.at(++i));
        } else {
            throw UsageError(NovuSkin::tr("option '%1' requires an argument").arg(name));
        }
    }
    return result;
}

} // namespace novu::cli
