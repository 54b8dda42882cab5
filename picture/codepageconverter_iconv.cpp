/*
 * Converts text of a code page to UTF-16LE through one iconv descriptor, opened in the constructor
 * and closed in the destructor; convert() yields at most 256 code units a call, so a caller
 * repeats it while input is left, and calls reset() after a failure.
 */
#include "codepageconverter.h"

#include <QStringView>

#include <cerrno>
#include <iconv.h>

namespace novu::metafile {

CodePageConverter::CodePageConverter(int codePage, const char *iconvName)
    : mCodePage(codePage), mState(iconv_open("UTF-16LE", iconvName))
{ }

CodePageConverter::~CodePageConverter()
{
    if (ok())
        iconv_close(iconv_t(mState));
}

bool CodePageConverter::ok() const
{
    return iconv_t(mState) != iconv_t(-1);
}

bool CodePageConverter::convert(const char *&in, size_t &inLeft, QString &out)
{
    char16_t chunk[256];
    char *at = reinterpret_cast<char *>(chunk);
    size_t outLeft = sizeof chunk;
    char *from = const_cast<char *>(in);
    const size_t result = iconv(iconv_t(mState), in ? &from : nullptr, in ? &inLeft : nullptr, &at, &outLeft);
    // Saved at once, because the append below may allocate and change errno.
    const int error = errno;
    out.append(QStringView(chunk, qsizetype((sizeof chunk - outLeft) / sizeof(char16_t))));
    in = from;
    if (result != size_t(-1))
        return true;
    // A full buffer counts as success only if something was written, so repeating the call makes
    // progress.
    return error == E2BIG && outLeft < sizeof chunk; // room ran out: more to come
}

void CodePageConverter::reset()
{
    iconv(iconv_t(mState), nullptr, nullptr, nullptr, nullptr);
}

} // namespace novu::metafile
