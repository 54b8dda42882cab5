#include "cp932.h"

#include <array>
#include <cstdint>

namespace novu::cp932 {

namespace {

#include "cp932_table.inc"

constexpr int TrailCount = 188;

// Bytes that start no character are shown as U+F700 + byte. Code page 932 itself never decodes
// into this part of the private use area, and unlike lone surrogates these survive Qt's widgets.
constexpr char16_t ReservedBase = 0xF700;

bool isLead(std::uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int leadIndex(std::uint8_t b)
{
    return b <= 0x9F ? b - 0x81 : b - 0xE0 + 0x1F;
}

int trailIndex(std::uint8_t b)
{
    if (b >= 0x40 && b <= 0x7E)
        return b - 0x40;
    if (b >= 0x80 && b <= 0xFC)
        return b - 0x80 + 0x3F;
    return -1;
}

/// A single byte that is a character of its own (everything but the lead bytes).
char16_t singleByte(std::uint8_t b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xA1 && b <= 0xDF)
        return char16_t(0xFF61 + (b - 0xA1));
    switch (b) {
    case 0x80: return 0x0080;
    case 0xA0: return 0xF8F0;
    case 0xFD: return 0xF8F1;
    case 0xFE: return 0xF8F2;
    default: return 0xF8F3; // 0xFF
    }
}

/// Lead byte of a table row, by index.
std::uint8_t leadByte(int index)
{
    return std::uint8_t(index < 0x1F ? 0x81 + index : 0xE0 + index - 0x1F);
}

std::uint8_t trailByte(int index)
{
    return std::uint8_t(index < 0x3F ? 0x40 + index : 0x80 + index - 0x3F);
}

/// Unicode to code page 932, 0 where there is no code. Where several codes decode to one
/// character, Windows writes the lowest one, except that the NEC-selected IBM rows 0xED and 0xEE
/// lose to the IBM rows 0xFA-0xFC.
using EncodeTable = std::array<std::uint16_t, 0x10000>;

void addRow(EncodeTable &table, int lead)
{
    for (int t = 0; t < TrailCount; ++t) {
        const char16_t u = DoubleByteTable[lead][t];
        if (u != 0 && table[u] == 0)
            table[u] = std::uint16_t(leadByte(lead) << 8 | trailByte(t));
    }
}

const EncodeTable &encodeTable()
{
    static const EncodeTable table = [] {
        EncodeTable t{};
        for (int b = 0x80; b <= 0xFF; ++b)
            if (!isLead(std::uint8_t(b)))
                t[singleByte(std::uint8_t(b))] = std::uint16_t(b);
        const int ed = leadIndex(0xED), ee = leadIndex(0xEE);
        for (int lead = 0; lead < int(std::size(DoubleByteTable)); ++lead)
            if (lead != ed && lead != ee)
                addRow(t, lead);
        addRow(t, ed);
        addRow(t, ee);
        return t;
    }();
    return table;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const std::uint8_t b = p[i];
        if (!isLead(b)) {
            out += QChar(singleByte(b));
            continue;
        }
        const int t = i + 1 < n ? trailIndex(p[i + 1]) : -1;
        const char16_t u = t >= 0 ? DoubleByteTable[leadIndex(b)][t] : char16_t(0);
        if (u != 0) {
            out += QChar(u);
            ++i;
        } else {
            // The byte after a stray lead byte starts afresh.
            out += QChar(char16_t(ReservedBase + b));
        }
    }
    return out;
}

std::optional<QByteArray> encode(const QString &text)
{
    const EncodeTable &table = encodeTable();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += char(u);
        } else if (u >= ReservedBase + 0x80 && u <= ReservedBase + 0xFF) {
            out += char(u - ReservedBase);
        } else if (const std::uint16_t code = table[u]; code > 0xFF) {
            out += char(code >> 8);
            out += char(code & 0xFF);
        } else if (code != 0) {
            out += char(code);
        } else {
            return std::nullopt;
        }
    }
    // A stray byte kept from a file could join the next character into another one; refuse what
    // would not read back as the same text.
    if (decode(out) != text)
        return std::nullopt;
    return out;
}

} // namespace novu::cp932
