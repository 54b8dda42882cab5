// Every corpus picture that loads, drawn as the preview and `novu-skin render` draw it, against its
// reference image in tests/data/reference (the same relative path with ".png" appended). The
// pictures the manifest lets load or be refused have a reference while they load, and none once
// they are refused: the drawing of a damaged file changes only on purpose too.
//
// With NOVU_UPDATE_REFERENCES set in the environment, a case whose drawing no longer matches (or
// that has no reference yet, or is refused now) writes (or removes) the reference instead and
// passes: scripts/update-references.sh runs it so.
#include "picture/pictureloader.h"
#include "picture/picturerender.h"
#include "skin/errors.h"
#include "tests/support/posixonly.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace novu {
namespace {

// A pixel differs when one of its premultiplied channels is off by more than this: rounding in
// blending, scaling and antialiasing moves a channel by a few steps, a changed colour by more.
constexpr int ChannelTolerance = 8;
// A drawing differs when more than this share of its pixels differ (1 in 5000): room for the odd
// edge pixel that a rasterizer rounds the other way, while a whole drawing moved by one pixel
// changes 0.09 % of the pixels or more in every corpus picture, and a lost shape or word more.
constexpr double DifferingShare = 0.0002;

const QString ReferenceFolder = QStringLiteral(NOVU_REFERENCE_DIR);
const QString OutputFolder = QStringLiteral(NOVU_REFERENCE_OUTPUT_DIR);

struct ReferenceCase
{
    std::string name; ///< the path with every character but letters and digits as '_'
    QString path;     ///< relative to the corpus folder
    bool mustLoad = false;
};

void PrintTo(const ReferenceCase &row, std::ostream *out)
{
    *out << row.path.toStdString();
}

QString caseName(const QString &path)
{
    QString name = path;
    for (QChar &c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = u'_';
    return name;
}

// The manifest's pictures that must or may load; none when it cannot be read, which the listing
// test reports.
std::vector<ReferenceCase> loadablePictures()
{
    QFile manifest(QStringLiteral(NOVU_CORPUS_DIR "/manifest.tsv"));
    std::vector<ReferenceCase> rows;
    if (!manifest.open(QIODevice::ReadOnly))
        return rows;
    while (!manifest.atEnd()) {
        const QList<QByteArray> cells = manifest.readLine().trimmed().split('\t');
        if (cells.size() < 4 || cells[0].startsWith('#') || cells[0] == "path" || cells[3] == "refuse")
            continue;
        const QString path = QString::fromUtf8(cells[0]);
        rows.push_back({caseName(path).toStdString(), path, cells[3] == "load"});
    }
    return rows;
}

QString referencePath(const QString &path)
{
    return ReferenceFolder + u'/' + path + QStringLiteral(".png");
}

// Exactly these pixels, in as few bytes as PNG can hold them: without alpha when all are opaque,
// with a palette when there are few colours; every form is read back and kept only when it
// gives the same pixels.
QByteArray smallestPng(const QImage &image)
{
    const QImage exact = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage straight = exact.convertToFormat(QImage::Format_ARGB32);
    std::vector<QImage> forms{straight, straight.convertToFormat(QImage::Format_RGB32)};
    QSet<QRgb> colours;
    for (int y = 0; y < straight.height() && colours.size() <= 256; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
        for (int x = 0; x < straight.width() && colours.size() <= 256; ++x)
            colours.insert(line[x]);
    }
    if (colours.size() <= 256) {
        // Sorted, so that the same pixels always make the same file.
        QList<QRgb> palette(colours.begin(), colours.end());
        std::sort(palette.begin(), palette.end());
        forms.push_back(
            straight.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither));
    }
    QByteArray smallest;
    for (const QImage &form : forms) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(0); // Qt's PNG writer takes the quality for the compression: 0 is the most
        if (!writer.write(form))
            continue;
        if (QImage::fromData(bytes, "png").convertToFormat(exact.format()) != exact)
            continue;
        if (smallest.isEmpty() || bytes.size() < smallest.size())
            smallest = bytes;
    }
    return smallest;
}

[[nodiscard]] testing::AssertionResult writePng(const QString &path, const QImage &image)
{
    const QByteArray bytes = smallestPng(image);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return testing::AssertionFailure()
            << "cannot write " << path.toStdString() << ": " << file.errorString().toStdString();
    return testing::AssertionSuccess();
}

struct Comparison
{
    qint64 differing = 0; ///< pixels off by more than ChannelTolerance
    int largest = 0;      ///< the largest channel difference
    QImage difference;    ///< differing pixels red, nearly equal ones yellow, over the expected image faded
};

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// Both of the same size, premultiplied, so that see-through pixels compare equal whatever colour
// they hide.
Comparison compare(const QImage &expected, const QImage &actual)
{
    Comparison result;
    result.difference = QImage(expected.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y) {
        const auto *want = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        const auto *got = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        auto *shown = reinterpret_cast<QRgb *>(result.difference.scanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            const int difference = channelDifference(want[x], got[x]);
            result.largest = std::max(result.largest, difference);
            if (difference > ChannelTolerance) {
                ++result.differing;
                shown[x] = qRgb(255, 0, 0);
            } else if (difference > 0) {
                shown[x] = qRgb(255, 255, 0);
            } else {
                const int grey = 192 + qGray(want[x]) / 4;
                shown[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return result;
}

class ReferenceImage : public testing::TestWithParam<ReferenceCase>
{ };

/// The corpus files whose references hold text: its edge pixels are the text rasteriser's of the
/// system that drew the reference (Linux), which another system's draws differently.
bool drawsTextOfLinuxRasteriser(const QString &path)
{
    static const QSet<QString> Text = {
        QStringLiteral("emf/g/libemf2svg-test-014.emf"),
        QStringLiteral("emf/g/libemf2svg-test-183.emf"),
        QStringLiteral("emf/g/libuemf-test_libuemf_ref.emf"),
        QStringLiteral("emf/g/libuemf-test_mm_anisotropic_ref.emf"),
        QStringLiteral("emf/g/libuemf-test_mm_himetric_ref.emf"),
        QStringLiteral("emf/g/libuemf-test_mm_text_ref.emf"),
        QStringLiteral("emf/q/libemf2svg-test-182.emf"),
        QStringLiteral("wmf/g/libuemf-test_libuemf_ref.wmf"),
        QStringLiteral("wmf/g/libwmf-formula1.wmf"),
        QStringLiteral("wmf/g/libwmf-fulltest.wmf"),
        QStringLiteral("wmf/g/poi-testException2.doc-2.wmf"),
    };
    return Text.contains(path);
}

TEST_P(ReferenceImage, DrawsAsItsReference)
{
    const ReferenceCase &row = GetParam();
    if (drawsTextOfLinuxRasteriser(row.path))
        NOVU_POSIX_ONLY("its reference holds text, whose edge pixels are the Linux text rasteriser's");
    const bool updating = !qEnvironmentVariableIsEmpty("NOVU_UPDATE_REFERENCES");
    const QString reference = referencePath(row.path);
    Picture picture;
    try {
        picture = loadPictureFile(QStringLiteral(NOVU_CORPUS_DIR "/") + row.path);
    } catch (const SkinError &error) {
        ASSERT_FALSE(row.mustLoad) << row.path.toStdString() << " no longer loads: " << error.text().toStdString();
        if (updating)
            QFile::remove(reference);
        EXPECT_FALSE(QFileInfo::exists(reference))
            << row.path.toStdString() << " is refused now (" << error.text().toStdString() << ") but has a reference "
            << reference.toStdString() << "; scripts/update-references.sh " << row.name
            << " removes it when the refusal is meant";
        return;
    }
    const QImage actual = renderPicture(picture);
    if (picture.size.isEmpty()) {
        // A metafile that states no size loads as 0 x 0 and draws nothing, which no PNG can hold.
        if (updating)
            QFile::remove(reference);
        EXPECT_FALSE(QFileInfo::exists(reference))
            << row.path.toStdString() << " draws nothing (0 x 0) but has a reference " << reference.toStdString();
        return;
    }
    ASSERT_FALSE(actual.isNull()) << row.path.toStdString() << " draws nothing (" << picture.size.width() << " x "
                                  << picture.size.height() << ")";

    QImageReader reader(reference, "png");
    const QImage read = reader.read();
    if (read.isNull()) {
        if (updating) {
            ASSERT_TRUE(writePng(reference, actual));
            std::printf("new reference %s\n", qPrintable(reference));
            return;
        }
        FAIL() << row.path.toStdString() << " has no reference image " << reference.toStdString() << " ("
               << reader.errorString().toStdString() << "); scripts/update-references.sh " << row.name
               << " draws it from today's drawing";
    }
    const QImage expected = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qint64 pixels = qint64(actual.width()) * actual.height();
    const Comparison result =
        expected.size() == actual.size() ? compare(expected, actual) : Comparison{pixels, 255, {}};
    const qint64 allowed = qint64(DifferingShare * double(pixels));
    if (result.differing <= allowed)
        return;
    if (updating) {
        ASSERT_TRUE(writePng(reference, actual));
        std::printf("updated reference %s (%lld of %lld pixels differed)\n", qPrintable(reference),
                    static_cast<long long>(result.differing), static_cast<long long>(pixels));
        return;
    }
    const QString stem = OutputFolder + u'/' + QString::fromStdString(row.name);
    EXPECT_TRUE(writePng(stem + QStringLiteral(".expected.png"), expected));
    EXPECT_TRUE(writePng(stem + QStringLiteral(".actual.png"), actual));
    if (!result.difference.isNull()) {
        EXPECT_TRUE(writePng(stem + QStringLiteral(".difference.png"), result.difference));
    }
    ADD_FAILURE() << row.path.toStdString() << " is drawn otherwise than its reference " << reference.toStdString()
                  << ":\n  size " << actual.width() << " x " << actual.height() << ", reference " << expected.width()
                  << " x " << expected.height() << "\n  " << result.differing << " of " << pixels
                  << " pixels differ by more than " << ChannelTolerance << " (at most " << allowed
                  << " may), largest difference " << result.largest
                  << "\n  expected, actual and difference images: " << stem.toStdString()
                  << ".*.png\n  a deliberate change of drawing updates the reference: "
                  << "scripts/update-references.sh " << row.name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReferenceImage, testing::ValuesIn(loadablePictures()),
                         [](const testing::TestParamInfo<ReferenceCase> &info) { return info.param.name; });

TEST(ReferenceImages, ManifestListsLoadablePictures)
{
    EXPECT_GT(loadablePictures().size(), 50u) << "cannot read " NOVU_CORPUS_DIR "/manifest.tsv";
}

// A reference left behind by a picture that is gone, or that must be refused now, is stale.
TEST(ReferenceImages, EveryReferenceBelongsToALoadablePicture)
{
    QSet<QString> expected;
    for (const ReferenceCase &row : loadablePictures())
        expected.insert(referencePath(row.path));
    int seen = 0;
    for (QDirIterator it(ReferenceFolder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); ++seen) {
        const QString file = it.next();
        EXPECT_TRUE(expected.contains(file))
            << file.toStdString() << " is the reference of no corpus picture that may load";
    }
    EXPECT_GT(seen, 0) << "no reference images in " << ReferenceFolder.toStdString();
}

} // namespace
} // namespace novu
