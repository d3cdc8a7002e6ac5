// lexadon-tool lookup: the sort switch of the edit, then one line per keystroke.
#include <gtest/gtest.h>

#include "DbfFile.h"
#include "Table.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"
#include "ThesaurusLayout.h"

namespace lexadon {
namespace {

// Builds a four-record table with thesaurusWriter and both index tags in SetUp, then runs
// lexadon-tool lookup on it; run adds the tool path, the folder and the subcommand. Each output
// line echoes the keystroke, then the status ("ok" or the refusal text), the key built so far, and
// the record the cursor stands on. That record is shown as its number plus the twelve fields in
// UTF-8. A refused diagnosis character leaves the key as it was, while a refused code character
// still shows the rebuilt code. A blank empties the key; the next refusal returns to the first
// record in diagnosis order.
class ToolLookup : public ::testing::Test {
protected:
    void SetUp() override {
        DbfWriter writer = thesaurusWriter();
        writer.append({"HUSTEN", "R05", "", "Husten", "", "", "", "", "", "", "", ""});
        writer.append(
            {"GASTROENTERITIS", "A09.0", "", test::w("Gastroenteritis, infektiös"), "", "", "", "", "", "", "", ""});
        writer.append({"HUEFTDYSPLASIE", "Q65.8", "", test::w("Hüftdysplasie"), "", "", "", "", "", "", "", ""});
        writer.append({"1HALSWIRBELFRAC", "S12.0", "", "1. Halswirbel, Fraktur", "", "", "", "", "", "", "", ""});
        writer.write(m_dir.file("ICD10.DBF"));
        test::indexBothTags(m_dir.path());
    }

    int run(const std::string& args, std::string* out = nullptr) {
        return test::runCommand(test::toolPath() + " lookup --dir " + m_dir.path() + " " + args, out);
    }

    test::TempDir m_dir;
};

// Record lines of the fixture: the record number and the twelve fields.
const std::string kHusten = "1\tHUSTEN\tR05\t\tHusten\t\t\t\t\t\t\t\t";
// The table stores this text converted by test::w, but the expected line is UTF-8 because the tool
// prints UTF-8.
const std::string kGastro = "2\tGASTROENTERITIS\tA09.0\t\tGastroenteritis, infektiös\t\t\t\t\t\t\t\t";
const std::string kHals = "4\t1HALSWIRBELFRAC\tS12.0\t\t1. Halswirbel, Fraktur\t\t\t\t\t\t\t\t";
const std::string kHuefte = "3\tHUEFTDYSPLASIE\tQ65.8\t\tHüftdysplasie\t\t\t\t\t\t\t\t";

TEST_F(ToolLookup, CodeKeystrokesWithPointAndRefusal) {
    std::string out;
    ASSERT_EQ(run("--code a09x", &out), 0);
    EXPECT_EQ(out, "a\tok\tA\t" + kGastro + "\n" +        //
                       "0\tok\tA0\t" + kGastro + "\n" +   //
                       "9\tok\tA09\t" + kGastro + "\n" +  //
                       "x\tICD-10  \"A09.X\"  nicht gefunden!\tA09.X\t" + kGastro + "\n");
}

TEST_F(ToolLookup, DiagnosisKeystrokesInUtf8) {
    std::string out;
    ASSERT_EQ(run("--diagnosis 'hüx z'", &out), 0);
    EXPECT_EQ(out, "h\tok\tH\t" + kHuefte + "\n" +                                     //
                       "ü\tok\tHÜ\t" + kHuefte + "\n" +                                //
                       "x\tDiagnose \"HÜX\" nicht gefunden!\tHÜ\t" + kHuefte + "\n" +  //
                       " \tok\t\t" + kHals + "\n" +                                    //
                       "z\tDiagnose \"Z\" nicht gefunden!\t\t" + kHals + "\n");        // back to the first key
}

TEST_F(ToolLookup, WrongUse) {
    EXPECT_EQ(run("--code A --diagnosis B 2>/dev/null"), 2);
    EXPECT_EQ(run("2>/dev/null"), 2);
    // A character that Windows-1252 can hold is accepted as input even though no code matches, so
    // the status stays 0.
    EXPECT_EQ(run("--code '€€' 2>/dev/null"), 0);  // the euro sign is a Windows-1252 character
    EXPECT_EQ(run("--code 'Ω' 2>/dev/null"), 2);   // Greek is not
    // A folder that does not exist is a failure, not wrong use, hence status 1.
    EXPECT_EQ(test::runCommand(test::toolPath() + " lookup --dir /nonexistent --code A 2>/dev/null"), 1);
}

}  // namespace
}  // namespace lexadon
