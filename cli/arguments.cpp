#include "arguments.h"

#include "console.h"

namespace novu::cli {

namespace {

bool isOption(const QString &arg)
{
    return arg.size() > 1 && arg.startsWith(u'-');
}

} // namespace

Arguments parseArguments(const QStringList &args, const QStringList &valueOptions)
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
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = arg.mid(2, equals < 0 ? -1 : equals - 2);
        if (!arg.startsWith(u"--") || !valueOptions.contains(name))
            throw UsageError(QStringLiteral("unrecognized option '%1'").arg(arg));
        if (equals >= 0) {
            result.options.insert(name, arg.mid(equals + 1));
        } else if (i + 1 < args.size()) {
            result.options.insert(name, args.at(++i));
        } else {
            throw UsageError(QStringLiteral("option '--%1' requires an argument").arg(name));
        }
    }
    return result;
}

} // namespace novu::cli
