#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace novu::cli {

/// One subcommand's command line, taken apart the GNU way: options may stand anywhere, as
/// "--name VALUE" or "--name=VALUE"; "--" ends the options; "-" alone is an argument.
struct Arguments
{
    QStringList positional;
    QHash<QString, QString> options;   ///< by name without dashes; the last one given wins
    bool help = false;

    QString option(const QString &name) const { return options.value(name); }
    bool has(const QString &name) const { return options.contains(name); }
};

/// Throws UsageError for an option not in valueOptions (other than -h/--help) or one without
/// its value.
Arguments parseArguments(const QStringList &args, const QStringList &valueOptions);

} // namespace novu::cli
