#pragma once

#include "combine.h"
#include "skinproject.h"

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace novu {

/// The skin info file: 95 CR LF lines in code page 932.
namespace infofile {

inline constexpr int LineCount = 95;

/// Line numbers of slot n's read statistics: the 38 coordinates come first.
inline constexpr int readCountLine(int n) { return SkinProject::CoordCount + n; }
inline constexpr int tailSizeLine(int n) { return readCountLine(SkinProject::SlotCount) + n; }

/// The file's bytes for the project's current texts and the given statistics. Throws IoError
/// naming the value when a text cannot be written in code page 932, or holds a carriage return or
/// Ctrl-Z, which the reader would cut.
QByteArray encode(const SkinProject &project, const ReadStats &stats);

/// Writes encode() into file (not yet open) and leaves the commit to the caller, which may have
/// another file to replace together with it. Throws IoError when it cannot be created or written.
void stage(QSaveFile &file, const SkinProject &project, const ReadStats &stats);

/// Writes encode() to path, replacing the file only when complete.
void write(const QString &path, const SkinProject &project, const ReadStats &stats);

/// Sets the coordinates, layout values and OutputName from the file's lines in line order; each
/// different text runs the project's listener before the next line. Throws IoError when the file
/// cannot be opened or read.
void read(const QString &path, SkinProject &project);

/// The reader's work on bytes already read: the same as read() without the file.
void apply(const QByteArray &bytes, SkinProject &project);

/// Splits bytes into exactly 95 lines by the file's rules (CR ends a line and swallows a
/// following LF; a lone LF stays in the text; end of file or Ctrl-Z ends the input).
QList<QByteArray> splitLines(const QByteArray &bytes);

} // namespace infofile
} // namespace novu
