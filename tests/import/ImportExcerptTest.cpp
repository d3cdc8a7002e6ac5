// Imports excerpts of the real release files (a few dozen lines covering every kind of alphabet
// line and every kind of restriction) and checks every field of every record.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Cp1252.h"
#include "ImportTestSupport.h"
#include "IndexVerifier.h"
#include "TempDir.h"
#include "ThesaurusImport.h"
#include "ThesaurusLayout.h"

namespace lexadon {
namespace {

using test::fixture;
using test::Row;

// What each record must hold after importing the 2010 alphabet excerpt with the 2011 code list and
// the test groups. Restrictions copied by hand from the code list lines of the excerpt.
struct Expected {
    // Each field holds the expected string exactly and is empty where the record has no value, so
    // a reference line has only its text set.
    const char* code;
    const char* mark;
    const char* text;  // UTF-8, uncut
    // The seven fields from geschlecht through icdIfsgB11 are overwritten as one block in
    // CodeList2025TakesItsOwnRestrictions, so their order must stay that of the table fields.
    const char* geschlecht;
    const char* untAlter;
    const char* obeAlter;
    const char* altersfehl;
    const char* krankhSel;
    const char* ifsgMelde;
    const char* icdIfsgB11;
    const char* facharzt;
};

// One entry per expected record, in output order: 36 in all, made of 19 plain codes, 5 dagger (+),
// 5 star (*), 4 additional (!) and 3 references with no code. Entries that share a text, such as
// the Mumps-Orchitis pair, follow one another.
const std::vector<Expected> kExpected2011 = {
    {"U61.2", "!", "200 bis 499 T-Helferzellen pro Mikroliter Blut bei HIV-Krankheit", "", "", "", "", "N", "N", "N",
     ""},
    {"", "", "Abnorm - s. Art der Krankheit", "", "", "", "", "", "", "", ""},
    {"", "", "Abusus - s.a. Missbrauch", "", "", "", "", "", "", "", ""},
    {"A00.0", "", "Cholera durch Vibrio cholerae O:1, Biovar cholerae", "", "", "", "", "J", "J", "J", "#3##13#"},
    {"A00.0", "", "Klassische Cholera", "", "", "", "", "J", "J", "J", "#3##13#"},
    {"A01.0", "+", "Typhus-Meningitis", "", "", "", "", "N", "J", "J", "#3##13#"},
    {"G01", "*", "Typhus-Meningitis", "", "", "", "", "N", "N", "N", ""},
    {"B26.0", "+", "Mumps-Orchitis", "MM", "", "", "", "N", "N", "N", "#3##13#"},
    {"N51.1", "*", "Mumps-Orchitis", "MM", "", "", "", "N", "N", "N", "#26#"},
    {"C50.4", "", "Bösartige Neubildung des oberen äußeren Quadranten der Brustdrüse", "WK", "", "", "", "N", "N", "N",
     "#8##9#"},
    {"E66.00", "", "Adipositas durch übermäßige Kalorienzufuhr mit einem Body-Mass-Index [BMI] von 30 bis unter 35", "",
     "J018", "J124", "M", "N", "N", "N", ""},
    {"R95", "", "Plötzlicher Kindstod", "", "T000", "T365", "M", "N", "N", "N", ""},
    {"P95", "", "Fetaltod", "", "T000", "T000", "K", "N", "N", "N", ""},
    {"O80", "", "Entbindung eines Einlings", "WM", "J012", "J055", "K", "N", "N", "N", "#9#"},
    {"P07.3", "", "Drillingsfrühgeborenes", "", "T000", "J001", "K", "N", "N", "N", ""},
    {"C83.4", "", "Diffuses immunoblastisches Sarkom", "", "", "", "", "", "", "", ""},  // not in the code list
    {"C79.88", "", "Abdomenmetastase", "", "", "", "", "N", "N", "N", ""},
    {"A09.0", "", "Diarrhoe, vermutlich infektiösen Ursprungs, mit Exsikkose", "", "", "", "", "N", "N", "N",
     "#3##13#"},
    {"E86", "", "Diarrhoe, vermutlich infektiösen Ursprungs, mit Exsikkose", "", "", "", "", "N", "N", "N", ""},
    {"S27.0", "", "Offene Verletzung mit Pneumothorax", "", "", "", "", "N", "N", "N", "#8##18#"},
    {"S21.83", "!", "Offene Verletzung mit Pneumothorax", "", "", "", "", "N", "N", "N", "#8##18#"},
    {"A41.9", "+", "Tubulointerstitielle Nierenkrankheit bei Sepsis", "", "", "", "", "N", "N", "N", "#3##13#"},
    {"N16.0", "*", "Tubulointerstitielle Nierenkrankheit bei Sepsis", "", "", "", "", "N", "N", "N", "#26#"},
    {"R65.1", "!", "Tubulointerstitielle Nierenkrankheit bei Sepsis", "", "", "", "", "N", "N", "N", ""},
    {"B20", "+", "Ablatio retinae bei CMV [Zytomegalievirus]-Retinitis, HIV-positiv", "", "", "", "", "N", "N", "N",
     "#3##13#"},
    {"H32.0", "*", "Ablatio retinae bei CMV [Zytomegalievirus]-Retinitis, HIV-positiv", "", "", "", "", "N", "N", "N",
     "#7#"},
    {"B25.88", "", "Ablatio retinae bei CMV [Zytomegalievirus]-Retinitis, HIV-positiv", "", "", "", "", "N", "N", "N",
     "#3##13#"},
    {"U69.00", "!", "Im Krankenhaus erworbene Pneumonie bei Patienten von 18 Jahren und älter", "", "J018", "J124", "M",
     "N", "N", "N", ""},
    {"G31.81", "",
     "MELAS-Syndrom [Myopathy, Encephalopathy, Lactic Acidosis, Stroke-like Episodes] [Myopathie, "
     "Enzephalopathie, Laktatazidose, iktus-ähnliche zerebrale Anfälle]",
     "", "J015", "J124", "K", "N", "N", "N", ""},
    {"J44.01", "",
     "Chronische obstruktive Lungenkrankheit mit akuter Infektion der unteren Atemwege und mit FEV1 >= 35% und < "
     "50% des Sollwertes",
     "", "J001", "J124", "K", "N", "N", "N", ""},
    {"J44.02", "",
     "Chronische obstruktive Lungenkrankheit mit akuter Infektion der unteren Atemwege und mit FEV1 >= 50% und < "
     "70% des Sollwertes",
     "", "J001", "J124", "K", "N", "N", "N", ""},
    {"E11.30", "+", "Diabetes mellitus Typ 2 mit Katarakt", "", "", "", "", "N", "N", "N", ""},
    {"H28.0", "*", "Diabetes mellitus Typ 2 mit Katarakt", "", "", "", "", "N", "N", "N", "#7#"},
    {"N40", "", "Benigne Prostatahyperplasie", "MM", "J030", "J124", "K", "N", "N", "N", "#26#"},
    {"S06.0", "", "Commotio cerebri", "", "", "", "", "N", "N", "N", "#8##18#"},
    {"", "", "Cocain - s. Kokain", "", "", "", "", "", "", "", ""},
};

// The text is cut to 120 before the key is derived, so the MELAS and COPD entries are keyed on
// their cut texts and not on their full wording.
Row expectedRow(const Expected& e) {
    Row r;
    const std::string text = test::w(e.text).substr(0, 120);
    r[fieldIndex(Field::IndexFeld)] = test::keyOf(text);
    r[fieldIndex(Field::IcdKode)] = e.code;
    r[fieldIndex(Field::Notationsk)] = e.mark;
    r[fieldIndex(Field::Text)] = text;
    r[fieldIndex(Field::Geschlecht)] = e.geschlecht;
    r[fieldIndex(Field::UntAlter)] = e.untAlter;
    r[fieldIndex(Field::ObeAlter)] = e.obeAlter;
    r[fieldIndex(Field::Altersfehl)] = e.altersfehl;
    r[fieldIndex(Field::KrankhSel)] = e.krankhSel;
    r[fieldIndex(Field::IfsgMelde)] = e.ifsgMelde;
    r[fieldIndex(Field::Icdifsgb11)] = e.icdIfsgB11;
    r[fieldIndex(Field::Facharzt)] = e.facharzt;
    return r;
}

// Compares field by field, so a failure names each differing field rather than reporting one
// unequal vector. The size assertion comes first because the loops index expected by actual's
// positions. Messages give the record number from 1, the field name from kThesaurusFields and the
// expected code (field 1).
void expectRows(const std::vector<Row>& actual, const std::vector<Row>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        for (std::size_t f = 0; f < kFieldCount; ++f)
            EXPECT_EQ(actual[i][f], expected[i][f])
                << "record " << i + 1 << ", field " << kThesaurusFields[f].name << " (" << expected[i][1] << ")";
}

// Imports all three inputs into a fresh temporary folder; the trailing false is the force option
// that ExistingTableNeedsForce turns on.
TEST(ImportExcerpt, Alphabet2010WithCodeList2011GivesEveryFieldOfEveryRecord) {
    test::TempDir dir;
    ImportOptions o{fixture("alphabet2010-excerpt.txt"), fixture("codes2011-excerpt.txt"), fixture("groups.tsv"),
                    dir.path(), false};
    const ImportSummary s = ThesaurusImport(o).run();

    std::vector<Row> expected;
    for (const Expected& e : kExpected2011)
        expected.push_back(expectedRow(e));
    expectRows(test::readTable(dir.path()), expected);
    // Table and index only: the private folder of the import is gone, and the index is sound.
    EXPECT_EQ(test::listDir(dir.path()), (std::vector<std::string>{"ICD10.DBF", "ICD10.MDX"}));
    // The message, faults.front(), is only evaluated if the expectation fails, because gtest
    // streams messages on failure alone.
    const VerifyReport report = IndexVerifier::verifyFiles(dir.file("ICD10.DBF"), dir.file("ICD10.MDX"));
    EXPECT_TRUE(report.ok()) << report.faults.front();

    // The counts follow from kExpected2011: 19 plain + 5 dagger + 5 star + 4 additional + 3
    // references = 36. A 2011 code list line has 27 fields, against 28 for the 2025 list.
    EXPECT_EQ(s.layout, AlphabetLayout::Alphabet2010);
    EXPECT_EQ(s.codeListFields, 27u);
    EXPECT_EQ(s.records, 36u);
    EXPECT_EQ(s.references, 3u);
    EXPECT_EQ(s.plain, 19u);
    EXPECT_EQ(s.dagger, 5u);
    EXPECT_EQ(s.star, 5u);
    EXPECT_EQ(s.additional, 4u);
    EXPECT_EQ(s.textsCut, 3u);  // the MELAS wording and both COPD wordings
    // C83.4 is the one code absent from the code list, and a single record carries it.
    EXPECT_EQ(s.unknownCodes, 1u);
    EXPECT_EQ(s.unknownCodeRecords, 1u);
    EXPECT_EQ(s.unknownSample, std::vector<std::string>{"C83.4"});
    // 18 is the number of entries with a non-empty facharzt.
    EXPECT_EQ(s.withGroups, 18u);
}

// The empty third option means no groups file is read. The indices are positions in kExpected2011:
// 11 is R95, 1 is the Abnorm reference, and 29 and 30 are the two J44 wordings.
TEST(ImportExcerpt, KeysAreTheSearchKeyCutTo15) {
    test::TempDir dir;
    ThesaurusImport({fixture("alphabet2010-excerpt.txt"), fixture("codes2011-excerpt.txt"), "", dir.path(), false})
        .run();
    const std::vector<Row> rows = test::readTable(dir.path());
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_EQ(rows[11][fieldIndex(Field::IndexFeld)], "PLOETCLICHERCIN");  // Plötzlicher Kindstod
    // As ABNORMSARTDERCR shows for 'Abnorm - s. Art der Krankheit', the key drops blanks and
    // punctuation and is 15 characters long.
    EXPECT_EQ(rows[1][fieldIndex(Field::IndexFeld)], "ABNORMSARTDERCR");
    // Two wordings that agree in their first 15 key characters share the key.
    EXPECT_EQ(rows[29][fieldIndex(Field::IndexFeld)], "CHRONISCHEOBSTR");
    EXPECT_EQ(rows[30][fieldIndex(Field::IndexFeld)], "CHRONISCHEOBSTR");
    // Without a groups file no record has groups.
    for (const Row& r : rows)
        EXPECT_EQ(r[fieldIndex(Field::Facharzt)], "");
}

TEST(ImportExcerpt, CodeList2025TakesItsOwnRestrictions) {
    test::TempDir dir;
    const ImportSummary s = ThesaurusImport({fixture("alphabet2010-excerpt.txt"), fixture("codes2025-excerpt.txt"),
                                             fixture("groups.tsv"), dir.path(), false})
                                .run();
    EXPECT_EQ(s.codeListFields, 28u);

    // Where the 2025 list differs from the 2011 one (copied by hand from its lines); every other
    // record is as with the 2011 list. The 2025 list no longer knows U69.00.
    const std::map<std::string, std::array<const char*, 7>> changed = {
        {"B26.0", {"MK", "", "", "", "N", "J", "J"}},        {"N51.1", {"MK", "", "", "", "N", "N", "N"}},
        {"C50.4", {"", "", "", "", "N", "N", "N"}},          {"O80", {"WK", "J012", "J055", "K", "N", "N", "N"}},
        {"R95", {"", "T000", "J001", "M", "N", "N", "N"}},   {"P95", {"", "T000", "T000", "M", "N", "N", "N"}},
        {"N40", {"MK", "J030", "J124", "K", "N", "N", "N"}}, {"U69.00", {"", "", "", "", "", "", ""}},
    };
    std::vector<Row> expected;
    for (const Expected& e : kExpected2011) {
        Row r = expectedRow(e);
        // Replaces the seven restriction fields starting at Geschlecht with the 2025 values. This
        // assumes those table fields are adjacent and in the order of the arrays. Facharzt keeps
        // its 2011 value, and references have an empty code that matches no key of changed.
        if (const auto it = changed.find(e.code); it != changed.end())
            for (std::size_t i = 0; i < 7; ++i)
                r[fieldIndex(Field::Geschlecht) + i] = it->second[i];
        expected.push_back(r);
    }
    expectRows(test::readTable(dir.path()), expected);
    // U69.00 joins C83.4 as unknown, which is why its entry in changed is all empty.
    EXPECT_EQ(s.unknownCodes, 2u);
    EXPECT_EQ(s.unknownSample, (std::vector<std::string>{"C83.4", "U69.00"}));
}

// Converts the Windows-1252 excerpt to UTF-8 and imports it once without and once with the EF BB
// BF byte order mark; both tables must equal the one imported from the original bytes.
TEST(ImportExcerpt, Utf8AlphabetGivesTheSameTable) {
    test::TempDir dir;
    const std::vector<char> latin = test::readFile(fixture("alphabet2010-excerpt.txt"));
    const std::string utf8 = cp1252ToUtf8(std::string(latin.begin(), latin.end()));
    for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
        const std::string text = bom + utf8;
        test::writeFile(dir.file("alphabet-utf8.txt"), {text.begin(), text.end()});
        // Each run writes to its own subfolder, utf80 or utf83 after the mark's length, so the
        // second run never meets the first run's table. The shared input file is overwritten
        // between runs.
        const std::string out = dir.path() + "/utf8" + std::to_string(bom.size());
        std::filesystem::create_directory(out);
        ThesaurusImport({dir.file("alphabet-utf8.txt"), fixture("codes2011-excerpt.txt"), "", out, false}).run();
    }
    const std::string latinDir = dir.path() + "/latin";
    std::filesystem::create_directory(latinDir);
    ThesaurusImport({fixture("alphabet2010-excerpt.txt"), fixture("codes2011-excerpt.txt"), "", latinDir, false}).run();
    const std::vector<Row> reference = test::readTable(latinDir);
    ASSERT_EQ(reference.size(), 36u);
    // Checks that the reference holds the accented C50.4 wording. Otherwise the tables could
    // compare equal merely because both lost their accented characters.
    EXPECT_EQ(reference[9][fieldIndex(Field::Text)],
              test::w("Bösartige Neubildung des oberen äußeren Quadranten der Brustdrüse"));
    EXPECT_EQ(test::readTable(dir.path() + "/utf80"), reference);
    EXPECT_EQ(test::readTable(dir.path() + "/utf83"), reference);
}

}  // namespace
}  // namespace lexadon
