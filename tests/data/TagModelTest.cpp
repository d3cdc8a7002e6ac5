// Model-based tests of the index tags: tables of random keys with many duplicates and shared
// prefixes, indexed by the engine, checked against a sorted reference for browsing, seek and
// maintenance on post, at sizes from an empty tag to a three-level B-tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "DbError.h"
#include "DbfFile.h"
#include "MdxReader.h"
#include "Table.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"

using lexadon::test::TempDir;

namespace lexadon {
namespace {

constexpr std::size_t kKeyWidth = 15;  // INDEX_FELD

std::string padded(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// Keys drawn from a small pool of stems and their prefixes, so that duplicates and keys that
// begin other keys are common; bytes above 0x7F included.
std::vector<std::string> randomKeys(std::size_t count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const std::string alphabet = "ABC019'/\xC9\xDC";
    std::vector<std::string> stems;
    for (int i = 0; i < 30; ++i) {
        std::string s;
        const std::size_t len = 1 + rng() % kKeyWidth;
        for (std::size_t k = 0; k < len; ++k)
            s += alphabet[rng() % alphabet.size()];
        stems.push_back(s);
    }
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& stem = stems[rng() % stems.size()];
        switch (rng() % 4) {
            case 0:
                keys.push_back(stem.substr(0, rng() % (stem.size() + 1)));  // a prefix, maybe empty
                break;
            case 1:
                keys.push_back(stem + alphabet[rng() % alphabet.size()]);  // an extension (cut at 15)
                break;
            default:
                keys.push_back(stem);
        }
    }
    return keys;
}

void writeTable(const std::string& dir, const std::vector<std::string>& keys) {
    DbfWriter writer = thesaurusWriter();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::vector<std::string> row(kFieldCount);
        row[fieldIndex(Field::IndexFeld)] = keys[i];
        row[fieldIndex(Field::IcdKode)] = keys[i].substr(0, 3);
        row[fieldIndex(Field::Text)] = "T" + std::to_string(i + 1);
        writer.append(row);
    }
    writer.write(dir + "/ICD10.DBF");
}

struct Entry {
    std::string key;  // padded to the field width, as stored
    std::uint32_t recno;
    bool operator<(const Entry& o) const { return key != o.key ? key < o.key : recno < o.recno; }
};

// The reference order: (key bytes, record number), compared as unsigned bytes.
std::vector<Entry> referenceOrder(const std::vector<std::string>& keys) {
    std::vector<Entry> ref;
    for (std::size_t i = 0; i < keys.size(); ++i)
        ref.push_back({padded(keys[i].substr(0, kKeyWidth), kKeyWidth), static_cast<std::uint32_t>(i + 1)});
    std::sort(ref.begin(), ref.end());
    return ref;
}

// The reference seek: the first stored key that is not less than the sought string (a string
// sorts before every longer string it begins), else the last entry.
std::size_t referenceSeek(const std::vector<Entry>& ref, std::string sought) {
    sought = sought.substr(0, std::min(sought.size(), kKeyWidth));
    for (std::size_t i = 0; i < ref.size(); ++i)
        if (ref[i].key.compare(sought) >= 0)
            return i;
    return ref.empty() ? 0 : ref.size() - 1;
}

std::vector<std::uint32_t> walkForward(Table& t) {
    std::vector<std::uint32_t> order;
    for (t.first(); !t.eof(); t.next())
        order.push_back(t.recNo());
    return order;
}

std::vector<std::uint32_t> recnosOf(const std::vector<Entry>& ref) {
    std::vector<std::uint32_t> r;
    for (const Entry& e : ref)
        r.push_back(e.recno);
    return r;
}

unsigned levelsOnDisk(const std::string& dir, const std::string& tag, std::uint32_t records) {
    MdxReader reader = MdxReader::load(dir + "/ICD10.MDX");
    for (const MdxTagInfo& info : reader.tags())
        if (info.name == tag)
            return reader.readTag(info, records, true).levels;
    return 0;
}

class TagModel : public ::testing::TestWithParam<std::pair<std::size_t, unsigned>> {};

// With 1024-byte blocks a leaf holds 50 INDEX_FELD keys and a branch 51 children, so 50 keys
// fit one level, 2550 two, and more need three.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TagModel,
    ::testing::Values(std::pair<std::size_t, unsigned>{0, 1}, std::pair<std::size_t, unsigned>{1, 1},
                      std::pair<std::size_t, unsigned>{50, 1}, std::pair<std::size_t, unsigned>{51, 2},
                      std::pair<std::size_t, unsigned>{2550, 2}, std::pair<std::size_t, unsigned>{2551, 3},
                      std::pair<std::size_t, unsigned>{4000, 3}));

TEST_P(TagModel, BrowsingAndSeekFollowTheSortedReference) {
    const auto [size, levels] = GetParam();
    TempDir dir;
    const std::vector<std::string> keys = randomKeys(size, static_cast<std::uint32_t>(size) + 7);
    writeTable(dir.path(), keys);
    Table t;
    t.setDatabaseName(dir.path());
    t.addIndexTag("INDEX_FELD");
    EXPECT_EQ(levelsOnDisk(dir.path(), "INDEX_FELD", static_cast<std::uint32_t>(size)), levels);

    const std::vector<Entry> ref = referenceOrder(keys);
    t.setIndexName("INDEX_FELD");
    t.open();
    ASSERT_EQ(t.rowCount(), size);
    EXPECT_EQ(walkForward(t), recnosOf(ref));

    // Backwards from the end, and prior on the first record stays there.
    std::vector<std::uint32_t> backwards;
    if (size > 0) {
        t.last();
        for (;;) {
            backwards.push_back(t.recNo());
            const std::size_t row = t.currentRow();
            t.prior();
            if (t.currentRow() == row)
                break;
        }
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(t.recNo(), ref.front().recno);
    }
    EXPECT_EQ(backwards, recnosOf(ref));

    // Present keys, their prefixes, longer and absent keys, the empty key, one past everything.
    std::vector<std::string> probes = {"", "\xFF", "0", "A", "ZZZ", std::string(20, 'A'), "AB C"};
    for (std::size_t i = 0; i < std::min<std::size_t>(keys.size(), 200); ++i) {
        probes.push_back(keys[i]);
        probes.push_back(keys[i].substr(0, keys[i].size() / 2));
        probes.push_back(keys[i] + "B");
        probes.push_back(keys[i] + std::string(20, '9'));
    }
    for (const std::string& probe : probes) {
        t.first();
        t.seekNearest(probe);
        if (size == 0) {
            EXPECT_EQ(t.recNo(), 0u);
            EXPECT_TRUE(t.eof());
            continue;
        }
        const std::size_t expected = referenceSeek(ref, probe);
        EXPECT_EQ(t.currentRow(), expected) << "seek '" << probe << "'";
        EXPECT_EQ(t.recNo(), ref[expected].recno) << "seek '" << probe << "'";
        std::string stored = ref[expected].key;
        stored.erase(stored.find_last_not_of(' ') + 1);
        EXPECT_EQ(t.fieldAsString(Field::IndexFeld), stored);
    }
}

class TagMaintenance : public ::testing::TestWithParam<std::size_t> {};
INSTANTIATE_TEST_SUITE_P(Sizes, TagMaintenance, ::testing::Values(1, 50, 51, 2551));

TEST_P(TagMaintenance, PostKeepsTheTagRightInMemoryAndOnDisk) {
    const std::size_t size = GetParam();
    TempDir dir;
    std::vector<std::string> keys = randomKeys(size, static_cast<std::uint32_t>(size) + 99);
    writeTable(dir.path(), keys);
    test::indexBothTags(dir.path());
    std::mt19937 rng(5);
    const std::vector<std::string> newKeys = randomKeys(40, 3);
    Table t;
    t.setDatabaseName(dir.path());
    t.setIndexName("INDEX_FELD");
    t.open();
    for (const std::string& k : newKeys) {
        const std::size_t row = rng() % size;
        t.moveToRow(row);
        const std::uint32_t recno = t.recNo();
        t.edit();
        t.setFieldAsString(Field::IndexFeld, k);
        t.post();
        keys[recno - 1] = k;
        // The edited record stays current, at its new place.
        ASSERT_EQ(t.recNo(), recno);
        const std::vector<Entry> now = referenceOrder(keys);
        const auto at = std::find_if(now.begin(), now.end(), [&](const Entry& e) { return e.recno == recno; });
        ASSERT_EQ(t.currentRow(), static_cast<std::size_t>(at - now.begin()));
    }
    const std::vector<Entry> ref = referenceOrder(keys);
    EXPECT_EQ(walkForward(t), recnosOf(ref));
    t.close();

    // Written at close: a fresh open, and the strict reader, see the same order.
    EXPECT_GT(levelsOnDisk(dir.path(), "INDEX_FELD", static_cast<std::uint32_t>(size)), 0u);
    EXPECT_GT(levelsOnDisk(dir.path(), "ICD_KODE", static_cast<std::uint32_t>(size)), 0u);
    Table again;
    again.setDatabaseName(dir.path());
    again.setIndexName("INDEX_FELD");
    again.open();
    EXPECT_EQ(walkForward(again), recnosOf(ref));
}

TEST(TagOrderSwitch, IndexNameWhileOpenKeepsTheCurrentRecordAndEmptyMeansPhysical) {
    TempDir dir;
    writeTable(dir.path(), {"C", "A", "B", "A"});
    Table t;
    t.setDatabaseName(dir.path());
    t.addIndexTag("INDEX_FELD");
    t.open();  // physical order
    t.moveToRow(2);
    ASSERT_EQ(t.recNo(), 3u);
    t.setIndexName("INDEX_FELD");  // order A(2) A(4) B(3) C(1)
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_EQ(t.currentRow(), 2u);
    t.next();
    EXPECT_EQ(t.recNo(), 1u);
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 1u);
    t.setIndexName("");
    EXPECT_EQ(t.currentRow(), 0u);
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_THROW(t.setIndexName("ICD_KODE"), DbError);  // no such tag: the order stays
    EXPECT_EQ(t.indexName(), "");

    // While closed the name applies at the next open, which goes to the first record.
    t.close();
    t.setIndexName("INDEX_FELD");
    t.open();
    EXPECT_EQ(t.recNo(), 2u);
}

TEST(TagOrderSwitch, SeekWithoutAnActiveTagIsRefused) {
    TempDir dir;
    writeTable(dir.path(), {"A"});
    Table t;
    t.setDatabaseName(dir.path());
    t.open();
    EXPECT_THROW(t.seekNearest("A"), DbError);
}

}  // namespace
}  // namespace lexadon
