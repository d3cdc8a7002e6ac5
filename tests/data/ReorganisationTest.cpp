// The engine side of the data reorganisation: keys, tags, progress notices, and what a failure
// midway leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>

#include "DbError.h"
#include "DbfFile.h"
#include "MdxReader.h"
#include "Reorganisation.h"
#include "SearchKey.h"
#include "Table.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"

using lexadon::test::TempDir;
using lexadon::test::w;

namespace lexadon {
namespace {

using Notice = std::tuple<std::string, std::string, int>;

// A generated table whose INDEX_FELD column holds stale keys, so that the run has to rewrite it.
std::vector<std::vector<std::string>> writeStaleTable(const std::string& dir, std::uint32_t records) {
    // Record 1's text is set to a known value so that a later check can test its key in physical
    // order. Because r is a reference, the returned rows hold the stale ALT key as well as the
    // texts the expected keys are built from.
    auto rows = generateThesaurus({records, 4});
    if (!rows.empty())
        rows[0][fieldIndex(Field::Text)] = "Morbus Crohn (akut)";
    DbfWriter writer = thesaurusWriter();
    for (auto& r : rows) {
        r[fieldIndex(Field::IndexFeld)] = "ALT";
        writer.append(r);
    }
    writer.write(dir + "/ICD10.DBF");
    return rows;
}

// Counts processMessages turns and records every notice. The hooks capture this, so the Recorder
// must outlive the run; onTurn lets a test act at a chosen turn.
struct Recorder {
    std::vector<Notice> notices;
    std::size_t turns = 0;
    std::function<void(std::size_t)> onTurn;
    ReorganisationHooks hooks() {
        ReorganisationHooks h;
        h.showNotice = [this](std::string_view c, std::string_view t, int p) {
            notices.emplace_back(std::string(c), std::string(t), p);
        };
        h.processMessages = [this] {
            ++turns;
            if (onTurn)
                onTurn(turns);
        };
        return h;
    }
};

// Builds the notices of a run in order; the position-5 notice is included only when the caller
// asks for it.
std::vector<Notice> expectedNotices(bool withFive) {
    const std::string caption = "Reorganisieren";
    std::vector<Notice> n{{caption, "ICD10-Programm", 0}};
    if (withFive)
        n.emplace_back(caption, w("Erzeuge Schlüsselfeld"), 5);
    n.emplace_back(caption, "Sortierung - Diagnose", 75);
    n.emplace_back(caption, "Sortierung - ICD10", 85);
    n.emplace_back(caption, "ICD10-Programm", 95);
    return n;
}

class ReorganisationRun : public ::testing::TestWithParam<std::uint32_t> {};
// 9998 and 9999 records sit on either side of the count at which the position-5 notice appears.
INSTANTIATE_TEST_SUITE_P(Records, ReorganisationRun, ::testing::Values(9998u, 9999u));

TEST_P(ReorganisationRun, RewritesEveryKeyBuildsBothTagsAndReportsTheListedPositions) {
    const std::uint32_t records = GetParam();
    TempDir dir;
    const auto rows = writeStaleTable(dir.path(), records);
    {
        // An old index file, and header bytes 28 and 29 as another engine left them.
        std::vector<char> dbf = test::readFile(dir.file("ICD10.DBF"));
        // Byte 29 gets a value by hand and a junk index file is written, so the run must clear
        // byte 29 and replace the index rather than read it.
        dbf[29] = 0x1B;
        test::writeFile(dir.file("ICD10.DBF"), dbf);
        test::writeFile(dir.file("ICD10.MDX"), std::vector<char>(100, 'x'));
    }
    Table table;
    table.setDatabaseName(dir.path());
    table.setIndexName("ICD_KODE");
    Recorder rec;
    reorganiseThesaurus(table, rec.hooks());

    EXPECT_EQ(rec.notices, expectedNotices(records == 9999));
    EXPECT_EQ(rec.turns, records + 2u);  // once per record, once before each tag
    // After the run the table is closed, still exclusive, and has no index selected.
    EXPECT_FALSE(table.active());
    EXPECT_TRUE(table.exclusive());
    EXPECT_EQ(table.indexName(), "");

    const std::vector<char> header = test::readFile(dir.file("ICD10.DBF"));
    EXPECT_EQ(header[28], 1);
    EXPECT_EQ(header[29], 0);
    MdxReader reader = MdxReader::load(dir.file("ICD10.MDX"));
    ASSERT_EQ(reader.tags().size(), 2u);
    EXPECT_EQ(reader.tags()[0].name, "INDEX_FELD");
    EXPECT_EQ(reader.tags()[1].name, "ICD_KODE");

    // Walking INDEX_FELD, each key must equal the search key of that record's original text cut to
    // 15 characters, and keys must never decrease.
    table.setIndexName("INDEX_FELD");
    table.open();
    EXPECT_EQ(table.rowCount(), records);
    std::string previous;
    for (table.first(); !table.eof(); table.next()) {
        const std::string key = table.fieldAsString(Field::IndexFeld);
        EXPECT_EQ(key, MakeSearchKey(rows[table.recNo() - 1][fieldIndex(Field::Text)]).substr(0, 15));
        EXPECT_LE(previous, key);
        previous = key;
    }
    // With no index, first() is physical record 1, whose text writeStaleTable set.
    table.setIndexName("");
    table.first();
    EXPECT_EQ(table.fieldAsString(Field::IndexFeld), "MORBUSCROHNACUT");
}

TEST(Reorganisation, ProgressRowsFollowTheRecordCounter) {
    // Only the positions of the key loop, from a table large enough to pass every row.
    TempDir dir;
    // 80000 rows with only Text set. Every position after 5 in the list comes from the key loop as
    // the record counter passes its rows.
    DbfWriter writer = thesaurusWriter();
    std::vector<std::string> row(kFieldCount);
    row[fieldIndex(Field::Text)] = "Husten";
    for (int i = 0; i < 80000; ++i)
        writer.append(row);
    writer.write(dir.file("ICD10.DBF"));
    Table table;
    table.setDatabaseName(dir.path());
    Recorder rec;
    reorganiseThesaurus(table, rec.hooks());
    std::vector<int> positions;
    for (const auto& n : rec.notices)
        positions.push_back(std::get<2>(n));
    EXPECT_EQ(positions, (std::vector<int>{0, 5, 15, 30, 45, 55, 60, 70, 75, 85, 95}));
}

// Replaces the table's descriptor by a read-only one, so that the next write fails.
void breakWritesTo(const std::string& path) {
    // The links under /proc/self/fd hold resolved paths, so the target is made canonical before
    // comparing. dup2 puts a read-only descriptor of the same file under the table's fd number, so
    // the engine keeps that number but its writes now fail.
    const std::string target = std::filesystem::canonical(path).string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto link = std::filesystem::read_symlink(entry.path(), ec);
        if (ec || link.string() != target)
            continue;
        const int fd = std::stoi(entry.path().filename().string());
        const int readOnly = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(readOnly, 0);
        ASSERT_EQ(::dup2(readOnly, fd), fd);
        ::close(readOnly);
        return;
    }
    // Reached only when no descriptor of the process points at the table file.
    FAIL() << "table file not open";
}

TEST(Reorganisation, AFailedPostKeepsTheKeysAlreadyWrittenAndRaises) {
    TempDir dir;
    const auto rows = writeStaleTable(dir.path(), 300);
    Table table;
    table.setDatabaseName(dir.path());
    Recorder rec;
    // Turn n comes before record n is edited, so records 1 to 100 are already posted when writes
    // break.
    rec.onTurn = [&](std::size_t turn) {
        if (turn == 101)  // before record 101 is edited
            breakWritesTo(dir.file("ICD10.DBF"));
    };
    // The run must raise, leave the table closed, create no index and leave the production flag
    // clear. The keys already posted to records 1 to 100 must stay.
    EXPECT_THROW(reorganiseThesaurus(table, rec.hooks()), DbError);
    EXPECT_FALSE(table.active());
    EXPECT_FALSE(std::filesystem::exists(dir.file("ICD10.MDX")));

    auto dbf = DbfFile::open(dir.file("ICD10.DBF"), false);
    EXPECT_FALSE(dbf->hasProductionIndex());
    const int key = dbf->findField("INDEX_FELD");
    for (std::uint32_t r = 1; r <= 300; ++r) {
        const std::string expected =
            r <= 100 ? MakeSearchKey(rows[r - 1][fieldIndex(Field::Text)]).substr(0, 15) : std::string("ALT");
        ASSERT_EQ(dbf->value(r, key), expected) << "record " << r;
    }
}

// With zero records there is no row to retouch and no position-5 notice, and the ICD_KODE tag
// opens empty.
TEST(Reorganisation, AnEmptyTableGetsEmptyTags) {
    TempDir dir;
    writeStaleTable(dir.path(), 0);
    Table table;
    table.setDatabaseName(dir.path());
    Recorder rec;
    reorganiseThesaurus(table, rec.hooks());
    EXPECT_EQ(rec.notices, expectedNotices(false));
    table.setIndexName("ICD_KODE");
    table.open();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.rowCount(), 0u);
}

}  // namespace
}  // namespace lexadon
