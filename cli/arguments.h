#pragma once

#include "commandtable.h"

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

    QString option(const Option &option) const { return options.value(QStringView(option.name).toString()); }
    bool has(const Option &option) const { return options.contains(QStringView(option.name).toString()); }
    bool flag(const Option &option) const { return flags.contains(QStringView(option.name).toString()); }
};

/// Whether the word is the option's long form or its one-letter form.
bool namesOption(const Option &option, const QString &word);

/// Takes the command line apart by the command's options. Throws UsageError for an option the
/// command does not take (other than -h/--help), a value option without its value, or a flag
/// given a value.
Arguments parseArguments(const QStringList &args, const Command &command);

} // namespace novu::cli
