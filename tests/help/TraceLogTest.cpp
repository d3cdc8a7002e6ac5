/*
 * Tests the trace log at two levels. TDLogFile::formatLine turns a raw log text into the written
 * line, and TDLogFile deletes an old log at start and appends only when debug is on.
 * HelpEnvironment decides the debug switch, picks the log folder, probes program paths and
 * arguments, and builds the 27 header lines. Header labels start with '!', which formatLine strips
 * without adding a time stamp; that is why the header appears unstamped in HHDebug.txt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "HelpEnvironment.h"
#include "TDLogFile.h"
#include "TempDir.h"

namespace lexadon {
namespace {

using test::TempDir;

// Same reader as in the hook tests: one entry per line, empty for a missing file.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Input text, whether time stamps are on, and the exact line expected back.
struct LineCase {
    const char* line;
    bool timeStamps;
    std::string written;
};

class LineRulesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRulesTest, Written) {
    EXPECT_EQ(TDLogFile::formatLine(GetParam().line, GetParam().timeStamps, "12:34:56"), GetParam().written);
}

// Worked rules: "-" or "=" alone becomes a 79-character rule, and a doubled first character
// escapes it, so "--x" gives "-x". A leading '!' is dropped and suppresses the stamp. Other text
// gets the stamp and three blanks, so "  returned - 0" becomes "12:34:56" followed by five blanks
// and the text. With stamps off, the text is kept as it is.
INSTANTIATE_TEST_SUITE_P(Cases, LineRulesTest,
                         ::testing::Values(LineCase{"-", true, std::string(79, '-')},
                                           LineCase{"=", true, std::string(79, '=')},
                                           LineCase{"!Log File:  x", true, "Log File:  x"}, LineCase{"--x", true, "-x"},
                                           LineCase{"==", true, "="},
                                           LineCase{"  returned - 0", true, "12:34:56     returned - 0"},
                                           LineCase{"HHHelpContext()", false, "HHHelpContext()"},
                                           LineCase{"", true, "12:34:56   "}, LineCase{"!", true, ""}));

// The old log is made read-only to show it is deleted regardless. With debug off, add writes
// nothing, so no file appears.
TEST(TDLogFileTest, AnOldLogIsDeletedAtStartAndNothingIsWrittenWithoutDebug) {
    TempDir dir;
    const std::string file = dir.file("HHDebug.txt");
    test::writeFile(file, {'a', 'l', 't', '\n'});
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const TDLogFile log(file, false);
    EXPECT_FALSE(std::filesystem::exists(file));
    log.add("THookHelpSystem.HelpHook(1 (HELP_CONTEXT), 1000)");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// With debug on the old content is still removed. The "=" rule is written unstamped; the following
// line carries a real time stamp.
TEST(TDLogFileTest, WithDebugEachLineIsAppendedWithItsTimeStamp) {
    TempDir dir;
    const std::string file = dir.file("HHDebug.txt");
    test::writeFile(file, {'a', 'l', 't', '\n'});
    const TDLogFile log(file, true);
    log.add("=");
    log.add("ShowContext(\"/a/ICD10.CHM\", 0)");
    const std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(79, '='));
    EXPECT_TRUE(
        std::regex_match(lines[1], std::regex(R"(\d{1,2}[:.]\d{2}[:.]\d{2}.*   ShowContext\("/a/ICD10.CHM", 0\))")))
        << lines[1];
}

// A folder that does not exist makes the write fail; add must drop the line without throwing.
TEST(TDLogFileTest, ALineThatCannotBeWrittenIsDropped) {
    const TDLogFile log("/nonexistent-folder/HHDebug.txt", true);
    log.add("x");  // nothing to see: it must just not fail
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/HHDebug.txt"));
}

struct SwitchCase {
    std::vector<std::string> arguments;
    bool marker;
    bool debug;
};

class DebugSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(DebugSwitchTest, On) {
    TempDir dir;
    if (GetParam().marker)
        test::writeFile(dir.file("debug.debug"), {});
    EXPECT_EQ(HelpEnvironment::debugSwitch(dir.path(), GetParam().arguments), GetParam().debug);
}

// Debug is on with the marker file, or with an argument "/debug" or "-debug" in any letter case
// and at any position. Bare "debug", "--debug" and "/debugx" do not count.
INSTANTIATE_TEST_SUITE_P(Cases, DebugSwitchTest,
                         ::testing::Values(SwitchCase{{}, false, false}, SwitchCase{{}, true, true},
                                           SwitchCase{{"/debug"}, false, true}, SwitchCase{{"-DEBUG"}, false, true},
                                           SwitchCase{{"x", "/Debug"}, false, true},
                                           SwitchCase{{"debug"}, false, false}, SwitchCase{{"--debug"}, false, false},
                                           SwitchCase{{"/debugx"}, false, false}));

// A writable program folder is chosen, and the probe file "$_Temp_$.$$$" is removed afterwards. A
// folder that does not exist falls back to the system temporary folder.
TEST(HelpEnvironmentTest, TheLogGoesToTheProgramFolderWhenWritableElseToTheTemporaryFolder) {
    TempDir dir;
    EXPECT_EQ(HelpEnvironment::chooseLogFolder(dir.path()), dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir.file("$_Temp_$.$$$")));
    EXPECT_EQ(HelpEnvironment::chooseLogFolder(dir.file("gibt-es-nicht")),
              std::filesystem::temp_directory_path().string());
}

// runDir is the folder of the first argument as given ("./bin"); module folder and name come from
// the module path. The remaining arguments are kept separately, blanks intact. The log file is
// HHDebug.txt in the log folder.
TEST(HelpEnvironmentTest, ProbeReadsTheProgramAndItsArguments) {
    TempDir dir;
    test::writeFile(dir.file("debug.debug"), {});
    const HelpEnvironment env = HelpEnvironment::probe({"./bin/lexadon", "-x", "y z"}, dir.file("lexadon"));
    EXPECT_EQ(env.runDir, "./bin");
    EXPECT_EQ(env.moduleDir, dir.path());
    EXPECT_EQ(env.moduleName, "lexadon");
    EXPECT_EQ(env.logFolder, dir.path());
    EXPECT_EQ(env.logFileName(), dir.file("HHDebug.txt"));
    EXPECT_TRUE(env.debug);
    EXPECT_EQ(env.arguments, (std::vector<std::string>{"-x", "y z"}));
}

TEST(HelpEnvironmentTest, HeaderLinesInTheirOrder) {
    HelpEnvironment env = HelpEnvironment::probe({"/opt/lexadon/lexadon", "-debug", "b"}, "/opt/lexadon/lexadon");
    env._hhInstalled = true;
    env._hhVerStr = "1.0.0.0";
    env._hhFriendlyVerStr = HelpEnvironment::viewerFriendlyVersion("1.0.0.0");
    // The renderer version "6.4.2" is later reported friendly as "Qt 6.4".
    env.setTextRenderer("6.4.2");
    const std::vector<std::string> lines = env.headerLines("/tmp/HHDebug.txt");
    const std::vector<std::string> labels = {"=",
                                             "!Log File:             \t/tmp/HHDebug.txt",
                                             "!Date:                 \t",
                                             "!Operating System:      \t",
                                             "!SysLocale.DefaultLCID: \t",
                                             "!SysLocale.PriLangID:   \t",
                                             "!SysLocale.SubLangID:   \t",
                                             "!DecimalSeparator:      \t",
                                             "-",
                                             "!EXE Path =          \t/opt/lexadon/lexadon",
                                             "!EXE Version =       \t",
                                             "!Cmdline Param(s) =  \t-debug | b",
                                             "!Actual CmdLine =  \t",
                                             "!_RunDir =           \t/opt/lexadon",
                                             "!_ModuleName =       \tlexadon",
                                             "!_ModuleDir =        \t/opt/lexadon",
                                             "!_ModulePath =        \t/opt/lexadon/lexadon",
                                             "!Module Version =       \t",
                                             "-",
                                             "!_hhInstalled =      \tYES",
                                             "!_hhVerStr =         \t1.0.0.0",
                                             "!_hhFriendlyVerStr = \tchmlib",
                                             "-",
                                             "!_ieInstalled =      \tYES",
                                             "!_ieVerStr =         \t6.4.2",
                                             "!_ieFriendlyVerStr = \tQt 6.4",
                                             "="};
    ASSERT_EQ(lines.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(labels[i])) << lines[i];
    // The operating system line must read like "Name 1.2 (Build 3) " after its tab.
    EXPECT_TRUE(std::regex_search(lines[3], std::regex(R"(\t\w+ \d+\.\d+ \(Build \d+\) )"))) << lines[3];
    // The EXE version must end in four dotted numbers.
    EXPECT_TRUE(std::regex_search(lines[10], std::regex(R"(\t\d+\.\d+\.\d+\.\d+$)"))) << lines[10];
}

}  // namespace
}  // namespace lexadon
