// The full-text scan over small tables: which records a query finds, the hit list and captions
// character for character, the hit limit, stopping, and the query split.
#include <gtest/gtest.h>

#include "Cp1252.h"
#include "DbError.h"
#include "FullTextFixture.h"
#include "FullTextQuery.h"
#include "FullTextScan.h"
#include "Table.h"
#include "TempDir.h"

namespace lexadon {
namespace {

using test::FixtureEntry;
using test::TempDir;

// The closing lines of the hit list, each led by its own number of blanks: completion, stop by the
// user in a message turn, and the 300-hit limit.
const std::string kCompleted = std::string(26, ' ') + "*** Suche abgeschlossen ***";
const std::string kUserStop = std::string(23, ' ') + "*** Abbruch durch den Benutzer ***";
const std::string kLimit = std::string(15, ' ') + "*** Maximale Trefferanzahl erreicht - Abbruch ***";

// Everything a scan reports through its hooks, kept for comparison; captionAtTurn holds the
// caption current at each message turn.
struct ScanRun {
    std::vector<std::string> lines;     // UTF-8
    std::vector<std::string> captions;  // UTF-8, in the order set
    std::vector<std::string> captionAtTurn;
    FullTextScan::Result result;
    bool cancelAfter = false;
};

// Runs one scan over the table in `dir`; `onTurn` runs in each message turn and may set the flag.
ScanRun runScan(const std::string& dir, const std::string& queryUtf8, int group = -1,
                const std::function<void(int turn, bool& cancel)>& onTurn = {}) {
    // Builds a Table on dir and a FullTextScan whose hooks record list lines and captions as
    // UTF-8. The query is given in UTF-8 and converted to Windows-1252 on each read.
    ScanRun run;
    Table table;
    table.setDatabaseName(dir);
    // The flag starts set. Completed runs expect it set again when run returns, and onTurn can set
    // it to stop the scan.
    bool cancel = true;
    int turns = 0;
    FullTextScan::Hooks hooks;
    hooks.readQuery = [&] { return *utf8ToCp1252(queryUtf8); };
    hooks.clearList = [&] { run.lines.clear(); };
    hooks.appendLine = [&](std::string_view line) { run.lines.push_back(cp1252ToUtf8(line)); };
    hooks.setCaption = [&](std::string_view c) { run.captions.push_back(cp1252ToUtf8(c)); };
    hooks.processMessages = [&] {
        ++turns;
        // Reads captions.back(), so a caption must be set before the first turn; the caption test
        // checks that the progress caption comes first.
        run.captionAtTurn.push_back(run.captions.back());
        if (onTurn)
            onTurn(turns, cancel);
    };
    FullTextScan scan(table, cancel, std::move(hooks));
    run.result = scan.run(group);
    run.cancelAfter = cancel;
    // Every scan is expected to leave the table closed, whatever its outcome.
    EXPECT_FALSE(table.active());
    return run;
}

// The one line of a hit whose text fits in front of the code column.
std::string shortHit(const std::string& text, const std::string& code, const std::string& mark) {
    // The width counts Windows-1252 bytes, so a UTF-8 umlaut counts once. The text is padded to 70
    // columns and the code to 7, then the mark or one blank follows. Example: "Husten", "R05", ""
    // gives 6 + 64 + 3 + 4 + 1 = 78 bytes. Texts longer than 70 columns do not fit this form.
    const std::size_t width = utf8ToCp1252(text)->size();
    std::string line = text + std::string(70 - width, ' ') + code + std::string(7 - code.size(), ' ');
    return line + (mark.empty() ? " " : mark);
}

class QueryFixture : public ::testing::Test {
protected:
    // The query table is written once for the whole suite and shared by all its tests; the TempDir
    // made here is deleted in TearDownTestSuite.
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        test::writeTable(s_dir->path(), test::queryFixture());
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static TempDir* s_dir;
};
TempDir* QueryFixture::s_dir = nullptr;

struct QueryCase {
    const char* name;
    const char* query;
    int group;
    std::vector<int> records;  // expected hits, 1-based in physical order
};

class Queries : public QueryFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(Queries, ListsExactlyTheExpectedHits) {
    const QueryCase& c = GetParam();
    const ScanRun run = runScan(s_dir->path(), c.query, c.group);

    // One short hit line per expected record, in physical order, then the completion line.
    std::vector<std::string> expected;
    for (int r : c.records) {
        const FixtureEntry& e = test::queryFixture()[static_cast<std::size_t>(r - 1)];
        expected.push_back(shortHit(e.text, e.code, e.notation));
    }
    expected.push_back(kCompleted);
    EXPECT_EQ(run.lines, expected);
    // Every line but the last status line is 78 Windows-1252 bytes.
    for (std::size_t i = 0; i + 1 < run.lines.size(); ++i)
        EXPECT_EQ(utf8ToCp1252(run.lines[i])->size(), 78u) << run.lines[i];

    // The final caption shows the query upper-cased in Windows-1252, then the hit count.
    const std::string upper = cp1252ToUtf8(upperCp1252(*utf8ToCp1252(c.query)));
    ASSERT_EQ(run.captions.size(), 1u);  // fewer than 20 records: no progress caption
    EXPECT_EQ(run.captions.back(), "Volltextsuche: \"" + upper + "\"  -  Treffer: " + std::to_string(c.records.size()));
    EXPECT_EQ(run.result.outcome, ScanOutcome::Completed);
    // All 18 fixture records are examined in a completed run.
    EXPECT_EQ(run.result.recordsExamined, 18);
    EXPECT_TRUE(run.cancelAfter);
}

// Group -1 selects none and 0 selects all. Other indices filter on a FACHARZT token: 1 gives #3#,
// carried by records 1, 2 and 14, and 14 gives a token no entry has. For "HUSTEN " the blank
// matches only where Husten is followed by one, as in records 1 and 4.
INSTANTIATE_TEST_SUITE_P(
    FullTextScan, Queries,
    ::testing::Values(
        QueryCase{"OneTerm", "HUSTEN", -1, {1, 2, 3, 4}}, QueryCase{"QueryIsUpperCased", "husten", -1, {1, 2, 3, 4}},
        QueryCase{"TwoTermsWithBlanksAroundThePlus", "HUSTEN + KIND", -1, {4}},
        QueryCase{"FifthTermIgnored", "HUSTEN+BEIM+KIND+R05+FIEBER", -1, {4}},
        QueryCase{"EmptyFifthPieceIgnored", "HUSTEN+BEIM+KIND+R05+", -1, {4}},
        // Without "+" the blank stays part of the term; the blank before the code counts.
        QueryCase{"TrailingBlankKept", "HUSTEN ", -1, {1, 4}}, QueryCase{"TrailingPlus", "HUSTEN+", -1, {}},
        QueryCase{"LeadingPlus", "+HUSTEN", -1, {}}, QueryCase{"DoublePlus", "HUSTEN++KIND", -1, {}},
        QueryCase{"BlankPieceBetweenPluses", "HUSTEN+ +KIND", -1, {}}, QueryCase{"CodeInTestLine", "A00", -1, {6}},
        QueryCase{"StarMarkInTestLine", "G01*", -1, {7}}, QueryCase{"CodeWithoutMark", "G01", -1, {7, 9}},
        QueryCase{"OeIsNotUmlaut", "OEDEM", -1, {12}}, QueryCase{"UmlautInAnyCase", "ÖDEM", -1, {10, 11}},
        QueryCase{"SmallUmlautQuery", "ödem", -1, {10, 11}}, QueryCase{"NoGroupSelected", "HYPERTONIE", -1, {13, 14}},
        QueryCase{"AllGroups", "HYPERTONIE", 0, {13, 14}},
        QueryCase{"GeneralPractitionerIsNotInternist", "HYPERTONIE", 1, {14}},
        QueryCase{"Internist", "HYPERTONIE", 8, {13, 14}}, QueryCase{"GroupTokenAmongOthers", "HUSTEN", 1, {1, 2}},
        QueryCase{"GroupWithoutEntries", "HUSTEN", 14, {}}, QueryCase{"SixCharacterCodeWithMark", "KOMA", -1, {15}},
        QueryCase{"NothingFound", "ZZZ", -1, {}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// The 34-character text is padded to column 70. The six-character code takes its 7 columns with
// one blank, then the mark follows: 34 + 36 + 7 + 1 = 78.
TEST_F(QueryFixture, SixCharacterCodeIsSeparatedFromTheMarkByOneBlank) {
    const ScanRun run = runScan(s_dir->path(), "KOMA");
    ASSERT_EQ(run.lines.size(), 2u);
    const std::string& line = run.lines[0];
    ASSERT_EQ(line.size(), 78u);
    EXPECT_EQ(line.substr(0, 34), "Diabetes mellitus, Typ 2, mit Koma");
    EXPECT_EQ(line.substr(34, 36), std::string(36, ' '));
    EXPECT_EQ(line.substr(70), "E11.01 !");
}

TEST_F(QueryFixture, LongTextsWrapAfter69Characters) {
    const std::string t69 = test::text69();
    const std::string t70 = test::text70();
    const std::string t120 = test::text120();
    ASSERT_EQ(t69.size(), 69u);
    ASSERT_EQ(t120.size(), 120u);

    // 69 characters fit: the text, one blank to column 70, then C34.1 padded to 7 and a blank for
    // the empty mark.
    EXPECT_EQ(runScan(s_dir->path(), "LANG69").lines, (std::vector<std::string>{t69 + " C34.1   ", kCompleted}));

    // The 70th character moves to a line of its own; the first line is 77 characters long.
    EXPECT_EQ(runScan(s_dir->path(), "LANG70").lines,
              (std::vector<std::string>{t70.substr(0, 69) + "        ",
                                        t70.substr(69) + std::string(69, ' ') + "C34.2  A", kCompleted}));

    // 120 characters: 69 go on the first line and the other 51 on the second. That line is padded
    // by 19 blanks to column 70, then code and mark follow: 51 + 19 + 8 = 78.
    const ScanRun run = runScan(s_dir->path(), "LANG120");
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0].size(), 77u);
    EXPECT_EQ(run.lines[1], t120.substr(69) + std::string(19, ' ') + "C34.3   ");
    EXPECT_EQ(run.lines[1].size(), 78u);
}

// Tables with a hit pattern, for the captions, the limit and stopping.
class PatternTable : public ::testing::Test {
protected:
    // Writes a generated table into this test's own folder; isHit chooses which records contain
    // TREFFER.
    void write(int count, bool (*isHit)(int)) { test::writeTable(m_dir.path(), test::hitPattern(count, isHit)); }
    TempDir m_dir;
};

// The progress caption shows the record number over a fixed total that does not depend on the
// table's size, then the hits so far.
std::string progress(int record, int hits) {
    return "Volltextsuche - Eintrag " + std::to_string(record) + "/104097  -  Treffer: " + std::to_string(hits);
}

TEST_F(PatternTable, CaptionAndMessageTurnEveryTwentyRecords) {
    // 45 records with hits at multiples of 3 give 6 hits by record 20, 13 by record 40 and 15 in
    // all. That makes 15 hit lines plus the completion line.
    write(45, [](int r) { return r % 3 == 0; });
    const ScanRun run = runScan(m_dir.path(), "TREFFER");
    EXPECT_EQ(run.captions, (std::vector<std::string>{progress(20, 6), progress(40, 13),
                                                      "Volltextsuche: \"TREFFER\"  -  Treffer: 15"}));
    // The caption is set before the turn, counting the hit of that record.
    EXPECT_EQ(run.captionAtTurn, (std::vector<std::string>{progress(20, 6), progress(40, 13)}));
    EXPECT_EQ(run.lines.size(), 16u);
    EXPECT_EQ(run.lines.back(), kCompleted);
}

TEST_F(PatternTable, The300thHitStopsTheScanRightAfterItsRecord) {
    // Hits at 1..299 and 325..330: the scan stops after record 325, although more hits follow.
    write(330, [](int r) { return r < 300 || r >= 325; });
    // Records 1..299 give 299 hits and record 325 is the 300th, so lines[299] is its line and
    // lines[300] is the limit line.
    const ScanRun run = runScan(m_dir.path(), "TREFFER");
    ASSERT_EQ(run.lines.size(), 301u);
    EXPECT_EQ(run.lines[299], shortHit("Treffer 325", "X25", ""));
    EXPECT_EQ(run.lines[300], kLimit);
    EXPECT_EQ(run.result.outcome, ScanOutcome::MaxHits);
    EXPECT_EQ(run.result.recordsExamined, 325);
    // No final caption: the last progress caption stays, counting fewer hits than were listed.
    EXPECT_EQ(run.captions.back(), progress(320, 299));
    EXPECT_TRUE(run.cancelAfter);
}

TEST_F(PatternTable, The300thHitOnTheLastRecordStillEndsWithTheLimitLine) {
    // Every record is a hit, so the 300th comes on the last record. The limit line still replaces
    // the completion line, and the turn caption at record 300 counts all 300.
    write(300, [](int) { return true; });
    const ScanRun run = runScan(m_dir.path(), "TREFFER");
    ASSERT_EQ(run.lines.size(), 301u);
    EXPECT_EQ(run.lines.back(), kLimit);
    EXPECT_EQ(run.captions.back(), progress(300, 300));
}

TEST_F(PatternTable, CancelInAMessageTurnStopsAfterThatRecord) {
    // Turns come every 20 records, so turn 2 falls at record 40. The even records up to 40 give 20
    // hit lines, then the user-stop line follows.
    write(100, [](int r) { return r % 2 == 0; });
    const ScanRun run = runScan(m_dir.path(), "TREFFER", -1, [](int turn, bool& cancel) {
        if (turn == 2)
            cancel = true;
    });
    EXPECT_EQ(run.result.outcome, ScanOutcome::Cancelled);
    EXPECT_EQ(run.result.recordsExamined, 40);
    EXPECT_EQ(run.lines.size(), 21u);
    EXPECT_EQ(run.lines.back(), kUserStop);
    EXPECT_EQ(run.captions.back(), progress(40, 20));
}

TEST_F(PatternTable, CancelAtTheLastRecordCountsAsAUserStop) {
    write(40, [](int) { return false; });
    // 40 records and no hits. The cancel at turn 2, on the last record, still ends the list with
    // the user-stop line and no completion line.
    const ScanRun run = runScan(m_dir.path(), "TREFFER", -1, [](int turn, bool& cancel) { cancel = turn == 2; });
    EXPECT_EQ(run.lines, std::vector<std::string>{kUserStop});
    EXPECT_EQ(run.captions.back(), progress(40, 0));
}

TEST_F(PatternTable, EmptyTableListsOnlyTheCompletedLine) {
    // An empty table has no turns and no progress caption, only the final caption with 0 hits.
    write(0, [](int) { return true; });
    const ScanRun run = runScan(m_dir.path(), "HUSTEN");
    EXPECT_EQ(run.lines, std::vector<std::string>{kCompleted});
    EXPECT_EQ(run.captions, std::vector<std::string>{"Volltextsuche: \"HUSTEN\"  -  Treffer: 0"});
}

TEST_F(PatternTable, FinalCaptionShowsTheQueryAsItReadsAtTheEnd) {
    write(5, [](int) { return true; });
    Table table;
    table.setDatabaseName(m_dir.path());
    bool cancel = false;
    int reads = 0;
    std::string caption;
    FullTextScan::Hooks hooks;
    // The first read gives the query used for matching, and later reads give "neu". The final
    // caption shows NEU, so the query is read again for it.
    hooks.readQuery = [&] { return ++reads == 1 ? std::string("treffer") : std::string("neu"); };
    hooks.appendLine = [](std::string_view) {};
    hooks.setCaption = [&](std::string_view c) { caption = c; };
    // Five records are fewer than 20, so no message turn comes and processMessages is left unset.
    FullTextScan(table, cancel, std::move(hooks)).run(-1);
    EXPECT_EQ(caption, "Volltextsuche: \"NEU\"  -  Treffer: 5");
}

TEST(FullTextScanErrors, MissingTableRaisesAndLeavesTheFlagSet) {
    TempDir dir;
    Table table;
    table.setDatabaseName(dir.path());
    bool cancel = false;
    bool cleared = false;
    FullTextScan::Hooks hooks;
    hooks.readQuery = [] { return std::string("HUSTEN"); };
    hooks.clearList = [&] { cleared = true; };
    hooks.appendLine = [](std::string_view) {};
    hooks.setCaption = [](std::string_view) {};
    FullTextScan scan(table, cancel, std::move(hooks));
    // The open fails for lack of a table file. DbError escapes run, the flag ends set, the list is
    // never cleared and the table is not left open.
    EXPECT_THROW(scan.run(-1), DbError);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(cleared);
    EXPECT_FALSE(table.active());
}

struct SplitCase {
    std::string query;
    std::array<std::string, 4> terms;
};

TEST(FullTextQuery, SplitsIntoFourTerms) {
    const std::string b58(58, 'B');
    const std::string b59(59, 'B');
    const std::string b70(70, 'B');
    // With '+', each piece is trimmed of surrounding blanks and an empty piece stays empty. Unused
    // terms are a single blank, and pieces after the fourth are dropped.
    const std::vector<SplitCase> cases{
        {"HUSTEN", {"HUSTEN", " ", " ", " "}},
        {" HUSTEN\t", {" HUSTEN\t", " ", " ", " "}},  // kept whole without "+"
        {"HUSTEN + KIND", {"HUSTEN", "KIND", " ", " "}},
        {"\tA\x01 +\x1f B", {"A", "B", " ", " "}},  // control characters go with the blanks
        {"A+B+C+D+E", {"A", "B", "C", "D"}},
        {"A+B+C+D", {"A", "B", "C", "D"}},
        {"HUSTEN+", {"HUSTEN", "", " ", " "}},
        {"+HUSTEN", {"", "HUSTEN", " ", " "}},
        {"A++B", {"A", "", "B", " "}},
        {"A+  +B", {"A", "", "B", " "}},
        // Each remainder is cut to 60 characters: a long second term is shortened, a "+" within
        // the 60 cuts as usual, a "+" as the 60th character leaves an empty third term, and a "+"
        // beyond the 60th is cut off with everything after it.
        {"A+" + b70, {"A", std::string(60, 'B'), " ", " "}},
        {"A+" + b58 + "+C", {"A", b58, "C", " "}},
        {"A+" + b59 + "+C", {"A", b59, "", " "}},
        {"A+" + b59 + "X+C", {"A", b59 + "X", " ", " "}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(FullTextQuery::splitTerms(c.query), c.terms) << c.query;
}

TEST(FullTextQuery, GroupTokensByListIndex) {
    // Index -1 (no group), 0 (all groups) and 15 (past the list) give no token; 1 to 14 each give
    // one FACHARZT token.
    const std::vector<std::pair<int, std::string>> cases{
        {-1, ""},     {0, ""},        {1, "#3#"},     {2, "#4#"},   {3, "#6#"},  {4, "#7#"},
        {5, "#8#"},   {6, "#9#"},     {7, "#10#"},    {8, "#13#"},  {9, "#16#"}, {10, "#18#"},
        {11, "#21#"}, {12, "#23.1#"}, {13, "#23.2#"}, {14, "#26#"}, {15, ""},
    };
    for (const auto& [index, token] : cases)
        EXPECT_EQ(FullTextQuery::groupTokenFor(index), token) << index;
}

}  // namespace
}  // namespace lexadon
