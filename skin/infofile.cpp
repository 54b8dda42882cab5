/*
 * Translates between a skin project and its fixed-layout info file, in which a line's number alone
 * says what the line holds. encode() writes coordinates, read counts, last block sizes, layout
 * values and the output name in that order, and applyLines() and readStats() rely on the same
 * numbering. read() goes from readBytes() through checkedLines(), which refuses foreign input, to
 * applyLines(), which hands the texts to the project and passes over the statistics; readStats()
 * takes those from a list of lines. apply() uses the lenient splitLines() instead, so lines the
 * input lacks reach the project as empty texts.
 */
#include "skin/infofile.h"

#include "skin/cp932.h"
#include "skin/errors.h"
#include "skin/fileaccess.h"
#include "skin/numbers.h"

#include <array>
#include <optional>

#include <cerrno>

namespace novu::infofile {

namespace {

constexpr int CoordLines = SkinProject::CoordCount;                       // lines 1-38
constexpr int FirstLayoutLine = tailSizeLine(SkinProject::SlotCount) + 1; // line 77
constexpr int OutputNameLine = LineCount;                                 // line 95
constexpr char CtrlZ = 26;

void appendLine(QByteArray &out, const QByteArray &line)
{
    out += line;
    out += "\r\n";
}

/// A refused text as a message quotes it: a long one (a whole picture read as an info file, say)
/// is cut, so that the message stays readable.
QString quoted(const QString &text)
{
    constexpr qsizetype MaxQuoted = 64;
    if (text.size() <= MaxQuoted)
        return text;
    // A cut just after a high surrogate would leave half a character, so when the 64th unit is
    // one, only 63 units are kept.
    const qsizetype cut = text[MaxQuoted - 1].isHighSurrogate() ? MaxQuoted - 1 : MaxQuoted;
    return text.first(cut) + u'…';
}

/// A value's bytes, refused when the file could not hold it or would not read it back.
QByteArray valueBytes(const QString &text, const QString &what)
{
    // A line feed is let through, because splitLines() ends a line at a carriage return and keeps
    // a lone line feed in the text.
    if (text.contains(u'\r') || text.contains(QChar(char16_t(CtrlZ))))
        throw IoError(QStringLiteral("%1 の「%2」は改行または Ctrl-Z を含むため、情報ファイルに書き込めません")
                          .arg(what, quoted(text)));
    const auto bytes = cp932::encode(text);
    if (!bytes)
        throw IoError(
            QStringLiteral(
                "%1 の「%2」はシフトJIS（コードページ 932）で書けない文字を含むため、情報ファイルに書き込めません")
                .arg(what, quoted(text)));
    return *bytes;
}

std::optional<int> statistic(const QList<QByteArray> &lines, int line, QStringList &problems)
{
    try {
        // value() gives empty bytes for a line past the end of the list, so a short list leads to
        // a reported problem and not to an out-of-range access.
        return TextToInteger(cp932::decode(lines.value(line - 1)));
    } catch (const ConversionError &error) {
        problems.append(QStringLiteral("line %1: %2").arg(line).arg(reportText(error.text())));
        return std::nullopt;
    }
}

// The count and the size are judged separately, so one slot can add two problems. With a size of
// 100, a count of 2 passes, a count of 1 is reported for the size, and a count of 0 is reported
// for the count alone.
void checkSlot(int n, int readCount, int tailSize, QStringList &problems)
{
    if (readCount < 1) {
        problems.append(
            QStringLiteral("slot %1: read count %2 (line %3) is below 1").arg(n).arg(readCount).arg(readCountLine(n)));
    }
    if (tailSize < 0 || tailSize >= BlockSize) {
        problems.append(QStringLiteral("slot %1: last block size %2 (line %3) is outside 0..%4")
                            .arg(n)
                            .arg(tailSize)
                            .arg(tailSizeLine(n))
                            .arg(BlockSize - 1));
    } else if (tailSize != 0 && readCount == 1) {
        // One read is the final empty one: no block was read, so none can be short.
        problems.append(QStringLiteral("slot %1: last block size %2 (line %3) needs a read count of at least 2, not 1")
                            .arg(n)
                            .arg(tailSize)
                            .arg(tailSizeLine(n)));
    }
}

} // namespace

QByteArray encode(const SkinProject &project, const ReadStats &stats)
{
    QByteArray out;
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        appendLine(out, valueBytes(project.coord(c), SkinProject::describeCoord(c)));
    for (std::int32_t count : stats.readCount)
        appendLine(out, IntegerToText(count).toLatin1());
    for (std::int32_t tail : stats.tailSize)
        appendLine(out, IntegerToText(tail).toLatin1());
    for (int v = SkinProject::FirstLayoutValue; v <= SkinProject::ValueCount; ++v)
        appendLine(out, valueBytes(project.value(v), SkinProject::describeValue(v)));
    appendLine(out, valueBytes(project.outputName(), QStringLiteral("出力ファイル名")));
    return out;
}

QByteArray readBytes(const QString &path)
{
    auto bytes = fileaccess::readWhole(path, fileaccess::MaxWholeFileBytes);
    // These two errors choose the wording that the file could not be read; other errors say that
    // it could not be opened.
    const bool opened = bytes.error() == fileaccess::TooLarge || bytes.error() == EIO;
    return fileaccess::check(std::move(bytes), QStringLiteral("情報ファイル %1 を%2（%3）"), path,
                             opened ? QStringLiteral("読み込めません") : QStringLiteral("開けません"));
}

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    lines.reserve(LineCount);
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    bool ended = false;
    // The list gets LineCount entries whatever the input: "a", CR, "b" gives two texts and 93
    // empty ones, and bytes after the 95th line are ignored.
    while (lines.size() < LineCount) {
        if (ended) {
            lines.append(QByteArray());
            continue;
        }
        const qsizetype start = i;
        while (i < n && bytes[i] != '\r' && bytes[i] != CtrlZ)
            ++i;
        lines.append(bytes.mid(start, i - start));
        if (i >= n || bytes[i] == CtrlZ) {
            ended = true;
            continue;
        }
        ++i; // the carriage return
        if (i < n && bytes[i] == '\n')
            ++i;
    }
    return lines;
}

namespace {

void applyLines(const QList<QByteArray> &lines, SkinProject &project)
{
    for (int line = 1; line <= LineCount; ++line) {
        const QString text = cp932::decode(lines[line - 1]);
        if (line <= CoordLines)
            project.setCoord(line, text);
        else if (line >= FirstLayoutLine && line < OutputNameLine)
            project.setValue(line - FirstLayoutLine + SkinProject::FirstLayoutValue, text);
        else if (line == OutputNameLine)
            project.setOutputName(text);
    }
}

/// A byte that is in no text: control characters other than tab, line feed and carriage return.
bool isBinary(char c)
{
    // Where char is signed, a lead byte such as 0x82 would be negative and pass for a control
    // character; the cast keeps it above 0x20.
    const auto b = quint8(c);
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
}

} // namespace

void apply(const QByteArray &bytes, SkinProject &project)
{
    applyLines(splitLines(bytes), project);
}

QList<QByteArray> checkedLines(const QByteArray &bytes, const QString &path)
{
    const auto refuse = [&](const QString &why) {
        throw IoError(QStringLiteral("情報ファイル %1 はスキンの情報ファイルではありません（%2）").arg(path, why));
    };
    QByteArrayView text(bytes);
    if (text.endsWith(CtrlZ))
        text.chop(1);
    // A single carriage return anywhere selects CR line ends for the whole text; only without one
    // does a line feed end a line.
    const bool crEnds = text.contains('\r');
    const char end = crEnds ? '\r' : '\n';
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype stop = text.indexOf(end, i);
        const bool ended = stop >= 0;
        if (!ended)
            stop = text.size();
        const QByteArrayView line = text.sliced(i, stop - i);
        // The line is not in the list yet, hence the + 1 in the message. A Ctrl-Z before the final
        // byte is refused here too, where splitLines() would stop reading.
        for (qsizetype k = 0; k < line.size(); ++k) {
            if (isBinary(line[k]))
                refuse(QStringLiteral("%1 行目に文字でないバイト 0x%2 があります")
                           .arg(lines.size() + 1)
                           .arg(quint8(line[k]), 2, 16, QLatin1Char('0')));
        }
        lines.append(line.toByteArray());
        i = stop + (ended ? 1 : 0);
        if (crEnds && ended && i < text.size() && text[i] == '\n')
            ++i;
    }
    if (lines.size() < LineCount)
        refuse((crEnds ? QStringLiteral("%1 行しかなく、%2 行目がありません")
                       : QStringLiteral("改行が LF だけの行で数えて %1 行しかなく、%2 行目がありません"))
                   .arg(lines.size())
                   .arg(lines.size() + 1));
    if (lines.size() > LineCount)
        refuse((crEnds ? QStringLiteral("%1 行目より後にも行があります")
                       : QStringLiteral("改行が LF だけの行で数えて %1 行目より後にも行があります"))
                   .arg(LineCount));
    // Only the form of the numbers is tested here. A read count of 0 passes, and it is readStats()
    // that reports it.
    for (int line = readCountLine(1); line <= tailSizeLine(SkinProject::SlotCount); ++line) {
        if (!tryTextToInteger(cp932::decode(lines[line - 1])))
            refuse(QStringLiteral("%1 行目「%2」は読み込みの統計の整数ではありません")
                       .arg(line)
                       .arg(quoted(cp932::decode(lines[line - 1]))));
    }
    return lines;
}

StatsReading readStats(const QList<QByteArray> &lines)
{
    StatsReading result;
    // Parsed in line order, so that the problems are named in the order of the file.
    std::array<std::optional<int>, SkinProject::SlotCount> readCounts, tailSizes;
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        readCounts[n - 1] = statistic(lines, readCountLine(n), result.problems);
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        tailSizes[n - 1] = statistic(lines, tailSizeLine(n), result.problems);
    for (int n = 1; n <= SkinProject::SlotCount; ++n) {
        // statistic() has already reported the unreadable line; the slot's other number is dropped
        // with it, since the two are judged as a pair.
        if (!readCounts[n - 1] || !tailSizes[n - 1])
            continue;
        // Numbers that checkSlot() objects to are stored all the same, so a caller must look at
        // problems before using stats.
        checkSlot(n, *readCounts[n - 1], *tailSizes[n - 1], result.problems);
        result.stats.readCount[n - 1] = *readCounts[n - 1];
        result.stats.tailSize[n - 1] = *tailSizes[n - 1];
    }
    return result;
}

void read(const QString &path, SkinProject &project)
{
    applyLines(checkedLines(readBytes(path), path), project);
}

} // namespace novu::infofile
