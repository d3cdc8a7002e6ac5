// lexadon-tool import as a user runs it: the bundled thesaurus, exit status and messages.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ImportTestSupport.h"
#include "TempDir.h"
#include "ThesaurusImport.h"

namespace lexadon {
namespace {

// Runs the import two ways and checks what it leaves behind. The first way runs lexadon-tool
// import over the bundled alphabet and code list files and checks its exit status, its summary
// text and the table it writes. The second way calls ThesaurusImport in-process with the 2025 code
// list and checks ImportSummary and the restriction fields of ICD10.DBF. bundled and importCommand
// build the paths and the command line. test::runCommand runs the command and captures its output.
// Each test has its own TempDir, so a second import in the same test meets the table left by the
// first.
std::string bundled(const std::string& name) {
    return test::sourceDir() + "/thesaurus/" + name;
}

// `extra` comes after the folder, so a caller can add options and shell redirections such as
// "2>&1". When it is empty, only a harmless trailing blank remains.
std::string importCommand(const std::string& dir, const std::string& extra = {}) {
    return test::toolPath() + " import --alphabet " + bundled("icd10gm2010alpha_edv_ascii_20091030.txt") + " --codes " +
           bundled("icd10gmsyst_kodes2011.txt") + " --dir " + dir + " " + extra;
}

TEST(ToolImport, BundledThesaurusImportsWithSummary) {
    test::TempDir dir;
    std::string err;
    // The "2>&1" inside `extra` sends both output streams into err, so the summary is found
    // whichever stream the tool writes it to.
    ASSERT_EQ(test::runCommand(importCommand(dir.path(), "--groups " + bundled("fachgruppen.tsv") + " 2>&1"), &err), 0)
        << err;
    // Counted in the alphabet file: 71468 lines of one code, 3586 dagger/star pairs, 372 lines of
    // a code and an additional code, 14 of three codes, 386 additional codes alone, 309 references.
    EXPECT_NE(err.find("80121 Datensätze"), std::string::npos) << err;
    EXPECT_NE(err.find("Verweis ohne Kode:      309"), std::string::npos) << err;
    EXPECT_NE(err.find("Texte auf 120 Zeichen gekürzt: 17"), std::string::npos) << err;

    const std::vector<test::Row> rows = test::readTable(dir.path());
    // The total is one record per code on an alphabet line plus one per reference: 71468 + 2·3586
    // + 2·372 + 3·14 + 386 + 309 = 80121.
    ASSERT_EQ(rows.size(), 80121u);
    std::size_t withGroups = 0;
    for (const test::Row& r : rows) {
        // Every record with a code has a specialist group; the file covers every chapter.
        if (!r[fieldIndex(Field::IcdKode)].empty()) {
            // An empty Facharzt on a coded record would mean the groups file missed that code's
            // chapter; the code is printed to show which.
            EXPECT_NE(r[fieldIndex(Field::Facharzt)], "") << r[fieldIndex(Field::IcdKode)];
            ++withGroups;
        }
        // Every record, references included, must carry the key that test::keyOf derives from its
        // own text.
        EXPECT_EQ(r[fieldIndex(Field::IndexFeld)], test::keyOf(r[fieldIndex(Field::Text)]));
    }
    // Only the 309 references lack a code, so 80121 − 309 = 79812 records must have been given a
    // group.
    EXPECT_EQ(withGroups, 80121u - 309u);

    std::string out;
    EXPECT_EQ(test::runCommand(test::toolPath() + " verify --dir " + dir.path() + " 2>&1", &out), 0) << out;
    // Besides passing verify, the folder must hold exactly the table and its index, with nothing
    // else left behind.
    EXPECT_EQ(test::listDir(dir.path()), (std::vector<std::string>{"ICD10.DBF", "ICD10.MDX"}));
}

TEST(ToolImport, CodeList2025OverTheBundledAlphabet) {
    // The whole 2025 code list must be readable, and its restrictions must land on every record
    // whose code it knows. The figures were counted in the two files with a separate script.
    test::TempDir dir;
    // Runs in-process rather than through the tool, so the code list counters of ImportSummary can
    // be compared directly.
    const ImportSummary s =
        ThesaurusImport({bundled("icd10gm2010alpha_edv_ascii_20091030.txt"),
                         test::sharedDir() + "/data/bfarm/icd10gm2025syst_kodes.txt", "", dir.path(), false})
            .run();
    EXPECT_EQ(s.codeListFields, 28u);
    EXPECT_EQ(s.codeListCodes, 16817u);
    EXPECT_EQ(s.unknownCodes, 88u);
    EXPECT_EQ(s.unknownCodeRecords, 463u);

    std::map<std::string, std::size_t> sex;
    std::size_t ages = 0, rare = 0, notifiable = 0, laboratory = 0;
    for (const test::Row& r : test::readTable(dir.path())) {
        if (!r[fieldIndex(Field::Geschlecht)].empty())
            ++sex[r[fieldIndex(Field::Geschlecht)]];
        // Adding a bool counts an age range only when both its lower and its upper bound are
        // filled.
        ages += !r[fieldIndex(Field::UntAlter)].empty() && !r[fieldIndex(Field::ObeAlter)].empty();
        rare += r[fieldIndex(Field::KrankhSel)] == "J";
        notifiable += r[fieldIndex(Field::IfsgMelde)] == "J";
        laboratory += r[fieldIndex(Field::Icdifsgb11)] == "J";
    }
    // Only the two values MK and WK occur in Geschlecht; any other value would add a key and fail
    // the comparison.
    EXPECT_EQ(sex, (std::map<std::string, std::size_t>{{"MK", 1495}, {"WK", 6551}}));
    EXPECT_EQ(ages, 12254u);
    EXPECT_EQ(rare, 1199u);
    EXPECT_EQ(notifiable, 1521u);
    EXPECT_EQ(laboratory, 3752u);
}

TEST(ToolImport, ExitStatusAndMessages) {
    test::TempDir dir;
    const std::string tool = test::toolPath();
    const std::string excerpt = tool + " import --alphabet " + test::fixture("alphabet2010-excerpt.txt") + " --codes " +
                                test::fixture("codes2011-excerpt.txt") + " --dir " + dir.path() + " ";
    // Leaving out --codes is a usage error and ends with status 2.
    EXPECT_EQ(test::runCommand(tool + " import --alphabet x --dir " + dir.path() + " 2>/dev/null"), 2);
    EXPECT_EQ(test::runCommand(tool + " import --help >/dev/null"), 0);

    // A one-line code list with three fields is malformed input.
    test::writeText(dir.file("codes.txt"), "1;2;3\r\n");
    std::string err;
    EXPECT_EQ(test::runCommand(tool + " import --alphabet " + test::fixture("alphabet2010-excerpt.txt") + " --codes " +
                                   dir.file("codes.txt") + " --dir " + dir.path() + " 2>&1",
                               &err),
              1);
    // The message names the file and the line, counted from 1, together with the field count
    // found.
    EXPECT_NE(err.find("codes.txt, Zeile 1: 3 Felder"), std::string::npos) << err;
    // After the failed import, only codes.txt remains, so no partial table was written.
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"codes.txt"});

    ASSERT_EQ(test::runCommand(excerpt + "2>&1", &err), 0);
    EXPECT_NE(err.find("36 Datensätze"), std::string::npos) << err;
    // The excerpt holds one code that the code list does not know, and it is used in one record.
    EXPECT_NE(err.find("Kodes, die die Kodeliste nicht kennt: 1 (in 1 Datensätzen"), std::string::npos) << err;
    // The same command again in the same folder finds the table of the previous run and is refused
    // with status 1; adding --force lets it through.
    EXPECT_EQ(test::runCommand(excerpt + "2>&1", &err), 1);
    EXPECT_NE(err.find("schon vorhanden; --force"), std::string::npos) << err;
    EXPECT_EQ(test::runCommand(excerpt + "--force 2>/dev/null"), 0);
}

}  // namespace
}  // namespace lexadon
