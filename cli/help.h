#pragma once

#include "commandtable.h"

#include <QString>

namespace novu::cli {

/// The program's help: its commands with their synopses, made from the command table.
QString programHelp();
QString versionText();

/// The help of one command, made from its row of the table.
QString commandHelp(const Command &command);

/// A text of the command table in the user's language.
QString tableText(const char *source);

} // namespace novu::cli
