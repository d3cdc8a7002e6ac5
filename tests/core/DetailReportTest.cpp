/*
 * Checks buildDetailReport, which turns a DetailFields record into lines ended by a carriage
 * return: the code and text lines, an empty line, then one line per restriction and last the
 * notation explanation. Fields come either from the record helper or from detailFields reading the
 * current record of a Table over a generated ICD10.DBF. The parameterised suites test each section
 * alone, using details to strip the fixed header so a case compares only its own section.
 */
#include <gtest/gtest.h>

#include "DbfFile.h"
#include "DetailReport.h"
#include "Table.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"

namespace lexadon {
namespace {

using test::w;

// Only code and text are set; every other field keeps its default, which produces no section, so
// each case sets just the field under test.
DetailFields record(std::string code = "A09.0", std::string text = "Husten") {
    DetailFields f;
    f.icdKode = std::move(code);
    f.text = std::move(text);
    return f;
}

// What follows the two header lines and their empty line.
std::string details(const DetailFields& f) {
    const std::string report = buildDetailReport(f);
    const std::string head = "ICD-Kode:\t" + f.icdKode + "\rDiagnosetext:\t" + f.text + "\r\r";
    // A wrong header is reported but not fatal, so the section check below still runs.
    EXPECT_EQ(report.substr(0, head.size()), head);
    // std::min keeps substr in range when the report is shorter than the header, returning an
    // empty rest instead of throwing out_of_range.
    return report.substr(std::min(head.size(), report.size()));
}

TEST(DetailReport, RecordWithoutRestrictionsIsCodeAndTextOnly) {
    EXPECT_EQ(buildDetailReport(record("A09.0", w("Gastroenteritis, nicht näher bezeichnet"))),
              w("ICD-Kode:\tA09.0\rDiagnosetext:\tGastroenteritis, nicht näher bezeichnet\r\r"));
}

// A writer with no appended rows gives an empty file; both the unopened table and the opened empty
// one must still give the two labels with empty values.
TEST(DetailReport, ClosedOrEmptyTableGivesTheTwoLinesWithEmptyValues) {
    const std::string expected("ICD-Kode:\t\rDiagnosetext:\t\r\r");
    test::TempDir dir;
    thesaurusWriter().write(dir.file("ICD10.DBF"));
    Table table;
    table.setDatabaseName(dir.path());
    EXPECT_EQ(buildDetailReport(detailFields(table)), expected);
    table.open();
    EXPECT_EQ(buildDetailReport(detailFields(table)), expected);
}

// Each field reaches its own section when read from the table.
TEST(DetailReport, ReadsTheCurrentRecordOfTheTable) {
    test::TempDir dir;
    DbfWriter writer = thesaurusWriter();
    writer.append({"HUSTEN", "R05", "", "Husten", "", "", "", "", "", "", "", ""});
    writer.append({"MASERN", "B05.9", "!", "Masern", "WM", "J001", "J017", "M", "J", "N", "J", "#3#"});
    writer.write(dir.file("ICD10.DBF"));
    Table table;
    table.setDatabaseName(dir.path());
    table.open();
    // next() moves from the first appended row to the second, so the expected Masern report shows
    // the current record is read, not the first one.
    table.next();
    EXPECT_EQ(buildDetailReport(detailFields(table)),
              w("ICD-Kode:\tB05.9\rDiagnosetext:\tMasern\r\r"
                "Geschlecht:\tnur weibliche Patienten\r"
                "Altersklasse:\tnur ab 1 und unter 18 Jahren\r"
                "In Mitteleuropa:\tKrankheit sehr selten\r"
                "\rSonstige nur zur sekundären Verschlüsselung zugelassenen Schlüsselnummer.\r"));
}

// Every section's field is set at once to fix their order: sex, age, rare disease, IfSG, then the
// empty line and the notation text.
TEST(DetailReport, EverySectionInOrder) {
    DetailFields f = record("B05.9", "Masern");
    f.geschlecht = "MM";
    f.untAlter = "T000";
    f.obeAlter = "J017";
    f.altersfehl = "M";
    f.krankhSel = "J";
    f.ifsgMelde = "J";
    f.notationsk = "+";
    EXPECT_EQ(buildDetailReport(f), w("ICD-Kode:\tB05.9\rDiagnosetext:\tMasern\r\r"
                                      "Geschlecht:\tnur männliche Patienten\r"
                                      "Altersklasse:\tnur 0 Tagen und unter 18 Jahren\r"
                                      "In Mitteleuropa:\tKrankheit sehr selten\r"
                                      "Krankheit:\tGemäß IfSG meldepflichtig\r"
                                      "\r"
                                      "Kreuzschlüsselnummer, Grunderkrankung mit Komplikation.\r"));
}

struct SexCase {
    const char* geschlecht;
    const char* line;  // UTF-8
};

// PrintTo gives each case a readable label in failure output, here the raw GESCHLECHT value.
void PrintTo(const SexCase& c, std::ostream* os) {
    *os << '"' << c.geschlecht << '"';
}

class DetailSex : public ::testing::TestWithParam<SexCase> {};

TEST_P(DetailSex, Line) {
    DetailFields f = record();
    f.geschlecht = GetParam().geschlecht;
    EXPECT_EQ(details(f), w(std::string("Geschlecht:\t") + GetParam().line + " Patienten\r"));
}

// The first character picks the sex, only "M" being male; the second picks the degree, a second
// "M" giving "nur" and anything else or nothing giving "überwiegend", so "MW" reads as
// predominantly male and "WM" as only female.
INSTANTIATE_TEST_SUITE_P(Cases, DetailSex,
                         ::testing::Values(SexCase{"MM", "nur männliche"}, SexCase{"MW", "überwiegend männliche"},
                                           SexCase{"WM", "nur weibliche"}, SexCase{"WW", "überwiegend weibliche"},
                                           SexCase{"XM", "nur weibliche"},           // any first letter but M is female
                                           SexCase{"mM", "nur weibliche"},           // the test is case-sensitive
                                           SexCase{"M", "überwiegend männliche"}));  // no second character

struct AgeCase {
    const char* unt;
    const char* obe;
    const char* text;  // after the prefix
};

void PrintTo(const AgeCase& c, std::ostream* os) {
    *os << '"' << c.unt << c.obe << '"';
}

class DetailAge : public ::testing::TestWithParam<AgeCase> {};

// Each age key is checked with the strict mark and with the three values that mean "predominantly".
TEST_P(DetailAge, StrictAndPredominant) {
    // Only the exact mark "M" gives "nur"; empty, lowercase "m" and any other value give
    // "überwiegend".
    for (const char* mark : {"M", "", "m", "X"}) {
        DetailFields f = record();
        f.untAlter = GetParam().unt;
        f.obeAlter = GetParam().obe;
        f.altersfehl = mark;
        const std::string prefix = std::string(mark) == "M" ? "nur " : w("überwiegend ");
        EXPECT_EQ(details(f), "Altersklasse:\t" + prefix + GetParam().text + "\r") << "ALTERSFEHL '" << mark << "'";
    }
}

// T bounds count days and J bounds years; the expected texts turn the upper bound into the first
// excluded age, J017 becoming "unter 18" and J000 becoming "unter 1".
INSTANTIATE_TEST_SUITE_P(
    Rows, DetailAge,
    ::testing::Values(AgeCase{"T000", "T000", "0 Tage"}, AgeCase{"T028", "J124", "ab 28 Tagen"},
                      AgeCase{"T000", "J017", "0 Tagen und unter 18 Jahren"},
                      AgeCase{"T000", "J124", "0 Tagen und unter 125 Jahren"},  // row 3 before row 5
                      AgeCase{"J001", "J124", "ab 1 Jahr"}, AgeCase{"J018", "J124", "ab 18 Jahren"},
                      AgeCase{"J010", "J017", "ab 10 und unter 18 Jahren"},
                      AgeCase{"J000", "J000", "ab 0 und unter 1 Jahren"},
                      AgeCase{"T000", "T027", "ab 15 Jahren"},  // no row fits
                      AgeCase{"T028", "T365", "ab 15 Jahren"},
                      AgeCase{"", "J124", "ab 15 Jahren"},                   // one bound alone: too short for any row
                      AgeCase{"JABC", "JDEF", "ab 0 und unter 1 Jahren"}));  // no digits read as 0

// ALTERSFEHL set without either bound must produce no age line at all, not even the fallback text.
TEST(DetailReport, NoAgeSectionWithoutAgeLimits) {
    DetailFields f = record();
    f.altersfehl = "M";
    EXPECT_EQ(details(f), "");
}

struct FlagCase {
    const char* krankhSel;
    const char* ifsgMelde;
    const char* detail;  // UTF-8
};

void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << '"' << c.krankhSel << "\" \"" << c.ifsgMelde << '"';
}

class DetailFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(DetailFlags, OnlyCapitalJCounts) {
    DetailFields f = record();
    f.krankhSel = GetParam().krankhSel;
    f.ifsgMelde = GetParam().ifsgMelde;
    EXPECT_EQ(details(f), w(GetParam().detail));
}

// A flag counts only when it equals "J" exactly: lowercase, "N" and longer values such as "JA" or
// "JJ" add nothing, and with both set the Central Europe line comes before the IfSG line.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetailFlags,
    ::testing::Values(FlagCase{"J", "", "In Mitteleuropa:\tKrankheit sehr selten\r"},
                      FlagCase{"", "J", "Krankheit:\tGemäß IfSG meldepflichtig\r"},
                      FlagCase{"J", "J",
                               "In Mitteleuropa:\tKrankheit sehr selten\rKrankheit:\tGemäß IfSG meldepflichtig\r"},
                      FlagCase{"j", "j", ""}, FlagCase{"N", "N", ""}, FlagCase{"JA", "JJ", ""}));

struct NotationCase {
    const char* mark;
    const char* detail;  // UTF-8
};

void PrintTo(const NotationCase& c, std::ostream* os) {
    *os << '"' << c.mark << '"';
}

class DetailNotation : public ::testing::TestWithParam<NotationCase> {};

// Every mark tested here adds the empty line; only "+", "*", "!" and "A" add an explanation after
// it, and lowercase "a" is treated as unknown.
TEST_P(DetailNotation, EmptyLineThenExplanation) {
    DetailFields f = record();
    f.notationsk = GetParam().mark;
    EXPECT_EQ(details(f), w(GetParam().detail));
}

INSTANTIATE_TEST_SUITE_P(
    Marks, DetailNotation,
    ::testing::Values(
        NotationCase{"+", "\rKreuzschlüsselnummer, Grunderkrankung mit Komplikation.\r"},
        NotationCase{"*",
                     "\rSternschlüsselnummer, nur als Zusatzschlüsselnummer für die sekundäre Verschlüsselung "
                     "zugelassen.\r"},
        NotationCase{"!", "\rSonstige nur zur sekundären Verschlüsselung zugelassenen Schlüsselnummer.\r"},
        NotationCase{"A", "\rBei diesem ICD-10 handelt es sich um eine Akutdiagnose.\r"}, NotationCase{"a", "\r"},
        NotationCase{"#", "\r"}));  // unknown marks add the empty line alone

}  // namespace
}  // namespace lexadon
