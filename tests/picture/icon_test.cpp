// Which entry of an icon file becomes the picture: icons made at run time from entries of the
// corpus files, in both orders, so neither "the first" nor "the last" passes by luck.
#include "picture/pictureloader.h"
#include "picturetestfiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace novu {
namespace {

using testfiles::readCorpus;

// The directory is kept apart from the image because its offset counts from the start of the file:
// an entry moved to another icon needs a new one, while the image bytes can be copied as they are.
struct RawEntry
{
    QByteArray directory; // the 16-byte directory entry; its offset is rewritten
    QByteArray image;
};

RawEntry entryOf(const QString &corpusFile, int index)
{
    const QByteArray bytes = readCorpus(corpusFile);
    // The directory follows a 6-byte header and takes 16 bytes an entry, so entry 1 starts at 22.
    // The index must be below the file's entry count.
    const qsizetype at = 6 + 16 * index;
    const QByteArray directory = bytes.mid(at, 16);
    // Within an entry the image's length is at 8 and its absolute offset at 12.
    return {directory, bytes.mid(testfiles::u32(bytes, at + 12), testfiles::u32(bytes, at + 8))};
}

QByteArray iconOf(const std::vector<RawEntry> &entries)
{
    QByteArray head(6, '\0');
    testfiles::setU16(head, 2, 1);
    testfiles::setU16(head, 4, quint16(entries.size()));
    QByteArray images;
    const qsizetype first = 6 + 16 * qsizetype(entries.size());
    for (const RawEntry &entry : entries) {
        QByteArray directory = entry.directory;
        // Before this image is appended, images.size() is the length of the earlier ones. With two
        // entries the first image lands at 6 + 32 = 38, the second at 38 plus the first one's
        // length.
        testfiles::setU32(directory, 12, quint32(first + images.size()));
        head += directory;
        images += entry.image;
    }
    return head + images;
}

Picture loadIconBytes(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.ico"));
    testfiles::writeFile(path, bytes);
    return loadPictureFile(path);
}

TEST(IconEntry, AtTheSameSizeTheOneWithMoreColoursWins)
{
    const RawEntry fourBit = entryOf(QStringLiteral("ico/g/image-rs-smile.ico"), 0); // 32x32, 4 bpp
    const RawEntry fullColour = entryOf(QStringLiteral("ico/g/dotnet-48x48_multiple_entries_32bit.ico"), 1); // 32x32
    const QImage expected = loadIconBytes(iconOf({fullColour})).image;
    ASSERT_FALSE(expected.isNull());
    // If both entries decoded to the same image, the two checks below would pass whichever was
    // picked.
    ASSERT_NE(loadIconBytes(iconOf({fourBit})).image, expected);
    EXPECT_EQ(loadIconBytes(iconOf({fourBit, fullColour})).image, expected);
    EXPECT_EQ(loadIconBytes(iconOf({fullColour, fourBit})).image, expected);
}

TEST(IconEntry, TheClosestSizeWinsOverMoreColours)
{
    const RawEntry small = entryOf(QStringLiteral("ico/g/image-rs-smile.ico"), 0);                      // 32x32, 4 bpp
    const RawEntry large = entryOf(QStringLiteral("ico/g/dotnet-48x48_multiple_entries_32bit.ico"), 0); // 48x48
    for (const auto &entries : {std::vector<RawEntry>{small, large}, std::vector<RawEntry>{large, small}}) {
        const Picture picture = loadIconBytes(iconOf(entries));
        EXPECT_EQ(picture.size, QSize(32, 32));
        EXPECT_EQ(picture.image.size(), QSize(32, 32));
    }
}

// ---- How a bitmap entry's mask applies ------------------------------------------------------

constexpr int Side = 4;
// Red is far from green and blue, so swapped channels show even though only red is compared.
constexpr QRgb Colour = qRgb(200, 40, 10);

/// A one-entry icon of a 4 x 4 bitmap whose every pixel is Colour (with `alpha` for 32 bits),
/// with a mask that hides the left two columns, or none.
QByteArray maskedIcon(quint16 bitCount, bool withMask, quint8 alpha = 0)
{
    QByteArray entry;
    const auto u16 = [&](quint16 v) { entry += char(v & 0xff), entry += char(v >> 8); };
    const auto u32 = [&](quint32 v) { u16(quint16(v & 0xffff)), u16(quint16(v >> 16)); };
    // The height counts colour rows and mask rows together: 8 for a 4-row picture, and it stays 8
    // when the mask is left out.
    u32(40), u32(Side), u32(2 * Side), u16(1), u16(bitCount), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);
    if (bitCount <= 8) { // entry 0 of the table is the colour; the rest black
        // Written low byte first this gives blue, green, red, 0, the order of a colour table. The
        // mask drops the 255 that qRgb puts in the alpha byte.
        u32(Colour & 0xffffff);
        for (int i = 1; i < (1 << bitCount); ++i)
            u32(0);
    }
    // Rows are padded to 4 bytes: at 4 bits a pixel, 16 bits become 4 bytes; at 24, 96 bits are
    // exactly 12.
    const int stride = (Side * bitCount + 31) / 32 * 4;
    for (int y = 0; y < Side; ++y) {
        // Up to 8 bits a pixel the zeros are already right, since index 0 is the colour.
        QByteArray row(stride, '\0');
        for (int x = 0; x < Side; ++x) {
            if (bitCount == 16) { // 5-5-5
                // The channels shrink to 25, 5 and 1, which pack to 0x64A1.
                const quint16 v = quint16((qRed(Colour) >> 3) << 10 | (qGreen(Colour) >> 3) << 5 | qBlue(Colour) >> 3);
                row[2 * x] = char(v & 0xff), row[2 * x + 1] = char(v >> 8);
            } else if (bitCount >= 24) {
                const int at = x * bitCount / 8;
                row[at] = char(qBlue(Colour)), row[at + 1] = char(qGreen(Colour)), row[at + 2] = char(qRed(Colour));
                // At 24 bits there is no fourth byte, and for the last pixel at + 3 would be 12,
                // one past the row.
                if (bitCount == 32)
                    row[at + 3] = char(alpha);
            }
        }
        entry += row;
    }
    // One bit a pixel, rows padded to 4 bytes; 0xC0 sets the first two bits. The explicit length
    // matters because the literal contains zero bytes.
    if (withMask)
        for (int y = 0; y < Side; ++y)
            entry += QByteArray("\xC0\0\0\0", 4); // the left two pixels see-through
    QByteArray directory(6, '\0');
    testfiles::setU16(directory, 2, 1);
    testfiles::setU16(directory, 4, 1);
    QByteArray item(16, '\0');
    item[0] = char(Side), item[1] = char(Side);
    testfiles::setU16(item, 4, 1);
    testfiles::setU16(item, 6, bitCount);
    testfiles::setU32(item, 8, quint32(entry.size()));
    // The only image follows the 6-byte header and one 16-byte entry.
    testfiles::setU32(item, 12, 22);
    return directory + item + entry;
}

struct MaskCase
{
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    quint16 bitCount;
    bool withMask;
    // Stored only at 32 bits.
    quint8 alpha;
    bool leftHidden; // the mask's see-through columns are see-through
    int opacity;     // of the other pixels
};

void PrintTo(const MaskCase &row, std::ostream *os)
{
    *os << row.name;
}

class IconMask : public testing::TestWithParam<MaskCase>
{ };

TEST_P(IconMask, AppliesAsWindowsAppliesIt)
{
    const MaskCase &row = GetParam();
    Picture picture;
    ASSERT_NO_THROW(picture = loadIconBytes(maskedIcon(row.bitCount, row.withMask, row.alpha)));
    ASSERT_EQ(picture.size, QSize(Side, Side));
    // Alpha is not multiplied into this format, so red compares directly at opacity 128 too.
    const QImage image = picture.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (row.leftHidden && x < 2) {
                EXPECT_EQ(qAlpha(pixel), 0) << x << "," << y;
                continue;
            }
            EXPECT_EQ(qAlpha(pixel), row.opacity) << x << "," << y;
            // Five bits cannot hold 200 exactly: 25 of 31 expands to 200 or about 206, depending
            // on the method.
            EXPECT_NEAR(qRed(pixel), qRed(Colour), 8) << x << "," << y;
        }
}

// At 32 bits the stored alpha decides as long as it is not zero throughout; then the mask does,
// and with no mask either the picture is opaque.
const MaskCase MaskCases[] = {
    {"FourBits", 4, true, 0, true, 255},
    {"EightBits", 8, true, 0, true, 255},
    {"SixteenBits", 16, true, 0, true, 255},
    {"TwentyFourBits", 24, true, 0, true, 255},
    {"TwentyFourBitsWithoutMask", 24, false, 0, false, 255},
    {"ThirtyTwoBitsOwnAlpha", 32, true, 255, false, 255},
    {"ThirtyTwoBitsAlphaAllZeroUsesTheMask", 32, true, 0, true, 255},
    {"ThirtyTwoBitsAlphaAllZeroWithoutMask", 32, false, 0, false, 255},
    {"ThirtyTwoBitsWithoutMaskAsPillowWrites", 32, false, 128, false, 128},
};

INSTANTIATE_TEST_SUITE_P(Entries, IconMask, testing::ValuesIn(MaskCases),
                         [](const testing::TestParamInfo<MaskCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace novu
