#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace novu::cp932 {

/// Decodes code page 932 (Windows' Shift-JIS). A byte that does not start a valid character comes
/// back as a reserved code point of its own, so encode() restores it unchanged.
QString decode(const QByteArray &bytes);

/// Encodes to code page 932; nothing when a character cannot be written.
std::optional<QByteArray> encode(const QString &text);

} // namespace novu::cp932
