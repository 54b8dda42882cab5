#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <optional>

namespace novu {

/// An INI file of the private-profile kind held as its lines, so that a change touches only the
/// one line it must and every other byte of the file comes back out as it went in.
///
/// Reading rules:
/// - CR LF, LF and a lone CR each end a line; a missing final line end is fine. A UTF-8 byte order
///   mark at the start is kept but is not part of the first line.
/// - A section line is "[name]" (blanks allowed around it); the name runs to the last "]" and is
///   compared without its surrounding blanks.
/// - A line whose first non-blank byte is ";" is a comment: kept, never matched.
/// - A key line is "name=value": the name is what comes before the first "=" (surrounding blanks
///   ignored), the value is every byte after that "=", untrimmed and unquoted, so a value reads
///   back exactly as written. A line without "=" is kept but is no key.
/// - Names match ignoring ASCII letter case. Lines before the first section belong to no section.
///   Of duplicate sections or keys, the first one wins, for reads and writes alike.
///
/// Writing rules: an existing key has its value replaced where it stands (the bytes up to the "="
/// stay); a new key goes after the last non-blank line of its section; a new section is appended
/// at the end of the file. New lines use the file's line end (that of its first line), CR LF for a
/// file that has none yet.
///
/// A file that starts with a UTF-16 byte order mark, or whose zero bytes show UTF-16 without one,
/// is read and written in UTF-16 (without the mark when it had none), as the Windows profile
/// service does, so that it never becomes a file of two encodings; its names and values
/// are handled as UTF-8. One whose UTF-16 would not come back unchanged (a lone surrogate, an odd
/// last byte) is read, but refuses every write; so does one without a mark that a value would
/// leave reading as 8-bit.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(QByteArray bytes);

    enum class Encoding { EightBit, Utf16LittleEndian, Utf16BigEndian };
    Encoding encoding() const { return mEncoding; }

    /// The value of the key, or nothing when the section or the key is missing.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;

    /// Stores the value. Returns false, changing nothing, when the names or the value cannot be
    /// written as one line that reads back the same (a line break in any of them, an empty name,
    /// a key holding "=" or starting with ";" or "[", text a UTF-16 file cannot hold), or when the
    /// file could not be written back as it was read.
    bool setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    /// The whole file as bytes, in its own encoding.
    QByteArray bytes() const;

private:
    /// A line of mText: where it starts, its length without its line end, and that end's length
    /// (0 for a last line without one).
    struct Line
    {
        qsizetype start;
        qsizetype length;
        qsizetype endLength;
        qsizetype next() const { return start + length + endLength; }
    };
    /// A section: its header line, and where its last line ends (the next header, or the end).
    struct Section
    {
        Line header;
        qsizetype end;
    };

    /// setValue's change, made without the check that the file still reads in its encoding.
    bool store(QByteArrayView section, QByteArrayView key, QByteArrayView value);
    Line lineAt(qsizetype start) const;
    QByteArrayView text(const Line &line) const { return QByteArrayView(mText).sliced(line.start, line.length); }
    void index();
    std::optional<Section> findSection(QByteArrayView section) const;
    std::optional<Line> findKey(const Section &section, QByteArrayView key) const;
    QByteArray lineEnd() const;
    void splice(qsizetype at, qsizetype length, const QByteArray &with);

    Encoding mEncoding = Encoding::EightBit;
    QByteArray mBom;
    /// The file's text (a UTF-16 file's as UTF-8), without its byte order mark.
    QByteArray mText;
    /// The sections in file order, and for each name (as compared) the first of them. Only the
    /// section lines are indexed: a large file is read quickly, and a key is looked for only among
    /// the lines of its section.
    QList<Section> mSections;
    QHash<QByteArray, qsizetype> mFirstSection;
    /// A UTF-16 file that would not come back unchanged: its bytes as read, which bytes() gives.
    std::optional<QByteArray> mUnwritable;
};

} // namespace novu
