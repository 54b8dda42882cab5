#include "infofile.h"

#include "cp932.h"
#include "errors.h"
#include "numbers.h"
#include "rawfile.h"

#include <QSaveFile>

#include <cerrno>

namespace novu::infofile {

namespace {

constexpr int CoordLines = SkinProject::CoordCount;                   // lines 1-38
constexpr int FirstLayoutLine = tailSizeLine(SkinProject::SlotCount) + 1;  // line 77
constexpr int OutputNameLine = LineCount;                              // line 95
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
    const qsizetype cut = text[MaxQuoted - 1].isHighSurrogate() ? MaxQuoted - 1 : MaxQuoted;
    return text.first(cut) + u'…';
}

/// A value's bytes, refused when the file could not hold it or would not read it back.
QByteArray valueBytes(const QString &text, const QString &what)
{
    if (text.contains(u'\r') || text.contains(QChar(char16_t(CtrlZ))))
        throw IoError(QStringLiteral("%1 の「%2」は改行または Ctrl-Z を含むため、情報ファイルに書き込めません")
                          .arg(what, quoted(text)));
    const auto bytes = cp932::encode(text);
    if (!bytes)
        throw IoError(
            QStringLiteral("%1 の「%2」はシフトJIS（コードページ 932）で書けない文字を含むため、情報ファイルに書き込めません")
                .arg(what, quoted(text)));
    return *bytes;
}

/// errno is taken as the failing call left it.
[[noreturn]] void throwWriteFailure(const QSaveFile &file)
{
    throw IoError(QStringLiteral("情報ファイル %1 に書き込めません（%2）")
                      .arg(file.fileName(), detail::writeFailureReason(errno, file)));
}

/// Reads no more of the file than the 95 lines need: up to the 95th carriage return, a Ctrl-Z
/// or the end.
QByteArray readNeeded(detail::ReadFile &file, const QString &path)
{
    QByteArray bytes;
    int lineEnds = 0;
    qsizetype scanned = 0;
    char chunk[64 * 1024];
    for (;;) {
        const qint64 r = file.read(chunk, sizeof chunk);
        if (r < 0)
            throw IoError(QStringLiteral("情報ファイル %1 を読み込めません（%2）")
                              .arg(path, detail::reasonText(file.error())));
        if (r == 0)
            return bytes;
        bytes.append(chunk, r);
        for (; scanned < bytes.size(); ++scanned) {
            const char b = bytes[scanned];
            if (b == CtrlZ || (b == '\r' && ++lineEnds == LineCount))
                return bytes.left(scanned + 1);
        }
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

void stage(QSaveFile &file, const SkinProject &project, const ReadStats &stats)
{
    const QByteArray bytes = encode(project, stats);
    const QString path = file.fileName();
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("情報ファイル %1 を作成できません（%2）")
                          .arg(path, detail::createFailureReason(path, file)));
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush())
        throwWriteFailure(file);
}

void write(const QString &path, const SkinProject &project, const ReadStats &stats)
{
    QSaveFile file(path);
    stage(file, project, stats);
    errno = 0;
    if (!file.commit())
        throwWriteFailure(file);
}

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    lines.reserve(LineCount);
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    bool ended = false;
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

void apply(const QByteArray &bytes, SkinProject &project)
{
    const QList<QByteArray> lines = splitLines(bytes);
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

void read(const QString &path, SkinProject &project)
{
    QByteArray bytes;
    {
        detail::ReadFile file(path);
        if (!file.isOpen())
            throw IoError(QStringLiteral("情報ファイル %1 を開けません（%2）")
                              .arg(path, detail::reasonText(file.error())));
        bytes = readNeeded(file, path);
    }
    apply(bytes, project);
}

} // namespace novu::infofile
