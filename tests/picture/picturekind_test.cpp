// The kind a file's leading bytes show: every loadable corpus picture shows its own, and heads
// built by hand show where each signature ends.
#include "picture/pictureloader.h"

#include "picturetestfiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace novu {
namespace {

using namespace testfiles;

struct KindCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char *name;
    QByteArray head;
    // Empty when the bytes must show no kind.
    const char *kind;
};

void PrintTo(const KindCase &row, std::ostream *out)
{
    *out << row.name;
}

// The shortest head that shows an enhanced metafile: a little-endian 1 at the start and " EMF" at
// bytes 40 to 43. The mark ends at the last of the 44 bytes, so chopping one byte off already
// breaks it.
QByteArray enhancedHead()
{
    QByteArray bytes(44, '\0');
    setU32(bytes, 0, 1);
    bytes.replace(40, 4, " EMF");
    return bytes;
}

// Three little-endian 16-bit fields, six bytes in all: metafileHead(1, 9, 0x0300) gives 01 00 09
// 00 00 03. The cases change one field at a time from a head that is recognised.
QByteArray metafileHead(quint16 type, quint16 words, quint16 version)
{
    QByteArray bytes(6, '\0');
    setU16(bytes, 0, type);
    setU16(bytes, 2, words);
    setU16(bytes, 4, version);
    return bytes;
}

class PictureKindTest : public testing::TestWithParam<KindCase>
{ };

TEST_P(PictureKindTest, IsWhatTheSignatureShows)
{
    EXPECT_EQ(pictureKindOf(GetParam().head), QString::fromLatin1(GetParam().kind));
}

// Heads with zero bytes are given their length, since a QByteArray made from a plain literal ends
// at the first zero: "\0\0\1\0" would be empty.
INSTANTIATE_TEST_SUITE_P(Heads, PictureKindTest,
                         testing::Values(KindCase{"Bitmap", "BM", "bmp"}, KindCase{"BitmapLowerCase", "bm", ""},
                                         KindCase{"Icon", QByteArray("\0\0\1\0", 4), "ico"},
                                         KindCase{"Cursor", QByteArray("\0\0\2\0", 4), ""},
                                         KindCase{"IconCutShort", QByteArray("\0\0\1", 3), ""},
                                         KindCase{"EnhancedMetafile", enhancedHead(), "emf"},
                                         KindCase{"EnhancedMetafileCutShort", enhancedHead().chopped(1), ""},
                                         KindCase{"EnhancedMetafileWrongType",
                                                  [] {
                                                      QByteArray b = enhancedHead();
                                                      // Only the first field changes and the " EMF" mark
                                                      // stays, so the mark alone must not be enough.
                                                      b[0] = 2;
                                                      return b;
                                                  }(),
                                                  ""},
                                         KindCase{"PlaceableMetafile", QByteArray("\xD7\xCD\xC6\x9A", 4), "wmf"},
                                         KindCase{"MetafileOnDisk", metafileHead(2, 9, 0x0300), "wmf"},
                                         KindCase{"MetafileInMemory", metafileHead(1, 9, 0x0100), "wmf"},
                                         KindCase{"MetafileOtherVersion", metafileHead(1, 9, 0x0200), ""},
                                         KindCase{"MetafileOtherHeaderSize", metafileHead(1, 8, 0x0300), ""},
                                         KindCase{"MetafileCutShort", metafileHead(1, 9, 0x0300).chopped(1), ""},
                                         KindCase{"Empty", QByteArray(), ""}, KindCase{"Text", "hello", ""}),
                         [](const testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

// The loader picks by extension; a loadable file of each kind also shows that kind.
TEST(PictureKind, EveryLoadableCorpusPictureShowsItsKind)
{
    QFile manifest(corpusPath(QStringLiteral("manifest.tsv")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly)) << manifest.fileName().toStdString();
    int seen = 0;
    while (!manifest.atEnd()) {
        // Only rows that must load are checked. Those that may be refused, or must be, can have
        // damaged leading bytes.
        const QList<QByteArray> cells = manifest.readLine().trimmed().split('\t');
        if (cells.size() < 4 || cells[0].startsWith('#') || cells[3] != "load")
            continue;
        const QString path = QString::fromUtf8(cells[0]);
        // Passes the whole file, not just a head. A corpus file that cannot be read gives empty
        // bytes, which show no kind, and so fails here.
        EXPECT_EQ(pictureKindOf(readCorpus(path)), QString::fromUtf8(cells[1])) << path.toStdString();
        ++seen;
    }
    // Keeps the test from passing when the manifest yields few rows or none.
    EXPECT_GT(seen, 50);
}

} // namespace
} // namespace novu
