// Metafile text: 8-bit text in every Windows character set, right-to-left text in reading
// order, characters stored without an advance of their own, and the font a missing face gives
// way to. Each drawing case is a hand-built enhanced metafile drawn against another that must
// look the same.

#include "metafilebuilder.h"
#include "picture/codepages.h"
#include "picture/fontfaces.h"
#include "picture/metafile.h"
#include "picture/metafilereaders.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFontDatabase>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <vector>

using namespace novu;
using namespace novu::metafile;
using namespace novu::testfiles;
using namespace Qt::StringLiterals;

namespace {

// ---- 8-bit text ----------------------------------------------------------------------------

struct DecodeCase
{
    const char *name;
    quint8 charset;
    QByteArray bytes;
    QString expected;
};

void PrintTo(const DecodeCase &row, std::ostream *os)
{
    *os << row.name;
}

class CharsetText : public testing::TestWithParam<DecodeCase>
{ };

TEST_P(CharsetText, DecodesInTheCharsetsCodePage)
{
    const QString text = metafile::decodeAnsi(GetParam().bytes, GetParam().charset);
    EXPECT_EQ(text, GetParam().expected);
}

const DecodeCase DecodeCases[] = {
    {"Ansi", 0, "caf\xe9 \x80", u"café €"_s},
    {"DefaultIsAnsi", 1, "\x93q\x94", u"“q”"_s},
    {"AnsiUndefinedByteIsItsControl", 0, "\x81", u"\u0081"_s},
    {"SymbolKeepsItsBytes", 2, "a\x80\xe0", u"a\u0080\u00e0"_s},
    {"Mac", 77, "\x8e\xa5", u"é•"_s},
    {"ShiftJis", 128, "\x93\xfa\x96\x7b", u"日本"_s},
    {"ShiftJisCutLeadByte", 128, "A\x93", u"A\ufffd"_s},
    {"Hangul", 129, "\xc7\xd1\xb1\xb9", u"한국"_s},
    {"Johab", 130, "\x88\x61", u"가"_s},
    {"Gb2312", 134, "\xd6\xd0\xce\xc4", u"中文"_s},
    {"Gb2312CutLeadByte", 134, "\xd6\xd0\xce", u"中\ufffd"_s},
    {"Big5", 136, "\xa4\xa4\xa4\xe5", u"中文"_s},
    {"Big5InvalidByte", 136,
     "a\xff"
     "b",
     u"a\ufffdb"_s},
    {"Greek", 161, "\xc1\xe8\xde\xed\xe1", u"Αθήνα"_s},
    {"GreekUndefinedByte", 161, "\xaa", u"\ufffd"_s},
    {"Turkish", 162, "\xde\xfe\xdd", u"Şşİ"_s},
    {"Vietnamese", 163, "Vi\xea\xd2t", u"Viê\u0309t"_s},
    {"HebrewOneCharacterAByte", 177, "\xf9\xc1\xec\xe5\xed", u"ש\u05b1לום"_s},
    {"HebrewUndefinedByte", 177, "\xff", u"\ufffd"_s},
    {"Arabic", 178, "\xc8\xc8", u"بب"_s},
    {"Baltic", 186, "\xc0\xe0\xd0", u"ĄąŠ"_s},
    {"Russian", 204, "\xcf\xf0\xe8\xe2\xe5\xf2", u"Привет"_s},
    {"Thai", 222, "\xa1\xa2", u"กข"_s},
    {"EastEurope", 238, "\xa5\xb9\x8a", u"ĄąŠ"_s},
    {"Oem", 255, "\x82\xb0\xdb", u"é░█"_s},
    {"UnknownCharsetIsAnsi", 99, "\xe9", u"é"_s},
};

INSTANTIATE_TEST_SUITE_P(Charsets, CharsetText, testing::ValuesIn(DecodeCases));

TEST(CharsetText, EveryByteOfEveryCharsetDecodesWithoutACrash)
{
    const quint8 charsets[] = {0, 1, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255};
    QByteArray all;
    for (int b = 255; b >= 0; --b)
        all.append(char(b));
    for (quint8 charset : charsets) {
        SCOPED_TRACE(int(charset));
        const QString text = metafile::decodeAnsi(all, charset);
        EXPECT_LE(text.size(), all.size());
        EXPECT_GE(text.size(), all.size() / 2);
    }
}

// ---- Hand-built pictures -------------------------------------------------------------------

constexpr int ImageWidth = 288; // three inches by one, one logical unit an image pixel
constexpr int ImageHeight = 96;

/// An enhanced metafile drawn one logical unit to an image pixel, with a transparent
/// background, and the font and text records the cases draw with.
class Emf
{
public:
    Emf()
        : mB(EmfHeader{QRect(QPoint(0, 0), QPoint(ImageWidth - 1, ImageHeight - 1)),
                       QRect(QPoint(0, 0), QPoint(ImageWidth * 2540 / 96, ImageHeight * 2540 / 96)), QSize(960, 960),
                       QSize(254, 254)}) // device: 96 pixels an inch
    {
        mB.add(EmfRecord::SetBkMode, {BkTransparent});
    }
    /// ExtCreateFontIndirectW into slot 1, then selects it.
    Emf &font(quint8 charset, const QString &face, qint32 height)
    {
        LeBytes body;
        body.u32(1).i32(-height).i32(0).i32(0).i32(0).i32(400);
        body.u8(0).u8(0).u8(0).u8(charset); // italic, underline, strike out, character set
        body.u32(0);                        // precisions, quality, pitch and family
        for (int i = 0; i < 32; ++i)
            body.u16(i < face.size() ? face[i].unicode() : 0);
        mB.add(EmfRecord::ExtCreateFontIndirectW, body.bytes()).selectObject(1);
        return *this;
    }
    /// ExtTextOutW at (x, y) with the top of the cell there.
    Emf &text(int x, int y, const QString &text, const std::vector<qint32> &advances = {}, quint32 options = 0)
    {
        LeBytes string;
        for (QChar c : text)
            string.u16(c.unicode());
        return textRecord(EmfRecord::ExtTextOutW, x, y, qint32(text.size()), string.bytes(), advances, options);
    }
    /// ExtTextOutA: the bytes in the selected font's character set.
    Emf &ansiText(int x, int y, const QByteArray &bytes, const std::vector<qint32> &advances = {})
    {
        return textRecord(EmfRecord::ExtTextOutA, x, y, qint32(bytes.size()), bytes, advances, 0);
    }
    QByteArray finish() const { return mB.bytes(); }

private:
    Emf &textRecord(EmfRecord type, int x, int y, qint32 chars, const QByteArray &string,
                    const std::vector<qint32> &advances, quint32 options)
    {
        constexpr qint32 StringAt = 76;
        const qint32 padded = qint32((string.size() + 3) / 4 * 4);
        LeBytes body;
        body.i32(0).i32(0).i32(ImageWidth).i32(ImageHeight); // bounds
        body.u32(1).u32(0).u32(0);                           // GM_COMPATIBLE, scales
        body.i32(x).i32(y).i32(chars).i32(StringAt).u32(options);
        body.i32(0).i32(0).i32(0).i32(0); // rectangle
        body.u32(advances.empty() ? 0 : quint32(StringAt + padded));
        body.append(string).pad(4);
        for (qint32 a : advances)
            body.i32(a);
        mB.add(type, body.bytes());
        return *this;
    }

    EmfBuilder mB;
};

QImage draw(Emf &emf)
{
    const Picture picture = loadEnhancedMetafile(emf.finish());
    EXPECT_EQ(picture.image.size(), QSize(ImageWidth, ImageHeight));
    return picture.image.convertToFormat(QImage::Format_RGB32);
}

bool inked(QRgb pixel)
{
    return qGray(pixel) < 160;
}

qsizetype inkIn(const QImage &image, int left, int right)
{
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            count += inked(image.pixel(x, y));
    return count;
}

/// The share of the ink's width that its widest connected shape spans.
double widestShapeShare(const QImage &image)
{
    std::vector<int> label(size_t(image.width() * image.height()), 0);
    int inkLeft = image.width(), inkRight = -1, widest = 0;
    for (int start = 0; start < image.width() * image.height(); ++start) {
        if (label[size_t(start)] || !inked(image.pixel(start % image.width(), start / image.width())))
            continue;
        std::vector<int> stack{start};
        label[size_t(start)] = 1;
        int left = image.width(), right = -1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % image.width(), y = at / image.width();
            left = std::min(left, x);
            right = std::max(right, x);
            for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= image.width() || ny >= image.height())
                    continue;
                const int next = ny * image.width() + nx;
                if (!label[size_t(next)] && inked(image.pixel(nx, ny))) {
                    label[size_t(next)] = 1;
                    stack.push_back(next);
                }
            }
        }
        inkLeft = std::min(inkLeft, left);
        inkRight = std::max(inkRight, right);
        widest = std::max(widest, right - left + 1);
    }
    return inkRight < inkLeft ? 0 : double(widest) / (inkRight - inkLeft + 1);
}

const QString LatinFace = u"DejaVu Sans"_s; // fonts-dejavu-core: Latin, Greek, Cyrillic, Hebrew, Arabic

TEST(MetafileTextFonts, TheFontsTheCasesDrawInAreInstalled)
{
    EXPECT_TRUE(QFontDatabase::families().contains(LatinFace))
        << "DejaVu Sans is missing: scripts/install-deps.sh --test installs fonts-dejavu-core";
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        << "no Japanese font: scripts/install-deps.sh installs fonts-ipafont-gothic";
}

// ---- 8-bit text drawn ----------------------------------------------------------------------

class MetafileAnsiText : public testing::TestWithParam<DecodeCase>
{ };

TEST_P(MetafileAnsiText, DrawsAsTheSameTextInUnicode)
{
    const DecodeCase &c = GetParam();
    Emf ansi;
    ansi.font(c.charset, LatinFace, 32).ansiText(8, 8, c.bytes);
    Emf wide;
    wide.font(c.charset, LatinFace, 32).text(8, 8, c.expected);
    const QImage drawn = draw(ansi);
    EXPECT_GT(inkIn(drawn, 0, ImageWidth), 50);
    EXPECT_TRUE(drawn == draw(wide));
}

const DecodeCase DrawnTextCases[] = {
    {"Russian", 204, "\xcf\xf0\xe8\xe2\xe5\xf2", u"Привет"_s},
    {"Greek", 161, "\xc1\xe8\xde\xed\xe1", u"Αθήνα"_s},
    {"EastEurope", 238, "\xa5\xb9\x8a", u"ĄąŠ"_s},
    {"Gb2312", 134, "\xd6\xd0\xce\xc4", u"中文"_s},
    {"Big5", 136, "\xa4\xa4\xa4\xe5", u"中文"_s},
};

INSTANTIATE_TEST_SUITE_P(Charsets, MetafileAnsiText, testing::ValuesIn(DrawnTextCases));

// ---- Right-to-left text --------------------------------------------------------------------

/// The lowest row of ink of Hebrew letters that stay on the line, 40 units high at (16, 16).
int hebrewLineBottom()
{
    Emf mems;
    mems.font(177, LatinFace, 40).text(16, 16, u"מממם"_s);
    const QImage line = draw(mems);
    int bottom = 0;
    for (int y = 0; y < line.height(); ++y)
        if (inkIn(line.copy(0, y, line.width(), 1), 0, line.width()) > 0)
            bottom = y;
    return bottom;
}

TEST(MetafileRightToLeft, HebrewReadsFromTheRight)
{
    // Four final nuns, which reach below the line, then four mems, which do not, in stored
    // (reading) order: read from the right, what reaches below the line lies on the right.
    const int bottom = hebrewLineBottom();
    Emf emf;
    emf.font(177, LatinFace, 40).text(16, 16, u"ןןןןממממ"_s, std::vector<qint32>(8, 32));
    const QImage below = draw(emf).copy(0, bottom + 2, ImageWidth, ImageHeight - bottom - 2);
    const qsizetype left = inkIn(below, 0, 16 + 128), right = inkIn(below, 16 + 128, ImageWidth);
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 20);
}

TEST(MetafileRightToLeft, ArabicLettersJoin)
{
    // Four behs at generous advances: joined, their bodies are one shape across the whole word;
    // drawn one by one, four shapes each a quarter of it.
    Emf emf;
    emf.font(178, LatinFace, 48).text(16, 16, u"بببب"_s, std::vector<qint32>(4, 56));
    EXPECT_GT(widestShapeShare(draw(emf)), 0.9);
}

TEST(MetafileRightToLeft, TakesTheRunsExtent)
{
    Emf emf;
    emf.font(177, LatinFace, 40).text(16, 16, u"שלום"_s, std::vector<qint32>(4, 60));
    const QImage image = draw(emf);
    EXPECT_EQ(inkIn(image, 0, 16) + inkIn(image, 16 + 240 + 2, ImageWidth), 0);
    EXPECT_GT(inkIn(image, 16, 16 + 40), 0);
    EXPECT_GT(inkIn(image, 16 + 200, 16 + 240), 0);
}

TEST(MetafileRightToLeft, ARunFarWiderThanItsTextIsDrawn)
{
    // A one-pixel font spread over thousands of pixels: stretched that far, a glyph crashed Qt's
    // glyph cache. Such a run is stretched only so far.
    Emf emf;
    emf.font(177, LatinFace, 1).text(16, 16, QString(23, u'ש'), std::vector<qint32>(23, 1248));
    EXPECT_EQ(draw(emf).size(), QSize(ImageWidth, ImageHeight));
}

/// A placeable metafile of ImageWidth x ImageHeight units, an image pixel each, with one font
/// (the character set's bytes for its face) and one ExtTextOut of the bytes at their advances.
QByteArray wmfText(quint8 charset, const QByteArray &face, qint16 height, QPoint at, const QByteArray &text,
                   const std::vector<qint16> &advances)
{
    WmfBuilder wmf(WmfHeader{QSize(ImageWidth, ImageHeight), 96, 1});
    wmf.add(WmfRecord::SetWindowOrg, {0, 0});
    wmf.add(WmfRecord::SetWindowExt, {ImageHeight, ImageWidth});
    wmf.add(WmfRecord::SetBkMode, {BkTransparent});
    LeBytes font;                                                   // object 0
    font.i16(qint16(-height)).i16(0).i16(0).i16(0).i16(400).i16(0); // ..., weight; italic, underline
    font.u16(quint16(charset << 8)).u16(0).u16(0);                  // strike out, character set; the rest
    QByteArray name = face.left(31);
    name.append(QByteArray(32 - name.size(), '\0'));
    font.append(name);
    wmf.add(WmfRecord::CreateFontIndirect, font.bytes()).selectObject(0);
    LeBytes run;
    run.i16(qint16(at.y())).i16(qint16(at.x())).u16(quint16(text.size())).u16(0); // no options
    run.append(text).pad(2);
    for (qint16 a : advances)
        run.i16(a);
    return wmf.add(WmfRecord::ExtTextOut, run.bytes()).bytes();
}

TEST(MetafileRightToLeft, WmfHebrewBytesReadFromTheRight)
{
    // The Hebrew test above in an old-style metafile: its bytes in code page 1255.
    const QByteArray hebrew = "\xef\xef\xef\xef\xee\xee\xee\xee"; // four final nuns, four mems
    const Picture picture =
        loadWindowsMetafile(wmfText(177, "DejaVu Sans", 40, {16, 16}, hebrew, std::vector<qint16>(8, 32)));
    ASSERT_EQ(picture.image.size(), QSize(ImageWidth, ImageHeight));
    const QImage image = picture.image.convertToFormat(QImage::Format_RGB32);
    const int bottom = hebrewLineBottom();
    const QImage below = image.copy(0, bottom + 2, ImageWidth, ImageHeight - bottom - 2);
    EXPECT_EQ(inkIn(below, 0, 16 + 128), 0);
    EXPECT_GT(inkIn(below, 16 + 128, ImageWidth), 20);
}

// ---- Characters without an advance of their own --------------------------------------------

struct ClusterCase
{
    const char *name;
    QString text;
    std::vector<qint32> advances;
};

void PrintTo(const ClusterCase &row, std::ostream *os)
{
    *os << row.name;
}

class MetafileZeroAdvance : public testing::TestWithParam<ClusterCase>
{ };

// Drawn with the character before it, such a character sits exactly where the pair laid out as
// text puts it.
TEST_P(MetafileZeroAdvance, IsDrawnWithTheCharacterBefore)
{
    Emf placed;
    placed.font(0, LatinFace, 40).text(16, 16, GetParam().text, GetParam().advances);
    Emf laidOut;
    laidOut.font(0, LatinFace, 40).text(16, 16, GetParam().text);
    const QImage drawn = draw(placed);
    EXPECT_GT(inkIn(drawn, 0, ImageWidth), 50);
    EXPECT_TRUE(drawn == draw(laidOut));
}

const ClusterCase ClusterCases[] = {
    {"LigatureSecondHalf", u"fi"_s, {60, 0}},
    {"CombiningMark", u"e\u0301"_s, {60, 0}},
    {"SurrogatePair", u"\U0001D5A0"_s, {60, 0}},
};

INSTANTIATE_TEST_SUITE_P(Clusters, MetafileZeroAdvance, testing::ValuesIn(ClusterCases));

TEST(MetafileZeroAdvance, TheNextCharacterKeepsItsPlace)
{
    // "fi" stored as a ligature, then "l": the "l" stands at the pair's advance, as on its own.
    Emf run;
    run.font(0, LatinFace, 40).text(16, 16, u"fil"_s, {60, 0, 30});
    Emf apart;
    apart.font(0, LatinFace, 40).text(16, 16, u"fi"_s).text(76, 16, u"l"_s);
    EXPECT_TRUE(draw(run) == draw(apart));
}

// ---- Missing faces -------------------------------------------------------------------------

TEST(MetafileFontFallback, CjkCharsetsHaveAnInstalledFamily)
{
    // scripts/install-deps.sh installs a Japanese font, which serves the other CJK sets too.
    for (quint8 charset : {128, 129, 130, 134, 136}) {
        SCOPED_TRACE(int(charset));
        EXPECT_FALSE(metafile::charsetFallbackFamily(charset).isEmpty());
    }
    EXPECT_TRUE(metafile::charsetFallbackFamily(0).isEmpty());
    EXPECT_TRUE(metafile::charsetFallbackFamily(204).isEmpty());
}

TEST(MetafileFontFallback, MissingFaceOfAJapaneseFontDrawsInTheJapaneseFamily)
{
    // Latin letters included: the whole run is in the Japanese font, not only its kanji.
    const QString family = metafile::charsetFallbackFamily(128);
    ASSERT_FALSE(family.isEmpty());
    Emf missing;
    missing.font(128, u"No Such Face Mincho"_s, 40).text(8, 8, u"Ag日本"_s);
    Emf named;
    named.font(128, family, 40).text(8, 8, u"Ag日本"_s);
    EXPECT_TRUE(draw(missing) == draw(named));
}

TEST(MetafileFontFallback, InstalledFaceIsKept)
{
    Emf japanese;
    japanese.font(128, LatinFace, 40).text(8, 8, u"Ag"_s);
    Emf western;
    western.font(0, LatinFace, 40).text(8, 8, u"Ag"_s);
    EXPECT_TRUE(draw(japanese) == draw(western));
}

// ---- The table of faces and the Symbol font -------------------------------------------------

struct FaceCase
{
    const char *name;
    QString face;
    quint8 charset;
    quint8 pitchAndFamily;
    QString family; // among the tests' own fonts (tests/fonts.conf.in)
};

void PrintTo(const FaceCase &row, std::ostream *os)
{
    *os << row.name;
}

class FaceTable : public testing::TestWithParam<FaceCase>
{ };

// The same face gives the same family on every machine the tests run on: they see only their
// own fonts, and the table tries its families in a fixed order.
TEST_P(FaceTable, GivesTheFirstInstalledFamilyOfTheFacesRow)
{
    const FaceCase &row = GetParam();
    EXPECT_EQ(installedFamily(row.face, row.charset, row.pitchAndFamily), row.family);
}

const FaceCase FaceCases[] = {
    {"InstalledFaceKept", u"DejaVu Sans"_s, 0, 0, u"DejaVu Sans"_s},
    {"Arial", u"Arial"_s, 0, 0x22, u"DejaVu Sans"_s},
    {"ArialInAnyCase", u"ARIAL"_s, 0, 0, u"DejaVu Sans"_s},
    {"TimesNewRoman", u"Times New Roman"_s, 0, 0x12, u"DejaVu Serif"_s},
    {"CourierNew", u"Courier New"_s, 0, 0x31, u"DejaVu Sans Mono"_s},
    {"Symbol", u"Symbol"_s, 2, 0x12, u"DejaVu Serif"_s},
    {"MsPGothic", u"ＭＳ Ｐゴシック"_s, 128, 0x32, u"IPAPGothic"_s},
    {"MsGothic", u"MS Gothic"_s, 128, 0x31, u"IPAGothic"_s},
    {"UnknownRoman", u"No Such Face"_s, 0, 0x12, u"DejaVu Serif"_s},
    {"UnknownFixedPitch", u"No Such Face"_s, 0, 0x01, u"DejaVu Sans Mono"_s},
    {"UnknownSwiss", u"No Such Face"_s, 0, 0x22, u"DejaVu Sans"_s},
    {"NoFace", QString(), 0, 0, u"DejaVu Sans"_s},
    {"UnknownJapanese", u"No Such Face Mincho"_s, 128, 0, u"IPAGothic"_s},
};

INSTANTIATE_TEST_SUITE_P(Faces, FaceTable, testing::ValuesIn(FaceCases),
                         [](const testing::TestParamInfo<FaceCase> &info) { return std::string(info.param.name); });

struct SymbolCase
{
    const char *name;
    QString text;
    QString shown;
};

void PrintTo(const SymbolCase &row, std::ostream *os)
{
    *os << row.name;
}

class SymbolText : public testing::TestWithParam<SymbolCase>
{ };

// What the Symbol font shows for its codes: text in it is drawn as those characters.
TEST_P(SymbolText, IsDrawnAsTheCharactersTheSymbolFontShows)
{
    const SymbolCase &row = GetParam();
    EXPECT_EQ(symbolToUnicode(row.text), row.shown);
    Emf symbol;
    symbol.font(2, u"Symbol"_s, 40).text(8, 8, row.text);
    Emf unicode;
    unicode.font(0, installedFamily(u"Symbol"_s, 2, 0), 40).text(8, 8, row.shown);
    EXPECT_TRUE(draw(symbol) == draw(unicode));
}

const SymbolCase SymbolCases[] = {
    {"GreekCapitalAndSmall", u"Dr"_s, u"Δρ"_s},
    {"GreekWord", u"abgW"_s, u"αβγΩ"_s},
    {"Arrows", u"\u00ac\u00ae\u00db"_s, u"←→⇔"_s},
    {"Maths", u"\u00a5\u00b1\u00b9\u00ce\u00f2\u00e5"_s, u"∞±≠∈∫∑"_s},
    {"BracketPieces", u"\u00e6\u00e7\u00e8"_s, u"⎛⎜⎝"_s},
    {"DigitsAndSignsStay", u"1+2=3"_s, u"1+2=3"_s},
    {"PrivateUseCopies", u"\uf044\uf072"_s, u"Δρ"_s}, // wide-character text in a symbol font
};

INSTANTIATE_TEST_SUITE_P(Symbol, SymbolText, testing::ValuesIn(SymbolCases),
                         [](const testing::TestParamInfo<SymbolCase> &info) { return std::string(info.param.name); });

TEST(SymbolEncoding, IsTheSymbolFontsOwn)
{
    EXPECT_TRUE(usesSymbolEncoding(u"Symbol"_s, 2));
    EXPECT_TRUE(usesSymbolEncoding(u"Symbol"_s, 0)); // the face alone: GDI picks the Symbol font
    EXPECT_TRUE(usesSymbolEncoding(u"No Such Face"_s, 2));
    EXPECT_FALSE(usesSymbolEncoding(u"Wingdings"_s, 2)); // another symbol font's own codes
    EXPECT_FALSE(usesSymbolEncoding(u"Arial"_s, 0));
    EXPECT_EQ(symbolToUnicode(u"\u0080\u00f0\u00ff日"_s), u"\u0080\u00f0\u00ff日"_s); // none there
}

} // namespace
