#include "skinpair.h"

#include "skin/cp932.h"
#include "skin/errors.h"
#include "skin/infofile.h"
#include "skin/numbers.h"

#include <QFileInfo>

#include <array>
#include <optional>

namespace novu::cli {

namespace {

std::optional<int> statistic(const QList<QByteArray> &lines, int line, QStringList &problems)
{
    try {
        return TextToInteger(cp932::decode(lines.value(line - 1)));
    } catch (const ConversionError &error) {
        problems.append(QStringLiteral("line %1: %2").arg(line).arg(reportText(error.text())));
        return std::nullopt;
    }
}

void checkSlot(int n, int readCount, int tailSize, QStringList &problems)
{
    if (readCount < 1) {
        problems.append(QStringLiteral("slot %1: read count %2 (line %3) is below 1")
                            .arg(n).arg(readCount).arg(infofile::readCountLine(n)));
    }
    if (tailSize < 0 || tailSize >= BlockSize) {
        problems.append(QStringLiteral("slot %1: last block size %2 (line %3) is outside 0..%4")
                            .arg(n).arg(tailSize).arg(infofile::tailSizeLine(n)).arg(BlockSize - 1));
    } else if (tailSize != 0 && readCount == 1) {
        // One read is the final empty one: no block was read, so none can be short.
        problems.append(QStringLiteral("slot %1: last block size %2 (line %3) needs a read count of at least 2, not 1")
                            .arg(n).arg(tailSize).arg(infofile::tailSizeLine(n)));
    }
}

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

StatsReading readStats(const QList<QByteArray> &lines)
{
    StatsReading result;
    // Parsed in line order, so that the problems are named in the order of the file.
    std::array<std::optional<int>, SkinProject::SlotCount> readCounts, tailSizes;
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        readCounts[n - 1] = statistic(lines, infofile::readCountLine(n), result.problems);
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        tailSizes[n - 1] = statistic(lines, infofile::tailSizeLine(n), result.problems);
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        if (!readCounts[n - 1] || !tailSizes[n - 1])
            continue;
        checkSlot(n, *readCounts[n - 1], *tailSizes[n - 1], result.problems);
        result.stats.readCount[n - 1] = *readCounts[n - 1];
        result.stats.tailSize[n - 1] = *tailSizes[n - 1];
    }
    return result;
}

std::int64_t totalLength(const ReadStats &stats)
{
    std::int64_t total = 0;
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        total += stats.slotLength(n);
    return total;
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
