#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "help.h"
#include "skinpair.h"

#include "platform/picture/picture.h"
#include "skin/cp932.h"
#include "skin/errors.h"
#include "skin/infofile.h"
#include "skin/numbers.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace novu::cli {

namespace {

// Why line `line`, whose text ends at textEnd, is not ended by CR LF.
QString lineEndProblem(const QByteArray &bytes, qsizetype textEnd, int line, bool emptyText)
{
    if (textEnd >= bytes.size()) {
        return emptyText ? QStringLiteral("the file has %1 lines, not %2").arg(line - 1).arg(infofile::LineCount)
                         : QStringLiteral("line %1 has no CR LF at its end").arg(line);
    }
    if (bytes.at(textEnd) == '\x1a')
        return QStringLiteral("line %1 holds a Ctrl-Z, which ends the file for its readers").arg(line);
    return QStringLiteral("line %1 ends with CR but no LF").arg(line);
}

// Stops at the first line not ended by CR LF: every later line is shifted by it.
QStringList lineProblems(const QByteArray &bytes, const QList<QByteArray> &lines)
{
    QStringList problems;
    qsizetype position = 0;
    for (int line = 1; line <= infofile::LineCount; ++line) {
        const QByteArray &text = lines.at(line - 1);
        if (text.contains('\n'))
            problems.append(QStringLiteral("line %1 holds a line feed without a carriage return").arg(line));
        const qsizetype textEnd = position + text.size();
        if (bytes.mid(textEnd, 2) != QByteArrayView("\r\n")) {
            problems.append(lineEndProblem(bytes, textEnd, line, text.isEmpty()));
            return problems;
        }
        position = textEnd + 2;
    }
    if (position < bytes.size())
        problems.append(QStringLiteral("%1 bytes follow line %2").arg(bytes.size() - position).arg(infofile::LineCount));
    return problems;
}

// Combine writes statistics as plain decimals; anything else was edited by hand.
QStringList statisticFormProblems(const QList<QByteArray> &lines)
{
    QStringList problems;
    for (int line = infofile::readCountLine(1); line <= infofile::tailSizeLine(SkinProject::SlotCount); ++line) {
        const QString text = cp932::decode(lines.at(line - 1));
        const std::optional<int> value = tryTextToInteger(text);
        if (value && IntegerToText(*value) != text)
            problems.append(QStringLiteral("line %1: '%2' is not written as a plain decimal number").arg(line).arg(text));
    }
    return problems;
}

struct PieceRow
{
    QString kind = QStringLiteral("-");
    QString size = QStringLiteral("-");
};

class PieceChecker
{
public:
    explicit PieceChecker(QStringList &problems) : mProblems(problems) {}

    PieceRow check(int n, const QByteArray &piece)
    {
        PieceRow row;
        const QString kind = pictureKindOf(piece);
        if (kind.isEmpty()) {
            mProblems.append(piece.isEmpty() ? QStringLiteral("slot %1: the piece is empty").arg(n)
                                             : QStringLiteral("slot %1: the piece is no bmp, ico, emf or wmf picture").arg(n));
            return row;
        }
        row.kind = kind;
        row.size = QStringLiteral("error");
        // The loader picks the kind by the file name, as in the window.
        const QString path = mFolder.filePath(QStringLiteral("slot%1.%2").arg(n).arg(kind));
        QFile file(path);
        if (!mFolder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(piece) != piece.size() || !file.flush()) {
            mProblems.append(QStringLiteral("slot %1: cannot write a temporary copy of the piece").arg(n));
            return row;
        }
        file.close();
        try {
            const Picture picture = loadPictureFile(path);
            row.size = QStringLiteral("%1 x %2").arg(picture.size.width()).arg(picture.size.height());
        } catch (const SkinError &error) {
            mProblems.append(QStringLiteral("slot %1: %2").arg(n).arg(reportText(error.text())));
        }
        return row;
    }

private:
    QStringList &mProblems;
    QTemporaryDir mFolder;
};

QString tableRow(const QString &slot, const QString &offset, const QString &length, const QString &kind, const QString &size)
{
    return QStringLiteral("%1  %2  %3  %4  %5").arg(slot, 4).arg(offset, 10).arg(length, 10).arg(kind, -4).arg(size);
}

void checkImage(const QString &imagePath, const ReadStats &stats, QStringList &problems)
{
    QFile image(imagePath);
    if (!image.open(QIODevice::ReadOnly)) {
        problems.append(QStringLiteral("cannot open '%1': %2").arg(imagePath, image.errorString()));
        return;
    }
    const std::int64_t needed = totalLength(stats);
    if (image.size() != needed) {
        problems.append(QStringLiteral("'%1' holds %2 bytes, but the read statistics add up to %3")
                            .arg(imagePath).arg(image.size()).arg(needed));
    }
    printLine(tableRow(QStringLiteral("slot"), QStringLiteral("offset"), QStringLiteral("length"),
                       QStringLiteral("kind"), QStringLiteral("width x height")));
    PieceChecker pieces(problems);
    std::int64_t offset = 0;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        const std::int64_t length = stats.slotLength(n);
        PieceRow row;
        if (offset + length > image.size()) {
            problems.append(QStringLiteral("slot %1: the piece runs past the end of the image").arg(n));
        } else if (image.seek(offset)) {
            row = pieces.check(n, image.read(length));
        }
        printLine(tableRow(QString::number(n), QString::number(offset), QString::number(length), row.kind, row.size));
        offset += length;
    }
}

} // namespace

int runCheck(const QStringList &args)
{
    const Arguments arguments = parseArguments(args, {});
    if (arguments.help) {
        printLine(commandHelp(QStringLiteral("check")));
        return ExitOk;
    }
    if (arguments.positional.isEmpty() || arguments.positional.size() > 2)
        throw UsageError(QStringLiteral("check needs INFO and at most one IMAGE"));
    const QString infoPath = arguments.positional.at(0);
    const QString imagePath = arguments.positional.value(1, imagePathBeside(infoPath));
    QStringList problems;
    try {
        const QByteArray bytes = readWholeFile(infoPath);
        const QList<QByteArray> lines = infofile::splitLines(bytes);
        for (const QString &problem : lineProblems(bytes, lines) + statisticFormProblems(lines))
            problems.append(QStringLiteral("%1: %2").arg(infoPath, problem));
        const StatsReading reading = readStats(lines);
        for (const QString &problem : reading.problems)
            problems.append(QStringLiteral("%1: %2").arg(infoPath, problem));
        if (reading.problems.isEmpty())
            checkImage(imagePath, reading.stats, problems);
    } catch (const SkinError &error) {
        problems.append(reportText(error.text()));
    }
    for (const QString &problem : problems)
        printError(problem);
    if (!problems.isEmpty()) {
        printError(QStringLiteral("%1 problem(s) found").arg(problems.size()));
        return ExitProblem;
    }
    printLine(QStringLiteral("no problems found"));
    return ExitOk;
}

} // namespace novu::cli
