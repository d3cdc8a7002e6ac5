// lexadon-tool reorganize, verify and seek as an administrator runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "TempDir.h"

namespace lexadon {
namespace {

// Drives reorganize, verify, dump and seek over a generated table, together with the external
// index_dump. After reorganize, the dump in diagnosis order must list the same records in the same
// order as the INDEX_FELD tag that index_dump reads from ICD10.MDX, and its key column must not
// decrease. seek's line is compared with the first line of the code-ordered dump whose code is at
// least "M". Last, one byte of the index file is changed, and verify must then fail. lines and
// column split the tool's tab-separated output.
std::string tool() {
    return test::toolPath();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// Skips n tabs and returns the text up to the next tab or the end of the line; for example,
// column("7\tHUSTEN\tR05", 2) gives "R05". Column 0 is the record number and column 1 the first
// field.
std::string column(const std::string& line, std::size_t n) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i)
        start = line.find('\t', start) + 1;
    return line.substr(start, line.find('\t', start) - start);
}

TEST(ToolReorganize, WithoutTheTableReportsTheFatalMessageAndTouchesNothing) {
    test::TempDir dir;
    std::string out;
    EXPECT_EQ(test::runCommand(tool() + " reorganize --dir " + dir.path() + " 2>&1", &out), 1);
    EXPECT_EQ(out, "Schwerwiegender Datenbankfehler aufgetreten. Bitte Programm neu installieren.\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ToolReorganize, LeavesATableThatVerifiesDumpsInKeyOrderAndReadsAlikeInPerl) {
    test::TempDir dir;
    const std::string d = " --dir " + dir.path();
    ASSERT_EQ(test::runCommand(tool() + " generate --records 3000 --seed 9" + d + " 2>/dev/null"), 0);
    std::string progress;
    // The order of the redirections matters: standard error goes into the pipe and standard output
    // is discarded, so progress holds only the progress lines.
    ASSERT_EQ(test::runCommand(tool() + " reorganize" + d + " 2>&1 >/dev/null", &progress), 0);
    EXPECT_EQ(progress,
              "Reorganisieren\tICD10-Programm\t0\n"
              "Reorganisieren\tSortierung - Diagnose\t75\n"
              "Reorganisieren\tSortierung - ICD10\t85\n"
              "Reorganisieren\tICD10-Programm\t95\n");

    std::string report;
    EXPECT_EQ(test::runCommand(tool() + " verify" + d + " 2>&1", &report), 0) << report;

    std::string dump;
    ASSERT_EQ(test::runCommand(tool() + " dump --order diagnosis" + d, &dump), 0);
    const std::vector<std::string> rows = lines(dump);
    ASSERT_EQ(rows.size(), 3000u);
    std::string perl;
    ASSERT_EQ(test::runCommand("/usr/bin/index_dump " + dir.file("ICD10.MDX") + " INDEX_FELD", &perl), 0);
    const std::vector<std::string> listed = lines(perl);
    ASSERT_EQ(listed.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The last blank-separated word of each index_dump line is compared with the record number
        // of the dump line at the same position, entry by entry.
        ASSERT_EQ(listed[i].substr(listed[i].rfind(' ') + 1), column(rows[i], 0)) << "row " << i;
        if (i > 0) {
            // Column 1 is the search key; std::string comparison must find it non-decreasing down
            // the dump.
            ASSERT_LE(column(rows[i - 1], 1), column(rows[i], 1));
        }
    }

    // seek prints the first record whose code is not less than the key.
    std::string found;
    ASSERT_EQ(test::runCommand(tool() + " seek --order code M" + d, &found), 0);
    std::string codes;
    ASSERT_EQ(test::runCommand(tool() + " dump --order code" + d, &codes), 0);
    std::string expected;
    for (const std::string& row : lines(codes))
        if (column(row, 2) >= "M") {
            expected = row + "\n";
            break;
        }
    EXPECT_EQ(found, expected);

    // A damaged index fails the check with exit status 1.
    std::vector<char> mdx = test::readFile(dir.file("ICD10.MDX"));
    mdx[32] = static_cast<char>(mdx[32] + 1);  // page count beyond the file
    test::writeFile(dir.file("ICD10.MDX"), mdx);
    EXPECT_EQ(test::runCommand(tool() + " verify" + d + " 2>&1", &report), 1);
    EXPECT_NE(report.find("Fehler:"), std::string::npos) << report;
}

}  // namespace
}  // namespace lexadon
