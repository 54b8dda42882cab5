/*
 * Checks that cp932::decode and cp932::encode undo each other, first on chosen characters, then on
 * every pair of byte values. Bytes that form no character still have to survive, so decode gives
 * each a reserved code point that encode turns back into the byte. Exact return fails only for
 * characters with two codes, where encode settles on one. Text that has no faithful byte form
 * makes encode return an empty optional.
 */
#include "skin/cp932.h"

#include <gtest/gtest.h>

using namespace novu;

namespace {

QByteArray bytesOf(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b += char(v);
    return b;
}

struct Mapping
{
    char16_t unicode;
    // The list only refers to an array that lives as long as the table it was written in, so a
    // Mapping copied out of its test would dangle.
    std::initializer_list<int> bytes;
};

TEST(Cp932, KnownCharactersBothWays)
{
    // 0xE000 and 0xE757 are the ends of one run: leads 0xF0 to 0xF9 with 188 trail bytes each give
    // 1880 codes, and 0xE000 + 1879 is 0xE757.
    const Mapping rows[] = {
        {u'A', {0x41}},         {u'\\', {0x5C}},        {u'~', {0x7E}},         {0xFF71, {0xB1}},
        {0x3042, {0x82, 0xA0}}, {0x6F22, {0x8A, 0xBF}}, {0x2015, {0x81, 0x5C}}, {0xFF5E, {0x81, 0x60}},
        {0x2225, {0x81, 0x61}}, {0xFF0D, {0x81, 0x7C}}, {0xFFE0, {0x81, 0x91}}, {0x2460, {0x87, 0x40}},
        {0x2160, {0x87, 0x54}}, {0x2235, {0x81, 0xE6}}, {0xFFE2, {0x81, 0xCA}}, {0x2170, {0xFA, 0x40}},
        {0x7E8A, {0xFA, 0x5C}}, {0xE000, {0xF0, 0x40}}, {0xE757, {0xF9, 0xFC}}, {0x0080, {0x80}},
        {0xF8F0, {0xA0}},       {0xF8F1, {0xFD}},       {0xF8F3, {0xFF}},       {0x9ED1, {0xFC, 0x4B}},
    };
    for (const Mapping &m : rows) {
        const QString text(QChar(m.unicode));
        const QByteArray bytes = bytesOf(m.bytes);
        EXPECT_EQ(cp932::decode(bytes), text) << std::hex << int(m.unicode);
        EXPECT_EQ(cp932::encode(text), bytes) << std::hex << int(m.unicode);
    }
}

TEST(Cp932, DuplicateCodesReadAsOneCharacterWrittenAsWindowsDoes)
{
    EXPECT_EQ(cp932::decode(bytesOf({0xED, 0x40})), QString(QChar(0x7E8A)));
    EXPECT_EQ(cp932::decode(bytesOf({0xEE, 0xEF})), QString(QChar(0x2170)));
    EXPECT_EQ(cp932::decode(bytesOf({0x87, 0x90})), QString(QChar(0x2252)));
    EXPECT_EQ(cp932::encode(QString(QChar(0x2252))), bytesOf({0x81, 0xE0}));
    EXPECT_EQ(cp932::decode(bytesOf({0xFA, 0x4A})), QString(QChar(0x2160)));
}

TEST(Cp932, InvalidBytesBecomeReservedCodePointsAndComeBack)
{
    const std::initializer_list<int> rows[] = {
        {0x81},             // lead byte at the end
        {0x81, 0x0A},       // lead byte before a line feed
        {0x85, 0x40},       // unassigned row
        {0x81, 0x7F},       // not a trail byte
        {0xEB, 0x9F, 0x41}, // unassigned lead, then a letter
        {0x82, 0xA0, 0xFC, 0xFD, 0x0D},
    };
    for (const auto &row : rows) {
        const QByteArray bytes = bytesOf(row);
        const QString text = cp932::decode(bytes);
        EXPECT_EQ(cp932::encode(text), bytes);
    }
    EXPECT_EQ(cp932::decode(bytesOf({0x81})), QString(QChar(0xF781)));
    // Only the lead is set aside, as 0xF700 + 0x85; 0x40 is then read afresh as '@'.
    EXPECT_EQ(cp932::decode(bytesOf({0x85, 0x40})), QString(QChar(0xF785)) + u'@');
}

TEST(Cp932, EveryTwoByteSequenceSurvivesUnlessItIsADuplicateCode)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const QByteArray bytes = bytesOf({a, b});
            const QString text = cp932::decode(bytes);
            const auto back = cp932::encode(text);
            // Must stop the test here, since back is dereferenced next.
            ASSERT_TRUE(back.has_value()) << a << ' ' << b;
            if (*back == bytes)
                continue;
            // Only the second code of a character written twice in the table may change.
            ASSERT_EQ(text.size(), 1) << a << ' ' << b;
            // For example, ED 40 reads as U+7E8A, which is written FA 5C.
            EXPECT_TRUE(a == 0x87 || a == 0xED || a == 0xEE || a == 0xFA || a == 0xFB || a == 0xFC) << a << ' ' << b;
            EXPECT_EQ(cp932::decode(*back), text);
        }
    }
}

TEST(Cp932, RefusesWhatItCannotHold)
{
    const QString rows[] = {
        QString(QChar(0x20AC)), // euro sign
        QString(QChar(0x00A5)), // yen sign: no best fit
        QString(QChar(0x00A0)),
        QString::fromUtf16(u"\U0001F600"), // outside the BMP
        QStringLiteral("ok") + QChar(0x00E9),
        QString(QChar(0xF781)) + u'@', // a kept stray byte would join the letter into another one
    };
    for (const QString &text : rows)
        EXPECT_EQ(cp932::encode(text), std::nullopt) << text.toStdString();
    // Empty text is a success holding no bytes, distinct from the refusal above.
    EXPECT_EQ(cp932::encode(QString()), QByteArray());
}

} // namespace
