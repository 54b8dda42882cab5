#pragma once

#include <QString>
#include <QtGlobal>

namespace novu::metafile {

/// The installed family that metafile text of a logical font is drawn in, chosen the same way on
/// every machine: the face itself when it is installed, else the first installed family of the
/// face's row in one table of Windows faces (metric twins first, then look-alikes), else for a
/// CJK character set the family charsetFallbackFamily() gives, else the first installed family
/// of the row of the font's kind (serif, fixed pitch, sans serif). Empty when none of them is
/// installed. Needs a GUI application.
QString installedFamily(const QString &face, quint8 charset, quint8 pitchAndFamily);

/// The installed family GDI's font mapper would put in for a missing face of a CJK character
/// set (SHIFTJIS, HANGUL, JOHAB, GB2312, CHINESEBIG5): the first, by name, with the set's own
/// writing system, else one with another CJK writing system. Empty for other sets, or when no
/// such family is installed. Needs a GUI application.
QString charsetFallbackFamily(quint8 charset);

/// Whether text in this font is in the Symbol font's own encoding: SYMBOL_CHARSET text, or text
/// in the face "Symbol", unless the face is another symbol font (Wingdings and the like).
bool usesSymbolEncoding(const QString &face, quint8 charset);

/// Text in the Symbol font's encoding as the Unicode characters that font shows: Greek letters,
/// arrows, mathematical signs and bracket pieces. Characters 0x20 to 0xFF and their copies at
/// U+F020 to U+F0FF (as wide-character text in a symbol font holds them) are mapped; every
/// other character stays.
QString symbolToUnicode(const QString &text);

} // namespace novu::metafile
