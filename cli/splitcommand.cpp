#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "help.h"
#include "skinpair.h"
#include "terminalprogress.h"

#include "skin/errors.h"
#include "skin/infofile.h"
#include "skin/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <memory>

namespace novu::cli {

namespace {

using Outputs = std::array<std::unique_ptr<QSaveFile>, SkinProject::SlotCount>;

QString outputPath(const QString &folder, int n)
{
    return folder + QStringLiteral("ss%1.bmp").arg(n);
}

// Copies the next `length` bytes of the image into a new output, through one block-sized buffer.
std::unique_ptr<QSaveFile> copyPiece(QFile &image, std::int64_t length, const QString &path)
{
    auto output = std::make_unique<QSaveFile>(path);
    if (!output->open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("cannot create '%1': %2").arg(path, output->errorString()));
    std::array<char, BlockSize> buffer;
    while (length > 0) {
        const qint64 wanted = qMin<qint64>(length, BlockSize);
        const qint64 got = image.read(buffer.data(), wanted);
        if (got != wanted)
            throw IoError(QStringLiteral("cannot read '%1': %2").arg(image.fileName(), image.errorString()));
        if (output->write(buffer.data(), got) != got)
            throw IoError(QStringLiteral("cannot write '%1': %2").arg(path, output->errorString()));
        length -= got;
    }
    return output;
}

// The pieces are put in place after every read, so an output that is one of the inputs would
// silently replace it.
void refuseOverwritingInputs(const QString &folder, const QStringList &inputs)
{
    for (const QString &input : inputs) {
        const QString inputFile = QFileInfo(input).canonicalFilePath();
        for (int n = 1; n <= SkinProject::SlotCount; ++n) {
            const QString piece = outputPath(folder, n);
            if (!inputFile.isEmpty() && QFileInfo(piece).canonicalFilePath() == inputFile)
                throw IoError(QStringLiteral("%1 は解凍するファイル %2 そのものなので、上書きできません").arg(piece, input));
        }
    }
}

// Every piece goes to a temporary first; the outputs are put in place only once all are written,
// so a failure leaves the earlier ss files as they were.
void splitImage(const QString &imagePath, const ReadStats &stats, const QString &folder, ProgressObserver &progress)
{
    QFile image(imagePath);
    if (!image.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open '%1': %2").arg(imagePath, image.errorString()));
    const std::int64_t needed = totalLength(stats);
    if (image.size() < needed) {
        throw IoError(QStringLiteral("'%1' holds %2 bytes, but the read statistics need %3: nothing was written")
                          .arg(imagePath).arg(image.size()).arg(needed));
    }
    if (image.size() > needed) {
        printError(QStringLiteral("warning: '%1' holds %2 bytes after the last piece")
                       .arg(imagePath).arg(image.size() - needed));
    }
    progress.setProgress(SkinProject::SlotCount, 0);
    progress.pumpEvents();
    Outputs outputs;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        progress.setProgress(SkinProject::SlotCount, n);
        progress.pumpEvents();
        outputs[n - 1] = copyPiece(image, stats.slotLength(n), outputPath(folder, n));
    }
    for (const auto &output : outputs) {
        if (!output->commit())
            throw IoError(QStringLiteral("cannot write '%1': %2").arg(output->fileName(), output->errorString()));
    }
}

} // namespace

int runSplit(const QStringList &args)
{
    const Arguments arguments = parseArguments(args, {QStringLiteral("dir")});
    if (arguments.help) {
        printLine(commandHelp(QStringLiteral("split")));
        return ExitOk;
    }
    if (arguments.positional.isEmpty() || arguments.positional.size() > 2)
        throw UsageError(QStringLiteral("split needs INFO and at most one IMAGE"));
    const QString infoPath = arguments.positional.at(0);
    const QString imagePath = arguments.positional.value(1, imagePathBeside(infoPath));
    TerminalProgress progress;
    try {
        const StatsReading reading = readStats(infofile::splitLines(readWholeFile(infoPath)));
        for (const QString &problem : reading.problems)
            printError(QStringLiteral("%1: %2").arg(infoPath, problem));
        if (!reading.problems.isEmpty())
            return ExitProblem;
        const QString folder = folderWithSeparator(arguments.option(QStringLiteral("dir")));
        refuseOverwritingInputs(folder, {imagePath, infoPath});
        splitImage(imagePath, reading.stats, folder, progress);
    } catch (const SkinError &error) {
        progress.finish();
        printError(reportText(error.text()));
        return ExitProblem;
    }
    return ExitOk;
}

} // namespace novu::cli
