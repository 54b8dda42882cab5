// The floor of novu-skin check: one process that reads each piece of a skin image file (the path,
// then the pieces' lengths in order) into memory and decodes it with the loader, nothing else.
#include "picture/pictureloader.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    off_t offset = 0;
    for (int i = 2; i < argc; ++i) {
        const qsizetype length = std::atoll(argv[i]);
        QByteArray piece(length, Qt::Uninitialized);
        for (qsizetype got = 0; got < length;) {
            const ssize_t r = ::pread(fd, piece.data() + got, size_t(length - got), offset + got);
            if (r <= 0)
                return 1;
            got += r;
        }
        if (novu::loadPictureBytes(piece, QStringLiteral("bmp")).size.isEmpty())
            return 1;
        offset += length;
    }
    return ::close(fd) == 0 ? 0 : 1;
}
