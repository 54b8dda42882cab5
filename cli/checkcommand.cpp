/*
 * Checks a skin info file against its image file and reports what does not fit. runCheck reads the
 * info file, tests its line ends and the written form of its statistics, then lets those
 * statistics cut the image into consecutive pieces, which are loaded in memory. Findings are kept
 * as Said values with a local and a neutral text, in one list for the pair and one in each Piece.
 * Printing starts only after the checks: the table or JSON first, then the problems on standard
 * error, whose number decides the exit status.
 */
#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "jsonline.h"
#include "pictures.h"
#include "skinpair.h"
#include "texts.h"
#include "windowtexts.h"

#include "skin/cp932.h"
#include "skin/errors.h"
#include "skin/fileaccess.h"
#include "skin/infofile.h"
#include "skin/numbers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSize>

#include <optional>

namespace novu::cli {

namespace {

// Why line `line`, whose text ends at textEnd, is not ended by CR LF.
Said lineEndProblem(const QByteArray &bytes, qsizetype textEnd, int line, bool emptyText)
{
    if (textEnd >= bytes.size()) {
        return emptyText
            ? say(QT_TRANSLATE_NOOP("NovuSkin", "the file has %1 lines, not %2"), line - 1, infofile::LineCount)
            : say(QT_TRANSLATE_NOOP("NovuSkin", "line %1 has no CR LF at its end"), line);
    }
    if (bytes.at(textEnd) == '\x1a')
        return say(QT_TRANSLATE_NOOP("NovuSkin", "line %1 holds a Ctrl-Z, which ends the file for its readers"), line);
    return say(QT_TRANSLATE_NOOP("NovuSkin", "line %1 ends with CR but no LF"), line);
}

// Stops at the first line not ended by CR LF: every later line is shifted by it.
QList<Said> lineProblems(const QByteArray &bytes, const QList<QByteArray> &lines)
{
    QList<Said> problems;
    // Bytes and lines are walked in step, which works only while the texts are the file's own
    // bytes without their line ends. A text of 5 bytes at position 0 has its CR LF at 5, and the
    // next line starts at 7.
    qsizetype position = 0;
    for (int line = 1; line <= infofile::LineCount; ++line) {
        const QByteArray &text = lines.at(line - 1);
        if (text.contains('\n'))
            problems.append(
                say(QT_TRANSLATE_NOOP("NovuSkin", "line %1 holds a line feed without a carriage return"), line));
        const qsizetype textEnd = position + text.size();
        // Near the end of the file mid gives fewer than two bytes, so a lone CR or nothing at all
        // fails the comparison without reading past the end.
        if (bytes.mid(textEnd, 2) != QByteArrayView("\r\n")) {
            problems.append(lineEndProblem(bytes, textEnd, line, text.isEmpty()));
            return problems;
        }
        position = textEnd + 2;
    }
    // Reached only when each line was properly ended, so whatever lies beyond position is surplus.
    if (position < bytes.size())
        problems.append(say(QT_TRANSLATE_NOOP("NovuSkin", "%1 bytes follow line %2"), bytes.size() - position,
                            infofile::LineCount));
    return problems;
}

// Combine writes statistics as plain decimals; anything else was edited by hand.
QList<Said> statisticFormProblems(const QList<QByteArray> &lines)
{
    QList<Said> problems;
    for (int line = infofile::readCountLine(1); line <= infofile::tailSizeLine(SkinProject::SlotCount); ++line) {
        const QString text = cp932::decode(lines.at(line - 1));
        const std::optional<int> value = tryTextToInteger(text);
        // The number is written back and compared with its text, so a spelling that reads as 7 but
        // is not "7" is reported. Text that gives no number is passed over here; runCheck hands
        // the same lines to readStats next.
        if (value && IntegerToText(*value) != text)
            problems.append(say(QT_TRANSLATE_NOOP("NovuSkin", "line %1: '%2' is not written as a plain decimal number"),
                                line, text));
    }
    return problems;
}

// What check found in one piece of the image.
struct Piece
{
    int slot = 0;
    // The sum of the lengths of the slots before it.
    std::int64_t offset = 0;
    std::int64_t length = 0;
    QString kind;              ///< empty when the bytes are no picture kind
    std::optional<QSize> size; ///< when the piece loads
    QList<Said> problems;
};

// Decoded from memory, as the window loads a file of the kind: nothing is written for it.
void checkPiece(const QByteArray &bytes, Piece &piece)
{
    // Stored before loading is tried: a piece that is recognised but does not load keeps its kind
    // and has no size, which printTable shows as an error.
    piece.kind = pictureKindOf(bytes);
    if (piece.kind.isEmpty()) {
        piece.problems.append(bytes.isEmpty()
                                  ? say(QT_TRANSLATE_NOOP("NovuSkin", "the piece is empty"))
                                  : say(QT_TRANSLATE_NOOP("NovuSkin", "the piece is no bmp, ico, emf or wmf picture")));
        return;
    }
    // A picture that does not load becomes a problem of its own piece, so checkImage can go on to
    // the next slot.
    try {
        piece.size = loadPicture(bytes, piece.kind).size;
    } catch (const SkinError &error) {
        piece.problems.append(fromCore(reportText(error.text())));
    }
}

// The piece's bytes, or nothing (with the reason in problems) when they cannot all be read.
std::optional<QByteArray> readPiece(fileaccess::InputFile &image, std::int64_t offset, std::int64_t length,
                                    QList<Said> &problems)
{
    // Needs no initial value, as the loop fills the whole array before it is returned. A length of
    // 0 skips the loop and gives an empty array, for which checkPiece has its own message.
    QByteArray piece(length, Qt::Uninitialized);
    for (std::int64_t got = 0; got < length;) {
        // A read may bring less than asked: when 60 of 100 bytes have come, the next round asks
        // for 40 at offset + 60.
        const qint64 r = image.readAt(piece.data() + got, length - got, offset + got);
        // Zero must end the loop as well as an error, since got would no longer grow.
        if (r <= 0) {
            problems.append(r < 0 ? say(QT_TRANSLATE_NOOP("NovuSkin", "cannot read the image: %1"),
                                        fromCore(fileaccess::reasonText(image.error())))
                                  : say(QT_TRANSLATE_NOOP("NovuSkin", "the image ended while it was read")));
            return std::nullopt;
        }
        got += r;
    }
    return piece;
}

// The pieces the read statistics cut the image into; problems of the image as a whole go to
// `problems`. No pieces when the image cannot be opened.
QList<Piece> checkImage(const QString &imagePath, const ReadStats &stats, QList<Said> &problems)
{
    fileaccess::InputFile image(imagePath);
    if (!image.isOpen()) {
        problems.append(say(QT_TRANSLATE_NOOP("NovuSkin", "cannot open '%1': %2"), imagePath,
                            fromCore(fileaccess::reasonText(image.error()))));
        return {};
    }
    const std::int64_t size = image.stamp().size;
    const std::int64_t needed = stats.totalLength();
    // A wrong total does not stop the check; the pieces that still fit are read and judged.
    if (size != needed) {
        problems.append(say(QT_TRANSLATE_NOOP("NovuSkin", "'%1' holds %2 bytes, but the read statistics add up to %3"),
                            imagePath, size, needed));
    }
    QList<Piece> pieces;
    std::int64_t offset = 0;
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        // The reference holds only until the next emplace_back, which may move the elements, so it
        // must not outlive this round.
        Piece &piece = pieces.emplace_back();
        piece.slot = n;
        piece.offset = offset;
        piece.length = stats.slotLength(n);
        // Tested before readPiece allocates the length. With lengths 100 and 50 in an image of 120
        // bytes, slot 1 ends at 100 and is read; slot 2 would end at 150 and is reported.
        if (offset + piece.length > size)
            piece.problems.append(say(QT_TRANSLATE_NOOP("NovuSkin", "the piece runs past the end of the image")));
        else if (const auto bytes = readPiece(image, offset, piece.length, piece.problems))
            checkPiece(*bytes, piece);
        // Advances past a failed piece too, so that later slots keep the offsets the statistics
        // give them.
        offset += piece.length;
    }
    return pieces;
}

// The heading and the pieces both pass through here and so share the column widths. The negative
// width sets kind to the left, while the three columns before it are set to the right.
QString tableRow(const QString &slot, const QString &offset, const QString &length, const QString &kind,
                 const QString &size)
{
    return QStringLiteral("%1  %2  %3  %4  %5").arg(slot, 4).arg(offset, 10).arg(length, 10).arg(kind, -4).arg(size);
}

void printTable(const QList<Piece> &pieces)
{
    printLine(tableRow(NovuSkin::tr("slot"), NovuSkin::tr("offset"), NovuSkin::tr("length"), NovuSkin::tr("kind"),
                       NovuSkin::tr("width x height")));
    for (const Piece &piece : pieces) {
        const bool isPicture = !piece.kind.isEmpty();
        // A loaded piece shows its size, a known kind without a size "error", and a piece without
        // a kind "-", which includes one that could not be read.
        const QString size = piece.size ? QStringLiteral("%1 x %2").arg(piece.size->width()).arg(piece.size->height())
            : isPicture                 ? NovuSkin::tr("error")
                                        : QStringLiteral("-");
        printLine(tableRow(QString::number(piece.slot), QString::number(piece.offset), QString::number(piece.length),
                           isPicture ? piece.kind : QStringLiteral("-"), size));
    }
}

// The value is evaluated even when present is false, so callers must pass something that can
// always be had: value_or(QSize()) instead of *size.
QJsonValue orNull(bool present, const QJsonValue &value)
{
    return present ? value : QJsonValue(QJsonValue::Null);
}

// The pair's object comes last and is printed even when there are no pieces. The neutral texts are
// used here, while runCheck sends the local ones to standard error.
void printJson(const QString &infoPath, const QString &imagePath, const QList<Piece> &pieces,
               const QList<Said> &pairProblems)
{
    const auto neutral = [](const QList<Said> &problems) {
        QJsonArray texts;
        for (const Said &problem : problems)
            texts.append(problem.neutral);
        return texts;
    };
    for (const Piece &piece : pieces) {
        // The casts pick QJsonValue's qint64 constructor; where std::int64_t is long, the call
        // would otherwise be ambiguous.
        printLine(
            jsonLine({{QStringLiteral("slot"), piece.slot},
                      {QStringLiteral("offset"), qint64(piece.offset)},
                      {QStringLiteral("length"), qint64(piece.length)},
                      {QStringLiteral("kind"), orNull(!piece.kind.isEmpty(), piece.kind)},
                      {QStringLiteral("width"), orNull(piece.size.has_value(), piece.size.value_or(QSize()).width())},
                      {QStringLiteral("height"), orNull(piece.size.has_value(), piece.size.value_or(QSize()).height())},
                      {QStringLiteral("problems"), neutral(piece.problems)}}));
    }
    printLine(jsonLine({{QStringLiteral("info"), infoPath},
                        {QStringLiteral("image"), imagePath},
                        {QStringLiteral("problems"), neutral(pairProblems)}}));
}

} // namespace

int runCheck(const Arguments &arguments)
{
    if (arguments.positional.isEmpty() || arguments.positional.size() > 2)
        throw UsageError(NovuSkin::tr("check needs INFO and at most one IMAGE"));
    const QString infoPath = arguments.positional.at(0);
    const QString imagePath = arguments.positional.value(1, imagePathBeside(infoPath));
    QList<Said> problems; // of the pair, not of one piece
    QList<Piece> pieces;
    try {
        const QByteArray bytes = infofile::readBytes(infoPath);
        // The lines combine --info reads; a file it refuses is that one problem.
        const QList<QByteArray> lines = infofile::checkedLines(bytes, infoPath);
        const QString inInfo = infoPath + QStringLiteral(": ");
        // Line ends are the reader's only where it finds any: LF-only lines were read as lines.
        const QList<Said> formProblems = bytes.contains('\r') ? lineProblems(bytes, lines) : QList<Said>();
        for (const Said &problem : formProblems + statisticFormProblems(lines))
            problems.append({inInfo + problem.local, inInfo + problem.neutral});
        const infofile::StatsReading reading = infofile::readStats(lines);
        for (const QString &problem : reading.problems)
            problems.append(say("%1%2", inInfo, fromCore(problem)));
        // Statistics with problems cannot cut the image, so it is not even opened and pieces stays
        // empty.
        if (reading.problems.isEmpty())
            pieces = checkImage(imagePath, reading.stats, problems);
    } catch (const SkinError &error) {
        // The error ends the checks but not the report: problems found before it stay in the list
        // and are printed with it.
        problems.append(fromCore(reportText(error.text())));
    }
    const bool json = arguments.flag(option::Json);
    if (json)
        printJson(infoPath, imagePath, pieces, problems);
    else if (!pieces.isEmpty())
        printTable(pieces);

    // Counts the pair's problems and those of the slots together: 1 of the pair and 2 in slots
    // give 3.
    qsizetype count = problems.size();
    for (const Said &problem : problems)
        printError(problem.local);
    for (const Piece &piece : pieces) {
        for (const Said &problem : piece.problems)
            printError(NovuSkin::tr("slot %1: %2").arg(piece.slot).arg(problem.local));
        count += piece.problems.size();
    }
    if (count > 0) {
        printError(NovuSkin::tr("%n problem(s) found", nullptr, int(count)));
        return ExitProblem;
    }
    // With --json, standard output must hold nothing but JSON objects.
    if (!json)
        printLine(NovuSkin::tr("no problems found"));
    return ExitOk;
}

} // namespace novu::cli
