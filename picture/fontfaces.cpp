#include "picture/fontfaces.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace novu::metafile {

namespace {

constexpr quint8 SymbolCharset = 2;
// LOGFONT's lfPitchAndFamily: the pitch in the low bits, the family in the high nibble.
constexpr quint8 FixedPitch = 1, FamilyRoman = 1, FamilyModern = 3;

bool isCjkCharset(quint8 charset)
{
    return charset == 128 || charset == 129 || charset == 130 || charset == 134 || charset == 136;
}

/// Families standing in for a kind of face, best first: the metric twins of the Windows core
/// fonts, then common look-alikes, then the families the tests' fonts provide.
struct Row
{
    std::initializer_list<const char16_t *> faces;    // Windows face names, compared without case
    std::initializer_list<const char16_t *> families; // installed families to try, in order
    bool cjk = false;                                 // a row for faces of a CJK character set
};

// clang-format off
#define NOVU_SANS u"Liberation Sans", u"Arimo", u"Nimbus Sans", u"DejaVu Sans", u"Noto Sans"
#define NOVU_SERIF u"Liberation Serif", u"Tinos", u"Nimbus Roman", u"DejaVu Serif", u"Noto Serif"
#define NOVU_MONO u"Liberation Mono", u"Cousine", u"Nimbus Mono PS", u"DejaVu Sans Mono", u"Noto Sans Mono"
const Row SansRow{{}, {NOVU_SANS}};
const Row SerifRow{{}, {NOVU_SERIF}};
const Row MonoRow{{}, {NOVU_MONO}};
const Row FaceTable[] = {
    {{u"Arial", u"Helvetica", u"Arial Unicode MS", u"Microsoft Sans Serif", u"MS Sans Serif", u"Tahoma",
      u"Verdana", u"Segoe UI", u"Trebuchet MS", u"System", u"MS Shell Dlg", u"MS Shell Dlg 2"}, {NOVU_SANS}},
    {{u"Arial Narrow"}, {u"Liberation Sans Narrow", u"Nimbus Sans Narrow", NOVU_SANS}},
    {{u"Calibri"}, {u"Carlito", NOVU_SANS}},
    {{u"Times New Roman", u"Times", u"MS Serif", u"Georgia", u"Book Antiqua", u"Palatino Linotype"}, {NOVU_SERIF}},
    {{u"Cambria"}, {u"Caladea", NOVU_SERIF}},
    {{u"Courier New", u"Courier", u"Consolas", u"Lucida Console", u"Fixedsys", u"Terminal"}, {NOVU_MONO}},
    // The Symbol font's text is mapped to Unicode first (symbolToUnicode): any family with Greek
    // and mathematical signs shows it, a serif one looks most like it.
    {{u"Symbol"}, {u"DejaVu Serif", u"Liberation Serif", u"Noto Serif", u"DejaVu Sans"}},
    {{u"ＭＳ ゴシック", u"MS Gothic", u"ＭＳ 明朝", u"MS Mincho", u"Osaka－等幅"},
     {u"IPAGothic", u"IPAexGothic", u"Noto Sans Mono CJK JP", u"Noto Sans CJK JP", u"VL Gothic"}, true},
    {{u"ＭＳ Ｐゴシック", u"MS PGothic", u"MS UI Gothic", u"ＭＳ Ｐ明朝", u"MS PMincho", u"メイリオ", u"Meiryo",
      u"Meiryo UI", u"游ゴシック", u"Yu Gothic", u"ヒラギノ角ゴ Pro W3", u"Osaka"},
     {u"IPAPGothic", u"IPAexGothic", u"Noto Sans CJK JP", u"VL PGothic", u"IPAGothic"}, true},
    {{u"SimSun", u"宋体", u"NSimSun", u"新宋体", u"SimHei", u"黑体", u"Microsoft YaHei", u"微软雅黑"},
     {u"Noto Sans CJK SC", u"Noto Serif CJK SC", u"WenQuanYi Zen Hei", u"AR PL UMing CN"}, true},
    {{u"MingLiU", u"細明體", u"PMingLiU", u"新細明體", u"Microsoft JhengHei", u"微軟正黑體"},
     {u"Noto Sans CJK TC", u"Noto Serif CJK TC", u"AR PL UMing TW", u"WenQuanYi Zen Hei"}, true},
    {{u"Gulim", u"굴림", u"Dotum", u"돋움", u"Batang", u"바탕", u"Malgun Gothic", u"맑은 고딕"},
     {u"Noto Sans CJK KR", u"Noto Serif CJK KR", u"NanumGothic", u"UnDotum"}, true},
};
// clang-format on
#undef NOVU_SANS
#undef NOVU_SERIF
#undef NOVU_MONO

// Symbol fonts other than Symbol: their characters have no Unicode counterparts here.
constexpr std::array OtherSymbolFaces = {u"Wingdings", u"Wingdings 2", u"Wingdings 3", u"Webdings",
                                         u"Marlett",   u"MT Extra",    u"ZapfDingbats"};

const Row *rowOf(const QString &face)
{
    for (const Row &row : FaceTable)
        for (const char16_t *name : row.faces)
            if (face.compare(QStringView(name), Qt::CaseInsensitive) == 0)
                return &row;
    return nullptr;
}

QString firstInstalled(const Row &row)
{
    for (const char16_t *family : row.families) {
        const QString name = QString::fromUtf16(family);
        if (QFontDatabase::hasFamily(name))
            return name;
    }
    return QString();
}

// The Symbol font's characters 0x20 to 0xFF, as Adobe's table of its encoding gives them; 0
// where it has none (the character stays).
// clang-format off
constexpr char16_t SymbolTable[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};
// clang-format on

} // namespace

QString installedFamily(const QString &face, quint8 charset, quint8 pitchAndFamily)
{
    if (!face.isEmpty() && QFontDatabase::hasFamily(face))
        return face;
    const Row *row = rowOf(face);
    // As GDI's font mapper does, a missing face of a CJK set gives way to a family of that set,
    // Latin letters and all, unless the table names one for the face.
    if (isCjkCharset(charset) && !(row && row->cjk)) {
        const QString fallback = charsetFallbackFamily(charset);
        if (!fallback.isEmpty())
            return fallback;
    }
    if (row) {
        const QString family = firstInstalled(*row);
        if (!family.isEmpty())
            return family;
    }
    if (charset == SymbolCharset && !row)
        return QString(); // a symbol font of its own: Qt finds what it can
    const quint8 family = pitchAndFamily >> 4;
    const Row &kind = family == FamilyRoman                            ? SerifRow
        : family == FamilyModern || (pitchAndFamily & 3) == FixedPitch ? MonoRow
                                                                       : SansRow;
    return firstInstalled(kind);
}

QString charsetFallbackFamily(quint8 charset)
{
    using WritingSystem = QFontDatabase::WritingSystem;
    constexpr WritingSystem Japanese = QFontDatabase::Japanese, Korean = QFontDatabase::Korean,
                            Simplified = QFontDatabase::SimplifiedChinese,
                            Traditional = QFontDatabase::TraditionalChinese;
    std::array<WritingSystem, 4> order;
    switch (charset) {
    case 128: order = {Japanese, Simplified, Traditional, Korean}; break;
    case 129:
    case 130: order = {Korean, Traditional, Simplified, Japanese}; break;
    case 134: order = {Simplified, Traditional, Japanese, Korean}; break;
    case 136: order = {Traditional, Simplified, Japanese, Korean}; break;
    default: return QString();
    }
    for (WritingSystem system : order) {
        QStringList families = QFontDatabase::families(system);
        families.removeIf([](const QString &family) { return QFontDatabase::isPrivateFamily(family); });
        if (!families.isEmpty())
            return *std::min_element(families.begin(), families.end());
    }
    return QString();
}

bool usesSymbolEncoding(const QString &face, quint8 charset)
{
    for (const char16_t *other : OtherSymbolFaces)
        if (face.compare(QStringView(other), Qt::CaseInsensitive) == 0)
            return false;
    return charset == SymbolCharset || face.compare(u"Symbol", Qt::CaseInsensitive) == 0;
}

QString symbolToUnicode(const QString &text)
{
    constexpr char16_t First = 0x20, PrivateCopy = 0xF000;
    QString mapped = text;
    for (QChar &c : mapped) {
        char16_t code = c.unicode();
        if (code >= PrivateCopy + First && code <= PrivateCopy + 0xFF)
            code -= PrivateCopy;
        if (code >= First && code <= 0xFF && SymbolTable[code - First] != 0)
            c = QChar(SymbolTable[code - First]);
    }
    return mapped;
}

} // namespace novu::metafile
