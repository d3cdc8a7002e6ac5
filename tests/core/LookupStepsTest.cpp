#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Cp1252.h"
#include "DbfFile.h"
#include "LookupKeys.h"
#include "LookupSteps.h"
#include "SearchKey.h"
#include "Table.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"
#include "ThesaurusLayout.h"

namespace lexadon {
namespace {

using test::w;

// A small thesaurus with both tags. In the diagnosis order its keys run
//   05PROMILLERAUSC  1HALSWIRBELFRAC  GASTROENTERITIS (twice)  HUEFTGELENCSDYS  HUSTEN  HUSTENREIC
//   OEDEM  UEBELCEIT
// and in the code order A09.0 A09.9 F10.0 Q65.8 R05 R05 R11 R60.9 S12.01.
class LookupFixture {
public:
    LookupFixture() {
        const std::vector<std::pair<const char*, const char*>> rows{
            {"Husten", "R05"},
            {"Gastroenteritis, infektiös", "A09.0"},
            {"Übelkeit", "R11"},
            {"1. Halswirbel, Fraktur", "S12.01"},
            {"Hüftgelenksdysplasie", "Q65.8"},
            {"Gastroenteritis", "A09.9"},
            {"0,5-Promille-Rausch", "F10.0"},
            {"Hustenreiz", "R05"},
            {"Ödem", "R60.9"},
        };
        DbfWriter writer = thesaurusWriter();
        for (const auto& [text, code] : rows) {
            const std::string t = w(text);
            writer.append({MakeSearchKey(t), code, "", t, "", "", "", "", "", "", "", ""});
        }
        writer.write(dir.file("ICD10.DBF"));
        table.setDatabaseName(dir.path());
        table.addIndexTag(kTagDiagnosis);
        table.addIndexTag(kTagCode);
    }

    // The diagnosis text of the current record, in UTF-8 for readable failures.
    std::string current() const { return cp1252ToUtf8(table.fieldAsString(Field::Text)); }

    test::TempDir dir;  // declared first: outlives the open table
    Table table;
};

// One keystroke and what it must leave behind. Texts are UTF-8.
struct Step {
    const char* typed;    // one character
    const char* message;  // the refusal shown, "" when accepted
    const char* text;     // the edit's text afterwards
    std::size_t caret;    // the edit's caret afterwards
    const char* record;   // TEXT of the record the cursor stands on
    const char* key;      // the current key afterwards
};

struct Sequence {
    const char* name;
    LookupEdit edit;
    LookupEdit order;       // the order switched to before typing
    LookupEditState start;  // text in UTF-8, positions in characters
    std::vector<Step> steps;
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

class LookupSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(LookupSequence, KeystrokeByKeystroke) {
    const Sequence& seq = GetParam();
    LookupFixture fx;
    LookupKeys keys{"stale", "stale"};
    std::vector<std::string> shown;
    LookupSteps steps(fx.table, keys, [&](const std::string& m) { shown.push_back(m); });
    steps.switchOrder(seq.order);
    ASSERT_EQ(keys.current, "");
    ASSERT_EQ(keys.previous, "");

    LookupEditState state = seq.start;
    state.text = w(state.text);  // the cases are written in UTF-8
    for (const Step& s : seq.steps) {
        SCOPED_TRACE(std::string("typed '") + s.typed + "'");
        const std::string typed = w(s.typed);
        ASSERT_EQ(typed.size(), 1u);
        shown.clear();
        const LookupKeyResult r = steps.keyPress(seq.edit, state, typed[0]);
        if (!r.swallowed)
            typeIntoEdit(state, typed[0], maxEditLength(seq.edit));

        EXPECT_EQ(r.message, w(s.message));
        if (*s.message)
            EXPECT_EQ(shown, std::vector<std::string>{w(s.message)});
        else
            EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(r.closeWindow);
        EXPECT_EQ(state.text, w(s.text));
        EXPECT_EQ(state.caret, s.caret);
        EXPECT_EQ(fx.current(), s.record);
        EXPECT_EQ(keys.current, w(s.key));
    }
}

constexpr LookupEdit kDiag = LookupEdit::Diagnosis;
constexpr LookupEdit kCode = LookupEdit::Code;

INSTANTIATE_TEST_SUITE_P(
    Cases, LookupSequence,
    ::testing::Values(
        Sequence{"HustTypedLetterByLetter",
                 kDiag,
                 kDiag,
                 {},
                 {{"h", "", "H", 1, "Hüftgelenksdysplasie", "H"},
                  {"u", "", "HU", 2, "Hüftgelenksdysplasie", "HU"},
                  {"s", "", "HUS", 3, "Husten", "HUS"},
                  {"t", "", "HUST", 4, "Husten", "HUST"},
                  {"e", "", "HUSTE", 5, "Husten", "HUSTE"},
                  {"n", "", "HUSTEN", 6, "Husten", "HUSTEN"},
                  {"r", "", "HUSTENR", 7, "Hustenreiz", "HUSTENR"}}},
        // Nothing begins with Q; the previous key is empty, so the cursor goes to the first key of
        // the index, not to the start key "1" of the reset.
        Sequence{"RefusedFirstCharacterAfterReset",
                 kDiag,
                 kDiag,
                 {},
                 {{"h", "", "H", 1, "Hüftgelenksdysplasie", "H"},
                  {" ", "", "", 0, "1. Halswirbel, Fraktur", ""},
                  {"q", "Diagnose \"Q\" nicht gefunden!", "", 0, "0,5-Promille-Rausch", ""}}},
        Sequence{"HyphenAndCommaLeaveTheKeyAlone",
                 kDiag,
                 kDiag,
                 {},
                 {{"g", "", "G", 1, "Gastroenteritis, infektiös", "G"},
                  {"a", "", "GA", 2, "Gastroenteritis, infektiös", "GA"},
                  {"-", "", "GA-", 3, "Gastroenteritis, infektiös", "GA"},
                  {",", "", "GA-,", 4, "Gastroenteritis, infektiös", "GA"},
                  {"s", "", "GA-,S", 5, "Gastroenteritis, infektiös", "GAS"}}},
        // Only a to z are made capitals in the message: the typed ä stays small, the Ü the edit
        // already shows stays a capital.
        Sequence{"SmallUmlautInTheMessage",
                 kDiag,
                 kDiag,
                 {},
                 {{"ü", "", "Ü", 1, "Übelkeit", "UE"},
                  {"b", "", "ÜB", 2, "Übelkeit", "UEB"},
                  {"ä", "Diagnose \"ÜBä\" nicht gefunden!", "ÜB", 2, "Übelkeit", "UEB"},
                  {"e", "", "ÜBE", 3, "Übelkeit", "UEBE"}}},
        // 14 typed characters make a key of 15 (ü counts twice); the 15th character makes it 16,
        // longer than any stored key, although the wording goes on with that letter.
        Sequence{"KeyPastFifteenThroughUmlauts",
                 kDiag,
                 kDiag,
                 {"HÜFTGELENKSDY", 13, 0, 13},
                 {{"s", "", "HÜFTGELENKSDYS", 14, "Hüftgelenksdysplasie", "HUEFTGELENCSDYS"},
                  {"p", "Diagnose \"HÜFTGELENKSDYSP\" nicht gefunden!", "HÜFTGELENKSDYS", 14, "Hüftgelenksdysplasie",
                   "HUEFTGELENCSDYS"}}},
        Sequence{"WholeTextSelectedStartsAfresh", kDiag, kDiag, {"HUST", 0, 4, 4}, {{"ö", "", "Ö", 1, "Ödem", "OE"}}},
        // A single selected character is left alone: the key is made from the text with the
        // character appended, and the edit then replaces the selection.
        Sequence{"OneSelectedCharacterIsReplacedByTheEdit",
                 kDiag,
                 kDiag,
                 {"GA-", 2, 1, 3},
                 {{"s", "", "GAS", 3, "Gastroenteritis, infektiös", "GAS"}}},
        Sequence{"BlankResetsToTheStartOfTheDiagnosisOrder",
                 kDiag,
                 kDiag,
                 {},
                 {{"ö", "", "Ö", 1, "Ödem", "OE"}, {" ", "", "", 0, "1. Halswirbel, Fraktur", ""}}},
        // Enter is the edit's own: no seek, keys and cursor stay.
        Sequence{"EnterChangesNothing",
                 kDiag,
                 kDiag,
                 {},
                 {{"ö", "", "Ö", 1, "Ödem", "OE"}, {"\r", "", "Ö", 1, "Ödem", "OE"}}},
        // With the code order active, the diagnosis key is sought among the codes and checked
        // against INDEX_FELD of the record found: "H" lands on Q65.8, whose key begins with H.
        Sequence{"DiagnosisEditInTheCodeOrder",
                 kDiag,
                 kCode,
                 {},
                 {{"r", "Diagnose \"R\" nicht gefunden!", "", 0, "Gastroenteritis, infektiös", ""},
                  {"h", "", "H", 1, "Hüftgelenksdysplasie", "H"}}},
        Sequence{"CodeWithItsPointInsertedByTheEdit",
                 kCode,
                 kCode,
                 {},
                 {{"a", "", "A", 1, "Gastroenteritis, infektiös", "A"},
                  {"0", "", "A0", 2, "Gastroenteritis, infektiös", "A0"},
                  {"9", "", "A09", 3, "Gastroenteritis, infektiös", "A09"},
                  {"9", "", "A09.9", 5, "Gastroenteritis", "A09.9"}}},
        Sequence{"CodeWithThePointTyped",
                 kCode,
                 kCode,
                 {},
                 {{"a", "", "A", 1, "Gastroenteritis, infektiös", "A"},
                  {"0", "", "A0", 2, "Gastroenteritis, infektiös", "A0"},
                  {"9", "", "A09", 3, "Gastroenteritis, infektiös", "A09"},
                  {".", "", "A09.", 4, "Gastroenteritis, infektiös", "A09."},
                  {"9", "", "A09.9", 5, "Gastroenteritis", "A09.9"}}},
        // The rebuilt code stays in the edit although it was not found.
        Sequence{"RefusedCodeKeepsItsPoint",
                 kCode,
                 kCode,
                 {},
                 {{"a", "", "A", 1, "Gastroenteritis, infektiös", "A"},
                  {"0", "", "A0", 2, "Gastroenteritis, infektiös", "A0"},
                  {"9", "", "A09", 3, "Gastroenteritis, infektiös", "A09"},
                  {"x", "ICD-10  \"A09.X\"  nicht gefunden!", "A09.X", 5, "Gastroenteritis, infektiös", "A09"}}},
        Sequence{"SeventhCodeCharacterIsAlwaysRefused",
                 kCode,
                 kCode,
                 {"S12.0", 5, 0, 5},
                 {{"1", "", "S12.01", 6, "1. Halswirbel, Fraktur", "S12.01"},
                  {"1", "ICD-10  \"S12.011\"  nicht gefunden!", "S12.01", 6, "1. Halswirbel, Fraktur", "S12.01"}}},
        Sequence{"BlankResetsToTheStartOfTheCodeOrder",
                 kCode,
                 kCode,
                 {},
                 {{"r", "", "R", 1, "Husten", "R"},
                  {"6", "", "R6", 2, "Ödem", "R6"},
                  {" ", "", "", 0, "Gastroenteritis, infektiös", ""}}}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// The refusal is shown while the grid still stands where the refused key led; only after the box
// is closed does the cursor go back.
TEST(LookupSteps, RefusalIsShownBeforeTheCursorGoesBack) {
    LookupFixture fx;
    LookupKeys keys;
    std::string recordWhileShown;
    LookupSteps steps(fx.table, keys, [&](const std::string&) { recordWhileShown = fx.current(); });
    steps.switchOrder(LookupEdit::Code);
    LookupEditState state{"A09", 3, 0, 3};
    keys.current = "A09";
    steps.keyPress(LookupEdit::Code, state, 'x');
    EXPECT_EQ(recordWhileShown, "0,5-Promille-Rausch");  // F10.0, the first code after A09.X
    EXPECT_EQ(fx.current(), "Gastroenteritis, infektiös");
}

// Esc closes the window and Backspace is the edit's: neither seeks nor touches the keys.
TEST(LookupSteps, EscAndBackspaceLeaveKeysAndCursor) {
    LookupFixture fx;
    LookupKeys keys;
    LookupSteps steps(fx.table, keys, nullptr);
    steps.switchOrder(LookupEdit::Diagnosis);
    LookupEditState state;
    for (char c : std::string("hus"))
        if (!steps.keyPress(LookupEdit::Diagnosis, state, c).swallowed)
            typeIntoEdit(state, c, 15);
    ASSERT_EQ(fx.current(), "Husten");
    keys.previous = "HU";

    const LookupKeyResult back = steps.keyPress(LookupEdit::Diagnosis, state, '\b');
    EXPECT_FALSE(back.swallowed);
    typeIntoEdit(state, '\b', 15);
    EXPECT_EQ(state.text, "HU");
    EXPECT_EQ(keys.current, "HUS");
    EXPECT_EQ(keys.previous, "HU");

    const LookupKeyResult esc = steps.keyPress(LookupEdit::Diagnosis, state, 27);
    EXPECT_TRUE(esc.closeWindow);
    EXPECT_FALSE(esc.swallowed);
    EXPECT_EQ(keys.current, "HUS");
    EXPECT_EQ(fx.current(), "Husten");
}

// The edit's own handling of a character that was not swallowed.
TEST(LookupSteps, TypeIntoEdit) {
    struct Case {
        LookupEditState before;
        char c;
        std::size_t max;
        const char* text;
        std::size_t caret;
    };
    const Case cases[] = {
        {{"AB", 2, 0, 2}, 'c', 15, "ABC", 3},
        {{"AB", 1, 0, 1}, 'c', 15, "ACB", 2},        // at the caret, not at the end
        {{"AB", 0, 1, 1}, 'c', 15, "CB", 1},         // replaces the selection
        {{"A09.01", 6, 0, 6}, '1', 6, "A09.01", 6},  // full
        {{"AB", 2, 0, 2}, '\xE4', 15, "AB\xC4", 3},  // ä shown as Ä
        {{"ABC", 2, 0, 2}, '\b', 15, "AC", 1},
        {{"ABC", 0, 2, 2}, '\b', 15, "C", 0},
        {{"ABC", 0, 0, 0}, '\b', 15, "ABC", 0},
        {{"ABC", 3, 0, 3}, '\r', 15, "ABC", 3},
    };
    for (const Case& k : cases) {
        LookupEditState s = k.before;
        typeIntoEdit(s, k.c, k.max);
        EXPECT_EQ(s.text, k.text) << k.before.text << " + " << int(k.c);
        EXPECT_EQ(s.caret, k.caret) << k.before.text << " + " << int(k.c);
    }
}

}  // namespace
}  // namespace lexadon
