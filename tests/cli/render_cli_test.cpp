// novu-skin render: pictures drawn into PNG files as the preview draws them, and every way of
// failing leaving nothing behind.
#include "picture/pictureloader.h"
#include "picture/picturerender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include "qtprinters.h"
#include "toolrun.h"

#include "tests/support/posixonly.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

namespace novu {
namespace {

using namespace clitest;
using namespace Qt::StringLiterals;

// A placeable metafile of width x height pixels (96 units an inch) whose left half is red: wider
// than the loader's capped canvas, so that it is drawn scaled up.
QByteArray halfRedMetafile(qint16 width, qint16 height)
{
    // The bytes are built by hand, low byte first whatever the host's order: 0x020B is appended as
    // 0B 02, and a 32-bit value as its low half, then its high half.
    QByteArray b;
    const auto u16 = [&b](quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&](quint32 v) {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    };
    // A record's size counts 16-bit words and includes its own three: two for the size, one for
    // the function. SetWindowOrg with two parameters therefore states 5.
    const auto record = [&](quint16 function, std::initializer_list<qint16> params) {
        u32(quint32(3 + params.size()));
        u16(function);
        for (qint16 p : params)
            u16(quint16(p));
    };
    u32(0x9AC6CDD7);
    u16(0);
    for (qint16 v : {qint16(0), qint16(0), width, height, qint16(96)})
        u16(quint16(v));
    u32(0);
    // The checksum is the XOR of the ten words written so far, 4 + 2 + 10 + 4 = 20 bytes, so it
    // has to be worked out before it is appended itself.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(b.constData() + 2 * i);
    u16(checksum);
    u16(1);
    u16(9);
    u16(0x0300);
    u32(0);
    u16(2);
    u32(0);
    u16(0);                                 // the header: 2 objects
    record(0x020B, {0, 0});                 // SetWindowOrg
    // Parameters go last one first, so height comes before width here, and Rectangle below takes
    // bottom, right, top, left.
    record(0x020C, {height, width});        // SetWindowExt
    record(0x02FC, {0, 0x00FF, 0x0000, 0}); // CreateBrushIndirect: solid red
    // Objects are numbered in the order they are created: the brush is 0 and the pen, selected
    // further down, is 1. Swapping the two create records would swap these numbers.
    record(0x012D, {0});                    // SelectObject
    // Without this the default pen would draw an outline round the red half.
    record(0x02FA, {5, 0, 0, 0, 0});        // CreatePenIndirect: no pen
    record(0x012D, {1});
    // With a width of 9600 the red ends at 4800, the edge that the pixel checks below stand on
    // either side of.
    record(0x041B, {height, qint16(width / 2), 0, 0}); // Rectangle
    // A record of size 3 with function 0 ends the metafile.
    record(0x0000, {});
    return b;
}

// Gives each test a folder of its own, with helpers to fill it and to list it. Comparing listings
// is how the tests notice a stray output or temporary file.
class RenderCliTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return mDir.filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        // The written count is compared too, so a short write fails here. An ASSERT leaves only
        // this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name.toStdString();
    }

    // Hidden entries are included, so a temporary file with a leading dot is seen as well. With no
    // folder given it lists the test's own; the result is sorted by name.
    QStringList entries(const QString &folder = {}) const
    {
        return QDir(folder.isEmpty() ? mDir.path() : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir mDir;
};

// A picture given by its corpus path, or by the name of a file the test makes.
struct RenderCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char *name;
    QString picture;
    QByteArray made; ///< the file's bytes when the test makes it
};

// googletest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const RenderCase &row, std::ostream *out)
{
    *out << row.name;
}

class RenderPicture : public RenderCliTest, public testing::WithParamInterface<RenderCase>
{ };

// The PNG holds exactly the pixels the preview draws for the picture, at the size probe prints.
TEST_P(RenderPicture, GivesTheSizeProbePrintsAndThePixelsTheLoaderDraws)
{
    QString picture = GetParam().picture;
    // Empty bytes mean a corpus picture; otherwise the file is made first. From here on `picture`
    // is a full path in both cases, so render, probe and the loader all read the same file.
    if (GetParam().made.isEmpty()) {
        picture = corpus(picture);
    } else {
        ASSERT_NO_FATAL_FAILURE(writeFile(picture, GetParam().made));
        picture = path(picture);
    }
    const ToolRun run = runTool({u"render"_s, picture, path(u"out.png"_s)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.out, QString());
    // The listing is sorted, so this order holds only while a made picture's name comes after
    // out.png, as wide.wmf does.
    EXPECT_EQ(entries(),
              QStringList{u"out.png"_s}
                  + (GetParam().made.isEmpty() ? QStringList() : QStringList{GetParam().picture}));

    const ToolRun probe = runTool({u"probe"_s, u"--json"_s, picture});
    ASSERT_EQ(probe.exitCode, 0) << probe.err.toStdString();
    const QJsonObject size = QJsonDocument::fromJson(probe.out.toUtf8()).object();
    // Naming the format makes Qt read the file as PNG and nothing else.
    const QImage written(path(u"out.png"_s), "png");
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(size.value(u"width"_s).toInt(), size.value(u"height"_s).toInt()));

    // The expected pixels are drawn inside the test by the same functions, not taken from a stored
    // image. QImages of different formats do not compare equal, so the PNG is first converted to
    // the drawn picture's format.
    const QImage drawn = renderPicture(loadPictureFile(picture));
    EXPECT_TRUE(written.convertToFormat(QImage::Format_ARGB32_Premultiplied) == drawn)
        << "the PNG's pixels are not those the preview draws";
}

INSTANTIATE_TEST_SUITE_P(Pictures, RenderPicture,
                         testing::Values(RenderCase{"Bitmap", u"bmp/g/pal8.bmp"_s, {}},
                                         RenderCase{"IconSeeThrough", u"ico/g/image-rs-smile.ico"_s, {}},
                                         RenderCase{"EnhancedMetafile", u"emf/g/libgdiplus-test.emf"_s, {}},
                                         RenderCase{"MetafileWithText", u"wmf/g/libwmf-formula1.wmf"_s, {}},
                                         RenderCase{"HugeMetafileScaledUp", u"wide.wmf"_s, halfRedMetafile(9600, 40)}),
                         [](const testing::TestParamInfo<RenderCase> &info) { return std::string(info.param.name); });

// The huge metafile is shown as the preview shows it: scaled up to its real width, not cut.
TEST_F(RenderCliTest, HugeMetafileIsScaledUpToItsWholeSize)
{
    ASSERT_NO_FATAL_FAILURE(writeFile(u"wide.wmf"_s, halfRedMetafile(9600, 40)));
    const ToolRun run = runTool({u"render"_s, path(u"wide.wmf"_s), path(u"wide.png"_s)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(path(u"wide.png"_s), "png");
    ASSERT_EQ(image.size(), QSize(9600, 40));
    // The red ends at column 4800. Samples 100 pixels to either side stay clear of any blending
    // that scaling causes at the edge, and column 9599 is the last one.
    EXPECT_EQ(image.pixel(100, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4700, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4900, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9599, 20), qRgb(255, 255, 255));
}

// A metafile that states no size loads as 0 x 0, which no PNG can hold.
TEST_F(RenderCliTest, PictureOfNoSizeHasNothingToDraw)
{
    const QString picture = corpus(u"wmf/g/libwmf-text.wmf"_s);
    const ToolRun run = runTool({u"render"_s, picture, path(u"out.png"_s)});
    EXPECT_EQ(run.exitCode, 1);
    // The whole message is compared, with the path as it was given, so a change of wording has to
    // be made here too.
    EXPECT_EQ(run.err, u"novu-skin: %1: the picture is 0 x 0 pixels: nothing to draw\n"_s.arg(picture));
    EXPECT_EQ(entries(), QStringList());
}

TEST_F(RenderCliTest, ReplacesAnEarlierOutputKeepingItsMode)
{
    NOVU_POSIX_ONLY("permission bits");
    ASSERT_NO_FATAL_FAILURE(writeFile(u"out.png"_s, "an older picture"));
    ASSERT_EQ(::chmod(QFile::encodeName(path(u"out.png"_s)).constData(), 0640), 0);
    const ToolRun run = runTool({u"render"_s, corpus(u"bmp/g/pal8.bmp"_s), path(u"out.png"_s)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(path(u"out.png"_s), "png").size(), QSize(127, 64));
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path(u"out.png"_s)).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), QStringList{u"out.png"_s});
}

// A link stays a link: the file it points to is the one replaced, with the temporary beside it.
TEST_F(RenderCliTest, OutputThatIsALinkReplacesTheFileItPointsTo)
{
    NOVU_POSIX_ONLY("symbolic links, which Qt makes as shortcuts on Windows");
    ASSERT_TRUE(QDir(mDir.path()).mkdir(u"shots"_s));
    ASSERT_NO_FATAL_FAILURE(writeFile(u"shots/real.png"_s, "an older picture"));
    ASSERT_TRUE(QFile::link(path(u"shots/real.png"_s), path(u"link.png"_s)));
    const ToolRun run = runTool({u"render"_s, corpus(u"bmp/g/pal8.bmp"_s), path(u"link.png"_s)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(path(u"link.png"_s)).isSymLink());
    EXPECT_EQ(QImage(path(u"shots/real.png"_s), "png").size(), QSize(127, 64));
    EXPECT_EQ(entries(path(u"shots"_s)), QStringList{u"real.png"_s});
}

// A picture that does not load: the loader's text exactly as probe prints it, and no OUT.
TEST_F(RenderCliTest, PictureThatDoesNotLoadGivesTheLoadersErrorAndNoOutput)
{
    ASSERT_NO_FATAL_FAILURE(writeFile(u"fake.bmp"_s, "PNG, not a bitmap"));
    ASSERT_NO_FATAL_FAILURE(writeFile(u"notes.txt"_s, "hello"));
    // The rows hold only paths, so folder.wmf can be made after the table, as long as it exists
    // before the listing and the runs.
    const struct
    {
        const char *name;
        QString picture;
    } rows[] = {
        {"NotABitmap", path(u"fake.bmp"_s)}, {"UnknownExtension", path(u"notes.txt"_s)},
        {"Missing", path(u"missing.ico"_s)}, {"Damaged", corpus(u"bmp/b/badbitcount.bmp"_s)},
        {"Folder", path(u"folder.wmf"_s)},
    };
    ASSERT_TRUE(QDir(mDir.path()).mkdir(u"folder.wmf"_s));
    const QStringList before = entries();
    for (const auto &row : rows) {
        // The probe run supplies the expected text, so this test holds the two commands to the
        // same words without fixing what they are.
        const ToolRun probe = runTool({u"probe"_s, row.picture});
        ASSERT_EQ(probe.exitCode, 1) << row.name;
        const ToolRun run = runTool({u"render"_s, row.picture, path(u"out.png"_s)});
        EXPECT_EQ(run.exitCode, 1) << row.name;
        EXPECT_EQ(run.err, probe.err) << row.name;
        EXPECT_EQ(run.out, QString()) << row.name;
        EXPECT_EQ(entries(), before) << row.name;
    }
}

// OUT that cannot be written: the reason, exit 1, and nothing left behind, neither OUT nor a
// temporary.
TEST_F(RenderCliTest, OutputThatCannotBeWrittenFailsAndLeavesNothing)
{
    NOVU_POSIX_ONLY("a folder's permission bits; Windows ignores a folder's read-only attribute");
    ASSERT_TRUE(QDir(mDir.path()).mkdir(u"folder"_s));
    ASSERT_TRUE(QDir(mDir.path()).mkdir(u"closed"_s));
    ASSERT_NO_FATAL_FAILURE(writeFile(u"kept.png"_s, "not to be replaced"));
    ASSERT_EQ(::chmod(QFile::encodeName(path(u"kept.png"_s)).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path(u"closed"_s)).constData(), 0555), 0);
    const struct
    {
        const char *name;
        QString out;
        const char16_t *reason;
    } rows[] = {
        {"MissingFolder", path(u"none/out.png"_s), u"no such file or folder"},
        {"AFolder", path(u"folder"_s), nullptr},
        {"UnderAFile", path(u"kept.png/out.png"_s), nullptr},
        {"WriteProtectedFile", path(u"kept.png"_s), u"write-protected"},
        {"WriteProtectedFolder", path(u"closed/out.png"_s), nullptr},
        {"Empty", QString(), nullptr},
    };
    const QStringList before = entries();
    for (const auto &row : rows) {
        const ToolRun run = runTool({u"render"_s, corpus(u"bmp/g/pal8.bmp"_s), row.out});
        EXPECT_EQ(run.exitCode, 1) << row.name;
        EXPECT_TRUE(run.err.startsWith(u"novu-skin: cannot write '%1': "_s.arg(row.out)))
            << row.name << ": " << run.err.toStdString();
        if (row.reason) {
            EXPECT_TRUE(run.err.contains(QString::fromUtf16(row.reason))) << row.name << ": " << run.err.toStdString();
        }
        EXPECT_EQ(entries(), before) << row.name;
        EXPECT_EQ(entries(path(u"folder"_s)), QStringList()) << row.name;
        EXPECT_EQ(entries(path(u"closed"_s)), QStringList()) << row.name;
    }
    QFile kept(path(u"kept.png"_s));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "not to be replaced");
    ::chmod(QFile::encodeName(path(u"closed"_s)).constData(), 0755);
}

// Many pictures in one call: each into DIR/NAME.png as the single form draws it; a picture that
// fails (one that does not load, one of no size, a second picture of an earlier one's name) is
// reported as alone and stops none of the others; the exit status says that one failed.
TEST_F(RenderCliTest, ManyPicturesIntoAFolderEachAsAloneAndFailuresApart)
{
    ASSERT_NO_FATAL_FAILURE(writeFile(u"fake.bmp"_s, "PNG, not a bitmap"));
    ASSERT_TRUE(QDir(mDir.path()).mkpath(u"other"_s));
    ASSERT_NO_FATAL_FAILURE(writeFile(u"other/pal8.wmf"_s, halfRedMetafile(40, 20)));
    const QString bitmap = corpus(u"bmp/g/pal8.bmp"_s), icon = corpus(u"ico/g/image-rs-smile.ico"_s),
                  metafile = corpus(u"wmf/g/libwmf-formula1.wmf"_s), noSize = corpus(u"wmf/g/libwmf-text.wmf"_s);
    const QString fake = path(u"fake.bmp"_s), sameName = path(u"other/pal8.wmf"_s);
    const QString out = path(u"shots/made"_s); // made by the call, with the folder above it
    const ToolRun run =
        runTool({u"render"_s, u"--json"_s, u"--dir"_s, out, bitmap, fake, icon, noSize, sameName, metafile});
    EXPECT_EQ(run.exitCode, 1);

    const QString bitmapOut = out + u"/pal8.png"_s;
    const QStringList errors{
        runTool({u"probe"_s, fake}).err.trimmed(),
        u"novu-skin: %1: the picture is 0 x 0 pixels: nothing to draw"_s.arg(noSize),
        u"novu-skin: %1: '%2' is drawn from '%3' already"_s.arg(sameName, bitmapOut, bitmap),
    };
    EXPECT_EQ(run.err.split(u'\n', Qt::SkipEmptyParts), errors);
    // --json gives the core's texts as it wrote them (the window's), whatever the user's language.
    const QString fakeError = QJsonDocument::fromJson(runTool({u"probe"_s, u"--json"_s, fake}).out.toUtf8())
                                  .object()
                                  .value(u"error"_s)
                                  .toString();
    const auto failed = [&](const QString &file, const QString &error) {
        const QString text = file == fake ? u"%1: %2"_s.arg(fake, fakeError) : QString(error).remove(u"novu-skin: "_s);
        return QJsonObject{{u"file"_s, file}, {u"error"_s, text}};
    };
    const auto written = [&out](const QString &file, const QString &name) {
        return QJsonObject{{u"file"_s, file}, {u"out"_s, out + u'/' + name}};
    };
    const QList<QJsonObject> lines{written(bitmap, u"pal8.png"_s),         failed(fake, errors.at(0)),
                                   written(icon, u"image-rs-smile.png"_s), failed(noSize, errors.at(1)),
                                   failed(sameName, errors.at(2)),         written(metafile, u"libwmf-formula1.png"_s)};
    const QStringList printed = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(printed.size(), lines.size()) << run.out.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(QJsonDocument::fromJson(printed.at(i).toUtf8()).object(), lines.at(i)) << i;

    EXPECT_EQ(entries(out), (QStringList{u"image-rs-smile.png"_s, u"libwmf-formula1.png"_s, u"pal8.png"_s}));
    for (const QString &picture : {bitmap, icon, metafile}) {
        const QString png = out + u'/' + QFileInfo(picture).completeBaseName() + u".png"_s;
        EXPECT_TRUE(QImage(png, "png").convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    == renderPicture(loadPictureFile(picture)))
            << png.toStdString();
    }
}

// An output of the folder that cannot be replaced fails that picture alone.
TEST_F(RenderCliTest, ManyPicturesWithOneOutputThatCannotBeWritten)
{
    ASSERT_NO_FATAL_FAILURE(writeFile(u"pal8.png"_s, "not to be replaced"));
    ASSERT_EQ(::chmod(QFile::encodeName(path(u"pal8.png"_s)).constData(), 0444), 0);
    const QString bitmap = corpus(u"bmp/g/pal8.bmp"_s), icon = corpus(u"ico/g/image-rs-smile.ico"_s);
    const ToolRun run = runTool({u"render"_s, u"--dir"_s, mDir.path(), bitmap, icon});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(u"novu-skin: cannot write '%1/pal8.png': "_s.arg(mDir.path())))
        << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(entries(), (QStringList{u"image-rs-smile.png"_s, u"pal8.png"_s}));
    QFile kept(path(u"pal8.png"_s));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "not to be replaced");
    EXPECT_EQ(QImage(path(u"image-rs-smile.png"_s), "png").size(), loadPictureFile(icon).size);
}

} // namespace
} // namespace novu
