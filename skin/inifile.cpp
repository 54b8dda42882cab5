#include "skin/inifile.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <optional>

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
        return std::nullopt; // no "]": an ordinary line, as the profile service reads it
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

/// A UTF-16 file without a byte order mark, as some editors save one, told by the zero bytes of
/// its ASCII characters ("[" is 5B 00 in UTF-16 LE): nothing for an 8-bit file, which has none.
std::optional<bool> utf16WithoutBom(QByteArrayView bytes)
{
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 256) & ~qsizetype(1);
    if (sample < 2)
        return std::nullopt;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < sample; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype units = sample / 2;
    if (oddZeros * 2 > units && evenZeros == 0)
        return false; // little-endian
    if (evenZeros * 2 > units && oddZeros == 0)
        return true;
    return std::nullopt;
}

} // namespace

IniFile::IniFile(QByteArray bytes)
{
    const bool big = bytes.startsWith(Utf16BeBom);
    const auto bomless = big || bytes.startsWith(Utf16LeBom) ? std::nullopt : utf16WithoutBom(bytes);
    if (bomless) {
        mEncoding = *bomless ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian;
        mText = fromUtf16(bytes, *bomless).toUtf8();
        if (toUtf16(QString::fromUtf8(mText), *bomless) != bytes)
            mUnwritable = bytes;
    } else if (big || bytes.startsWith(Utf16LeBom)) {
        mEncoding = big ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian;
        mBom = bytes.first(2);
        const QByteArrayView body = QByteArrayView(bytes).sliced(2);
        mText = fromUtf16(body, big).toUtf8();
        if (toUtf16(QString::fromUtf8(mText), big) != body)
            mUnwritable = bytes;
    } else if (bytes.startsWith(Utf8Bom)) {
        // Editors that save UTF-8 often put a byte order mark before the first section line.
        mBom = Utf8Bom.toByteArray();
        mText = bytes.sliced(Utf8Bom.size());
    } else {
        mText = std::move(bytes);
    }
    index();
}

IniFile::Line IniFile::lineAt(qsizetype start) const
{
    const char *const text = mText.constData();
    const qsizetype size = mText.size();
    qsizetype stop = start;
    while (stop < size && text[stop] != '\r' && text[stop] != '\n')
        ++stop;
    qsizetype endLength = 0;
    if (stop < size)
        endLength = (text[stop] == '\r' && stop + 1 < size && text[stop + 1] == '\n') ? 2 : 1;
    return {start, stop - start, endLength};
}

void IniFile::index()
{
    mSections.clear();
    mFirstSection.clear();
    const char *const text = mText.constData();
    const qsizetype size = mText.size();
    // A section line starts with "[" after nothing but blanks: each "[" is found by memchr, far
    // faster than a walk through every line of a large file, and only those lines are read.
    qsizetype from = 0;
    while (from < size) {
        const void *found = std::memchr(text + from, '[', size_t(size - from));
        if (!found)
            break;
        const qsizetype bracket = static_cast<const char *>(found) - text;
        qsizetype start = bracket;
        while (start > 0 && text[start - 1] != '\r' && text[start - 1] != '\n' && isBlank(text[start - 1]))
            --start;
        from = bracket + 1;
        if (start > 0 && text[start - 1] != '\r' && text[start - 1] != '\n')
            continue; // something stands before it on its line
        const Line line = lineAt(start);
        const auto name = sectionName(this->text(line));
        if (!name)
            continue;
        if (!mSections.isEmpty())
            mSections.back().end = start;
        const QByteArray folded = foldedName(*name);
        if (!mFirstSection.contains(folded))
            mFirstSection.insert(folded, mSections.size());
        mSections.append({line, size});
        from = line.next();
    }
}

std::optional<IniFile::Section> IniFile::findSection(QByteArrayView section) const
{
    const auto found = mFirstSection.constFind(foldedName(section));
    if (found == mFirstSection.constEnd())
        return std::nullopt;
    return mSections[*found];
}

std::optional<IniFile::Line> IniFile::findKey(const Section &section, QByteArrayView key) const
{
    for (qsizetype at = section.header.next(); at < section.end;) {
        const Line line = lineAt(at);
        const auto eq = equalsOf(text(line));
        if (eq && namesEqual(text(line).first(*eq), key))
            return line;
        at = line.next();
    }
    return std::nullopt;
}

std::optional<QByteArray> IniFile::value(QByteArrayView section, QByteArrayView key) const
{
    const auto found = findSection(section);
    if (!found)
        return std::nullopt;
    const auto line = findKey(*found, key);
    if (!line)
        return std::nullopt;
    const QByteArrayView keyLine = text(*line);
    return keyLine.sliced(*equalsOf(keyLine) + 1).toByteArray();
}

QByteArray IniFile::lineEnd() const
{
    // That of the first line: only a last line can lack one.
    const Line first = lineAt(0);
    return first.endLength != 0 ? mText.sliced(first.length, first.endLength) : QByteArrayLiteral("\r\n");
}

void IniFile::splice(qsizetype at, qsizetype length, const QByteArray &with)
{
    // Built in one pass: the text held before stays as it was for whoever shares it.
    QByteArray text;
    text.reserve(mText.size() - length + with.size());
    text.append(QByteArrayView(mText).first(at)).append(with).append(QByteArrayView(mText).sliced(at + length));
    mText = std::move(text);
    index();
}

bool IniFile::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    IniFile changed = *this;
    if (!changed.store(section, key, value))
        return false;
    // A UTF-16 file without a byte order mark is told by the zero bytes of its ASCII characters: a
    // value of other characters could leave too few of them, and the file would then read as
    // 8-bit, its value and every other line lost to the reader.
    if (mBom.isEmpty() && mEncoding != Encoding::EightBit && IniFile(changed.bytes()).encoding() != mEncoding)
        return false;
    *this = std::move(changed);
    return true;
}

bool IniFile::store(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    if (!writableSection(section) || !writableKey(key) || hasLineBreak(value) || mUnwritable)
        return false;
    if (mEncoding != Encoding::EightBit && !(isValidUtf8(section) && isValidUtf8(key) && isValidUtf8(value)))
        return false;
    // No name or path holds a NUL, and one written would change how the file reads: in UTF-16 a
    // pair of zero bytes, which no UTF-16 text has; in an 8-bit file, zero bytes after letters,
    // which read as UTF-16 without a byte order mark. Either way the value would be lost.
    if (section.contains('\0') || key.contains('\0') || value.contains('\0'))
        return false;
    const QByteArray keyLine = trimmed(key).toByteArray() + '=' + value.toByteArray();
    const QByteArray end = lineEnd();
    // Only the last line can lack a line end; a line after it needs one between them.
    const bool unended = !mText.isEmpty() && mText.back() != '\r' && mText.back() != '\n';
    const auto found = findSection(section);
    if (!found) {
        splice(mText.size(), 0,
               (unended ? end : QByteArray()) + '[' + trimmed(section).toByteArray() + ']' + end + keyLine + end);
        return true;
    }
    if (const auto line = findKey(*found, key)) {
        const qsizetype valueStart = line->start + *equalsOf(text(*line)) + 1;
        splice(valueStart, line->start + line->length - valueStart, value.toByteArray());
        return true;
    }
    // After the section's last non-blank line, keeping the blank lines that part it from the next.
    Line last = found->header;
    for (qsizetype at = last.next(); at < found->end;) {
        const Line line = lineAt(at);
        if (!trimmed(text(line)).isEmpty())
            last = line;
        at = line.next();
    }
    // A lone CR before a line that starts with its LF would join the two into one CR LF, and the
    // line after would be gone: that line end is written whole.
    const qsizetype at = last.next();
    const bool joins = end == "\r" && at < mText.size() && mText[at] == '\n';
    splice(at, 0, (last.endLength == 0 ? end : QByteArray()) + keyLine + (joins ? QByteArrayLiteral("\r\n") : end));
    return true;
}

QByteArray IniFile::bytes() const
{
    if (mUnwritable)
        return *mUnwritable;
    if (mEncoding == Encoding::EightBit)
        return mBom.isEmpty() ? mText : mBom + mText;
    return mBom + toUtf16(QString::fromUtf8(mText), mEncoding == Encoding::Utf16BigEndian);
}

} // namespace novu
