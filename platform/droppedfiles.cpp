#include "droppedfiles.h"

#include <QMimeData>
#include <QUrl>

namespace novu {

QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (QUrl url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // Qt reads file://host/path as a network path "//host/path", which here would name the
        // local /host/path: "localhost" is this machine, any other host names no file here.
        if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            url.setHost(QString());
        else if (!url.host().isEmpty())
            continue;
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            files << path;
    }
    return files;
}

} // namespace novu
