// The INI engine on bytes: what a read finds, and the exact bytes a write leaves.
#include "skin/inifile.h"

#include <gtest/gtest.h>

#include <tuple>

#include <optional>
#include <string_view>

using namespace std::string_view_literals;
using novu::IniFile;

namespace {

// string_view keeps embedded NUL bytes, which a plain literal would cut.
QByteArray bytes(std::string_view text)
{
    // Passes the length explicitly, since QByteArray would otherwise stop at the first zero byte.
    return QByteArray(text.data(), qsizetype(text.size()));
}

struct ReadCase
{
    const char *name;
    std::string_view file;
    std::string_view section;
    std::string_view key;
    // nullopt means the key is not found, while an empty text means it is found with nothing after
    // the equals sign. Callers can tell the two apart, so the cases must too.
    std::optional<std::string_view> expected;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniRead : public testing::TestWithParam<ReadCase>
{ };

// Parses the file afresh for each case and looks up one key.
TEST_P(IniRead, FindsTheValue)
{
    const ReadCase &c = GetParam();
    const auto got = IniFile(bytes(c.file)).value(bytes(c.section), bytes(c.key));
    // Has to be an ASSERT: past it both sides are known to hold a value or both to hold none, so
    // the dereferences below are valid.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_EQ(*got, bytes(*c.expected));
    }
}

// Shared by the basic cases: a quoted value, a line without an equals sign, and a second section
// with no keys, whose lookups must not fall back to the first.
const char F1[] = "[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\nname4=a\r\n[section2]\r\n";

// Names ignore ASCII case and surrounding blanks; values keep every byte after the first equals
// sign, with blanks, quotes and semicolons. The first section of a name decides alone: in
// firstSectionWins the key exists only in the second [S] and is not found. In the last case the
// file's 0xE3 and the requested 0xC3 differ by 0x20, just as upper and lower case letters do in
// ASCII, so a case fold applied to all bytes would wrongly match them.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    testing::Values(
        ReadCase{"plain", F1, "section1", "name1", "val1"sv},
        ReadCase{"keyCaseIgnored", F1, "section1", "NaMe1", "val1"sv},
        ReadCase{"sectionCaseIgnored", F1, "SECTION1", "name4", "a"sv},
        ReadCase{"quotesKept", F1, "section1", "name2", "\"val2\""sv},
        ReadCase{"lineWithoutEqualsIsNoKey", F1, "section1", "name3", std::nullopt},
        ReadCase{"missingKey", F1, "section1", "notakey", std::nullopt},
        ReadCase{"missingSection", F1, "notasection", "name1", std::nullopt},
        ReadCase{"keyOfOtherSection", F1, "section2", "name1", std::nullopt},
        ReadCase{"emptyFile", "", "section1", "name1", std::nullopt},
        ReadCase{"emptyValueIsFound", "[s]\r\nk=\r\n", "s", "k", ""sv},
        ReadCase{"leadingBlanksAndQuotesKept", "[s]\r\nk=  \"C:\\a b\\\"  \r\n", "s", "k", "  \"C:\\a b\\\"  "sv},
        ReadCase{"valueStartsRightAfterEquals", "[s]\r\nk = v\r\n", "s", "k", " v"sv},
        ReadCase{"valueKeepsLaterEquals", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"sv},
        ReadCase{"noInlineComments", "[s]\r\nk=v ; x\r\n", "s", "k", "v ; x"sv},
        ReadCase{"blanksAroundNamesInFile", "  [ s ]  \r\n\t k \t=v\r\n", "s", "k", "v"sv},
        ReadCase{"blanksAroundRequestedNames", "[s]\r\nk=v\r\n", " s ", "\tk ", "v"sv},
        ReadCase{"nameRunsToLastBracket", "[a]b]\r\nk=v\r\n", "a]b", "k", "v"sv},
        ReadCase{"commentNeverMatched", "[s]\r\n;k=v\r\n", "s", ";k", std::nullopt},
        ReadCase{"commentedSectionNotASection", ";[s]\r\nk=v\r\n", "s", "k", std::nullopt},
        ReadCase{"keyBeforeAnySection", "k=v\r\n[s]\r\n", "s", "k", std::nullopt},
        ReadCase{"prefixIsNotTheKey", "[s]\r\nfile10=ten\r\nfile1=one\r\n", "s", "file1", "one"sv},
        ReadCase{"firstKeyWins", "[s]\r\nk=first\r\nK=second\r\n", "s", "k", "first"sv},
        ReadCase{"firstSectionWins", "[s]\r\n[t]\r\nk=t\r\n[S]\r\nk=second\r\n", "s", "k", std::nullopt},
        ReadCase{"lfOnly", "[s]\nj=1\nk=v\n", "s", "k", "v"sv}, ReadCase{"crOnly", "[s]\rj=1\rk=v\r", "s", "k", "v"sv},
        ReadCase{"mixedEnds", "[s]\rj=1\nk=v\r\n", "s", "k", "v"sv},
        ReadCase{"byteOrderMarkBeforeSection", "\xef\xbb\xbf[s]\r\nk=v\r\n", "s", "k", "v"sv},
        ReadCase{"noFinalLineEnd", "[s]\r\nk=v", "s", "k", "v"sv},
        ReadCase{"foreignBytesInValue", "[s]\r\nk=\x82\xa0\xff\0z\r\n"sv, "s", "k", "\x82\xa0\xff\0z"sv},
        ReadCase{"nonAsciiBytesCompareExactly", "[s]\r\n\xe3\x81\x82=v\r\n", "s", "\xc3\x81\x82", std::nullopt}));

// One setValue call with the whole file before and after it, so a stray change anywhere in the
// file fails the case.
struct WriteCase
{
    const char *name;
    std::string_view before;
    std::string_view section;
    std::string_view key;
    std::string_view value;
    // The full expected file, line ends included; lines not concerned must come back byte for
    // byte.
    std::string_view after;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniWrite : public testing::TestWithParam<WriteCase>
{ };

// Checks the write twice: against the exact bytes, then by parsing those bytes again, which
// catches output that looks right but would be read differently.
TEST_P(IniWrite, LeavesTheseBytes)
{
    const WriteCase &c = GetParam();
    IniFile ini(bytes(c.before));
    ASSERT_TRUE(ini.setValue(bytes(c.section), bytes(c.key), bytes(c.value)));
    EXPECT_EQ(ini.bytes(), bytes(c.after));
    // What was written reads back exactly, from a fresh parse of the result.
    EXPECT_EQ(IniFile(ini.bytes()).value(bytes(c.section), bytes(c.key)), bytes(c.value));
}

// Replacing changes only what follows the equals sign. A new key goes after the section's last
// line that is not blank, and a new section at the end; a last line without an end is given one
// first. New lines take over the file's LF or CR style. In loneCrEndBeforeAnLfBlankLine a bare CR
// after k=v would merge with the LF of the blank line behind it and swallow that line, so CRLF is
// written there.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    testing::Values(
        WriteCase{"newFile", "", "tavi", "file1", "C:\\a.bmp", "[tavi]\r\nfile1=C:\\a.bmp\r\n"},
        WriteCase{"emptyValue", "", "App", "key", "", "[App]\r\nkey=\r\n"},
        WriteCase{"replaceInPlace", "[s]\r\na=1\r\nk=old\r\nb=2\r\n", "s", "k", "new",
                  "[s]\r\na=1\r\nk=new\r\nb=2\r\n"},
        WriteCase{"replaceKeepsNameAsInFile", "[S]\r\n  KEY = old \r\n", "s", "key", "x", "[S]\r\n  KEY =x\r\n"},
        WriteCase{"replaceWithEmpty", "[s]\r\nk=v\r\n", "s", "k", "", "[s]\r\nk=\r\n"},
        WriteCase{"replaceFirstOfDuplicates", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "x", "[s]\r\nk=x\r\nk=2\r\n"},
        WriteCase{"newKeyAtEndOfSection", "[s]\r\na=1\r\n[t]\r\nb=2\r\n", "s", "k", "v",
                  "[s]\r\na=1\r\nk=v\r\n[t]\r\nb=2\r\n"},
        WriteCase{"newKeyAfterCommentsBeforeBlankLines", "[s]\r\na=1\r\n; note\r\n\r\n\r\n[t]\r\n", "s", "k", "v",
                  "[s]\r\na=1\r\n; note\r\nk=v\r\n\r\n\r\n[t]\r\n"},
        WriteCase{"newKeyInEmptySection", "[s]\r\n\r\n[t]\r\n", "s", "k", "v", "[s]\r\nk=v\r\n\r\n[t]\r\n"},
        WriteCase{"newKeyInFirstOfDuplicateSections", "[s]\r\na=1\r\n[s]\r\n", "s", "k", "v",
                  "[s]\r\na=1\r\nk=v\r\n[s]\r\n"},
        WriteCase{"newSectionAtEnd", "[t]\r\nb=2\r\n", "s", "k", "v", "[t]\r\nb=2\r\n[s]\r\nk=v\r\n"},
        WriteCase{"keysBeforeAnySectionUntouched", "k=top\r\n", "s", "k", "v", "k=top\r\n[s]\r\nk=v\r\n"},
        WriteCase{"lineWithoutEqualsNotReplaced", "[s]\r\nk\r\n", "s", "k", "v", "[s]\r\nk\r\nk=v\r\n"},
        WriteCase{"lfOnlyFileKeepsLf", "[s]\na=1\n", "s", "k", "v", "[s]\na=1\nk=v\n"},
        WriteCase{"crOnlyFileKeepsCr", "[s]\ra=1\r", "s", "k", "v", "[s]\ra=1\rk=v\r"},
        WriteCase{"loneCrAtTheVeryEnd", "\r", "s", "k", "v", "\r[s]\rk=v\r"},
        WriteCase{"loneCrEndBeforeAnLfBlankLine", "[s]\ra=1\n\n[t]\r", "s", "k", "v", "[s]\ra=1\nk=v\r\n\n[t]\r"},
        WriteCase{"mixedEndsKeptPerLine", "[s]\na=1\r\nb=2\r", "s", "a", "x", "[s]\na=x\r\nb=2\r"},
        WriteCase{"noFinalLineEndNewKey", "[s]\r\na=1", "s", "k", "v", "[s]\r\na=1\r\nk=v\r\n"},
        WriteCase{"noFinalLineEndReplace", "[s]\r\nk=1", "s", "k", "2", "[s]\r\nk=2"},
        WriteCase{"foreignBytesKept", "\0\xff\x82[\r\n;\x81\x40\r\n[s]\r\nz=\xfe\r\n[u]\r\n"sv, "s", "k", "v",
                  "\0\xff\x82[\r\n;\x81\x40\r\n[s]\r\nz=\xfe\r\nk=v\r\n[u]\r\n"sv},
        WriteCase{"bytesWithoutSectionsThenNewSection", "a\0b\0\0c"sv, "section1", "key1", "string1",
                  "a\0b\0\0c\r\n[section1]\r\nkey1=string1\r\n"sv},
        WriteCase{"byteOrderMarkKept", "\xef\xbb\xbf[s]\na=1\n", "s", "k", "v", "\xef\xbb\xbf[s]\na=1\nk=v\n"},
        WriteCase{"valueWithBlanksAndQuotes", "", "s", "k", "  \"x\" ", "[s]\r\nk=  \"x\" \r\n"}));

// Later sections are appended after earlier ones, while a key for a known section joins that
// section. The last call spells both names in another case and must still replace key2 in place,
// keeping the spelling already in the file.
TEST(IniBuildUp, NewFileGrowsSectionBySection)
{
    IniFile ini;
    ASSERT_TRUE(ini.setValue("App1", "key1", "string1"));
    ASSERT_TRUE(ini.setValue("App1", "key2", "string2"));
    ASSERT_TRUE(ini.setValue("App1", "key3", "string3"));
    ASSERT_TRUE(ini.setValue("App2", "key4", "string4"));
    ASSERT_TRUE(ini.setValue("App3", "key5", "string5"));
    ASSERT_TRUE(ini.setValue("app1", "KEY2", "two"));
    EXPECT_EQ(ini.bytes(),
              QByteArray("[App1]\r\nkey1=string1\r\nkey2=two\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n"
                         "[App3]\r\nkey5=string5\r\n"));
}

// A write that could not read back as written, or would break the lines around it, changes nothing.
TEST(IniRefused, UnwritableNamesAndValuesChangeNothing)
{
    const QByteArray before("[s]\r\nk=v\r\n");
    // Each row breaks one rule. A CR or LF would start a new line, as in the first row, where
    // file2 would become a key of its own. An equals sign in a key would move the point where the
    // value begins. A key may not be blank or look like a comment or a section line, and a section
    // needs a name.
    const struct
    {
        QByteArray section, key, value;
    } rows[] = {
        {"s", "k", "a\r\nfile2=injected"},
        {"s", "k", "a\rb"},
        {"s", "k", "a\nb"},
        {"s", "a=b", "v"},
        {"s", "", "v"},
        {"s", "  ", "v"},
        {"s", ";k", "v"},
        {"s", "[k]", "v"},
        {"", "k", "v"},
        {"s\n", "k", "v"},
        {"s", "k\r", "v"},
    };
    for (const auto &row : rows) {
        // A new object for each row, so that one wrongly accepted write cannot affect the rows
        // after it.
        IniFile ini(before);
        EXPECT_FALSE(ini.setValue(row.section, row.key, row.value))
            << row.section.constData() << '/' << row.key.constData();
        // The false result is not enough on its own: the bytes must also be unchanged, with no
        // half-made edit left behind.
        EXPECT_EQ(ini.bytes(), before);
    }
}

// A NUL would change how the file reads (found by fuzz_inifile and fuzz_settingswriter): in a
// UTF-16 file without a byte order mark two zero bytes, after which it no longer reads as UTF-16;
// in an 8-bit file zero bytes after letters, which read as UTF-16. Refused, in every part.
TEST(IniRefused, NulChangesNothing)
{
    // Runs every starting file against a NUL in the value, in the key and in the section. The
    // lengths are given because a QByteArray made from a bare literal would end at the first zero
    // byte.
    for (const QByteArray &before : {QByteArray(";\0", 2), QByteArray(), QByteArray("[tavi]\r\n")}) {
        for (const auto &[section, key, value] :
             {std::tuple{QByteArray("tavi"), QByteArray("file1"), QByteArray("\0i\0l\0e\0", 7)},
              std::tuple{QByteArray("tavi"), QByteArray("k\0", 2), QByteArray("v")},
              std::tuple{QByteArray("t\0", 2), QByteArray("k"), QByteArray("v")}}) {
            IniFile ini(before);
            EXPECT_FALSE(ini.setValue(section, key, value)) << before.size() << " " << key.constData();
            EXPECT_EQ(ini.bytes(), before);
        }
        IniFile ini(before);
        // The counter-check: the same starting file accepts an ordinary value and reads it back,
        // so the refusals above are owed to the NUL and not to the file.
        ASSERT_TRUE(ini.setValue("tavi", "file1", "C:\\one.bmp"));
        EXPECT_EQ(IniFile(ini.bytes()).value("tavi", "file1"), QByteArray("C:\\one.bmp")) << "without a NUL";
    }
}

// A UTF-16 file without a byte order mark reads as such by the zero bytes of its ASCII: a long
// value of other characters would leave too few, and the file would read as 8-bit afterwards
// (found by fuzz_settingswriter). Refused; a value that keeps it UTF-16 is written.
TEST(IniRefused, AValueThatWouldHideAUtf16FileWithoutAMarkChangesNothing)
{
    // These 21 characters are all ASCII, so in UTF-16 every second byte is zero: 21 of 42.
    const QString text = QStringLiteral("[tavi]\r\nfile1=a.bmp\r\n");
    // Takes the string's code units as they lie in memory, two bytes each and without a mark. The
    // assertion on the encoding below confirms that they are recognised before the real checks
    // begin.
    const QByteArray before(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    IniFile ini(before);
    ASSERT_EQ(ini.encoding(), IniFile::Encoding::Utf16LittleEndian);
    // The character is U+5199, with no zero byte. The new line would add 216 bytes but only 8
    // zeros, from "file2=" and the line end, leaving 29 zeros in 258 bytes. Names and values are
    // passed as UTF-8 whatever the file's encoding is.
    EXPECT_FALSE(ini.setValue("tavi", "file2", QString(100, QChar(u'写')).toUtf8()));
    EXPECT_EQ(ini.bytes(), before);
    // The short name adds 12 zero bytes in 28, giving 33 of 70, which still reads as UTF-16. The
    // value comes back as the same UTF-8 that was passed in.
    ASSERT_TRUE(ini.setValue("tavi", "file2", QStringLiteral("写真.bmp").toUtf8()));
    EXPECT_EQ(IniFile(ini.bytes()).value("tavi", "file2"), QStringLiteral("写真.bmp").toUtf8());
}

// Parsing alone must lose nothing, even where there is no section or key: mixed and doubled line
// ends, a missing final end, zero bytes, a lone byte order mark and one cut off after two bytes.
TEST(IniRoundTrip, ParseAndBytesGiveTheInputBack)
{
    for (const std::string_view file : {""sv, "\r\n\r\n"sv, "\r\r\n\n\r"sv, "x"sv, "[s]\r\nk=v"sv, "\0\n\0"sv,
                                        "\xef\xbb\xbf"sv, "\xef\xbb"sv, std::string_view(F1)})
        EXPECT_EQ(IniFile(bytes(file)).bytes(), bytes(file));
}

} // namespace
