// RLE bitmaps built here, as writers write them: runs that cover the row's padding load (Windows
// drops the pixels past the width), runs that leave the picture are refused.
#include "picture/bmp.h"
#include "picture/pictureerrors.h"
#include "picture/picturerender.h"
#include "skin/errors.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <vector>

namespace novu {
namespace {

// A palette index's colour in the test bitmaps: all different, none black.
QRgb colourOf(int index)
{
    return qRgb(index, 255 - index, (index * 7 + 1) & 0xFF);
}

void appendLe(QByteArray &bytes, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

/// RLE8 or RLE4 data, code by code.
class RleData
{
public:
    explicit RleData(bool four) : mFour(four) { }

    /// An encoded run of `count` pixels of one index.
    void run(int count, int index) { mBytes.append(char(count)).append(char(mFour ? index << 4 | index : index)); }
    /// A literal run of the given indices (three or more).
    void literal(const std::vector<int> &indices)
    {
        mBytes.append('\0').append(char(indices.size()));
        qsizetype bytes = 0;
        for (size_t i = 0; i < indices.size(); ++i) {
            if (!mFour)
                mBytes.append(char(indices[i]));
            else if (i % 2 == 0)
                mBytes.append(char(indices[i] << 4));
            else
                mBytes[mBytes.size() - 1] = char(mBytes.back() | indices[i]);
            bytes = mFour ? qsizetype(i / 2 + 1) : qsizetype(i + 1);
        }
        if (bytes & 1)
            mBytes.append('\0');
    }
    void delta(int right, int up) { mBytes.append('\0').append('\2').append(char(right)).append(char(up)); }
    void endOfLine() { mBytes.append('\0').append('\0'); }
    void endOfBitmap() { mBytes.append('\0').append('\1'); }

    bool four() const { return mFour; }
    const QByteArray &bytes() const { return mBytes; }

private:
    bool mFour;
    QByteArray mBytes;
};

/// A bitmap file with a 40-byte header, a full colour table of colourOf() and the RLE data.
QByteArray rleBitmap(int width, int height, const RleData &data)
{
    const int colours = data.four() ? 16 : 256;
    QByteArray bytes("BM");
    appendLe(bytes, quint32(14 + 40 + 4 * colours + data.bytes().size()), 4);
    appendLe(bytes, 0, 4);
    appendLe(bytes, quint32(14 + 40 + 4 * colours), 4);
    appendLe(bytes, 40, 4);
    appendLe(bytes, quint32(width), 4);
    appendLe(bytes, quint32(height), 4);
    appendLe(bytes, 1, 2);
    appendLe(bytes, data.four() ? 4 : 8, 2);
    appendLe(bytes, data.four() ? 2 : 1, 4);
    bytes.append(QByteArray(4 * 5, '\0')); // image size, resolution, colour counts
    for (int i = 0; i < colours; ++i)
        appendLe(bytes, colourOf(i) & 0xFFFFFF, 4);
    return bytes + data.bytes();
}

/// Pixels in a row as its writer pads it to 32 bits.
int paddedWidth(int width, bool four)
{
    const int stride = (width * (four ? 4 : 8) + 31) / 32 * 4;
    return four ? stride * 2 : stride;
}

// The picture the padding cases draw: each row a literal stretch and a run of one index.
int indexAt(int x, int y, bool four)
{
    return (x * 5 + y * 3) % (four ? 15 : 251) + 1;
}
int runIndexOf(int y)
{
    return 14 - y % 7;
}

enum class Cover { ByRun, ByLiteral };

struct PaddingCase
{
    const char *name;
    bool four;
    int width;
    Cover cover;
};

void PrintTo(const PaddingCase &c, std::ostream *out)
{
    *out << c.name;
}

constexpr int Rows = 5;
constexpr int RunPixels = 7; // the run at the start, or at the end of a row

// Each row: ByRun covers the last pixels and the padding with a run after a literal, as
// ImageMagick does for odd widths; ByLiteral covers them with a literal after a run.
QByteArray paddingBitmap(const PaddingCase &c)
{
    RleData data(c.four);
    const int padded = paddedWidth(c.width, c.four);
    for (int y = 0; y < Rows; ++y) {
        std::vector<int> literal;
        if (c.cover == Cover::ByRun) {
            for (int x = 0; x < c.width - RunPixels; ++x)
                literal.push_back(indexAt(x, y, c.four));
            data.literal(literal);
            data.run(padded - (c.width - RunPixels), runIndexOf(y));
        } else {
            data.run(RunPixels, runIndexOf(y));
            for (int x = RunPixels; x < padded; ++x)
                literal.push_back(x < c.width ? indexAt(x, y, c.four) : 0);
            data.literal(literal);
        }
        data.endOfLine();
    }
    data.endOfBitmap();
    return rleBitmap(c.width, Rows, data);
}

QRgb expectedAt(const PaddingCase &c, int x, int row)
{
    const bool inRun = c.cover == Cover::ByRun ? x >= c.width - RunPixels : x < RunPixels;
    return colourOf(inRun ? runIndexOf(row) : indexAt(x, row, c.four));
}

class RlePadding : public testing::TestWithParam<PaddingCase>
{ };

TEST_P(RlePadding, LoadsWithThePixelsInsideTheWidth)
{
    const PaddingCase &c = GetParam();
    ASSERT_NE(paddedWidth(c.width, c.four), c.width) << "the case must have padding to cover";
    Picture picture;
    try {
        picture = loadBitmap(paddingBitmap(c));
    } catch (const PictureError &error) {
        FAIL() << "refused: " << error.text().toStdString();
    }
    ASSERT_EQ(picture.size, QSize(c.width, Rows));
    const QImage image = picture.image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), picture.size);
    for (int y = 0; y < Rows; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(image.pixel(x, Rows - 1 - y) & 0xFFFFFF, expectedAt(c, x, y) & 0xFFFFFF)
                << "at " << x << ", row " << y << " from the bottom";
}

const PaddingCase PaddingCases[] = {
    {"Rle8Width141RunCovers", false, 141, Cover::ByRun},
    {"Rle8Width161RunCovers", false, 161, Cover::ByRun},
    {"Rle8Width75LiteralCovers", false, 75, Cover::ByLiteral},
    {"Rle8Width141LiteralCovers", false, 141, Cover::ByLiteral},
    {"Rle4Width75RunCovers", true, 75, Cover::ByRun},
    {"Rle4Width161RunCovers", true, 161, Cover::ByRun},
    {"Rle4Width75LiteralCovers", true, 75, Cover::ByLiteral},
    {"Rle4Width141LiteralCovers", true, 141, Cover::ByLiteral},
};

INSTANTIATE_TEST_SUITE_P(Bitmaps, RlePadding, testing::ValuesIn(PaddingCases));

// ---- what runs outside the picture is still refused ----------------------------------------

struct OutsideCase
{
    const char *name;
    bool four;
    std::function<void(RleData &, int width, int padded)> write; // the picture is width x 2
};

void PrintTo(const OutsideCase &c, std::ostream *out)
{
    *out << c.name;
}

constexpr int OutsideWidth = 141;

class RleOutside : public testing::TestWithParam<OutsideCase>
{ };

TEST_P(RleOutside, IsRefused)
{
    const OutsideCase &c = GetParam();
    RleData data(c.four);
    c.write(data, OutsideWidth, paddedWidth(OutsideWidth, c.four));
    try {
        const Picture picture = loadBitmap(rleBitmap(OutsideWidth, 2, data));
        ADD_FAILURE() << "loaded as " << picture.size.width() << "x" << picture.size.height();
    } catch (const PictureError &error) {
        EXPECT_EQ(error.text(), pictureerrors::invalidBitmap());
    }
}

const OutsideCase OutsideCases[] = {
    {"Rle8RunPastThePadding", false,
     [](RleData &d, int, int padded) {
         d.run(padded + 1, 3);
         d.endOfBitmap();
     }},
    {"Rle4RunPastThePadding", true,
     [](RleData &d, int, int padded) {
         d.run(padded + 1, 3);
         d.endOfBitmap();
     }},
    {"Rle8LiteralPastThePadding", false,
     [](RleData &d, int, int padded) {
         d.run(padded - 2, 3);
         d.literal({1, 2, 3});
         d.endOfBitmap();
     }},
    {"Rle4LiteralPastThePadding", true,
     [](RleData &d, int, int padded) {
         d.run(padded - 2, 3);
         d.literal({1, 2, 3});
         d.endOfBitmap();
     }},
    {"Rle8RowBeyondTheHeight", false,
     [](RleData &d, int width, int) {
         for (int y = 0; y < 2; ++y) {
             d.run(width, 3);
             d.endOfLine();
         }
         d.run(4, 3);
         d.endOfBitmap();
     }},
    {"Rle8DeltaPastTheWidth", false,
     [](RleData &d, int width, int) {
         d.run(width - 2, 3);
         d.delta(3, 0);
         d.endOfBitmap();
     }},
    {"Rle8DeltaPastTheHeight", false,
     [](RleData &d, int, int) {
         d.delta(0, 3);
         d.endOfBitmap();
     }},
};

INSTANTIATE_TEST_SUITE_P(Bitmaps, RleOutside, testing::ValuesIn(OutsideCases));

// ---- colour masks: each channel scaled from its width to 8 bits, rounded ----------------------

struct MaskCase
{
    const char *name;
    int bitCount;
    quint32 red, green, blue;
};

void PrintTo(const MaskCase &c, std::ostream *out)
{
    *out << c.name;
}

// A channel's 8-bit value as Windows scales it.
int scaled(quint32 pixel, quint32 mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const quint64 max = mask >> shift;
    return int(((pixel & mask) >> shift) * 255 + max / 2) / int(max);
}

// One row of pixels with BITFIELDS masks after a 40-byte header.
QByteArray maskedBitmap(const MaskCase &c, const std::vector<quint32> &pixels)
{
    const int stride = (int(pixels.size()) * c.bitCount + 31) / 32 * 4;
    QByteArray bytes("BM");
    appendLe(bytes, quint32(14 + 40 + 12 + stride), 4);
    appendLe(bytes, 0, 4);
    appendLe(bytes, 14 + 40 + 12, 4);
    appendLe(bytes, 40, 4);
    appendLe(bytes, quint32(pixels.size()), 4);
    appendLe(bytes, 1, 4);
    appendLe(bytes, 1, 2);
    appendLe(bytes, quint32(c.bitCount), 2);
    appendLe(bytes, 3, 4);
    bytes.append(QByteArray(4 * 5, '\0')); // image size, resolution, colour counts
    for (quint32 mask : {c.red, c.green, c.blue})
        appendLe(bytes, mask, 4);
    const qsizetype start = bytes.size();
    for (quint32 pixel : pixels)
        appendLe(bytes, pixel, c.bitCount / 8);
    bytes.append(QByteArray(start + stride - bytes.size(), '\0'));
    return bytes;
}

class ColourMasks : public testing::TestWithParam<MaskCase>
{ };

// Once small and once with more pixels than 16 bits have colours, where 16-bit pixels take
// another path (through a table of all colours).
TEST_P(ColourMasks, ScaleEachChannelToEightBits)
{
    const MaskCase &c = GetParam();
    std::vector<quint32> some = {0, 0xFFFFFFFF, 0x12345678, 0x87654321, 0xA5A5A5A5, 0x0F0F0F0F, 0xFEDCBA98};
    if (c.bitCount == 16)
        for (quint32 &pixel : some)
            pixel &= 0xFFFF;
    for (const size_t repeats : {size_t(1), (size_t(1) << 16) / some.size() + 1}) {
        std::vector<quint32> pixels;
        for (size_t i = 0; i < repeats; ++i)
            pixels.insert(pixels.end(), some.begin(), some.end());
        const Picture picture = loadBitmap(maskedBitmap(c, pixels));
        ASSERT_EQ(picture.size, QSize(int(pixels.size()), 1));
        for (size_t x = 0; x < pixels.size(); ++x) {
            const QRgb expected = qRgb(scaled(pixels[x], c.red), scaled(pixels[x], c.green), scaled(pixels[x], c.blue));
            if ((picture.image.pixel(int(x), 0) & 0xFFFFFF) != (expected & 0xFFFFFF)) {
                ADD_FAILURE() << "pixel " << x << " of " << pixels.size() << ": " << std::hex
                              << picture.image.pixel(int(x), 0) << " instead of " << expected;
                break;
            }
        }
    }
}

// Eight bits each, narrower and wider channels, channels of more than 16 bits, a missing one.
const MaskCase MaskCases[] = {
    {"Bits32Rgb888", 32, 0xFF0000, 0x00FF00, 0x0000FF},
    {"Bits32Bgr888High", 32, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {"Bits32Rgb101010", 32, 0x3FF00000, 0x000FFC00, 0x000003FF},
    {"Bits32Rgb11_11_10", 32, 0xFFE00000, 0x001FFC00, 0x000003FF},
    {"Bits32WideRed", 32, 0xFFFFF000, 0x00000F00, 0x000000FF},
    {"Bits32NoBlue", 32, 0xFFFF0000, 0x0000FFFF, 0},
    {"Bits16Rgb565", 16, 0xF800, 0x07E0, 0x001F},
    {"Bits16Rgb444", 16, 0x0F00, 0x00F0, 0x000F},
    {"Bits16RedMaskBeyondThePixel", 16, 0xFFFFF800, 0x07E0, 0x001F},
};

INSTANTIATE_TEST_SUITE_P(Bitmaps, ColourMasks, testing::ValuesIn(MaskCases));

// An 8-bit bitmap whose colour table is shorter than its pixels' indices reach: the pixels past
// the table are black, the same at every load, as Windows shows them. Drawn as the preview draws
// it, since Qt's painter reads such an index past the table's end.
TEST(ShortColourTable, IndicesPastItsEndAreBlack)
{
    const std::vector<int> indices{0, 1, 2, 200, 255, 1, 0, 9};
    const int colours = 2;
    QByteArray bytes("BM");
    appendLe(bytes, quint32(14 + 40 + 4 * colours + indices.size()), 4);
    appendLe(bytes, 0, 4);
    appendLe(bytes, 14 + 40 + 4 * colours, 4);
    for (const auto &[value, count] : std::vector<std::pair<quint32, int>>{{40, 4},
                                                                           {quint32(indices.size()), 4},
                                                                           {1, 4},
                                                                           {1, 2},
                                                                           {8, 2},
                                                                           {0, 4},
                                                                           {0, 4},
                                                                           {0, 4},
                                                                           {0, 4},
                                                                           {quint32(colours), 4},
                                                                           {0, 4}})
        appendLe(bytes, value, count);
    for (int i = 0; i < colours; ++i)
        appendLe(bytes, colourOf(i + 1) & 0xFFFFFF, 4);
    for (int index : indices)
        bytes.append(char(index));
    for (int load = 0; load < 3; ++load) {
        const QImage image = renderPicture(loadBitmap(bytes)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(int(indices.size()), 1));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb expected = indices[x] < colours ? colourOf(indices[x] + 1) : qRgb(0, 0, 0);
            EXPECT_EQ(image.pixel(x, 0), expected) << "pixel " << x << " (index " << indices[x] << "), load " << load;
        }
    }
}

// ---- Size bounds --------------------------------------------------------------------------

/// An uncompressed one-bit bitmap, all pixels of index 1, with a two-colour table.
QByteArray monoBitmap(int width, int height)
{
    const qint64 stride = (qint64(width) + 31) / 32 * 4;
    QByteArray bytes("BM");
    appendLe(bytes, quint32(14 + 40 + 8 + stride * height), 4);
    appendLe(bytes, 0, 4);
    appendLe(bytes, 14 + 40 + 8, 4);
    appendLe(bytes, 40, 4);
    appendLe(bytes, quint32(width), 4);
    appendLe(bytes, quint32(height), 4);
    appendLe(bytes, 1, 2);
    appendLe(bytes, 1, 2);
    bytes.append(QByteArray(4 * 6, '\0')); // no compression, image size, resolution, colour counts
    appendLe(bytes, 0, 4);
    appendLe(bytes, colourOf(9) & 0xFFFFFF, 4);
    return bytes + QByteArray(stride * height, '\xff');
}

// 36 million pixels, over what was once the bound: far under the file size bound, it loads.
TEST(BitmapSize, ABitmapUnderTheFileSizeBoundLoads)
{
    constexpr int Side = 6000;
    Picture picture;
    ASSERT_NO_THROW(picture = loadBitmap(monoBitmap(Side, Side)));
    EXPECT_EQ(picture.size, QSize(Side, Side));
    EXPECT_EQ(picture.image.pixel(Side - 1, Side - 1) | 0xff000000u, colourOf(9));
}

// A compressed bitmap may claim any size: one whose pixels memory should not hold is refused as
// too large, with its size, not as damaged.
TEST(BitmapSize, AHugeCompressedBitmapIsRefusedAsTooLarge)
{
    RleData data(false);
    data.endOfBitmap();
    try {
        const Picture picture = loadBitmap(rleBitmap(100000, 100000, data));
        ADD_FAILURE() << "loaded as " << picture.size.width() << "x" << picture.size.height();
    } catch (const PictureError &error) {
        EXPECT_EQ(error.text(), pictureerrors::bitmapTooLarge(QSize(100000, 100000)));
        EXPECT_EQ(error.text(), u"ビットマップイメージが大きすぎます (100000 x 100000)");
    }
}

// A header whose width and height multiply beyond 64 bits claims more pixels than any file
// holds: refused as damaged, the size worked out without overflowing.
TEST(BitmapSize, PixelsBeyondWhatAnyFileHoldsAreRefusedAsDamaged)
{
    QByteArray bytes = monoBitmap(8, 8);
    // The 32-bit header's width and height: 2^31 - 1 wide, 2^31 - 1 rows, at 32 bits a pixel.
    bytes.replace(18, 4, QByteArray("\xff\xff\xff\x7f", 4));
    bytes.replace(22, 4, QByteArray("\xff\xff\xff\x7f", 4));
    bytes.replace(28, 2, QByteArray("\x20\x00", 2));
    try {
        const Picture picture = loadBitmap(bytes);
        ADD_FAILURE() << "loaded as " << picture.size.width() << "x" << picture.size.height();
    } catch (const PictureError &error) {
        EXPECT_EQ(error.text(), u"ビットマップイメージが不正です");
    }
}

} // namespace
} // namespace novu
