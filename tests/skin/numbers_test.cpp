/*
 * Pins down which texts count as 32-bit integers and how integers are written. Each text goes
 * through both readers, TextToInteger(), which throws ConversionError, and tryTextToInteger(),
 * which gives std::nullopt, so the two cannot drift apart. IntegerToText() is checked separately
 * at zero, at ordinary values and at both ends of the int range.
 */
#include "skin/errors.h"
#include "skin/numbers.h"

#include <gtest/gtest.h>

#include <climits>

using namespace novu;

namespace {

struct Accepted
{
    const char16_t *text;
    int value;
};

void PrintTo(const Accepted &row, std::ostream *os)
{
    *os << testing::PrintToString(row.text);
}

class TextToIntegerAccepts : public ::testing::TestWithParam<Accepted>
{ };

TEST_P(TextToIntegerAccepts, GivesTheValue)
{
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(TextToInteger(text), GetParam().value) << text.toStdString();
    // Compares an optional with an int, so an empty result fails here without being dereferenced.
    EXPECT_EQ(tryTextToInteger(text), GetParam().value);
}

// Leading spaces and zeros are allowed, and a sign before decimal digits. Hex digits follow "$",
// "x" or "0x" and give a 32-bit pattern, so $80000000 is INT_MIN and $FFFFFFFF is -1. Width is
// judged by value and not by digits: $000000000000FF is 255.
INSTANTIATE_TEST_SUITE_P(Grammar, TextToIntegerAccepts,
                         ::testing::Values(Accepted{u"0", 0}, Accepted{u"00", 0}, Accepted{u"0012", 12},
                                           Accepted{u" 123", 123}, Accepted{u"   -7", -7}, Accepted{u"+5", 5},
                                           Accepted{u"-5", -5}, Accepted{u"-0", 0}, Accepted{u"2147483647", INT_MAX},
                                           Accepted{u"-2147483648", INT_MIN}, Accepted{u"+2147483647", INT_MAX},
                                           Accepted{u"$FF", 255}, Accepted{u"$ff", 255}, Accepted{u"xFF", 255},
                                           Accepted{u"XfF", 255}, Accepted{u"0xFF", 255}, Accepted{u"0XFF", 255},
                                           Accepted{u"  $10", 16}, Accepted{u"$7FFFFFFF", INT_MAX},
                                           Accepted{u"$80000000", INT_MIN}, Accepted{u"$FFFFFFFF", -1},
                                           Accepted{u"$000000000000FF", 255}, Accepted{u"0x0", 0},
                                           Accepted{u"00012345678", 12345678}));

class TextToIntegerRefuses : public ::testing::TestWithParam<const char16_t *>
{ };

TEST_P(TextToIntegerRefuses, WithTheConversionErrorQuotingTheWholeText)
{
    const QString text = QString::fromUtf16(GetParam());
    EXPECT_EQ(tryTextToInteger(text), std::nullopt) << text.toStdString();
    try {
        // The result is dropped, as reaching the next line at all is the failure.
        TextToInteger(text);
        ADD_FAILURE() << "accepted " << text.toStdString();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("'%1' は整数ではありません").arg(text));
    }
}

// Spaces may lead but not trail, and a tab is no space. Hex takes no sign. 4294967295 is refused
// although $FFFFFFFF is accepted, because decimals must fit the signed range; $100000000 needs a
// 33rd bit. Digits outside ASCII do not count.
INSTANTIATE_TEST_SUITE_P(Grammar, TextToIntegerRefuses,
                         ::testing::Values(u"", u" ", u"   ", u"-", u"+", u"$", u"x", u"0x", u"0X", u"123 ", u"- 5",
                                           u"+-5", u"--5", u"$-10", u"-$10", u"+$10", u"-0x1", u"1e3", u"12abc", u"1.0",
                                           u"1,000", u"0FFh", u"FF", u"0b101", u"%101", u"&17", u"\t123", u"\n5",
                                           u"2147483648", u"-2147483649", u"4294967295", u"99999999999", u"$100000000",
                                           u"$1FFFFFFFF", u"$FFFFFFFFFFFFFFFF", u"$G", u"\uff11\uff12", u"\u0661",
                                           u"\u3000"
                                           u"1",
                                           u"0x 1", u"$ 1"));

TEST(TextToInteger, RefusesAnEmbeddedNul)
{
    // Built from parts because the rows above end at their first NUL: there this text would shrink
    // to "12" and be accepted.
    const QString text = QStringLiteral("12") + QChar(0) + QStringLiteral("34");
    EXPECT_EQ(tryTextToInteger(text), std::nullopt);
}

TEST(IntegerToText, IsPlainDecimal)
{
    EXPECT_EQ(IntegerToText(0), u"0");
    EXPECT_EQ(IntegerToText(904), u"904");
    EXPECT_EQ(IntegerToText(-16), u"-16");
    // INT_MIN has no positive counterpart in int, so a conversion that first negates the number
    // would overflow here.
    EXPECT_EQ(IntegerToText(INT_MIN), u"-2147483648");
    EXPECT_EQ(IntegerToText(INT_MAX), u"2147483647");
}

} // namespace
