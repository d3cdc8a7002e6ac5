// lexadon-tool search: the hit list on stdout in UTF-8, the window's last caption on stderr.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FullTextFixture.h"
#include "TempDir.h"

namespace lexadon {
namespace {

// Holds the tool's exit status, standard output and standard error; -1 remains the status until
// the command has run.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The arguments go through a shell, so callers quote a text with spaces or umlauts in single
// quotes. Standard error is redirected to a file in the test folder and read back afterwards,
// while runCommand captures standard output.
ToolRun search(const test::TempDir& dir, const std::string& args) {
    ToolRun run;
    const std::string errFile = dir.file("stderr.txt");
    run.status =
        test::runCommand(test::toolPath() + " search --dir " + dir.path() + " " + args + " 2>" + errFile, &run.out);
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    run.err = s.str();
    return run;
}

class ToolSearch : public ::testing::Test {
protected:
    // Before each test a fresh folder receives the query fixture table.
    void SetUp() override { test::writeTable(m_dir.path(), test::queryFixture()); }
    test::TempDir m_dir;
};

TEST_F(ToolSearch, PrintsTheHitListAndTheFinalCaption) {
    // The argument is UTF-8 and lower case; the table's Windows-1252 text comes out as UTF-8.
    const ToolRun run = search(m_dir, "'ödem'");
    EXPECT_EQ(run.status, 0);
    // Padding counts characters, not UTF-8 bytes: "Lungenödem" has 10 characters plus 60 spaces
    // for 70, and "J81" plus 5 spaces makes the 8-character code column.
    EXPECT_EQ(run.out, "Lungenödem" + std::string(60, ' ') + "J81     \n" +  //
                           "Ödem, angioneurotisch" + std::string(49, ' ') + "T78.3   \n" + std::string(26, ' ') +
                           "*** Suche abgeschlossen ***\n");
    EXPECT_EQ(run.err, "Volltextsuche: \"ÖDEM\"  -  Treffer: 2\n");
}

TEST_F(ToolSearch, GroupOptionFiltersBySpecialistGroup) {
    const ToolRun run = search(m_dir, "--group 1 HYPERTONIE");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Hypertonie, benigne" + std::string(51, ' ') + "I10.90  \n" + std::string(26, ' ') +
                           "*** Suche abgeschlossen ***\n");
    EXPECT_EQ(run.err, "Volltextsuche: \"HYPERTONIE\"  -  Treffer: 1\n");
}

// Exit status 1 marks a search the tool refuses, such as blank text or a folder without a table;
// status 2 marks bad arguments: a group of 15, a non-numeric group, no text, or text outside
// Windows-1252.
TEST_F(ToolSearch, RefusesWhatTheWindowRefuses) {
    ToolRun run = search(m_dir, "'   '");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Kein Suchtext angegeben!\n");
    EXPECT_EQ(run.out, "");

    EXPECT_EQ(search(m_dir, "--group 15 HUSTEN").status, 2);
    EXPECT_EQ(search(m_dir, "--group x HUSTEN").status, 2);
    EXPECT_EQ(search(m_dir, "").status, 2);
    EXPECT_EQ(search(m_dir, "'€uro ★'").status, 2);  // not representable in Windows-1252

    test::TempDir empty;
    run = search(empty, "HUSTEN");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ICD10"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace lexadon
