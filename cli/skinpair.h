#pragma once

#include "skin/combine.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace novu::cli {

/// The image beside a skin info file, as Combine writes the pair: the info path with its
/// extension (after the last dot of the file name) replaced by ".bmp", or ".bmp" appended.
QString imagePathBeside(const QString &infoPath);

/// The read statistics of a skin info file's lines, and every reason they cannot be used: a line
/// that is no whole number, a read count below 1, a last block size outside 0..2047, or a last
/// block size with fewer than two reads.
struct StatsReading
{
    ReadStats stats;
    QStringList problems;
};
StatsReading readStats(const QList<QByteArray> &lines);

/// Sum of the 19 pieces' lengths.
std::int64_t totalLength(const ReadStats &stats);

/// The picture kind that a piece's leading bytes show, as the extension the loader picks it by
/// ("bmp", "ico", "emf", "wmf"); empty when they fit none.
QString pictureKindOf(QByteArrayView bytes);

} // namespace novu::cli
