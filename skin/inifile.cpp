#include "skin/inifile.h"

namespace novu {

namespace {

// The blanks the profile service trims: TAB to CR, space and Ctrl-Z.
bool isBlank(char c)
{
    return (c >= '\t' && c <= '\r') || c == ' ' || c == '\x1a';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// ASCII letters only: bytes of multi-byte characters are compared exactly.
bool namesEqual(QByteArrayView a, QByteArrayView b)
{
    a = trimmed(a);
    b = trimmed(b);
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

std::optional<QByteArrayView> sectionName(QByteArrayView line)
{
    const QByteArrayView text = trimmed(line);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.lastIndexOf(']');
    if (close < 1)
        return std::nullopt;  // no "]": an ordinary line, as the profile service reads it
    return trimmed(text.sliced(1, close - 1));
}

bool isComment(QByteArrayView line)
{
    return trimmed(line).startsWith(';');
}

// Position of the "=" of a key line, or nothing for any other line.
std::optional<qsizetype> equalsOf(QByteArrayView line)
{
    if (sectionName(line) || isComment(line))
        return std::nullopt;
    const qsizetype at = line.indexOf('=');
    if (at < 0)
        return std::nullopt;
    return at;
}

bool hasLineBreak(QByteArrayView text)
{
    return text.contains('\r') || text.contains('\n');
}

bool writableSection(QByteArrayView section)
{
    return !trimmed(section).isEmpty() && !hasLineBreak(section);
}

bool writableKey(QByteArrayView key)
{
    const QByteArrayView name = trimmed(key);
    return !name.isEmpty() && !hasLineBreak(key) && !key.contains('=') && !name.startsWith(';')
        && !name.startsWith('[');
}

} // namespace

IniFile::IniFile(QByteArrayView bytes)
{
    // Editors that save UTF-8 often put a byte order mark before the first section line.
    constexpr QByteArrayView bom = "\xef\xbb\xbf";
    qsizetype start = bytes.startsWith(bom) ? bom.size() : 0;
    mBom = bytes.first(start).toByteArray();
    while (start < bytes.size()) {
        qsizetype stop = start;
        while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        qsizetype next = stop;
        if (next < bytes.size())
            next += (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') ? 2 : 1;
        mLines.append({bytes.sliced(start, stop - start).toByteArray(),
                       bytes.sliced(stop, next - stop).toByteArray()});
        start = next;
    }
}

std::optional<IniFile::Range> IniFile::findSection(QByteArrayView section) const
{
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        const auto name = sectionName(mLines[i].text);
        if (!name || !namesEqual(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < mLines.size() && !sectionName(mLines[end].text))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> IniFile::findKey(const Range &range, QByteArrayView key) const
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const QByteArrayView text = mLines[i].text;
        const auto eq = equalsOf(text);
        if (eq && namesEqual(text.first(*eq), key))
            return i;
    }
    return std::nullopt;
}

std::optional<QByteArray> IniFile::value(QByteArrayView section, QByteArrayView key) const
{
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    const auto line = findKey(*range, key);
    if (!line)
        return std::nullopt;
    const QByteArray &text = mLines[*line].text;
    return text.sliced(*equalsOf(text) + 1);
}

QByteArray IniFile::lineEnd() const
{
    for (const Line &line : mLines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QByteArrayLiteral("\r\n");
}

void IniFile::insertLine(qsizetype at, QByteArray text)
{
    const QByteArray end = lineEnd();
    // Only the last line can lack a line end; a line after it needs one between them.
    if (at == mLines.size() && at > 0 && mLines.back().end.isEmpty())
        mLines.back().end = end;
    mLines.insert(at, {std::move(text), end});
}

bool IniFile::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    if (!writableSection(section) || !writableKey(key) || hasLineBreak(value))
        return false;
    const QByteArray keyLine = trimmed(key).toByteArray() + '=' + value.toByteArray();
    const auto range = findSection(section);
    if (!range) {
        insertLine(mLines.size(), '[' + trimmed(section).toByteArray() + ']');
        insertLine(mLines.size(), keyLine);
        return true;
    }
    if (const auto line = findKey(*range, key)) {
        QByteArray &text = mLines[*line].text;
        text = text.first(*equalsOf(text) + 1) + value.toByteArray();
        return true;
    }
    qsizetype at = range->end;
    while (at > range->header + 1 && trimmed(mLines[at - 1].text).isEmpty())
        --at;  // keep the blank lines that part this section from the next one
    insertLine(at, keyLine);
    return true;
}

QByteArray IniFile::bytes() const
{
    QByteArray out = mBom;
    for (const Line &line : mLines)
        out += line.text + line.end;
    return out;
}

} // namespace novu
