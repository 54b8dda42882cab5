#pragma once

#include "picture/picture.h"

#include <QByteArray>

namespace novu {

/// Reads an enhanced metafile's bytes; throws PictureError with invalidEnhancedMetafile() when they are not one.
Picture loadEnhancedMetafile(const QByteArray &bytes);

/// Reads a Windows metafile's bytes (placeable or not); throws PictureError with invalidMetafile() when they are not one.
Picture loadWindowsMetafile(const QByteArray &bytes);

} // namespace novu
