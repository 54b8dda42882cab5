#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace novu::cp932 {

/// Decodes code page 932 (Windows' Shift-JIS, with the NEC and IBM extensions and the user-defined
/// area at U+E000..U+E757). A byte that does not start a valid character comes back as the
/// reserved code point U+F700 + byte, so encode() restores it unchanged.
QString decode(const QByteArray &bytes);

/// Encodes to code page 932; nothing when a character cannot be written, or when the bytes would
/// not decode back to the same text. Of several codes for one character, the one Windows writes.
std::optional<QByteArray> encode(const QString &text);

} // namespace novu::cp932
