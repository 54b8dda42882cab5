#pragma once

#include <QString>

#include <optional>

namespace novu {

/// Reads a whole number from a field's text. Accepts leading spaces, then either an optional sign
/// and decimal digits in the 32-bit range, or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and
/// one to eight significant hex digits read as a 32-bit two's-complement value. Nothing may follow.
/// Throws ConversionError(notAWholeNumber(text)) otherwise.
int TextToInteger(const QString &text);

/// The message for a text that is no whole number: "'<text>' は整数ではありません".
QString notAWholeNumber(const QString &text);

/// Same grammar, no exception: for the places that ignore a text that is not a number.
std::optional<int> tryTextToInteger(const QString &text);

/// Decimal digits, "-" before a negative value, no leading zeros, no blanks.
QString IntegerToText(int value);

} // namespace novu
