// The floor of novu-skin render --dir: one process that draws every picture named after the
// output folder with the loader and the preview's drawing, and writes each PNG as a careful
// program would (a temporary, fdatasync, rename; the folder synced once at the end), nothing else.
#include "picture/pictureloader.h"
#include "picture/picturerender.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "png").write(novu::renderPicture(novu::loadPictureFile(path))))
            return 1;
        const QByteArray target = folder + '/' + QFile::encodeName(QFileInfo(path).completeBaseName()) + ".png";
        const QByteArray temporary = folder + "/.floor";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, png.constData(), size_t(png.size())) != png.size() || ::fdatasync(fd) != 0
            || ::close(fd) != 0 || ::rename(temporary.constData(), target.constData()) != 0)
            return 1;
    }
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return dir >= 0 && ::fsync(dir) == 0 && ::close(dir) == 0 ? 0 : 1;
}
