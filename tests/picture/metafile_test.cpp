// Enhanced metafiles and metafiles: the corpus files load at their sizes and draw something,
// damaged copies are refused, and hand-built files draw a rectangle exactly where the map
// mode, window and viewport put it.

#include "metafilebuilder.h"
#include "picture/metafile.h"
#include "picture/pictureerrors.h"
#include "skin/errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QtEndian>

#include <functional>
#include <vector>

using namespace novu;
using namespace novu::metafile;
using namespace novu::testfiles;

namespace {

QString corpusPath(const QString &relative)
{
    // The macro must be a string literal, since it is joined to the slash at compile time.
    return QStringLiteral(NOVU_CORPUS_DIR "/") + relative;
}

QByteArray readCorpus(const QString &relative)
{
    QFile file(corpusPath(relative));
    // A missing file comes back as empty bytes, not as an error, so a test has to notice that
    // itself.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool isEmf(const QString &path)
{
    // The name alone picks the loader and the expected error. A damaged copy therefore keeps the
    // kind of its original even when its signature is gone.
    return path.endsWith(QLatin1String(".emf"));
}

Picture load(const QString &path, const QByteArray &bytes)
{
    return isEmf(path) ? loadEnhancedMetafile(bytes) : loadWindowsMetafile(bytes);
}

QString kindError(const QString &path)
{
    return isEmf(path) ? pictureerrors::invalidEnhancedMetafile() : pictureerrors::invalidMetafile();
}

/// Loads and reports the error text, or an empty text on success.
QString loadError(const QString &path, const QByteArray &bytes)
{
    // Only PictureError counts as a refusal. An exception of another type leaves this function and
    // fails the calling test.
    try {
        load(path, bytes);
        return QString();
    } catch (const PictureError &e) {
        return e.text();
    }
}

qsizetype nonWhitePixels(const QImage &image)
{
    // Alpha is masked out before the comparison, so a transparent black pixel counts as drawn. A
    // null image has no rows and gives 0.
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                ++count;
    return count;
}

struct ManifestRow
{
    QString path;
    QString expect;
    int width = -1; // -1: not stated
    int height = -1;
};

std::vector<ManifestRow> metafileRows()
{
    std::vector<ManifestRow> rows;
    QFile file(corpusPath(QStringLiteral("manifest.tsv")));
    // Without the manifest the list is empty, which the row count check in EveryRowBehavesAsListed
    // turns into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    while (!file.atEnd()) {
        // Trimming also removes tabs at the end of a line, so empty last cells disappear and the
        // number of cells varies. That is why the sizes are checked before cells are read.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Cell 0 is the path, 1 the kind, 3 the expected outcome, and 4 and 5 the width and
        // height. Rows of other kinds are skipped.
        if (cells.size() < 4 || (cells[1] != QLatin1String("emf") && cells[1] != QLatin1String("wmf")))
            continue;
        ManifestRow row{cells[0], cells[3]};
        bool ok = false;
        // toInt gives 0 for text that is not a number, so the comparison alone would accept it; ok
        // must be tested too, and after the call that sets it. A cell holding "-" thus leaves both
        // sizes at -1.
        if (cells.size() > 5 && cells[4].toInt(&ok) >= 0 && ok) {
            row.width = cells[4].toInt();
            row.height = cells[5].toInt();
        }
        rows.push_back(row);
    }
    return rows;
}

// ---- The corpus ----------------------------------------------------------------------------

TEST(MetafileCorpus, EveryRowBehavesAsListed)
{
    const std::vector<ManifestRow> rows = metafileRows();
    // Keeps the test from passing on an unread or shortened manifest, where the loop would have
    // little or nothing to check.
    ASSERT_GE(rows.size(), 45u);
    const QString pngDir = qEnvironmentVariable("NOVU_METAFILE_PNG_DIR"); // for looking at them by eye
    for (const ManifestRow &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const QByteArray bytes = readCorpus(row.path);
        // An unreadable file must stop here: a row marked "refuse" would otherwise pass on empty
        // bytes, which both loaders are expected to refuse.
        ASSERT_FALSE(bytes.isEmpty());
        if (row.expect == QLatin1String("refuse")) {
            EXPECT_EQ(loadError(row.path, bytes), kindError(row.path));
            continue;
        }
        if (row.expect != QLatin1String("load")) {
            const QString error = loadError(row.path, bytes); // either way, but only the kind's error
            EXPECT_TRUE(error.isEmpty() || error == kindError(row.path)) << error.toStdString();
            continue;
        }
        Picture picture;
        ASSERT_NO_THROW(picture = load(row.path, bytes));
        // Rows without a stated size only have to load without throwing.
        if (row.width >= 0) {
            EXPECT_NEAR(picture.size.width(), row.width, 1);
            // One pixel of difference is allowed for rounding from physical units, but the image
            // must match the reported size exactly.
            EXPECT_NEAR(picture.size.height(), row.height, 1);
            EXPECT_EQ(picture.image.size(), picture.size);
        }
        // Nothing is written unless the variable is set. The name drops the folder, so files of
        // the same name in different folders overwrite each other.
        if (!pngDir.isEmpty() && !picture.image.isNull())
            picture.image.save(pngDir + QLatin1Char('/') + QFileInfo(row.path).fileName() + QLatin1String(".png"));
    }
}

TEST(MetafileCorpus, PicturesWithoutAStatedSizeTakeTheirWindowExtent)
{
    // A metafile without a placeable header gets its first window extent in pixels; one that
    // sets none states no size at all, and the preview keeps its own.
    EXPECT_EQ(loadWindowsMetafile(readCorpus(QStringLiteral("wmf/g/poi-testException2.doc-2.wmf"))).size,
              QSize(443, 182));
    const Picture none = loadWindowsMetafile(readCorpus(QStringLiteral("wmf/g/libwmf-text.wmf")));
    EXPECT_EQ(none.size, QSize(0, 0));
    EXPECT_TRUE(none.image.isNull());
}

TEST(MetafileCorpus, DrawingsAreNotBlank)
{
    // clang-format off
    const char *files[] = {
        "emf/g/libemf2svg-test-008.emf", "emf/g/libemf2svg-test-023.emf", "emf/g/libemf2svg-test-153.emf",
        "emf/g/libemf2svg-test-166.emf", "emf/g/libuemf-test_libuemf_ref.emf", "emf/g/libgdiplus-test.emf",
        "emf/g/libuemf-test_mm_himetric_ref.emf", "emf/g/pillow-drawing.emf", "wmf/g/libgdiplus-test.wmf",
        "wmf/g/libwmf-arrow01.wmf", "wmf/g/libwmf-fulltest.wmf", "wmf/g/rtfjs-bm0.wmf",
        "wmf/g/wmfjs-ellipse.wmf", "wmf/g/poi-testException2.doc-2.wmf",
    };
    // clang-format on
    for (const char *file : files) {
        SCOPED_TRACE(file);
        const QString path = QString::fromLatin1(file);
        const Picture picture = load(path, readCorpus(path));
        // More than half a percent of the pixels must be drawn: for 96 x 96 that is over 9216 /
        // 200 = 46. A null image fails as well, since 0 is not greater than 0.
        EXPECT_GT(nonWhitePixels(picture.image), picture.image.width() * picture.image.height() / 200);
    }
}

// ---- Damaged copies of good files ----------------------------------------------------------

quint32 get32(const QByteArray &b, qsizetype at)
{
    // These helpers do no bounds check, so the caller must keep the offset and the bytes after it
    // inside the array.
    return qFromLittleEndian<quint32>(b.constData() + at);
}
void put32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put16(QByteArray &b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

/// Offsets of an enhanced metafile's records, EMR_EOF last.
std::vector<qsizetype> emfRecords(const QByteArray &b)
{
    std::vector<qsizetype> offsets;
    // The bound keeps type and size, 4 bytes each, readable. Record type 14 ends the walk, and so
    // does a size of 0, which would otherwise repeat the same offset for ever.
    for (qsizetype at = 0; at + 8 <= b.size(); at += get32(b, at + 4)) {
        offsets.push_back(at);
        if (get32(b, at) == 14 || get32(b, at + 4) == 0)
            break;
    }
    return offsets;
}

/// Offsets of a metafile's records after the headers, the end record last.
std::vector<qsizetype> wmfRecords(const QByteArray &b)
{
    std::vector<qsizetype> offsets;
    // Starts after the 22-byte placeable header and the 18-byte file header, so it suits only
    // files that have both. Sizes count 16-bit words, hence the doubling: a size of 5 moves on 10
    // bytes.
    for (qsizetype at = 22 + 18; at + 6 <= b.size(); at += 2 * qsizetype(get32(b, at))) {
        offsets.push_back(at);
        if (qFromLittleEndian<quint16>(b.constData() + at + 4) == 0 || get32(b, at) == 0)
            break;
    }
    return offsets;
}

struct Mutation
{
    const char *name;
    const char *file;
    // Edits the bytes in place. It may index records without checking, because the test first
    // makes sure that the untouched sample loads.
    std::function<void(QByteArray &)> change;
};

void PrintTo(const Mutation &row, std::ostream *os)
{
    *os << row.name;
}

class MetafileMutation : public testing::TestWithParam<Mutation>
{ };

TEST_P(MetafileMutation, IsRefusedWithTheKindsError)
{
    const QString path = QString::fromLatin1(GetParam().file);
    QByteArray bytes = readCorpus(path);
    // Guards the mutations too: a missing sample reads as empty bytes and is refused here, before
    // a change looks up records that are not there.
    ASSERT_EQ(loadError(path, bytes), QString()); // the original loads
    GetParam().change(bytes);
    // The exact text is compared, so a refusal with the other kind's message fails.
    EXPECT_EQ(loadError(path, bytes), kindError(path));
}

const char *const EmfSample = "emf/g/libemf2svg-test-025.emf"; // Polygon16 and Polyline16
const char *const WmfSample = "wmf/g/libgdiplus-test.wmf";     // polygons and poly-polygons

/// The first record of the type.
qsizetype firstEmf(const QByteArray &b, quint32 type)
{
    // Walks the records from the start on each call, so it must run before a change that breaks
    // the sizes on the way. The result is -1 when the type does not occur, which callers here do
    // not expect from their samples.
    for (qsizetype at : emfRecords(b))
        if (get32(b, at) == type)
            return at;
    return -1;
}

qsizetype firstWmf(const QByteArray &b, quint16 function)
{
    // The function number follows the 4-byte size, hence the 4.
    for (qsizetype at : wmfRecords(b))
        if (qFromLittleEndian<quint16>(b.constData() + at + 4) == function)
            return at;
    return -1;
}

// Each row spoils one aspect of a sample. Enhanced metafile offsets are in its header: 4 is the
// header size, 24 to 39 the frame, 40 the signature, 48 the file size and 60 the description's
// length. In the other kind 22, 24 and 26 are the type, size and version that follow the placeable
// header.
const Mutation Mutations[] = {
    {"EmfEmpty", EmfSample, [](QByteArray &b) { b.clear(); }},
    {"EmfCutInHeader", EmfSample, [](QByteArray &b) { b.truncate(60); }},
    {"EmfCutInMiddle", EmfSample, [](QByteArray &b) { b.truncate(b.size() / 2); }},
    {"EmfCutBeforeEof", EmfSample,
     [](QByteArray &b) {
         b.truncate(emfRecords(b).back());
         // The stated file size is brought into line with the cut, so that the missing end record
         // causes the refusal and not a length mismatch, which EmfFileShorterThanStated covers.
         put32(b, 48, quint32(b.size()));
     }},
    {"EmfNoEofRecord", EmfSample,
     [](QByteArray &b) {
         // The offset is looked up before the type changes, as the walk recognises the end record
         // by that type.
         const qsizetype eof = emfRecords(b).back();
         put32(b, eof, 10);
     }},
    {"EmfWrongSignature", EmfSample, [](QByteArray &b) { b[40] = 'X'; }},
    {"EmfHeaderTooSmall", EmfSample, [](QByteArray &b) { put32(b, 4, 84); }},
    {"EmfHeaderPastEnd", EmfSample, [](QByteArray &b) { put32(b, 4, quint32(b.size() + 4)); }},
    {"EmfNotFirstHeader", EmfSample, [](QByteArray &b) { put32(b, 0, 2); }},
    {"EmfRecordSizeZero", EmfSample, [](QByteArray &b) { put32(b, emfRecords(b)[3] + 4, 0); }},
    {"EmfRecordSizeOdd", EmfSample,
     [](QByteArray &b) { put32(b, emfRecords(b)[3] + 4, get32(b, emfRecords(b)[3] + 4) + 2); }},
    {"EmfRecordPastEnd", EmfSample, [](QByteArray &b) { put32(b, emfRecords(b)[3] + 4, 0xFFFF0128); }},
    {"EmfRecordBelowMinimum", EmfSample,
     [](QByteArray &b) {
         const qsizetype at = firstEmf(b, 86);
         // Only the type changes. The polygon's record keeps its length, which is too short for
         // the fixed part of a type 84 record.
         put32(b, at, 84);
     }},
    {"EmfAbsurdPointCount", EmfSample, [](QByteArray &b) { put32(b, firstEmf(b, 86) + 24, 0x95000005); }},
    {"EmfPointCountOneTooMany", EmfSample,
     [](QByteArray &b) {
         const qsizetype at = firstEmf(b, 86);
         // The points start at 28 and take 4 bytes each. A 48-byte record has room for (48 - 28) /
         // 4 = 5, so 6 is written, and the last point would lie just past the record.
         put32(b, at + 24, (get32(b, at + 4) - 28) / 4 + 1);
     }},
    {"EmfFileShorterThanStated", EmfSample, [](QByteArray &b) { put32(b, 48, quint32(b.size() + 8)); }},
    {"EmfZeroAreaFrame", EmfSample, [](QByteArray &b) { put32(b, 32, get32(b, 24)); }},
    {"EmfInvertedFrame", EmfSample, [](QByteArray &b) { put32(b, 36, 0xFFFFFF00); }},
    {"EmfDescriptionPastHeader", EmfSample, [](QByteArray &b) { put32(b, 60, 0x8000001F); }},
    {"WmfEmpty", WmfSample, [](QByteArray &b) { b.clear(); }},
    {"WmfCutInPlaceable", WmfSample, [](QByteArray &b) { b.truncate(10); }},
    {"WmfCutInHeader", WmfSample, [](QByteArray &b) { b.truncate(30); }},
    {"WmfCutInMiddle", WmfSample, [](QByteArray &b) { b.truncate(b.size() / 2); }},
    {"WmfCutBeforeEnd", WmfSample, [](QByteArray &b) { b.truncate(wmfRecords(b).back()); }},
    {"WmfPlaceableKeyCleared", WmfSample, [](QByteArray &b) { put32(b, 0, 0); }},
    {"WmfZeroUnitsPerInch", WmfSample,
     [](QByteArray &b) {
         put16(b, 14, 0);
         put16(
             b, 20,
             quint16(qFromLittleEndian<quint16>(b.constData() + 20) ^ qFromLittleEndian<quint16>(b.constData() + 14)));
     }},
    {"WmfHeaderSizeNot9", WmfSample, [](QByteArray &b) { put16(b, 24, 10); }},
    {"WmfWrongVersion", WmfSample, [](QByteArray &b) { put16(b, 26, 0x0200); }},
    {"WmfWrongType", WmfSample, [](QByteArray &b) { put16(b, 22, 3); }},
    {"WmfRecordSizeZero", WmfSample, [](QByteArray &b) { put32(b, wmfRecords(b)[2], 0); }},
    {"WmfRecordSizeTwo", WmfSample, [](QByteArray &b) { put32(b, wmfRecords(b)[2], 2); }},
    {"WmfRecordPastEnd", WmfSample, [](QByteArray &b) { put32(b, wmfRecords(b)[2], 4849692); }},
    {"WmfNoEndRecord", WmfSample, [](QByteArray &b) { put16(b, wmfRecords(b).back() + 4, 0x001E); }},
    {"WmfAbsurdPolygonCount", WmfSample, [](QByteArray &b) { put16(b, firstWmf(b, 0x0538) + 8, 0xFFFF); }},
    {"WmfPolygonCountOneTooMany", WmfSample,
     [](QByteArray &b) {
         const qsizetype at = firstWmf(b, 0x0324);
         // The size is in words; 8 bytes go to size, function and count, and each point takes 4. A
         // record of 14 words, 28 bytes, holds 5 points, so 6 is written.
         put16(b, at + 6, quint16((get32(b, at) * 2 - 8) / 4 + 1));
     }},
};

// No name generator is given, so the tests are numbered; PrintTo puts the row's name beside the
// number.
INSTANTIATE_TEST_SUITE_P(Damaged, MetafileMutation, testing::ValuesIn(Mutations));

// A placeable header's wrong checksum is ignored, as other readers ignore it: the file draws as
// with the right one.
TEST(MetafileDamage, APlaceableHeadersWrongChecksumIsIgnored)
{
    const QByteArray good = readCorpus(QString::fromLatin1(WmfSample));
    ASSERT_FALSE(good.isEmpty());
    QByteArray broken = good;
    // Byte 20 is the low byte of the checksum. Flipping one bit is sure to make a correct sum
    // wrong and touches no other field.
    broken[20] = char(broken[20] ^ 1);
    Picture picture;
    ASSERT_NO_THROW(picture = loadWindowsMetafile(broken));
    EXPECT_EQ(picture.size, loadWindowsMetafile(good).size);
    EXPECT_EQ(picture.image, loadWindowsMetafile(good).image);
}

TEST(MetafileDamage, EveryTruncationIsRefusedAndNoneCrashes)
{
    for (const char *file : {EmfSample, WmfSample, "emf/g/libgdiplus-test.emf", "wmf/g/rtfjs-bm0.wmf"}) {
        const QString path = QString::fromLatin1(file);
        const QByteArray bytes = readCorpus(path);
        // About a hundred cuts spread over the file, starting with 0 bytes. The minimum step of 1
        // keeps the loop moving for files under 97 bytes, and the whole file is never among the
        // cuts.
        for (qsizetype cut = 0; cut < bytes.size(); cut += std::max<qsizetype>(1, bytes.size() / 97)) {
            SCOPED_TRACE(cut);
            EXPECT_EQ(loadError(path, bytes.left(cut)), kindError(path));
        }
    }
}

TEST(MetafileDamage, EveryFlippedByteLoadsOrGivesTheKindsError)
{
    for (const char *file : {EmfSample, WmfSample, "emf/g/libemf2svg-test-166.emf", "wmf/g/libwmf-fulltest.wmf"}) {
        const QString path = QString::fromLatin1(file);
        const QByteArray good = readCorpus(path);
        for (qsizetype at = 0; at < good.size(); at += std::max<qsizetype>(1, good.size() / 300)) {
            // A fresh copy each time, so exactly one byte is wrong, with all eight bits inverted.
            QByteArray bytes = good;
            bytes[at] = char(~bytes[at]);
            const QString error = loadError(path, bytes);
            // Loading is allowed because a changed colour or coordinate can still make a valid
            // file. What must not happen is a crash, another exception or another message.
            EXPECT_TRUE(error.isEmpty() || error == kindError(path)) << at;
        }
    }
}

// ---- Hand-built files ----------------------------------------------------------------------

struct EmfCase
{
    const char *name;
    // Played in this order before the rectangle is drawn.
    std::vector<std::pair<EmfRecord, std::vector<qint32>>> setup; // map mode, window, viewport records
    // Built from two points, because right() and bottom() then return the second point unchanged;
    // given as a width of 127, right() would be 126.
    QRect box;                                                    // the rectangle, in logical units
    // Given as position and width, unlike box: QRect(0, 0, 48, 48) covers pixels 0 to 47.
    QRect expected;                                               // where it lands, in image pixels (96 x 96 image)
};

void PrintTo(const EmfCase &row, std::ostream *os)
{
    *os << row.name;
}

/// A 96 x 96 picture (one inch: 25.4 mm at 10 device pixels a millimetre) that fills `box`
/// red with a null pen, after the setup records.
QByteArray emfWithRectangle(const EmfCase &c)
{
    EmfBuilder emf;
    for (const auto &[type, values] : c.setup)
        emf.add(type, values);
    // Without the null pen an outline would be drawn in the default black and count as wrong
    // pixels. Handle 1 is the first usable one, as 0 stands for the metafile itself.
    emf.solidBrush(1, qRgb(255, 0, 0)).selectObject(1).selectStock(StockObject::NullPen);
    emf.add(EmfRecord::Rectangle, {c.box.left(), c.box.top(), c.box.right(), c.box.bottom()});
    return emf.bytes();
}

void expectRedExactly(const QImage &image, const QRect &expected)
{
    // Returns from this helper only, not from the calling test, but it does so before pixels
    // outside a smaller image are read.
    ASSERT_EQ(image.size(), QSize(96, 96));
    // Counted and checked once, so a misplaced rectangle gives one failure and not thousands.
    int wrong = 0;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            // One pixel of slack at the edges, where rounding may go either way.
            const bool inside = expected.adjusted(1, 1, -1, -1).contains(x, y);
            // For QRect(24, 24, 48, 48) pixels 25 to 70 must be red and those below 23 or above 72
            // white; 23, 24, 71 and 72 may be either.
            const bool outside = !expected.adjusted(-1, -1, 1, 1).contains(x, y);
            const QRgb p = image.pixel(x, y) & 0xffffff;
            if ((inside && p != 0xff0000) || (outside && p != 0xffffff))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class EmfMapping : public testing::TestWithParam<EmfCase>
{ };

// The flipped case, traced: with window origin 100 and extent -100, y = 50 maps to (50 - 100) /
// -100 * 254 = 127 device pixels, which is image row 48, and y = 0 maps to 254, row 96. The box
// therefore fills the lower half.
TEST_P(EmfMapping, RectangleLandsWhereTheMappingPutsIt)
{
    const Picture picture = loadEnhancedMetafile(emfWithRectangle(GetParam()));
    EXPECT_EQ(picture.size, QSize(96, 96));
    expectRedExactly(picture.image, GetParam().expected);
}

// One inch is 254 device pixels and 96 image pixels.
const EmfCase EmfCases[] = {
    {"Text", {}, QRect(QPoint(0, 0), QPoint(127, 127)), QRect(0, 0, 48, 48)},
    {"TextViewportOrigin",
     {{EmfRecord::SetViewportOrgEx, {127, 0}}},
     QRect(QPoint(0, 0), QPoint(127, 254)),
     QRect(48, 0, 48, 96)},
    {"Anisotropic",
     {{EmfRecord::SetMapMode, {MapAnisotropic}},
      {EmfRecord::SetWindowExtEx, {100, 100}},
      {EmfRecord::SetViewportExtEx, {254, 254}}},
     QRect(QPoint(25, 25), QPoint(75, 75)),
     QRect(24, 24, 48, 48)},
    {"AnisotropicWindowOrigin",
     {{EmfRecord::SetMapMode, {MapAnisotropic}},
      {EmfRecord::SetWindowOrgEx, {50, 0}},
      {EmfRecord::SetWindowExtEx, {100, 100}},
      {EmfRecord::SetViewportExtEx, {254, 254}}},
     QRect(QPoint(50, 0), QPoint(100, 50)),
     QRect(0, 0, 48, 48)},
    {"AnisotropicFlipped",
     {{EmfRecord::SetMapMode, {MapAnisotropic}},
      {EmfRecord::SetWindowOrgEx, {0, 100}},
      {EmfRecord::SetWindowExtEx, {100, -100}},
      {EmfRecord::SetViewportExtEx, {254, 254}}},
     QRect(QPoint(0, 0), QPoint(50, 50)),
     QRect(0, 48, 48, 48)},
    {"Isotropic",
     {{EmfRecord::SetMapMode, {MapIsotropic}},
      {EmfRecord::SetWindowExtEx, {100, 100}},
      {EmfRecord::SetViewportExtEx, {254, 508}}},
     QRect(QPoint(0, 0), QPoint(50, 50)),
     QRect(0, 0, 48, 48)},
    {"Himetric",
     {{EmfRecord::SetMapMode, {MapHiMetric}}},
     QRect(QPoint(0, -1270), QPoint(1270, 0)),
     QRect(0, 0, 48, 48)},
    {"WorldScale",
     {{EmfRecord::SetWorldTransform, {0x40000000, 0, 0, 0x40000000, 0, 0}}},
     QRect(QPoint(0, 0), QPoint(63, 63)),
     QRect(0, 0, 48, 48)}, // floats 2.0: the world transform doubles
};

// Two rows need more than a ratio. Isotropic has a 254 x 508 viewport that must shrink to 254 x
// 254, so 50 units give 48 pixels both ways. Himetric counts hundredths of a millimetre with y
// upwards, so 1270 is 12.7 mm or 48 pixels, and the box needs negative y to land in the picture.
INSTANTIATE_TEST_SUITE_P(Mapping, EmfMapping, testing::ValuesIn(EmfCases));

struct DibPixelCase
{
    const char *name;
    // 0 means plain 5-5-5 pixels, 3 means that the masks say where the channels are.
    quint32 compression;
    std::vector<quint32> masks; // after the 40-byte header, for BITFIELDS
    quint16 pixel;              // one 16-bit pixel
    QRgb expected;
};

void PrintTo(const DibPixelCase &row, std::ostream *os)
{
    *os << row.name;
}

/// The 96 x 96 picture of emfWithRectangle, filled by StretchDIBits from a 1 x 1 16-bit bitmap.
QByteArray emfWithOnePixelDib(const DibPixelCase &c)
{
    // The masks directly follow the header, in the order red, green, blue. With compression 0 the
    // list is empty and the header stands alone.
    LeBytes info;
    info.append(dibInfoHeader(1, 1, 16, c.compression));
    for (quint32 mask : c.masks)
        info.u32(mask);
    LeBytes bits;
    bits.u16(c.pixel).u16(0); // the pixel, its row padded to 4 bytes
    // The target is 254 device pixels each way, the whole picture, so the single source pixel is
    // stretched over all of it.
    return EmfBuilder().stretchDiBits(QRect(0, 0, 254, 254), QSize(1, 1), info.bytes(), bits.bytes()).bytes();
}

class EmfDibPixel : public testing::TestWithParam<DibPixelCase>
{ };

// A bitmap inside a metafile is decoded as the same bitmap on its own: each channel scaled to
// its full 8 bits (pure red 5-5-5 is 255, not 248).
TEST_P(EmfDibPixel, DrawsTheColourTheBitmapLoaderDecodes)
{
    const Picture picture = loadEnhancedMetafile(emfWithOnePixelDib(GetParam()));
    ASSERT_EQ(picture.image.size(), QSize(96, 96));
    // The centre is far from the edges, so rounding there cannot affect it. The comparison is
    // exact: a loader that only shifted 31 left by 3 would give 248 and fail.
    EXPECT_EQ(picture.image.pixel(48, 48) & 0xffffff, GetParam().expected & 0xffffff);
}

// Both pixels have one channel full and the others 0: 0x7C00 is red 31 of 31, and 0x07E0 is green
// 63 of 63 under the 5-6-5 masks.
const DibPixelCase DibPixelCases[] = {
    {"Rgb555Red", 0, {}, 0x7C00, qRgb(255, 0, 0)},
    {"Bitfields565Green", 3, {0xF800, 0x07E0, 0x001F}, 0x07E0, qRgb(0, 255, 0)},
};

INSTANTIATE_TEST_SUITE_P(Pixels, EmfDibPixel, testing::ValuesIn(DibPixelCases));

struct WmfCase
{
    const char *name;
    QPoint windowOrg;
    QSize windowExt;
    QRect box;
    QRect expected;
};

void PrintTo(const WmfCase &row, std::ostream *os)
{
    *os << row.name;
}

/// A placeable 96 x 96 metafile (1000 units an inch) that fills `box` red with a null pen.
QByteArray wmfWithRectangle(const WmfCase &c)
{
    // 1000 units at 1000 an inch make one inch, 96 pixels.
    WmfBuilder wmf(WmfHeader{QSize(1000, 1000), 1000, 2});
    // Parameters are stored last one first in this format, so y comes before x, height before
    // width, and the rectangle is bottom, right, top, left. Coordinates must fit in 16 bits.
    wmf.add(WmfRecord::SetWindowOrg, {qint16(c.windowOrg.y()), qint16(c.windowOrg.x())});
    wmf.add(WmfRecord::SetWindowExt, {qint16(c.windowExt.height()), qint16(c.windowExt.width())});
    // The colour takes two words: 0x00FF has red in its low byte and green in its high byte, and
    // the next word holds blue. An object gets the lowest free number when created, so swapping
    // the brush and pen lines would also swap 0 and 1.
    wmf.add(WmfRecord::CreateBrushIndirect, {qint16(BrushSolid), 0x00FF, 0x0000, 0}).selectObject(0); // red: #0
    wmf.add(WmfRecord::CreatePenIndirect, {qint16(PenNull), 0, 0, 0, 0}).selectObject(1);             // #1
    wmf.add(WmfRecord::Rectangle,
            {qint16(c.box.bottom()), qint16(c.box.right()), qint16(c.box.top()), qint16(c.box.left())});
    return wmf.bytes();
}

class WmfMapping : public testing::TestWithParam<WmfCase>
{ };

// HalfWindow shows that the window extent sets the scale: 250 of 500 units is half the picture, 48
// pixels, although the header's box is 1000 units wide.
TEST_P(WmfMapping, RectangleLandsWhereTheWindowPutsIt)
{
    const Picture picture = loadWindowsMetafile(wmfWithRectangle(GetParam()));
    EXPECT_EQ(picture.size, QSize(96, 96));
    expectRedExactly(picture.image, GetParam().expected);
}

const WmfCase WmfCases[] = {
    {"Plain", QPoint(0, 0), QSize(1000, 1000), QRect(QPoint(250, 250), QPoint(750, 750)), QRect(24, 24, 48, 48)},
    {"Origin", QPoint(500, 0), QSize(1000, 1000), QRect(QPoint(500, 0), QPoint(1000, 500)), QRect(0, 0, 48, 48)},
    {"FlippedY", QPoint(0, 1000), QSize(1000, -1000), QRect(QPoint(0, 0), QPoint(500, 500)), QRect(0, 48, 48, 48)},
    {"HalfWindow", QPoint(0, 0), QSize(500, 500), QRect(QPoint(0, 0), QPoint(250, 250)), QRect(0, 0, 48, 48)},
};

INSTANTIATE_TEST_SUITE_P(Mapping, WmfMapping, testing::ValuesIn(WmfCases));

TEST(MetafileSize, HugePicturesKeepTheirSizeAndDrawScaledDown)
{
    EmfCase big{"Big", {}, QRect(QPoint(0, 0), QPoint(127, 127)), QRect()};
    QByteArray bytes = emfWithRectangle(big);
    // Offset 32 is the frame's right edge in hundredths of a millimetre: 254000 is 2540 mm.
    // Patching the finished bytes leaves the height at 96 pixels.
    put32(bytes, 32, 2540 * 100); // frame 100 inches wide: 9600 pixels
    const Picture picture = loadEnhancedMetafile(bytes);
    EXPECT_EQ(picture.size, QSize(9600, 96));
    // The reported size stays as stated while the image is limited to 4096 on its longer side. The
    // height shrinks by the same factor: 96 * 4096 / 9600 = 40.96, rounded to 41.
    EXPECT_EQ(picture.image.width(), 4096);
    EXPECT_EQ(picture.image.height(), 41);
}

} // namespace
