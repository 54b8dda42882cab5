#include "resourceicon.h"

#include "picture/ico.h"

#include <QFile>

namespace novu {

QPixmap resourceIcon(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    try {
        return QPixmap::fromImage(loadIcon(file.readAll()).image);
    } catch (const std::exception &) {
        return {}; // the resources are ours and tested; a window without its icon still works
    }
}

} // namespace novu
