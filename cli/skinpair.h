#pragma once

#include <QString>

namespace novu::cli {

/// The image beside a skin info file, as Combine writes the pair: the info path with its
/// extension (after the last dot of the file name) replaced by ".bmp", or ".bmp" appended.
QString imagePathBeside(const QString &infoPath);

} // namespace novu::cli
