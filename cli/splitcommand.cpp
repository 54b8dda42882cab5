#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "help.h"
#include "skinpair.h"
#include "terminalprogress.h"

#include "skin/combine.h"
#include "skin/errors.h"
#include "skin/infofile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace novu::cli {

namespace {

QString outputPath(const QString &folder, int n)
{
    return folder + QStringLiteral("ss%1.bmp").arg(n);
}

// Everything that would make a piece unwritable, or make it overwrite an input, is refused here,
// before any piece is written.
void checkOutputs(const QString &folder, const QStringList &inputs)
{
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const QString piece = outputPath(folder, n);
        if (QFileInfo(piece).isDir())
            throw IoError(QStringLiteral("cannot create '%1': it is a folder").arg(piece));
        for (const QString &input : inputs) {
            const QString inputFile = QFileInfo(input).canonicalFilePath();
            if (!inputFile.isEmpty() && QFileInfo(piece).canonicalFilePath() == inputFile)
                throw IoError(QStringLiteral("%1 は解凍するファイル %2 そのものなので、上書きできません").arg(piece, input));
        }
    }
}

void checkImageSize(const QString &imagePath, const ReadStats &stats)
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
}

// The core's Split writes piece by piece. Here it writes into a folder beside the outputs, and
// the pieces are moved into place only once all 19 are written, so a failure midway (a full
// disk) leaves the earlier ss files as they were rather than a mix that would combine wrongly.
void splitImage(const QString &imagePath, const ReadStats &stats, const QString &folder, ProgressObserver &progress)
{
    QTemporaryDir staging(folder + QStringLiteral(".novu-split-XXXXXX"));
    if (!staging.isValid())
        throw IoError(QStringLiteral("cannot create a folder in '%1': %2").arg(folder, staging.errorString()));
    SkinBuilder(folder).split([&] { return imagePath; }, staging.path(), stats, progress);
    const QString staged = folderWithSeparator(staging.path());
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        errno = 0;
        if (std::rename(QFile::encodeName(outputPath(staged, n)).constData(),
                        QFile::encodeName(outputPath(folder, n)).constData()) != 0) {
            throw IoError(QStringLiteral("cannot write '%1': %2")
                              .arg(outputPath(folder, n), QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
}

} // namespace

int runSplit(const QStringList &args)
{
    const Arguments arguments = parseArguments(args, {QStringLiteral("dir")}, {QuietFlag});
    if (arguments.help) {
        printLine(commandHelp(QStringLiteral("split")));
        return ExitOk;
    }
    if (arguments.positional.isEmpty() || arguments.positional.size() > 2)
        throw UsageError(QStringLiteral("split needs INFO and at most one IMAGE"));
    const QString infoPath = arguments.positional.at(0);
    const QString imagePath = arguments.positional.value(1, imagePathBeside(infoPath));
    return runWithProgress(arguments.flag(QuietFlag.name), [&](ProgressObserver &progress) {
        const StatsReading reading = readStats(infofile::splitLines(readWholeFile(infoPath)));
        for (const QString &problem : reading.problems)
            printError(QStringLiteral("%1: %2").arg(infoPath, problem));
        if (!reading.problems.isEmpty())
            return ExitProblem;
        const QString folder = folderWithSeparator(arguments.option(QStringLiteral("dir")));
        checkOutputs(folder, {imagePath, infoPath});
        checkImageSize(imagePath, reading.stats);
        makeFolder(folder);
        splitImage(imagePath, reading.stats, folder, progress);
        return ExitOk;
    });
}

} // namespace novu::cli
