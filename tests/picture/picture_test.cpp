// The picture loader against the real files of the corpus and against damaged copies of them.
#include "picture/bmp.h"
#include "picture/pictureerrors.h"
#include "picture/pictureloader.h"
#include "picturetestfiles.h"
#include "skin/errors.h"
#include "tests/support/posixonly.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <tuple>

#include <sys/stat.h>

namespace novu {
namespace {

using testfiles::corpusPath;
using testfiles::readCorpus;
using testfiles::writeFile;

// ---- every file of the corpus, as its manifest says -------------------------------------------

struct ManifestRow
{
    // From columns one, two and four. An `expect` other than "load" or "refuse" lets the picture
    // do either.
    QString path, kind, expect;
    QSize size; // invalid when the manifest lists none
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ManifestRow;
// without it a failing case would print the row as raw bytes.
void PrintTo(const ManifestRow &row, std::ostream *out)
{
    *out << row.path.toStdString() << " (" << row.expect.toStdString() << ")";
}

// Reads the tab-separated manifest into rows. An unreadable file gives none, which leaves
// CorpusFile without cases; ManifestIsRead turns that into a failure.
std::vector<ManifestRow> manifestRows()
{
    QFile file(corpusPath(QStringLiteral("manifest.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<ManifestRow> rows;
    while (!file.atEnd()) {
        // Trimming strips the line end and also trailing tabs, so a row without a size keeps its
        // six cells only when a later column holds something.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QStringList cells = line.split(u'\t');
        if (line.startsWith(u'#') || cells.size() < 6 || cells[0] == u"path")
            continue;
        // An empty width cell gives the invalid QSize(), which switches the size check off, while
        // "0" and "0" give a valid 0 x 0 that is checked.
        const QSize size = cells[4].isEmpty() ? QSize() : QSize(cells[4].toInt(), cells[5].toInt());
        rows.push_back({cells[0], cells[1], cells[3], size});
    }
    return rows;
}

// Maps a manifest kind, or the extension of a damaged copy, to the one text the loader must refuse
// it with. Whatever is not bmp, ico or emf gets the metafile error, so a new kind needs its own
// branch here.
QString kindError(const QString &kind)
{
    if (kind == u"bmp")
        return pictureerrors::invalidBitmap();
    if (kind == u"ico")
        return pictureerrors::invalidIcon();
    if (kind == u"emf")
        return pictureerrors::invalidEnhancedMetafile();
    return pictureerrors::invalidMetafile();
}

class CorpusFile : public testing::TestWithParam<ManifestRow>
{ };

TEST(Corpus, ManifestIsRead)
{
    // Guards the tests that loop over the rows or are made from them: with an empty manifest they
    // would check nothing.
    EXPECT_GT(manifestRows().size(), 100u);
}

// Loads one manifest row and holds the outcome against it. Both ways out are checked: a picture
// must fit the listed size, and a refusal must carry the error of its kind, even for rows that may
// do either.
TEST_P(CorpusFile, BehavesAsListed)
{
    const ManifestRow &row = GetParam();
    // Metafile sizes may be off by one pixel either way: a listed width of 96 accepts 95 to 97.
    // Bitmaps and icons must match exactly.
    const int slack = (row.kind == u"emf" || row.kind == u"wmf") ? 1 : 0;
    // Both are false for a row that may load or be refused, so neither outcome fails it by itself.
    const bool mustLoad = row.expect == u"load", mustRefuse = row.expect == u"refuse";
    try {
        const Picture picture = loadPictureFile(corpusPath(row.path));
        EXPECT_FALSE(mustRefuse) << "loaded a file that must be refused";
        if (row.size.isValid()) {
            EXPECT_LE(std::abs(picture.size.width() - row.size.width()), slack) << picture.size.width();
            EXPECT_LE(std::abs(picture.size.height() - row.size.height()), slack) << picture.size.height();
        }
        // A picture of no width or no height may come without an image; one with an area must have
        // pixels.
        if (!picture.size.isEmpty()) {
            EXPECT_FALSE(picture.image.isNull());
        }
    } catch (const PictureError &error) {
        EXPECT_FALSE(mustLoad) << "refused: " << error.text().toStdString();
        EXPECT_EQ(error.text(), kindError(row.kind));
    }
}

// Bitmaps are decoded from the open file, or from bytes in memory (RLE, fuzzing): same outcome.
TEST(Corpus, BitmapsFromMemoryMatchBitmapsFromTheFile)
{
    for (const ManifestRow &row : manifestRows()) {
        if (row.kind != u"bmp")
            continue;
        // Turns a refusal into a null image so that both ways can be compared with one EXPECT_EQ:
        // two null images are equal, and a null image differs from a decoded one. The common RGB32
        // format keeps a mere difference of pixel format from counting.
        const auto outcome = [](const std::function<Picture()> &load) {
            try {
                return load().image.convertToFormat(QImage::Format_RGB32);
            } catch (const PictureError &) {
                return QImage();
            }
        };
        const QImage fromFile = outcome([&] { return loadPictureFile(corpusPath(row.path)); });
        const QImage fromMemory = outcome([&] { return loadBitmap(readCorpus(row.path)); });
        EXPECT_EQ(fromFile, fromMemory) << row.path.toStdString();
    }
}

// No name function is given, so the cases are numbered in manifest order, and adding a row in the
// middle shifts the numbers after it. The path shows through PrintTo.
INSTANTIATE_TEST_SUITE_P(Manifest, CorpusFile, testing::ValuesIn(manifestRows()));

// ---- the extension and opening the file ------------------------------------------------------

TEST(PictureExtension, IsWhatFollowsTheLastDotOfTheName)
{
    // Only a dot after the last slash, backslash or colon counts, on every platform: "a.b\c" and
    // "a.bmp:stream" have no extension, while "C:a.wmf" has "wmf". The case of the letters is
    // kept, and a name that starts with its only dot, such as ".bmp", is all extension.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"a.bmp", u"bmp"},   {u"/x/y/a.BMP", u"BMP"}, {u"a.tar.Gz", u"Gz"},  {u"a.b/c", u""},     {u"a.b\\c", u""},
        {u"C:\\a.b\\c", u""}, {u"a.bmp:stream", u""},  {u"noextension", u""}, {u"trailing.", u""}, {u"", u""},
        {u".bmp", u"bmp"},    {u"C:a.wmf", u"wmf"},
    };
    for (const auto &[path, extension] : cases)
        EXPECT_EQ(pictureExtension(QString::fromUtf16(path)), QString::fromUtf16(extension))
            << QString::fromUtf16(path).toStdString();
}

// Gives each test a temporary folder of its own, removed with the fixture, and a way to compare a
// refusal as plain text.
class PictureFileTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return mDir.filePath(name); }

    // Returns the text of the PictureError, or "(loaded)" when there was none, so that an
    // unexpected success fails the comparison with a readable value instead of an empty string.
    static QString errorOf(const QString &file)
    {
        try {
            loadPictureFile(file);
        } catch (const PictureError &error) {
            return error.text();
        }
        return QStringLiteral("(loaded)");
    }

    QTemporaryDir mDir;
};

TEST_F(PictureFileTest, UnknownExtensionsNameTheExtensionAsWritten)
{
    // The content is a good bitmap, so the refusal can only come from the name. The mixed case of
    // "Png" must reach the message unchanged.
    writeFile(path(QStringLiteral("p.Png")), readCorpus(QStringLiteral("bmp/g/pal8.bmp")));
    EXPECT_EQ(errorOf(path(QStringLiteral("p.Png"))), QStringLiteral("拡張子 .Png の画像形式は処理できません"));
    // An empty path has an empty extension, which leaves the bare dot in the message.
    EXPECT_EQ(errorOf(QString()), QStringLiteral("拡張子 . の画像形式は処理できません"));
    // The only dot is in the folder's name, so the file counts as having no extension.
    ASSERT_TRUE(QDir(mDir.path()).mkdir(QStringLiteral("a.b")));
    writeFile(path(QStringLiteral("a.b/c")), readCorpus(QStringLiteral("bmp/g/pal8.bmp")));
    EXPECT_EQ(errorOf(path(QStringLiteral("a.b/c"))), pictureerrors::unknownExtension(QString()));
}

// A pipe would block whoever opens it, so these also show the file is not opened when it must
// not be (unknown extension) or not read when it is no regular file.
TEST_F(PictureFileTest, PipesAreNeverOpened)
{
    NOVU_POSIX_ONLY("named pipes");
#ifndef _WIN32
    // The two names stop at different stages: ".txt" fails on its extension, while ".bmp" gets
    // past that and must fail as a file that cannot be opened.
    for (const char *name : {"pipe.txt", "pipe.bmp"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(QString::fromLatin1(name))).constData(), 0600), 0);
#endif
    EXPECT_EQ(errorOf(path(QStringLiteral("pipe.txt"))), pictureerrors::unknownExtension(QStringLiteral("txt")));
    EXPECT_EQ(errorOf(path(QStringLiteral("pipe.bmp"))), pictureerrors::cannotOpen(path(QStringLiteral("pipe.bmp"))));
}

TEST_F(PictureFileTest, WhatCannotBeOpenedNamesThePathAsGiven)
{
    ASSERT_TRUE(QDir(mDir.path()).mkdir(QStringLiteral("folder.bmp")));
    // A missing file, a folder with a picture's name, a path with ".." and a relative one. The
    // message must repeat each as it was passed in, so "missing/../x.ico" must not be shortened to
    // "x.ico".
    const QString cases[] = {path(QStringLiteral("missing.bmp")), path(QStringLiteral("folder.bmp")),
                             path(QStringLiteral("missing/../x.ico")), QStringLiteral("no-such-file.emf")};
    for (const QString &file : cases)
        EXPECT_EQ(errorOf(file), QStringLiteral("ファイル %1 は開けません").arg(file));
}

TEST_F(PictureFileTest, ExtensionCaseDoesNotMatter)
{
    const QByteArray bytes = readCorpus(QStringLiteral("bmp/g/pal8.bmp"));
    writeFile(path(QStringLiteral("lower.bmp")), bytes);
    writeFile(path(QStringLiteral("UPPER.BMP")), bytes);
    const Picture lower = loadPictureFile(path(QStringLiteral("lower.bmp")));
    const Picture upper = loadPictureFile(path(QStringLiteral("UPPER.BMP")));
    EXPECT_EQ(upper.size, QSize(127, 64));
    EXPECT_EQ(upper.image, lower.image);
}

TEST_F(PictureFileTest, RelativePathsStartAtTheCurrentFolder)
{
    writeFile(path(QStringLiteral("here.ico")), readCorpus(QStringLiteral("ico/g/image-rs-smile.ico")));
    // The current folder belongs to the whole process. The error is therefore caught and kept
    // until the old folder is set again, and the expectations come last; an exception that left
    // the test earlier would make later tests run in a deleted folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(mDir.path()));
    Picture picture;
    QString error;
    try {
        picture = loadPictureFile(QStringLiteral("here.ico"));
    } catch (const PictureError &e) {
        error = e.text();
    }
    QDir::setCurrent(before);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(picture.size, QSize(32, 32));
}

// ---- damaged copies of good files -----------------------------------------------------------

struct Mutation
{
    // Shown by PrintTo when a case fails; it does not become part of the test's name.
    const char *name;
    // Its extension also names the damaged copy and picks the expected error.
    const char *source; // corpus path
    std::function<void(QByteArray &)> apply;
};

void PrintTo(const Mutation &m, std::ostream *out)
{
    *out << m.name << " of " << m.source;
}

// Cuts to `size` bytes, or takes bytes off the end when it is negative: cutTo(-1) leaves 24629 of
// the 24630 bytes of rgb24.bmp.
std::function<void(QByteArray &)> cutTo(qsizetype size)
{
    return [size](QByteArray &b) { b.truncate(size < 0 ? b.size() + size : size); };
}

// Overwrites four bytes in place, lowest byte first, so the file keeps its length and the rest of
// its content. All four must lie inside the file. Negative numbers are passed as their two's
// complement, as in quint32(-64).
std::function<void(QByteArray &)> put32(qsizetype offset, quint32 value)
{
    return [offset, value](QByteArray &b) { testfiles::setU32(b, offset, value); };
}

std::function<void(QByteArray &)> put16(qsizetype offset, quint16 value)
{
    return [offset, value](QByteArray &b) { testfiles::setU16(b, offset, value); };
}

std::function<void(QByteArray &)> put8(qsizetype offset, quint8 value)
{
    return [offset, value](QByteArray &b) { b[offset] = char(value); };
}

class DamagedFile : public testing::TestWithParam<Mutation>
{ };

// Damages a corpus file in memory, writes it to a temporary folder under its own extension and
// expects the loader to refuse it with the error of that kind.
TEST_P(DamagedFile, IsRefusedWithTheKindsError)
{
    const Mutation &m = GetParam();
    QByteArray bytes = readCorpus(QString::fromLatin1(m.source));
    // readCorpus gives empty bytes for a file it cannot read. Without this check a case such as
    // "empty_bmp" would pass although its source is missing.
    ASSERT_FALSE(bytes.isEmpty());
    m.apply(bytes);
    QTemporaryDir dir;
    // Takes what follows the last dot: "bmp/g/rgb24.bmp" gives "bmp".
    const QString kind = QString::fromLatin1(m.source).section(u'.', -1);
    const QString file = dir.filePath(QStringLiteral("damaged.") + kind);
    writeFile(file, bytes);
    try {
        const Picture picture = loadPictureFile(file);
        ADD_FAILURE() << "loaded as " << picture.size.width() << "x" << picture.size.height();
    } catch (const PictureError &error) {
        EXPECT_EQ(error.text(), kindError(kind));
    }
}

// rgb24.bmp: 127x64, 24 bpp, pixels at 54 to 24630. pal8rle.bmp: RLE8, data at 1062 to 8788.
// image-rs-smile.ico: entries 32x32 at 38 (744 bytes) and 16x16 at 782 (296 bytes), 4 bpp.
const Mutation DamageCases[] = {
    {"empty_bmp", "bmp/g/rgb24.bmp", cutTo(0)},
    {"bmp_magic_only", "bmp/g/rgb24.bmp", cutTo(2)},
    {"bmp_in_file_header", "bmp/g/rgb24.bmp", cutTo(13)},
    {"bmp_in_info_header", "bmp/g/rgb24.bmp", cutTo(30)},
    {"bmp_headers_only", "bmp/g/rgb24.bmp", cutTo(54)},
    {"bmp_mid_pixels", "bmp/g/rgb24.bmp", cutTo(12000)},
    {"bmp_last_byte_missing", "bmp/g/rgb24.bmp", cutTo(-1)},
    {"bmp_in_palette", "bmp/g/pal8.bmp", cutTo(300)},
    {"rle_mid_data", "bmp/g/pal8rle.bmp", cutTo(4000)},
    {"rle_end_of_bitmap_missing", "bmp/g/pal8rle.bmp", cutTo(-2)},
    {"rle_run_past_row", "bmp/g/pal8rle.bmp", put8(1062, 200)},
    {"rle_top_down", "bmp/g/pal8rle.bmp", put32(22, quint32(-64))},
    {"not_bm", "bmp/g/rgb24.bmp", put8(1, 'A')},
    {"header_size_0", "bmp/g/rgb24.bmp", put32(14, 0)},
    {"header_size_39", "bmp/g/rgb24.bmp", put32(14, 39)},
    {"header_size_41", "bmp/g/rgb24.bmp", put32(14, 41)},
    {"header_size_huge", "bmp/g/rgb24.bmp", put32(14, 0xFFFFFFFF)},
    {"header_size_past_end", "bmp/g/rgb24.bmp", put32(14, 124)},
    {"planes_0", "bmp/g/rgb24.bmp", put16(26, 0)},
    {"bit_count_2", "bmp/g/rgb24.bmp", put16(28, 2)},
    {"bit_count_64", "bmp/g/rgb24.bmp", put16(28, 64)},
    {"rle8_with_24_bits", "bmp/g/rgb24.bmp", put32(30, 1)},
    {"embedded_jpeg", "bmp/g/rgb24.bmp", put32(30, 4)},
    {"unknown_compression", "bmp/g/rgb24.bmp", put32(30, 77)},
    {"negative_width", "bmp/g/rgb24.bmp", put32(18, quint32(-127))},
    {"height_most_negative", "bmp/g/rgb24.bmp", put32(22, 0x80000000u)},
    {"pixels_past_end", "bmp/g/rgb24.bmp", put32(10, 30000)},
    {"pixels_inside_header", "bmp/g/rgb24.bmp", put32(10, 20)},
    {"too_many_colours", "bmp/g/pal8.bmp", put32(46, 257)},
    // Whole RLE data under an absurd size is a picture too large to hold (BitmapSize tests);
    // cut, it is damaged, whatever size it claims.
    {"absurd_size_cut_data", "bmp/g/pal8rle.bmp",
     [](QByteArray &b) {
         // Width and height become 100000 each. The cut at 4000 then leaves 2938 bytes of the RLE
         // data that starts at 1062.
         testfiles::setU32(b, 18, 100000);
         testfiles::setU32(b, 22, 100000);
         b.truncate(4000);
     }},
    {"empty_ico", "ico/g/image-rs-smile.ico", cutTo(0)},
    {"ico_in_directory", "ico/g/image-rs-smile.ico", cutTo(5)},
    {"ico_in_entry", "ico/g/image-rs-smile.ico", cutTo(14)},
    {"ico_mid_image", "ico/g/image-rs-smile.ico", cutTo(400)},
    {"ico_last_byte_missing", "ico/g/image-rs-smile.ico", cutTo(-1)},
    {"ico_reserved_set", "ico/g/image-rs-smile.ico", put16(0, 1)},
    {"ico_cursor_type", "ico/g/image-rs-smile.ico", put16(2, 2)},
    {"ico_no_entries", "ico/g/image-rs-smile.ico", put16(4, 0)},
    {"ico_entries_past_end", "ico/g/image-rs-smile.ico", put16(4, 200)},
    {"ico_offset_past_end", "ico/g/image-rs-smile.ico", put32(6 + 12, 5000)},
    {"ico_offset_in_directory", "ico/g/image-rs-smile.ico", put32(6 + 12, 2)},
    {"ico_length_past_end", "ico/g/image-rs-smile.ico", put32(6 + 8, 2000)},
    {"ico_length_too_short", "ico/g/image-rs-smile.ico", put32(6 + 8, 400)},
    {"ico_dib_header_41", "ico/g/image-rs-smile.ico", put32(38, 41)},
    {"ico_dib_planes_2", "ico/g/image-rs-smile.ico", put16(38 + 12, 2)},
    {"ico_dib_bits_3", "ico/g/image-rs-smile.ico", put16(38 + 14, 3)},
    {"ico_dib_compressed", "ico/g/image-rs-smile.ico", put32(38 + 16, 1)},
    {"ico_dib_huge", "ico/g/image-rs-smile.ico", put32(38 + 4, 60000)},
    {"ico_second_entry_broken", "ico/g/image-rs-smile.ico", put32(782, 7)},
    {"ico_png_cut", "ico/g/image-rs-png_l8.ico", cutTo(40)},
    {"ico_png_huge", "ico/g/image-rs-png_l8.ico", put32(22 + 16, 0x00FFFFFF)},
    {"ico_png_chunk_past_entry", "ico/g/image-rs-png_l8.ico", put8(22 + 33, 0x7F)},
    {"ico_png_checksum_wrong", "ico/g/image-rs-png_l8.ico", put8(22 + 29, 0x55)},
    {"ico_png_end_missing", "ico/g/image-rs-png_l8.ico",
     [](QByteArray &b) {
         // Takes off the closing IEND chunk, which is 12 bytes long: length, type and checksum,
         // with no data. The length in the first directory entry, at 6 + 8, shrinks by the same
         // 12; otherwise the entry would reach past the end of the file and that alone could
         // explain the refusal.
         b.truncate(b.size() - 12);
         testfiles::setU32(b, 6 + 8, testfiles::u32(b, 6 + 8) - 12);
     }},
};

INSTANTIATE_TEST_SUITE_P(Mutations, DamagedFile, testing::ValuesIn(DamageCases));

TEST(BitmapSize, ZeroWidthOrHeightLoadsAsAnEmptyPicture)
{
    // Offset 18 holds the width and 22 the height. The other one keeps its value, so the sizes
    // must come out as 0 x 64 and 127 x 0, without an error.
    for (const qsizetype field : {18, 22}) {
        QByteArray bytes = readCorpus(QStringLiteral("bmp/g/rgb24.bmp"));
        testfiles::setU32(bytes, field, 0);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("zero.bmp")), bytes);
        const Picture picture = loadPictureFile(dir.filePath(QStringLiteral("zero.bmp")));
        EXPECT_EQ(picture.size, field == 18 ? QSize(0, 64) : QSize(127, 0));
        EXPECT_TRUE(picture.image.isNull());
    }
}

TEST(BitmapPixels, TopDownRowsMatchBottomUp)
{
    // The two files store their rows in opposite order, so equal images show that the loader turns
    // both the same way up.
    const Picture bottomUp = loadPictureFile(corpusPath(QStringLiteral("bmp/g/pal8.bmp")));
    const Picture topDown = loadPictureFile(corpusPath(QStringLiteral("bmp/g/pal8topdown.bmp")));
    EXPECT_EQ(bottomUp.image.convertToFormat(QImage::Format_RGB32),
              topDown.image.convertToFormat(QImage::Format_RGB32));
}

// The largest difference of any red, green or blue value, with alpha left out: (255, 0, 0) against
// (251, 2, 0) gives 4. It walks the size of `a`, so `b` must be at least as large.
int largestChannelDifference(const QImage &a, const QImage &b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// The suite draws one picture in many encodings; each must match the plain one within half a
// step of its narrowest channel (5 bits: 4, 6 bits: 2, 7 bits: 1).
TEST(BitmapPixels, EveryEncodingShowsTheSamePicture)
{
    // File, reference and the difference allowed per channel. Five bits have 31 steps over 0 to
    // 255, about 8.2 each, so rounding is off by about 4 at most. A tolerance of 0 demands the
    // same colours exactly.
    const std::tuple<const char *, const char *, int> cases[] = {
        {"bmp/g/rgb32bfdef.bmp", "bmp/g/rgb32.bmp", 0},   {"bmp/g/rgb32bf.bmp", "bmp/g/rgb32.bmp", 0},
        {"bmp/q/rgb32-111110.bmp", "bmp/g/rgb24.bmp", 1}, {"bmp/g/rgb16bfdef.bmp", "bmp/g/rgb24.bmp", 4},
        {"bmp/g/rgb16-565.bmp", "bmp/g/rgb24.bmp", 4},    {"bmp/g/rgb16.bmp", "bmp/g/rgb24.bmp", 4},
        {"bmp/q/rgb32-7187.bmp", "bmp/g/rgb24.bmp", 1},   {"bmp/g/rgb16-565pal.bmp", "bmp/g/rgb24.bmp", 4},
        {"bmp/g/pal8rle.bmp", "bmp/g/pal8.bmp", 0},       {"bmp/g/pal4rle.bmp", "bmp/g/pal4.bmp", 0},
        {"bmp/g/pal8os2.bmp", "bmp/g/pal8.bmp", 0},       {"bmp/g/pal8v5.bmp", "bmp/g/pal8.bmp", 0},
    };
    for (const auto &[file, reference, tolerance] : cases) {
        const QImage image = loadPictureFile(corpusPath(QString::fromLatin1(file))).image;
        const QImage expected = loadPictureFile(corpusPath(QString::fromLatin1(reference))).image;
        // Must stop the test here, because the comparison reads both images at the same
        // coordinates.
        ASSERT_EQ(image.size(), expected.size()) << file;
        EXPECT_LE(largestChannelDifference(image, expected), tolerance) << file;
    }
}

TEST(BitmapPixels, AlphaInABitmapIsIgnoredAsWindowsBlitsIt)
{
    const Picture picture = loadPictureFile(corpusPath(QStringLiteral("bmp/q/rgba32-1.bmp")));
    // Tests the image's format, not its pixels: an ARGB32 image would fail even if every pixel
    // were opaque.
    EXPECT_FALSE(picture.image.hasAlphaChannel());
}

} // namespace
} // namespace novu
