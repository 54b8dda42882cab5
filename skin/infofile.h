#pragma once

#include "skin/readstats.h"
#include "skin/skinproject.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace novu {

/// The skin info file: 95 CR LF lines in code page 932.
namespace infofile {

inline constexpr int LineCount = 95;

/// Line numbers of slot n's read statistics: the 38 coordinates come first.
inline constexpr int readCountLine(int n)
{
    return SkinProject::CoordCount + n;
}
inline constexpr int tailSizeLine(int n)
{
    return readCountLine(SkinProject::SlotCount) + n;
}

/// The file's bytes for the project's current texts and the given statistics. Throws IoError
/// naming the value when a text cannot be written in code page 932, or holds a carriage return or
/// Ctrl-Z, which the reader would cut.
QByteArray encode(const SkinProject &project, const ReadStats &stats);

/// The bytes of the file at path, which must be a regular file of at most 16 MiB (real ones are a
/// few KB). Throws IoError naming the file and the reason.
QByteArray readBytes(const QString &path);

/// Sets the coordinates, layout values and OutputName from the file's lines in line order; each
/// different text runs the project's listener before the next line. Throws IoError, changing
/// nothing, when the file cannot be read (readBytes()) or is no skin info file (checkedLines()).
void read(const QString &path, SkinProject &project);

/// The reader's work on bytes already read, taking them as they come (splitLines()).
void apply(const QByteArray &bytes, SkinProject &project);

/// The 95 lines of a skin info file, or IoError naming the file (as path) and its first bad line
/// when the bytes are no such file: a byte that no text holds (a picture, say), fewer or more
/// than 95 lines, or a read statistic that is no whole number. Lines ended by a line feed alone
/// are taken when that gives exactly the 95 lines (read by the file's rules they would all be
/// line 1). A Ctrl-Z after the last line is allowed, as older editors wrote one.
QList<QByteArray> checkedLines(const QByteArray &bytes, const QString &path);

/// Splits bytes into exactly 95 lines by the file's rules (CR ends a line and swallows a
/// following LF; a lone LF stays in the text; end of file or Ctrl-Z ends the input).
QList<QByteArray> splitLines(const QByteArray &bytes);

/// The read statistics of a skin info file's lines, and every reason they cannot be used, in the
/// order of the lines: a line that is no whole number, a read count below 1, a last block size
/// outside 0..2047, or a last block size with fewer than two reads. The window never reads them
/// back; novu-skin's split and check do.
struct StatsReading
{
    ReadStats stats;
    QStringList problems;
};
StatsReading readStats(const QList<QByteArray> &lines);

} // namespace infofile
} // namespace novu
