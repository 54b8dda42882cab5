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

struct RawEntry
{
    QByteArray directory; // the 16-byte directory entry; its offset is rewritten
    QByteArray image;
};

RawEntry entryOf(const QString &corpusFile, int index)
{
    const QByteArray bytes = readCorpus(corpusFile);
    const qsizetype at = 6 + 16 * index;
    const QByteArray directory = bytes.mid(at, 16);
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

} // namespace
} // namespace novu
