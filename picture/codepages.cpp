#include "picture/codepages.h"

#include "codepageconverter.h"

#include "skin/cp932.h"

#include <algorithm>
#include <array>
#include <map>

namespace novu::metafile {

namespace {

constexpr int SymbolCharset = 2;
constexpr int AnsiCodePage = 1252;
constexpr int ShiftJisCodePage = 932;

struct CharsetCodePage
{
    quint8 charset;
    int codePage;
};

// GDI's table of character sets and the code pages of their text.
constexpr CharsetCodePage CharsetCodePages[] = {
    {0, 1252},   // ANSI
    {1, 1252},   // DEFAULT: the system's ANSI page, Western here
    {77, 10000}, // MAC
    {128, 932},  // SHIFTJIS
    {129, 949},  // HANGUL
    {130, 1361}, // JOHAB
    {134, 936},  // GB2312
    {136, 950},  // CHINESEBIG5
    {161, 1253}, // GREEK
    {162, 1254}, // TURKISH
    {163, 1258}, // VIETNAMESE
    {177, 1255}, // HEBREW
    {178, 1256}, // ARABIC
    {186, 1257}, // BALTIC
    {204, 1251}, // RUSSIAN
    {222, 874},  // THAI
    {238, 1250}, // EASTEUROPE
    {255, 437},  // OEM
};

struct CodePageName
{
    int codePage;
    const char *iconvName;
    bool doubleByte;
};

constexpr CodePageName CodePageNames[] = {
    {437, "CP437", false},   {874, "CP874", false},   {936, "CP936", true},        {949, "CP949", true},
    {950, "CP950", true},    {1250, "CP1250", false}, {1251, "CP1251", false},     {1253, "CP1253", false},
    {1254, "CP1254", false}, {1255, "CP1255", false}, {1256, "CP1256", false},     {1257, "CP1257", false},
    {1258, "CP1258", false}, {1361, "JOHAB", true},   {10000, "MACINTOSH", false},
};

// Windows-1252's printable characters in 0x80-0x9f (the rest of it is Latin-1). The five
// bytes it leaves undefined read as the C1 controls, as Windows reads them.
constexpr char16_t Ansi80To9F[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// cp932 gives a byte that starts no character back as U+F700 + byte.
constexpr char16_t Cp932InvalidFirst = 0xF700, Cp932InvalidLast = 0xF7FF;

QString decodeAnsi1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = quint8(c);
        text.append(b >= 0x80 && b < 0xa0 ? QChar(Ansi80To9F[b - 0x80]) : QChar(char16_t(b)));
    }
    return text;
}

QString asciiOnly(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text.append(quint8(c) < 0x80 ? QChar(char16_t(quint8(c))) : QChar::ReplacementCharacter);
    return text;
}

using ByteTable = std::array<char16_t, 256>;

/// Each byte read on its own, so that one byte stays one character as on Windows (the
/// converter would otherwise join a letter and a following mark of 1255 and 1258 into one).
ByteTable singleByteTable(const CodePageName &page)
{
    ByteTable table;
    CodePageConverter converter(page.codePage, page.iconvName);
    for (int b = 0; b < 256; ++b) {
        table[size_t(b)] = b < 0x80 ? char16_t(b) : char16_t(QChar::ReplacementCharacter);
        if (!converter.ok() || b < 0x80)
            continue;
        const char byte = char(b);
        const char *in = &byte;
        size_t inLeft = 1;
        QString out;
        const bool converted = converter.convert(in, inLeft, out);
        const char *flush = nullptr;
        size_t none = 0;
        converter.convert(flush, none, out);
        converter.reset();
        if (converted && inLeft == 0 && out.size() == 1)
            table[size_t(b)] = out.front().unicode();
    }
    return table;
}

const ByteTable *tableOf(int codePage)
{
    static const std::map<int, ByteTable> tables = [] {
        std::map<int, ByteTable> made;
        for (const CodePageName &page : CodePageNames)
            if (!page.doubleByte)
                made.emplace(page.codePage, singleByteTable(page));
        return made;
    }();
    const auto found = tables.find(codePage);
    return found == tables.end() ? nullptr : &found->second;
}

QString decodeDoubleByte(const QByteArray &bytes, const CodePageName &page)
{
    CodePageConverter converter(page.codePage, page.iconvName);
    if (!converter.ok())
        return asciiOnly(bytes);
    QString text;
    text.reserve(bytes.size());
    const char *in = bytes.constData();
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        if (converter.convert(in, inLeft, text))
            continue;
        // A byte that starts no character (or a lead byte cut off at the end): one U+FFFD,
        // and reading goes on at the next byte.
        text.append(QChar::ReplacementCharacter);
        ++in;
        --inLeft;
        converter.reset();
    }
    return text;
}

} // namespace

int codePageOfCharset(quint8 charset)
{
    if (charset == SymbolCharset)
        return 0;
    for (const CharsetCodePage &entry : CharsetCodePages)
        if (entry.charset == charset)
            return entry.codePage;
    return AnsiCodePage;
}

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    if (codePage == ShiftJisCodePage) {
        QString text = cp932::decode(bytes);
        for (QChar &c : text)
            if (c.unicode() >= Cp932InvalidFirst && c.unicode() <= Cp932InvalidLast)
                c = QChar::ReplacementCharacter;
        return text;
    }
    if (codePage == AnsiCodePage)
        return decodeAnsi1252(bytes);
    for (const CodePageName &page : CodePageNames) {
        if (page.codePage != codePage)
            continue;
        if (page.doubleByte)
            return decodeDoubleByte(bytes, page);
        const ByteTable &table = *tableOf(codePage);
        QString text;
        text.reserve(bytes.size());
        for (char c : bytes)
            text.append(QChar(table[quint8(c)]));
        return text;
    }
    return asciiOnly(bytes);
}

} // namespace novu::metafile
