#include "codepageconverter.h"

#include <windows.h>

namespace novu::metafile {

// MultiByteToWideChar keeps no state between calls: each character is converted whole, a lead
// byte with its trail byte, so that the byte a bad one stops at is known.

CodePageConverter::CodePageConverter(int codePage, const char *) : mCodePage(codePage), mState(nullptr) { }

CodePageConverter::~CodePageConverter() = default;

bool CodePageConverter::ok() const
{
    CPINFO info;
    return GetCPInfo(UINT(mCodePage), &info) != 0;
}

bool CodePageConverter::convert(const char *&in, size_t &inLeft, QString &out)
{
    if (!in)
        return true;
    while (inLeft > 0) {
        const size_t length = IsDBCSLeadByteEx(UINT(mCodePage), BYTE(*in)) ? 2 : 1;
        if (length > inLeft)
            return false; // a lead byte cut off at the end
        wchar_t character[2];
        const int made = MultiByteToWideChar(UINT(mCodePage), MB_ERR_INVALID_CHARS, in, int(length), character, 2);
        if (made <= 0)
            return false;
        out.append(QString::fromWCharArray(character, made));
        in += length;
        inLeft -= length;
    }
    return true;
}

void CodePageConverter::reset() { }

} // namespace novu::metafile
