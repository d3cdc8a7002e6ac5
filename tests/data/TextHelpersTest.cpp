/*
 * Checks the text helpers on Windows-1252 strings: the search key built from a thesaurus text, the
 * blank test, blank padding, lenient integer parsing with its range error, and conversion between
 * Windows-1252 and UTF-8. Parameterised cases hold input and expected output in UTF-8, and w
 * converts both before the call.
 */
#include <gtest/gtest.h>

#include "Cp1252.h"
#include "Ownfunc.h"
#include "SearchKey.h"
#include "TempDir.h"

using lexadon::test::w;

namespace lexadon {
namespace {

struct KeyCase {
    const char* text;  // UTF-8, converted to Windows-1252
    const char* key;
};

class MakeSearchKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MakeSearchKeyTest, Key) {
    // Both the text and the expected key pass through w, so the comparison is on Windows-1252
    // bytes.
    EXPECT_EQ(MakeSearchKey(w(GetParam().text)), w(GetParam().key));
}

// The cases show the rules. Letters are upper-cased, and blanks, hyphens, commas, periods and
// double quotes are dropped. Z and K become C, umlauts and ß are written out, other accented
// letters become capitals, and ')', ']', '/', '\'' and '÷' are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeSearchKeyTest,
    ::testing::Values(KeyCase{"Husten", "HUSTEN"}, KeyCase{"Zervix-Karzinom", "CERVIXCARCINOM"},
                      KeyCase{"Ödem", "OEDEM"}, KeyCase{"ödem", "OEDEM"}, KeyCase{"Ö dem", "OEDEM"},
                      KeyCase{"OEDEM", "OEDEM"}, KeyCase{"Kälte", "CAELTE"}, KeyCase{"Fußpilz", "FUSSPILC"},
                      KeyCase{"Morbus Crohn (akut)", "MORBUSCROHNACUT)"},
                      KeyCase{"Diabetes mellitus, Typ 2 [DM]", "DIABETESMELLITUSTYP2DM]"},
                      KeyCase{"Guillain-Barré-Syndrom", "GUILLAINBARRÉSYNDROM"}, KeyCase{"", ""},
                      KeyCase{" - -  -", ""}, KeyCase{"\"Zitat\".", "CITAT"},
                      KeyCase{"è à ÿ š œ ž", "ÈÀŸŠŒŽ"},  // accented small letters become capitals, not E
                      KeyCase{"O'Brien/Test 5÷3 µ", "O'BRIEN/TEST5÷3µ"}, KeyCase{"ÄäÖöÜüß", "AEAEOEOEUEUESS"}));

TEST(MakeSearchKey, EveryHighByteGivesOneOrTwoBytes) {
    // Bytes 0xC0..0xFE: upper-cased, then umlauts and ß written out; nothing else changes length.
    for (int b = 0xC0; b <= 0xFE; ++b) {
        const std::string in(1, static_cast<char>(b));
        const std::string key = MakeSearchKey(in);
        // These seven bytes are the umlauts and ß, each written out as two letters. Every other
        // byte in the range maps to the single byte upperCp1252 gives.
        const bool twoLetters = b == 0xC4 || b == 0xE4 || b == 0xD6 || b == 0xF6 || b == 0xDC || b == 0xFC || b == 0xDF;
        EXPECT_EQ(key.size(), twoLetters ? 2u : 1u) << "byte " << b;
        if (!twoLetters) {
            EXPECT_EQ(key[0], upperCp1252(static_cast<char>(b))) << "byte " << b;
        }
    }
    EXPECT_EQ(MakeSearchKey("\xF7"), "\xF7");  // the division sign has no capital
}

TEST(MakeSearchKey, LongTextKeepsEveryCharacter) {
    // 5000 k become 5000 C: the key has no length limit, and K is written as C.
    const std::string text(5000, 'k');
    EXPECT_EQ(MakeSearchKey(text), std::string(5000, 'C'));
}

TEST(IsBlank, Cases) {
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank("   "));
    // Only the space counts as blank, not a tab.
    EXPECT_FALSE(IsBlank("\t"));
    EXPECT_FALSE(IsBlank(" a "));
}

TEST(Spaces, Cases) {
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
    // A negative count gives an empty string, as zero does.
    EXPECT_EQ(Spaces(-5), "");
}

struct IntCase {
    const char* text;
    std::int32_t value;
};

class LenientStrToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(LenientStrToIntTest, Value) {
    EXPECT_EQ(LenientStrToInt(GetParam().text), GetParam().value);
}

// The cases show the parse. Blanks are skipped anywhere, and one sign may be followed by blanks or
// a '+'. Reading stops at the first other character after a digit, and a non-digit before any
// digit gives 0, as "--7" does.
INSTANTIATE_TEST_SUITE_P(Cases, LenientStrToIntTest,
                         ::testing::Values(IntCase{"", 0}, IntCase{"   ", 0}, IntCase{"+", 0}, IntCase{"-", 0},
                                           IntCase{"A12", 0}, IntCase{"12A3", 12}, IntCase{"1 2", 12},
                                           IntCase{"+07", 7}, IntCase{"-7", -7}, IntCase{"- 7", -7}, IntCase{"-+7", -7},
                                           IntCase{"7-3", 7}, IntCase{"--7", 0}, IntCase{"J124", 0},
                                           IntCase{"124", 124}, IntCase{"09", 9}, IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", -2147483647 - 1},
                                           IntCase{"00000000000000000000042", 42}));

TEST(LenientStrToInt, OutOfRangeRaisesTheConversionMessage) {
    try {
        // The message quotes the digits collected, without the blanks and the trailing x. They
        // exceed the int32 maximum by one.
        LenientStrToInt(" 21474 83648x");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'2147483648' ist kein gültiger Integerwert");
    }
    EXPECT_THROW(LenientStrToInt("-2147483649"), ConvertError);
    // 400 nines raise ConvertError instead of wrapping.
    EXPECT_THROW(LenientStrToInt(std::string(400, '9')), ConvertError);
}

TEST(Cp1252, RoundTripThroughUtf8) {
    std::string all;
    // Every byte from 1 to 255 must survive the trip to UTF-8 and back unchanged.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_EQ(utf8ToCp1252(utf8), all);
    EXPECT_EQ(cp1252ToUtf8("\x80\xE4"), "€ä");
    // utf8ToCp1252 returns an empty optional both for a character outside Windows-1252 and for a
    // cut multibyte sequence.
    EXPECT_FALSE(utf8ToCp1252("Ω").has_value());
    EXPECT_FALSE(utf8ToCp1252("\xC3").has_value());  // cut sequence
}

}  // namespace
}  // namespace lexadon
