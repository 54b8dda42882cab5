/*
 * Converts between text and 32-bit whole numbers. tryTextToInteger() skips leading spaces, then
 * picks parseHex() or parseDecimal() by the prefix and gives nothing for text that does not fit;
 * TextToInteger() wraps it and throws ConversionError instead.
 */
#include "numbers.h"

#include "errors.h"

#include <cstdint>

namespace novu {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Only ASCII digits count; QChar::isDigit() would also accept others, such as full-width ones,
// whose codes parseDecimal() could not turn into values.
bool isDecimal(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

/// Length of a hexadecimal prefix at pos ("$", "x", "X", "0x", "0X"), or 0.
qsizetype hexPrefixLength(QStringView s, qsizetype pos)
{
    if (pos >= s.size())
        return 0;
    const QChar c = s[pos];
    if (c == u'$' || c == u'x' || c == u'X')
        return 1;
    if (c == u'0' && pos + 1 < s.size() && (s[pos + 1] == u'x' || s[pos + 1] == u'X'))
        return 2;
    return 0;
}

std::optional<int> parseHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (QChar c : digits) {
        // Leading zeros leave the value at 0, so they do not use up the eight digits.
        const int d = hexDigit(c);
        // A ninth significant digit would not fit in 32 bits.
        if (d < 0 || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = value << 4 | std::uint32_t(d);
    }
    // The 32 bits are taken as a signed number: "$FFFFFFFF" gives -1 and "$7FFFFFFF" gives
    // 2147483647.
    return static_cast<std::int32_t>(value);
}

std::optional<int> parseDecimal(QStringView digits, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    // The negative range reaches one further, so "-2147483648" is accepted and "2147483648" is
    // not. Testing after each digit also keeps the 64-bit value from overflowing on long input.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (QChar c : digits) {
        if (!isDecimal(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

std::optional<int> tryTextToInteger(const QString &text)
{
    const QStringView s(text);
    qsizetype pos = 0;
    while (pos < s.size() && s[pos] == u' ')
        ++pos;
    // Tested before the sign, so a signed hexadecimal such as "-$10" falls to parseDecimal() and
    // is refused. A prefix with no digits after it is refused by parseHex().
    if (const qsizetype prefix = hexPrefixLength(s, pos))
        return parseHex(s.mid(pos + prefix));
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        negative = s[pos] == u'-';
        ++pos;
    }
    return parseDecimal(s.mid(pos), negative);
}

int TextToInteger(const QString &text)
{
    if (const auto value = tryTextToInteger(text))
        return *value;
    throw ConversionError(notAWholeNumber(text));
}

QString notAWholeNumber(const QString &text)
{
    return QStringLiteral("'%1' は整数ではありません").arg(text);
}

QString IntegerToText(int value)
{
    return QString::number(value);
}

} // namespace novu
