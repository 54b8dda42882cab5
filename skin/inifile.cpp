#include "skin/inifile.h"

#include <QString>

#include <cstring>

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

// A name as it is compared: without its surrounding blanks, ASCII letters in lower case.
QByteArray foldedName(QByteArrayView name)
{
    QByteArray folded = trimmed(name).toByteArray();
    for (char &c : folded)
        c = asciiLower(c);
    return folded;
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

bool isValidUtf8(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

constexpr QByteArrayView Utf8Bom = "\xef\xbb\xbf";
constexpr QByteArrayView Utf16LeBom = "\xff\xfe";
constexpr QByteArrayView Utf16BeBom = "\xfe\xff";

QString fromUtf16(QByteArrayView bytes, bool bigEndian)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = char16_t(quint8(bytes[i])), b = char16_t(quint8(bytes[i + 1]));
        *out++ = bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    }
    return text;
}

QByteArray toUtf16(QStringView text, bool bigEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xff);
        *out++ = bigEndian ? high : low;
        *out++ = bigEndian ? low : high;
    }
    return bytes;
}

} // namespace

IniFile::IniFile(QByteArrayView bytes)
{
    const bool big = bytes.startsWith(Utf16BeBom);
    if (big || bytes.startsWith(Utf16LeBom)) {
        mEncoding = big ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian;
        mBom = bytes.first(2).toByteArray();
        const QByteArrayView body = bytes.sliced(2);
        mText = fromUtf16(body, big).toUtf8();
        if (toUtf16(QString::fromUtf8(mText), big) != body)
            mUnwritable = bytes.toByteArray();
    } else {
        // Editors that save UTF-8 often put a byte order mark before the first section line.
        mBom = bytes.startsWith(Utf8Bom) ? Utf8Bom.toByteArray() : QByteArray();
        mText = bytes.sliced(mBom.size()).toByteArray();
    }
    index();
}

void IniFile::index()
{
    mLines.clear();
    const char *const begin = mText.constData();
    const qsizetype size = mText.size();
    // The next CR and the next LF at or after a position, each searched again only once passed:
    // memchr runs far faster than a byte loop on a large file, and a file without CRs is not
    // searched to its end for every line.
    const auto next = [&](char c, qsizetype from) {
        const void *at = from < size ? std::memchr(begin + from, c, size_t(size - from)) : nullptr;
        return at ? qsizetype(static_cast<const char *>(at) - begin) : size;
    };
    qsizetype cr = next('\r', 0), lf = next('\n', 0);
    qsizetype start = 0;
    while (start < size) {
        if (cr < start)
            cr = next('\r', start);
        if (lf < start)
            lf = next('\n', start);
        const qsizetype stop = std::min(cr, lf);
        qsizetype endLength = 0;
        if (stop < size)
            endLength = (stop == cr && lf == stop + 1 && lf < size) ? 2 : 1;
        mLines.append({start, stop - start, endLength});
        start = stop + endLength;
    }
    // Sections are looked up by name at every read: a table of them keeps that quick in a large
    // file. Of sections of the same name the first one counts.
    mSectionLines.clear();
    mFirstSection.clear();
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        if (const auto name = sectionName(text(mLines[i]))) {
            const QByteArray folded = foldedName(*name);
            if (!mFirstSection.contains(folded))
                mFirstSection.insert(folded, mSectionLines.size());
            mSectionLines.append(i);
        }
    }
}

std::optional<IniFile::Range> IniFile::findSection(QByteArrayView section) const
{
    const auto found = mFirstSection.constFind(foldedName(section));
    if (found == mFirstSection.constEnd())
        return std::nullopt;
    const qsizetype next = *found + 1;
    return Range{mSectionLines[*found], next < mSectionLines.size() ? mSectionLines[next] : mLines.size()};
}

std::optional<qsizetype> IniFile::findKey(const Range &range, QByteArrayView key) const
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const QByteArrayView line = text(mLines[i]);
        const auto eq = equalsOf(line);
        if (eq && namesEqual(line.first(*eq), key))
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
    const QByteArrayView found = text(mLines[*line]);
    return found.sliced(*equalsOf(found) + 1).toByteArray();
}

QByteArrayView IniFile::lineEnd() const
{
    for (const Line &line : mLines) {
        if (line.endLength != 0)
            return QByteArrayView(mText).sliced(line.start + line.length, line.endLength);
    }
    return "\r\n";
}

void IniFile::replace(qsizetype start, qsizetype length, const QByteArray &with)
{
    mText.replace(start, length, with);
    index();
}

void IniFile::insertLine(qsizetype at, const QByteArray &line)
{
    const QByteArray end = lineEnd().toByteArray();
    if (at < mLines.size()) {
        replace(mLines[at].start, 0, line + end);
        return;
    }
    // Only the last line can lack a line end; a line after it needs one between them.
    const bool unended = !mLines.isEmpty() && mLines.back().endLength == 0;
    replace(mText.size(), 0, (unended ? end : QByteArray()) + line + end);
}

bool IniFile::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    if (!writableSection(section) || !writableKey(key) || hasLineBreak(value) || mUnwritable)
        return false;
    if (mEncoding != Encoding::EightBit && !(isValidUtf8(section) && isValidUtf8(key) && isValidUtf8(value)))
        return false;
    const QByteArray keyLine = trimmed(key).toByteArray() + '=' + value.toByteArray();
    const auto range = findSection(section);
    if (!range) {
        insertLine(mLines.size(), '[' + trimmed(section).toByteArray() + ']');
        insertLine(mLines.size(), keyLine);
        return true;
    }
    if (const auto line = findKey(*range, key)) {
        const Line &found = mLines[*line];
        const qsizetype valueStart = found.start + *equalsOf(text(found)) + 1;
        replace(valueStart, found.start + found.length - valueStart, value.toByteArray());
        return true;
    }
    qsizetype at = range->end;
    while (at > range->header + 1 && trimmed(text(mLines[at - 1])).isEmpty())
        --at;  // keep the blank lines that part this section from the next one
    insertLine(at, keyLine);
    return true;
}

QByteArray IniFile::bytes() const
{
    if (mUnwritable)
        return *mUnwritable;
    if (mEncoding == Encoding::EightBit)
        return mBom + mText;
    return mBom + toUtf16(QString::fromUtf8(mText), mEncoding == Encoding::Utf16BigEndian);
}

} // namespace novu
