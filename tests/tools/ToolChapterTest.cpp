// lexadon-tool chapter prints what the status bar shows, in UTF-8.
#include <gtest/gtest.h>

#include "TempDir.h"

namespace lexadon {
namespace {

// Runs lexadon-tool chapter on two codes and on an empty argument, comparing the exact line
// printed; the empty code gives one blank and a newline. A missing argument and a character
// outside Windows-1252 are usage errors with status 2.
TEST(ToolChapter, PrintsTheStatusBarLine) {
    std::string out;
    ASSERT_EQ(test::runCommand(test::toolPath() + " chapter D50.0", &out), 0);
    EXPECT_EQ(out, "III. Krankheiten des Blutes un der blutbildene Organe\n");
    ASSERT_EQ(test::runCommand(test::toolPath() + " chapter H59.9", &out), 0);
    EXPECT_EQ(out, "VII. Krankheiten des Auges und der Augenanhangsgebilde\n");
    ASSERT_EQ(test::runCommand(test::toolPath() + " chapter ''", &out), 0);
    EXPECT_EQ(out, " \n");
    EXPECT_EQ(test::runCommand(test::toolPath() + " chapter 2>/dev/null"), 2);
    EXPECT_EQ(test::runCommand(test::toolPath() + " chapter Ω 2>/dev/null"), 2);
}

}  // namespace
}  // namespace lexadon
