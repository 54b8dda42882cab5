#pragma once

#include <QString>

namespace novu::cli {

QString programHelp();
QString versionText();

/// The help of one subcommand; empty for a name that is none.
QString commandHelp(const QString &command);

} // namespace novu::cli
