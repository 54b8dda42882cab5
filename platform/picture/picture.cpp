#include "platform/picture/picture.h"

#include "platform/picture/bmp.h"
#include "platform/picture/ico.h"
#include "platform/picture/metafile.h"
#include "platform/picture/pictureerrors.h"
#include "skin/errors.h"
#include "skin/fileaccess.h"

#include <QFile>

namespace novu {
namespace {

// No real picture of these kinds comes near this; a bigger file is refused before it is read.
constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;

struct Kind
{
    QLatin1String extension;
    Picture (*readBytes)(const QByteArray &bytes);
    Picture (*readFile)(QIODevice &file); // when the kind can decode from the file itself
    QString (*invalid)();
};

const Kind kKinds[] = {
    {QLatin1String("bmp"), qOverload<const QByteArray &>(&loadBitmap), qOverload<QIODevice &>(&loadBitmap),
     &pictureerrors::invalidBitmap},
    {QLatin1String("ico"), &loadIcon, nullptr, &pictureerrors::invalidIcon},
    {QLatin1String("emf"), &loadEnhancedMetafile, nullptr, &pictureerrors::invalidEnhancedMetafile},
    {QLatin1String("wmf"), &loadWindowsMetafile, nullptr, &pictureerrors::invalidMetafile},
};

const Kind &kindOf(const QString &path)
{
    const QString extension = pictureExtension(path);
    const QString lower = extension.toLower();
    for (const Kind &kind : kKinds)
        if (lower == kind.extension)
            return kind;
    throw PictureError(pictureerrors::unknownExtension(extension));
}

PictureError cannotOpen(const QString &path)
{
    return PictureError(pictureerrors::cannotOpen(path));
}

Picture readOpenFile(QFile &file, const QString &path, const Kind &kind)
{
    const qint64 size = file.size();
    if (size > kMaxPictureFileBytes)
        throw PictureError(kind.invalid());
    if (kind.readFile)
        return kind.readFile(file);
    QByteArray bytes(size, Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), size);
    if (got < 0 || file.error() != QFileDevice::NoError)
        throw cannotOpen(path);
    bytes.truncate(got); // the file may have shrunk since its size was taken
    return kind.readBytes(bytes);
}

} // namespace

QString pictureExtension(const QString &path)
{
    // "a.b/c" yields nothing, as the last dot belongs to a folder; "x.tar.BMP" yields "BMP".
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QStringView after = QStringView(path).mid(dot + 1);
    if (after.contains(u'/') || after.contains(u'\\') || after.contains(u':'))
        return QString();
    return after.toString();
}

Picture loadPictureFile(const QString &path)
{
    const Kind &kind = kindOf(path);
    // Only regular files are read: a folder, a device or a pipe "cannot be opened" as a picture,
    // and a pipe is refused without waiting for a writer.
    const fileaccess::InputFile input(path);
    QFile file;
    if (path.isEmpty() || !input.isOpen() || !file.open(input.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw cannotOpen(path);
    return readOpenFile(file, path, kind);
}

} // namespace novu
