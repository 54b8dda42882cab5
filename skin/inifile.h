#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(QByteArrayView bytes);

    /// The value of the key, or nothing when the section or the key is missing.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;

    /// Stores the value. Returns false, changing nothing, when the names or the value cannot be
    /// written as one line that reads back the same (a line break in any of them, an empty name,
    /// a key holding "=" or starting with ";" or "[").
    bool setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    /// The whole file as bytes.
    QByteArray bytes() const;

private:
    struct Line
    {
        QByteArray text;  ///< without its line end
        QByteArray end;   ///< "\r\n", "\n", "\r", or empty for a last line without one
    };
    struct Range
    {
        qsizetype header;  ///< index of the section line
        qsizetype end;     ///< index after the section's last line
    };

    std::optional<Range> findSection(QByteArrayView section) const;
    std::optional<qsizetype> findKey(const Range &range, QByteArrayView key) const;
    QByteArray lineEnd() const;
    void insertLine(qsizetype at, QByteArray text);

    QByteArray mBom;
    QList<Line> mLines;
};

} // namespace novu
