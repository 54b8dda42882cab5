#include "skinpair.h"

#include <QFileInfo>

namespace novu::cli {

namespace {

// The four kinds' signatures, read little-endian as their headers are.
quint32 word32(QByteArrayView bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    return value;
}

quint16 word16(QByteArrayView bytes, qsizetype at)
{
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) | (static_cast<quint8>(bytes[at + 1]) << 8));
}

bool isEnhancedMetafile(QByteArrayView bytes)
{
    return bytes.size() >= 44 && word32(bytes, 0) == 1 && bytes.sliced(40, 4) == QByteArrayView(" EMF");
}

bool isMetafile(QByteArrayView bytes)
{
    if (bytes.size() >= 4 && word32(bytes, 0) == 0x9AC6CDD7u)
        return true;  // placeable metafile key
    if (bytes.size() < 6)
        return false;
    const quint16 type = word16(bytes, 0);
    const quint16 version = word16(bytes, 4);
    return (type == 1 || type == 2) && word16(bytes, 2) == 9 && (version == 0x0100 || version == 0x0300);
}

} // namespace

QString imagePathBeside(const QString &infoPath)
{
    const QString name = QFileInfo(infoPath).fileName();
    const QString folder = infoPath.left(infoPath.size() - name.size());
    const qsizetype dot = name.lastIndexOf(u'.');
    return folder + (dot < 0 ? name : name.left(dot)) + QStringLiteral(".bmp");
}

QString pictureKindOf(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("BM")))
        return QStringLiteral("bmp");
    if (bytes.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return QStringLiteral("ico");
    if (isEnhancedMetafile(bytes))
        return QStringLiteral("emf");
    if (isMetafile(bytes))
        return QStringLiteral("wmf");
    return {};
}

} // namespace novu::cli
