#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace novu::cli {

/// One subcommand's command line, taken apart the GNU way: options may stand anywhere, as
/// "--name VALUE" or "--name=VALUE"; "--" ends the options; "-" alone is an argument.
struct Arguments
{
    QStringList positional;
    QHash<QString, QString> options; ///< by name without dashes; the last one given wins
    QSet<QString> flags;             ///< the options without a value that were given
    bool help = false;

    QString option(const QString &name) const { return options.value(name); }
    bool has(const QString &name) const { return options.contains(name); }
    bool flag(const QString &name) const { return flags.contains(name); }
};

/// Options that take no value: the long name, and the one-letter form after a single dash when it
/// has one.
struct FlagOption
{
    QString name;
    QChar letter;
};

inline const FlagOption QuietFlag{QStringLiteral("quiet"), u'q'};
inline const FlagOption JsonFlag{QStringLiteral("json"), {}};

/// Throws UsageError for an option that is neither in valueOptions nor in flagOptions (other than
/// -h/--help), a value option without its value, or a flag given a value.
Arguments parseArguments(const QStringList &args, const QStringList &valueOptions,
                         const QList<FlagOption> &flagOptions = {});

} // namespace novu::cli
