/*
 * Cuts a skin image into its pieces, guided by the read statistics in the info file. The
 * statistics are read first, then the outputs are compared with the inputs and the image size with
 * the statistics; only after that are the folder made and the pieces written, so a failed check
 * leaves the disk untouched.
 */
#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "skinpair.h"
#include "terminalprogress.h"
#include "texts.h"
#include "windowtexts.h"

#include "skin/errors.h"
#include "skin/fileaccess.h"
#include "skin/infofile.h"
#include "skin/skinbuilder.h"

namespace novu::cli {

namespace {

// Plain joining: the folder must end with its separator already, as folderWithSeparator() gives
// it.
QString outputPath(const QString &folder, int n)
{
    return folder + SkinBuilder::pieceName(n);
}

// A piece that would overwrite one of the inputs is refused here, before any piece is written.
void checkOutputs(const QString &folder, const QStringList &inputs)
{
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const QString piece = outputPath(folder, n);
        const auto pieceFile = fileaccess::stampOf(piece);
        for (const QString &input : inputs) {
            const auto inputFile = fileaccess::stampOf(input);
            // Compares the files' stamps, not the path strings, so another spelling of an input's
            // path does not hide a clash. A missing stamp on either side counts as no clash.
            if (pieceFile && inputFile && pieceFile->sameFile(*inputFile))
                throw IoError(
                    QStringLiteral("%1 は解凍するファイル %2 そのものなので、上書きできません").arg(piece, input));
        }
    }
}

void checkImageSize(const QString &imagePath, const ReadStats &stats)
{
    const fileaccess::InputFile image(imagePath);
    if (!image.isOpen())
        throw IoError(
            NovuSkin::tr("cannot open '%1': %2").arg(imagePath, inUserLanguage(fileaccess::reasonText(image.error()))));
    const std::int64_t size = image.stamp().size;
    const std::int64_t needed = stats.totalLength();
    // If 1000 bytes are needed, 900 throws, 1000 passes silently and 1040 only warns of 40 bytes
    // left over.
    if (size < needed) {
        throw IoError(NovuSkin::tr("'%1' holds %2 bytes, but the read statistics need %3: nothing was written")
                          .arg(imagePath)
                          .arg(size)
                          .arg(needed));
    }
    if (size > needed) {
        printError(NovuSkin::tr("warning: '%1' holds %2 bytes after the last piece").arg(imagePath).arg(size - needed));
    }
}

} // namespace

int runSplit(const Arguments &arguments)
{
    if (arguments.positional.isEmpty() || arguments.positional.size() > 2)
        throw UsageError(NovuSkin::tr("split needs INFO and at most one IMAGE"));
    const QString infoPath = arguments.positional.at(0);
    const QString imagePath = arguments.positional.value(1, imagePathBeside(infoPath));
    return runWithProgress(arguments.flag(option::Quiet), [&](ProgressObserver &progress) {
        const infofile::StatsReading reading = infofile::readStats(infofile::splitLines(infofile::readBytes(infoPath)));
        // Every problem is printed before the run stops, so the user can mend them all at once.
        for (const QString &problem : reading.problems)
            printError(QStringLiteral("%1: %2").arg(infoPath, inUserLanguage(problem)));
        if (!reading.problems.isEmpty())
            return ExitProblem;
        const QString folder = folderWithSeparator(arguments.option(option::Dir));
        checkOutputs(folder, {imagePath, infoPath});
        checkImageSize(imagePath, reading.stats);
        // Comes after the checks, so that a refused split leaves no new folder behind.
        makeFolder(folder);
        // All or nothing: a failure midway (a full disk) leaves the earlier ss files as they were
        // rather than a mix that would combine wrongly.
        SkinBuilder(folder).split(imagePath, folder, reading.stats, progress);
        return ExitOk;
    });
}

} // namespace novu::cli
