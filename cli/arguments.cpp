/*
 * Sorts a subcommand's words in one pass from left to right into positional arguments, flags and
 * options with values. Exact flag names are tried before valued options, and a wrong word throws
 * UsageError, so the caller gets either a complete result or none. A help request does not end the
 * pass: a bad option after it still throws.
 */
#include "arguments.h"

#include "console.h"

namespace novu::cli {

namespace {

bool isOption(const QString &arg)
{
    return arg.size() > 1 && arg.startsWith(u'-');
}

const FlagOption *flagNamed(const QList<FlagOption> &flags, const QString &arg)
{
    for (const FlagOption &flag : flags) {
        if (arg == QStringLiteral("--") + flag.name
            || (!flag.letter.isNull() && arg == QStringLiteral("-") + flag.letter))
            return &flag;
    }
    return nullptr;
}

} // namespace

Arguments parseArguments(const QStringList &args, const QStringList &valueOptions, const QList<FlagOption> &flagOptions)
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
        if (arg == u"-h" || arg == u"--help") {
            result.help = true;
            continue;
        }
        if (const FlagOption *flag = flagNamed(flagOptions, arg)) {
            result.flags.insert(flag->name);
            continue;
        }
        // For "--name=VALUE" the sign is at 6, so mid(2, 4) gives "name"; without a sign, -1 takes
        // the whole rest.
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = arg.mid(2, equals < 0 ? -1 : equals - 2);
        if (arg.startsWith(u"--") && equals >= 0 && flagNamed(flagOptions, QStringLiteral("--") + name))
            throw UsageError(QStringLiteral("option '--%1' doesn't allow an argument").arg(name));
        // The dash test is needed as well: "-xab" is also cut to "ab", which could match a valued
        // option's name.
        if (!arg.startsWith(u"--") || !valueOptions.contains(name))
            throw UsageError(QStringLiteral("unrecognized option '%1'").arg(arg));
        if (equals >= 0) {
            result.options.insert(name, arg.mid(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like, even "--json" or "--", and the
            // increment keeps it from being parsed again.
            result.options.insert(name, args.at(++i));
        } else {
            throw UsageError(QStringLiteral("option '--%1' requires an argument").arg(name));
        }
    }
    return result;
}

} // namespace novu::cli
