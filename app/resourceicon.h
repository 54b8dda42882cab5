#pragma once

#include <QPixmap>
#include <QString>

namespace novu {

/// A program icon from the resources, read by the picture loader's own icon reader: the window
/// and the About dialog need no image format plug-in of Qt's, whose loading would cost every start.
QPixmap resourceIcon(const QString &resource);

} // namespace novu
