// lexadon-tool detail: the report of one record, carriage returns printed as newlines.
#include <gtest/gtest.h>

#include "DbfFile.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"

namespace lexadon {
namespace {

// Writes a two-record ICD10.DBF with thesaurusWriter and runs lexadon-tool detail on record
// numbers counted from 1. The second record fills the notation, sex, age, rarity and notifiable
// fields, so its report has one line per filled restriction and a closing sentence. The first
// record has only a code and a text, so its report ends after the blank line. Numbers 3 and 0 name
// no record and give status 1, while a word or a missing number is a usage error with status 2.
TEST(ToolDetail, PrintsTheReportOfThatRecord) {
    test::TempDir dir;
    DbfWriter writer = thesaurusWriter();
    writer.append({"HUSTEN", "R05", "", "Husten", "", "", "", "", "", "", "", ""});
    writer.append({"MASERN", "B05.9", "A", test::w("Masern"), "MW", "T000", "J017", "", "J", "J", "", ""});
    writer.write(dir.file("ICD10.DBF"));

    std::string out;
    ASSERT_EQ(test::runCommand(test::toolPath() + " detail --dir " + dir.path() + " 2", &out), 0);
    EXPECT_EQ(out,
              "ICD-Kode:\tB05.9\nDiagnosetext:\tMasern\n\n"
              "Geschlecht:\tüberwiegend männliche Patienten\n"
              "Altersklasse:\tüberwiegend 0 Tagen und unter 18 Jahren\n"
              "In Mitteleuropa:\tKrankheit sehr selten\n"
              "Krankheit:\tGemäß IfSG meldepflichtig\n"
              "\nBei diesem ICD-10 handelt es sich um eine Akutdiagnose.\n");

    ASSERT_EQ(test::runCommand(test::toolPath() + " detail --dir " + dir.path() + " 1", &out), 0);
    EXPECT_EQ(out, "ICD-Kode:\tR05\nDiagnosetext:\tHusten\n\n");

    const std::string base = test::toolPath() + " detail --dir " + dir.path();
    EXPECT_EQ(test::runCommand(base + " 3 2>/dev/null"), 1);  // no such record
    EXPECT_EQ(test::runCommand(base + " 0 2>/dev/null"), 1);
    EXPECT_EQ(test::runCommand(base + " zwei 2>/dev/null"), 2);
    EXPECT_EQ(test::runCommand(base + " 2>/dev/null"), 2);
}

}  // namespace
}  // namespace lexadon
