#include "platform/picture/picture.h"

#include "platform/picture/bmp.h"
#include "platform/picture/ico.h"
#include "platform/picture/metafile.h"
#include "platform/picture/pictureerrors.h"
#include "skin/errors.h"

#include <QFile>
#include <QFileInfo>

namespace novu {
namespace {

// No real picture of these kinds comes near this; a bigger file is refused before it is read.
constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;

struct Kind
{
    QLatin1String extension;
    Picture (*read)(const QByteArray &bytes);
    QString (*invalid)();
};

const Kind kKinds[] = {
    {QLatin1String("bmp"), &loadBitmap, &pictureerrors::invalidBitmap},
    {QLatin1String("ico"), &loadIcon, &pictureerrors::invalidIcon},
    {QLatin1String("emf"), &loadEnhancedMetafile, &pictureerrors::invalidEnhancedMetafile},
    {QLatin1String("wmf"), &loadWindowsMetafile, &pictureerrors::invalidMetafile},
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

// Only regular files are read: a folder, a device or a pipe "cannot be opened" as a picture.
QByteArray readWhole(const QString &path, const Kind &kind)
{
    const auto cannotOpen = [&] { return PictureError(pictureerrors::cannotOpen(path)); };
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw cannotOpen();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotOpen();
    if (file.size() > kMaxPictureFileBytes)
        throw PictureError(kind.invalid());
    QByteArray bytes = file.read(kMaxPictureFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen();
    if (bytes.size() > kMaxPictureFileBytes)
        throw PictureError(kind.invalid());
    return bytes;
}

} // namespace

QString pictureExtension(const QString &path)
{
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
    return kind.read(readWhole(path, kind));
}

} // namespace novu
