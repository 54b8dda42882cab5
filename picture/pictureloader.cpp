#include "picture/pictureloader.h"

#include "picture/bmp.h"
#include "picture/bytereader.h"
#include "picture/ico.h"
#include "picture/metafile.h"
#include "picture/metafilerecords.h"
#include "picture/pictureerrors.h"
#include "skin/errors.h"
#include "skin/fileaccess.h"

#include <QFile>
#include <QFileInfo>

namespace novu {
namespace {

using metafile::EnhancedSignature;
using metafile::EnhancedSignatureOffset;
using metafile::PlaceableKey;

// No real picture of these kinds comes near this; a bigger file is refused before it is read.
constexpr qint64 MaxPictureFileBytes = qint64(256) << 20;

// The signatures, read little-endian as the headers are, all within the first bytes.
constexpr qint64 SignatureBytes = 64;
constexpr quint16 BitmapMagic = 0x4D42; // "BM"
constexpr quint32 IconReserved = 0, IconType = 1;
constexpr quint32 EnhancedHeaderType = 1;
constexpr quint16 MetafileHeaderWords = 9, MetafileVersion1 = 0x0100, MetafileVersion3 = 0x0300;

bool isBitmap(const picturebytes::ByteReader &bytes)
{
    return bytes.has(0, 2) && bytes.u16(0) == BitmapMagic;
}

bool isIcon(const picturebytes::ByteReader &bytes)
{
    return bytes.has(0, 4) && bytes.u16(0) == IconReserved && bytes.u16(2) == IconType;
}

bool isEnhancedMetafile(const picturebytes::ByteReader &bytes)
{
    return bytes.has(0, EnhancedSignatureOffset + 4) && bytes.u32(0) == EnhancedHeaderType
        && bytes.u32(EnhancedSignatureOffset) == EnhancedSignature;
}

bool isMetafile(const picturebytes::ByteReader &bytes)
{
    if (bytes.has(0, 4) && bytes.u32(0) == PlaceableKey)
        return true;
    if (!bytes.has(0, 6))
        return false;
    const quint16 type = bytes.u16(0), version = bytes.u16(4);
    // In memory (1) or on disk (2).
    return (type == 1 || type == 2) && bytes.u16(2) == MetafileHeaderWords
        && (version == MetafileVersion1 || version == MetafileVersion3);
}

struct Kind
{
    QLatin1String extension;
    bool (*shows)(const picturebytes::ByteReader &bytes);
    Picture (*readBytes)(const QByteArray &bytes);
    Picture (*readFile)(QIODevice &file); // when the kind can decode from the file itself
    QString (*invalid)();
};

const Kind Kinds[] = {
    {QLatin1String("bmp"), &isBitmap, qOverload<const QByteArray &>(&loadBitmap), qOverload<QIODevice &>(&loadBitmap),
     &pictureerrors::invalidBitmap},
    {QLatin1String("ico"), &isIcon, &loadIcon, nullptr, &pictureerrors::invalidIcon},
    {QLatin1String("emf"), &isEnhancedMetafile, &loadEnhancedMetafile, nullptr,
     &pictureerrors::invalidEnhancedMetafile},
    {QLatin1String("wmf"), &isMetafile, &loadWindowsMetafile, nullptr, &pictureerrors::invalidMetafile},
};

const Kind &kindNamed(const QString &extension)
{
    const QString lower = extension.toLower();
    for (const Kind &kind : Kinds)
        if (lower == kind.extension)
            return kind;
    throw PictureError(pictureerrors::unknownExtension(extension));
}

const Kind &kindOf(const QString &path)
{
    return kindNamed(pictureExtension(path));
}

PictureError cannotOpen(const QString &path)
{
    return PictureError(pictureerrors::cannotOpen(path));
}

Picture readOpenFile(QFile &file, const QString &path, const Kind &kind)
{
    const qint64 size = file.size();
    if (size > MaxPictureFileBytes)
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
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QStringView after = QStringView(path).mid(dot + 1);
    if (after.contains(u'/') || after.contains(u'\\') || after.contains(u':'))
        return QString();
    return after.toString();
}

QString pictureKindOf(QByteArrayView bytes)
{
    const picturebytes::ByteReader reader(bytes.data(), bytes.size());
    for (const Kind &kind : Kinds)
        if (kind.shows(reader))
            return kind.extension;
    return QString();
}

namespace {

// Only regular files are read: a folder, a device or a pipe "cannot be opened" as a picture, and
// a pipe is refused without waiting for a writer.
void openPicture(const QString &path, const fileaccess::InputFile &input, QFile &file)
{
    if (path.isEmpty() || !input.isOpen()
        || !file.open(input.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw cannotOpen(path);
}

} // namespace

void checkPictureFile(const QString &path)
{
    const Kind &kind = kindOf(path);
    const fileaccess::InputFile input(path);
    QFile file;
    openPicture(path, input, file);
    const QByteArray start = file.read(SignatureBytes);
    if (!kind.shows(picturebytes::ByteReader(start.constData(), start.size())))
        throw PictureError(kind.invalid());
}

bool loadsQuickly(const QString &path)
{
    const QString extension = pictureExtension(path).toLower();
    if (extension == u"emf" || extension == u"wmf")
        return false;
    return QFileInfo(path).size() <= QuickLoadBytes;
}

Picture loadPictureFile(const QString &path)
{
    const Kind &kind = kindOf(path);
    const fileaccess::InputFile input(path);
    QFile file;
    openPicture(path, input, file);
    return readOpenFile(file, path, kind);
}

Picture loadPictureBytes(const QByteArray &bytes, const QString &extension)
{
    const Kind &kind = kindNamed(extension);
    if (bytes.size() > MaxPictureFileBytes)
        throw PictureError(kind.invalid());
    return kind.readBytes(bytes);
}

} // namespace novu
