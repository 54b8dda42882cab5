#pragma once

#include <QString>

#include <cstddef>

namespace novu::metafile {

/// A conversion from a Windows code page to UTF-16, by the system's own means: iconv on POSIX,
/// MultiByteToWideChar (GDI's own tables) on Windows.
class CodePageConverter
{
public:
    /// iconvName: the page's name for iconv, where the system needs one.
    CodePageConverter(int codePage, const char *iconvName);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter &) = delete;
    CodePageConverter &operator=(const CodePageConverter &) = delete;
    bool ok() const;

    /// Converts as much as it can, appending to out; the bytes it stops at are left in `in`.
    /// False at a byte sequence that is no character of the page. in == nullptr ends a text.
    bool convert(const char *&in, size_t &inLeft, QString &out);
    /// Forgets a character begun before.
    void reset();

private:
    int mCodePage;
    void *mState;
};

} // namespace novu::metafile
