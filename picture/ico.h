#pragma once

#include "picture/picture.h"

#include <QByteArray>

namespace novu {

/// Reads an icon file's bytes. The picture is the entry Windows shows at the standard icon size of
/// 32 x 32: the entry closest to it by |width - 32| + |height - 32|, then the one with the most
/// colours, then the first. Every entry must be framed soundly (inside the file, a PNG or a
/// device-independent bitmap whose pixels and mask fit in the entry); otherwise throws
/// PictureError(invalidIcon()).
Picture loadIcon(const QByteArray &bytes);

} // namespace novu
