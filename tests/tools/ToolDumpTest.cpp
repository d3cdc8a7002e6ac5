// lexadon-tool as a user runs it: generate, then dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "Cp1252.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"
#include "ThesaurusLayout.h"

namespace lexadon {
namespace {

// Checks lexadon-tool dump against the generator. The tool generates 2000 records from seed 5, and
// the test regenerates the same rows in process with generateThesaurus. For each row it builds the
// expected line: the record number counted from 1, then every field, joined by tabs. The second
// test separates status 2 for wrong use from status 1 for a folder with no table.
std::string tool() {
    return test::toolPath();
}

TEST(ToolDump, PrintsEveryGeneratedRecordInPhysicalOrder) {
    test::TempDir dir;
    ASSERT_EQ(test::runCommand(tool() + " generate --records 2000 --seed 5 --dir " + dir.path() + " 2>/dev/null"), 0);
    std::string out;
    ASSERT_EQ(test::runCommand(tool() + " dump --order physical --dir " + dir.path(), &out), 0);

    const auto rows = generateThesaurus({2000, 5});
    std::istringstream lines(out);
    std::string line;
    std::size_t n = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(n, rows.size());
        std::string expected = std::to_string(n + 1);
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            // Each field is cut to its declared width and stripped of trailing blanks, which is
            // how it comes back from the fixed-width table. The bytes are Windows-1252 and are
            // converted because the tool prints UTF-8.
            std::string v = rows[n][f].substr(0, kThesaurusFields[f].width);
            while (!v.empty() && v.back() == ' ')
                v.pop_back();
            expected += '\t' + cp1252ToUtf8(v);
        }
        ASSERT_EQ(line, expected);
        ++n;
    }
    EXPECT_EQ(n, 2000u);
}

TEST(ToolDump, ExitStatusTellsUsageFromFailure) {
    test::TempDir dir;
    EXPECT_EQ(test::runCommand(tool() + " dump --order sideways --dir " + dir.path() + " 2>/dev/null"), 2);
    EXPECT_EQ(test::runCommand(tool() + " dump --dir " + dir.path() + " 2>/dev/null"), 1);  // no table there
    EXPECT_EQ(test::runCommand(tool() + " frobnicate 2>/dev/null"), 2);
    EXPECT_EQ(test::runCommand(tool() + " dump --help >/dev/null"), 0);
}

}  // namespace
}  // namespace lexadon
