#pragma once

#include <QString>

namespace novu {

/// The folder of the running program, with a trailing separator: where the skin files and the
/// settings file live. Tests give their own folder.
QString runningProgramFolder();

/// A folder path with exactly one trailing "/".
QString withTrailingSeparator(const QString &folder);

} // namespace novu
