// Loading a large bitmap through the picture loader against Qt's reader alone on the same file:
// our checks and the whole-file read should cost little beside the decoding.
#include "platform/picture/picture.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 4000;

void putLe(QByteArray &bytes, qsizetype at, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A 24-bit bottom-up bitmap with a colour gradient, so no decoder can take a shortcut.
QByteArray bigBitmap()
{
    const qsizetype stride = ((kSide * 24 + 31) / 32) * 4;
    QByteArray bytes(54 + stride * kSide, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLe(bytes, 2, quint32(bytes.size()), 4);
    putLe(bytes, 10, 54, 4);
    putLe(bytes, 14, 40, 4);
    putLe(bytes, 18, kSide, 4);
    putLe(bytes, 22, kSide, 4);
    putLe(bytes, 26, 1, 2);
    putLe(bytes, 28, 24, 2);
    for (int y = 0; y < kSide; ++y) {
        char *row = bytes.data() + 54 + y * stride;
        for (int x = 0; x < kSide; ++x) {
            row[3 * x] = char(x);
            row[3 * x + 1] = char(y);
            row[3 * x + 2] = char(x ^ y);
        }
    }
    return bytes;
}

const QString &bigBitmapPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("big.bmp"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bigBitmap()) < 0)
            qFatal("cannot write the benchmark bitmap");
        return file;
    }();
    return path;
}

void loadPictureFileBitmap(benchmark::State &state)
{
    const QString &path = bigBitmapPath();
    for (auto _ : state) {
        const novu::Picture picture = novu::loadPictureFile(path);
        benchmark::DoNotOptimize(picture.image.constBits());
    }
}

void qtReaderAloneBitmap(benchmark::State &state)
{
    const QString &path = bigBitmapPath();
    for (auto _ : state) {
        QImageReader reader(path, "bmp");
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("Qt could not read the bitmap");
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(qtReaderAloneBitmap)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(loadPictureFileBitmap)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
