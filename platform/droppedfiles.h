#pragma once

#include <QStringList>

class QMimeData;

namespace novu {

/// The files a drop carries, as local paths in the order dropped: what a file manager's
/// file:// URLs name, percent-escapes decoded. Empty when the drop names no local file (text, web
/// addresses), which the window refuses; other URLs among files are left out.
QStringList droppedFiles(const QMimeData *data);

} // namespace novu
