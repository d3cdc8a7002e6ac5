// The other alphabet layouts, rarely seen values, and input that the import must refuse without
// leaving a table behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Cp1252.h"
#include "DbError.h"
#include "ImportTestSupport.h"
#include "Table.h"
#include "TempDir.h"
#include "ThesaurusImport.h"

namespace lexadon {
namespace {

// A code list line in the 28-field layout for `code`, with sex, sex error, ages, age error and the
// three flags as given.
std::string codeLine(const std::string& code, const std::string& restrictions) {
    // Nineteen fixed fields, with the code given twice, plus the nine restriction values callers
    // pass, make the 28 fields of the newer code list layout.
    return "4;T;X;01;A00;" + code + ";" + code + ";X;Titel;Titel;Titel;;P;P;1-002;2-001;3-003;4-002;001;" +
           restrictions + "\r\n";
}

// Covers every code that the layout cases name. Its 28-field lines fix the layout that the
// CodeListFieldCountChanges case breaks with a 27-field fifth line.
const std::string kCodes = codeLine("A00.0", "9;9;9999;9999;9;J;J;J;J") + codeLine("G01", "9;9;9999;9999;9;N;J;N;N") +
                           codeLine("R65.1", "9;9;9999;9999;9;N;J;N;N") + codeLine("E11.30", "9;9;9999;9999;9;N;J;N;N");

struct Imported {
    std::vector<test::Row> rows;
    ImportSummary summary;
};

// Inputs and table share one temporary folder, and an empty groups text means no groups file at
// all. The rows are read while dir is still alive.
Imported importTexts(const std::string& alphabet, const std::string& codes, const std::string& groups = {}) {
    test::TempDir dir;
    test::writeText(dir.file("alphabet.txt"), alphabet);
    test::writeText(dir.file("codes.txt"), codes);
    if (!groups.empty())
        test::writeText(dir.file("groups.tsv"), groups);
    Imported result;
    result.summary = ThesaurusImport({dir.file("alphabet.txt"), dir.file("codes.txt"),
                                      groups.empty() ? "" : dir.file("groups.tsv"), dir.path(), false})
                         .run();
    result.rows = test::readTable(dir.path());
    return result;
}

// Joins code, mark, a blank and text, and converts the result to UTF-8 so that expectations can be
// UTF-8 literals. A reference with no code or mark therefore starts with the blank.
std::vector<std::string> codesAndMarks(const std::vector<test::Row>& rows) {
    std::vector<std::string> out;
    for (const test::Row& r : rows)
        out.push_back(cp1252ToUtf8(r[1] + r[2] + " " + r[3]));
    return out;
}

// name becomes the test-name suffix; skipped is the expected skippedInvalid count.
struct LayoutCase {
    const char* name;
    std::string alphabet;
    AlphabetLayout layout;
    std::vector<std::string> records;  // code, mark, blank, text
    std::size_t skipped;
};

class ImportLayout : public testing::TestWithParam<LayoutCase> {};

// Each code column becomes its own record carrying the line's text, in column order. The line with
// A00.0+, G01* and R65.1! gives three records, and the line with E11.30+ and A00.0 gives E11.30+
// before A00.0.
TEST_P(ImportLayout, OneRecordPerCodeInColumnOrder) {
    const LayoutCase& c = GetParam();
    const Imported r = importTexts(c.alphabet, kCodes);
    EXPECT_EQ(r.summary.layout, c.layout);
    EXPECT_EQ(codesAndMarks(r.rows), c.records);
    EXPECT_EQ(r.summary.skippedInvalid, c.skipped);
}

// The import detects the layout from the lines themselves. In the current layout, a line starting
// with 0 and having no code is kept as a reference. In both AlphaId layouts, a line starting with
// 0 is dropped and counted as skipped.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImportLayout,
    testing::Values(LayoutCase{"CurrentAlphabet",
                               "1|30919|0|A00.0||||Klassische Cholera\r\n"
                               "4|99268|1|A00.0+|G01*|R65.1!||Cholera mit Meningitis\r\n"
                               "2|99204|1|E11.30+|||A00.0|Zwei Primärkodes\r\n"
                               "0|64010|1|||||Abusus - s.a. Missbrauch\r\n",
                               AlphabetLayout::Alphabet,
                               {"A00.0 Klassische Cholera", "A00.0+ Cholera mit Meningitis",
                                "G01* Cholera mit Meningitis", "R65.1! Cholera mit Meningitis",
                                "E11.30+ Zwei Primärkodes", "A00.0 Zwei Primärkodes", " Abusus - s.a. Missbrauch"},
                               0},
                    LayoutCase{"AlphaId",
                               "1|I12345|A00.0||||Klassische Cholera\n"
                               "0|I12346|A00.0||||Gestrichener Eintrag\n"
                               "1|I12347|A00.0+|G01*|||Cholera-Meningitis\n",
                               AlphabetLayout::AlphaId,
                               {"A00.0 Klassische Cholera", "A00.0+ Cholera-Meningitis", "G01* Cholera-Meningitis"},
                               1},
                    LayoutCase{"AlphaIdSe",
                               "1|I12345|A00.0|||||Klassische Cholera\n"
                               "1|I12348|E11.30|||A00.0|558|Seltene Form\n"
                               "0|I12346|A00.0||||173|Gestrichener Eintrag\n",
                               AlphabetLayout::AlphaIdSe,
                               {"A00.0 Klassische Cholera", "E11.30 Seltene Form", "A00.0 Seltene Form"},
                               1}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A00.0 has only a lower age and G01 only an upper one; the side given as 9999 is the one filled
// in.
TEST(ImportValues, AgeLimitOnOneSideGetsTheOpenEndFilledIn) {
    const std::string codes = codeLine("A00.0", "W;9;j010;9999;K;N;J;N;N") + codeLine("G01", "9;9;9999;t028;9;N;J;N;N");
    const Imported r = importTexts("1;1;1;A00.0;;;Ab zehn Jahren;\r\n1;2;1;G01;;;Bis 28 Tage;\r\n", codes);
    ASSERT_EQ(r.rows.size(), 2u);
    // GESCHLECHT: sex W without an error type of M is "K"; ages T000 / J124 fill the open side.
    EXPECT_EQ(r.rows[0][4], "WK");
    // Lower-case j010 is stored as J010, and t028 becomes T028 with T000 as its lower side.
    EXPECT_EQ(r.rows[0][5], "J010");
    EXPECT_EQ(r.rows[0][6], "J124");
    EXPECT_EQ(r.rows[0][7], "K");
    EXPECT_EQ(r.rows[1][5], "T000");
    EXPECT_EQ(r.rows[1][6], "T028");
    EXPECT_EQ(r.rows[1][7], "");  // error type 9: none
}

// Alpha and ≥ are written out as alpha and >=, and Omega becomes '?'. Only that one replacement is
// counted; ä exists in Windows-1252 and stays.
TEST(ImportValues, Utf8CharactersOutsideWindows1252AreReplacedAndCounted) {
    const Imported r = importTexts("1|1|1|A00.0||||α-Thalassämie ≥ 2 Ω\n", kCodes);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][3], test::w("alpha-Thalassämie >= 2 ?"));
    EXPECT_EQ(r.summary.replacedCharacters, 1u);
}

// One text of 130 characters and one of exactly 120 are both stored as 120, but only the longer
// one counts as cut.
TEST(ImportValues, TextLongerThan120IsCutAndCounted) {
    const std::string longText(130, 'x');
    const Imported r =
        importTexts("1;1;1;A00.0;;;" + longText + ";\r\n1;1;1;A00.0;;;" + longText.substr(0, 120) + ";\r\n", kCodes);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][3], longText.substr(0, 120));
    EXPECT_EQ(r.rows[1][3], longText.substr(0, 120));
    EXPECT_EQ(r.summary.textsCut, 1u);
}

// Bad input: the file, the line and what is wrong must be named, and nothing may be left in the
// folder but the input files.
struct BadCase {
    const char* name;
    std::string alphabet;
    std::string codes;
    std::string groups;
    // Matched as a substring of the error text. An empty groups string means no groups file is
    // written.
    std::string message;  // expected part of the message
};

class ImportRefuses : public testing::TestWithParam<BadCase> {};

// Afterwards the folder must hold exactly the input files. They are compared sorted because
// listDir returns names sorted.
TEST_P(ImportRefuses, NamesFileAndLineAndLeavesNoTable) {
    const BadCase& c = GetParam();
    test::TempDir dir;
    test::writeText(dir.file("alphabet.txt"), c.alphabet);
    test::writeText(dir.file("codes.txt"), c.codes);
    std::vector<std::string> inputs = {"alphabet.txt", "codes.txt"};
    std::string groups;
    if (!c.groups.empty()) {
        test::writeText(dir.file("groups.tsv"), c.groups);
        groups = dir.file("groups.tsv");
        inputs.push_back("groups.tsv");
    }
    try {
        ThesaurusImport({dir.file("alphabet.txt"), dir.file("codes.txt"), groups, dir.path(), false}).run();
        FAIL() << "accepted";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    std::sort(inputs.begin(), inputs.end());
    EXPECT_EQ(test::listDir(dir.path()), inputs);
}

const std::string kGoodAlphabet = "1;1;1;A00.0;;;Klassische Cholera;\r\n";

// The first code list line fixes the field count, so a 7-field first line is refused and a later
// 27-field line is named by its line. Ages need a unit, must stay within limits and must not have
// the lower above the upper. Flags must be J or N, and a duplicate code names both lines. Alphabet
// lines need consistent fields, a known layout, valid codes, text and a known encoding. A groups
// file counts its comment line in line numbers, and merged groups from overlapping ranges must fit
// the field.
INSTANTIATE_TEST_SUITE_P(
    BadInput, ImportRefuses,
    testing::Values(
        BadCase{"CodeListFieldCountOfFirstLine", kGoodAlphabet, "3;N;X;01;A00;A00.-;A00\r\n", "",
                "codes.txt, Zeile 1: 7 Felder; eine Kodeliste hat 27"},
        BadCase{"CodeListFieldCountChanges", kGoodAlphabet,
                kCodes + "4;T;X;01;A00;A00.1;A00.1;A001;Titel;P;P;1-002;2-001;3-003;4-002;001;9;9;999;9999;999;"
                         "9999;9;J;J;J;J\r\n",
                "", "codes.txt, Zeile 5: 27 Felder statt 28"},
        BadCase{"AgeBeyondTheHighest", kGoodAlphabet, codeLine("A00.0", "9;9;j001;j130;K;N;J;N;N"), "",
                "codes.txt, Zeile 1: ungültige Altersangabe 'j130'"},
        BadCase{"AgeWithoutUnit", kGoodAlphabet, kCodes + codeLine("A01.0", "9;9;015;9999;K;N;J;N;N"), "",
                "codes.txt, Zeile 5: ungültige Altersangabe '015'"},
        BadCase{"LowerAgeAboveUpper", kGoodAlphabet, codeLine("A00.0", "9;9;j015;t028;K;N;J;N;N"), "",
                "codes.txt, Zeile 1: das untere Alter J015 liegt über dem oberen Alter T028"},
        BadCase{"UnknownSex", kGoodAlphabet, codeLine("A00.0", "X;M;9999;9999;9;N;J;N;N"), "",
                "codes.txt, Zeile 1: ungültiger Wert 'X' für das Geschlecht"},
        BadCase{"FlagNeitherJNorN", kGoodAlphabet, codeLine("A00.0", "9;9;9999;9999;9;N;J;1;N"), "",
                "codes.txt, Zeile 1: ungültiger Wert '1' für die IfSG-Meldepflicht"},
        BadCase{"CodeTwiceInCodeList", kGoodAlphabet, kCodes + codeLine("G01", "9;9;9999;9999;9;N;J;N;N"), "",
                "codes.txt, Zeile 5: der Kode G01 steht doppelt in der Kodeliste (zuerst in Zeile 2)"},
        BadCase{"AlphabetFieldCount", kGoodAlphabet + kGoodAlphabet + "1;1;1;A00.0;;;Ohne Semikolon am Ende\r\n",
                kCodes, "", "alphabet.txt, Zeile 3: 7 Felder statt 8"},
        BadCase{"AlphabetUnknownLayout", "A00.0,Cholera\r\n", kCodes, "",
                "alphabet.txt, Zeile 1: unbekanntes Format des Alphabets"},
        BadCase{"AlphabetBadCode", kGoodAlphabet + "2;2;1;A00.0+;G1*;;Kaputt;\r\n", kCodes, "",
                "alphabet.txt, Zeile 2: ungültiger Kode 'G1*' in der Spalte Sternkode"},
        BadCase{"AlphabetWithoutText", kGoodAlphabet + "1;2;1;A00.0;;; ;\r\n", kCodes, "",
                "alphabet.txt, Zeile 2: der Eintrag hat keinen Text"},
        BadCase{"AlphabetEmpty", "\r\n\r\n", kCodes, "", "alphabet.txt: das Alphabet enthält keinen Eintrag"},
        BadCase{"Utf16", std::string("\xFF\xFE", 2) + "1\0;\0", kCodes, "",
                "alphabet.txt, Zeile 1: unbekannte Zeichenkodierung UTF-16"},
        BadCase{"ControlCharacter", kGoodAlphabet + std::string("1;2;1;A00.0;;;Chol\0era;\r\n", 24), kCodes, "",
                "alphabet.txt, Zeile 2: unbekannte Zeichenkodierung (Steuerzeichen 0x00)"},
        BadCase{"ByteUnassignedInWindows1252", kGoodAlphabet + "1;2;1;A00.0;;;Chol\x81ra;\r\n", kCodes, "",
                "alphabet.txt, Zeile 2: unbekannte Zeichenkodierung (Byte 0x81)"},
        BadCase{"UnknownGroup", kGoodAlphabet, kCodes, "# Kommentar\nA00\tB99\t3 5\n",
                "groups.tsv, Zeile 2: unbekannte "
                "Fachgruppe '5'"},
        BadCase{"EmptyGroupRange", kGoodAlphabet, kCodes, "B99\tA00\t3\n",
                "groups.tsv, Zeile 1: der Bereich B99 bis "
                "A00 ist leer"},
        BadCase{"GroupsTooLongForTheField", kGoodAlphabet, kCodes, "A00\tA99\t3 4 6 7 8 9 10\nA00\tA99\t13 16 18 21\n",
                "Die Fachgruppen des Kodes A00.0 (#3##4##6##7##8##9##10##13##16##18##21#) passen nicht"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// A missing path and a folder standing in for the alphabet file must both be refused with the path
// named, and only codes.txt may remain. ADD_FAILURE, unlike FAIL, lets the loop go on to the
// second path.
TEST(ImportRefusesFile, UnreadableFileIsNamed) {
    test::TempDir dir;
    test::writeText(dir.file("codes.txt"), kCodes);
    // A file that is not there, and a folder in place of a file.
    for (const std::string& alphabet : {dir.file("missing.txt"), dir.path()}) {
        try {
            ThesaurusImport({alphabet, dir.file("codes.txt"), "", dir.path(), false}).run();
            ADD_FAILURE() << "accepted " << alphabet;
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find(alphabet), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"codes.txt"});
}

TEST(ImportRefusesFile, ExistingTableNeedsForce) {
    test::TempDir dir;
    test::writeText(dir.file("alphabet.txt"), kGoodAlphabet);
    test::writeText(dir.file("codes.txt"), kCodes);
    ImportOptions o{dir.file("alphabet.txt"), dir.file("codes.txt"), "", dir.path(), false};
    ThesaurusImport(o).run();
    const std::vector<char> before = test::readFile(dir.file("ICD10.DBF"));

    test::writeText(dir.file("alphabet.txt"), kGoodAlphabet + "0;2;1;;;;Cholera - s. Vibrionen;\r\n");
    // Without force, a second import into the same folder throws and leaves ICD10.DBF unchanged
    // byte for byte. With force, it replaces the table with the two records of the longer
    // alphabet.
    EXPECT_THROW(ThesaurusImport(o).run(), DbError);
    EXPECT_EQ(test::readFile(dir.file("ICD10.DBF")), before);

    o.force = true;
    EXPECT_EQ(ThesaurusImport(o).run().records, 2u);
    EXPECT_EQ(test::readTable(dir.path()).size(), 2u);

    // A table that someone has open is not replaced.
    {
        // While this reader holds the table open, even a forced import must refuse and leave the
        // file untouched. The block ends the reader's lifetime before the next step.
        Table reader;
        reader.setDatabaseName(dir.path());
        reader.open();
        const std::vector<char> open = test::readFile(dir.file("ICD10.DBF"));
        try {
            ThesaurusImport(o).run();
            ADD_FAILURE() << "replaced a table in use";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("ist bereits geöffnet"), std::string::npos) << e.what();
        }
        EXPECT_EQ(test::readFile(dir.file("ICD10.DBF")), open);
    }

    // A failing forced import keeps the table it would have replaced.
    const std::vector<char> good = test::readFile(dir.file("ICD10.DBF"));
    // A0.0 is an invalid code, so this forced import fails, and the table from the forced run
    // above must remain byte for byte.
    test::writeText(dir.file("alphabet.txt"), kGoodAlphabet + "1;2;1;A0.0;;;Kaputt;\r\n");
    EXPECT_THROW(ThesaurusImport(o).run(), DbError);
    EXPECT_EQ(test::readFile(dir.file("ICD10.DBF")), good);
}

}  // namespace
}  // namespace lexadon
