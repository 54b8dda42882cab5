#pragma once

#include <QByteArray>
#include <QString>

namespace novu::metafile {

/// The Windows code page that GDI reads a font's 8-bit text in, by the font's character set
/// (LOGFONT lfCharSet): 1252 for ANSI, DEFAULT and any value it does not know, 0 for SYMBOL
/// (whose bytes are no text of any code page).
int codePageOfCharset(quint8 charset);

/// Text in a Windows code page: single-byte pages give one character a byte, the double-byte
/// ones (932, 936, 949, 950, 1361) one a character. Every byte that starts no character of
/// the page becomes U+FFFD; a page this system cannot convert gives ASCII and U+FFFD.
QString decodeCodePage(const QByteArray &bytes, int codePage);

} // namespace novu::metafile
