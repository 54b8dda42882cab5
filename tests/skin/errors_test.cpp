// The error report's text rule, which the window and novu-skin both follow.
#include "skin/errors.h"

#include <gtest/gtest.h>

#include <utility>

using novu::reportText;

namespace {

TEST(ReportText, AppendsADotUnlessTheLastCodeIsAtOrBelowDot)
{
    // The comparison is by code value, with '.' at 0x2E: '-' (0x2D) and '!' (0x21) get no dot,
    // while '/' (0x2F) and the full-width stop (0x3002) do. Empty text has no last code and stays
    // empty.
    const std::pair<const char16_t *, const char16_t *> rows[] = {
        {u"", u""},
        {u"Bad value", u"Bad value."},
        {u"Why?", u"Why?."},
        {u"Done!", u"Done!"},
        {u"a.ini", u"a.ini."},
        {u"end.", u"end."},
        {u"line\n", u"line\n"},
        {u"x-", u"x-"},
        {u"x/", u"x/."},
        {u"'abc' は整数ではありません", u"'abc' は整数ではありません."},
        {u"全角。", u"全角。."},
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(reportText(QString::fromUtf16(in)), QString::fromUtf16(out));
}

} // namespace
