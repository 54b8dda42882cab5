#pragma once

#include "application.h"

#include "picture/pictureloader.h"

#include <QString>

namespace novu::cli {

/// The run's application, for loadPicture() to replace; set by the picture commands' entry.
void useApplicationSlot(ApplicationSlot &slot);

/// Loads a picture as the window does, first making the application the picture needs.
Picture loadPicture(const QString &path);

/// Loads bytes in memory as loadPicture() loads a file of the kind (its extension) holding them.
Picture loadPicture(const QByteArray &bytes, const QString &kind);

} // namespace novu::cli
