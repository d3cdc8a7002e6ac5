// One case per kind of index damage: a good table and index are written, a few bytes poked, and
// then opening must fail with an error naming the index file (or, for damage that only a full
// check can see, succeed) and the verifier must report the fault.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "DbError.h"
#include "DbfFile.h"
#include "IndexVerifier.h"
#include "MdxReader.h"
#include "Table.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"

using lexadon::test::TempDir;

namespace lexadon {
namespace {

// The two files of a 300-record table with both tags (INDEX_FELD: a root over six leaves),
// and helpers to find and poke nodes in the index image.
class Damage {
public:
    // Writes and indexes the table, then keeps both files in memory, and pokes change only these
    // copies until save() writes them back. The tag list read here gives each tag's root, header
    // page and item length to the helpers below.
    explicit Damage(const std::string& dir) : m_dir(dir) {
        writeGeneratedThesaurus(dir + "/ICD10.DBF", {300, 8});
        test::indexBothTags(dir);
        mdx = test::readFile(dir + "/ICD10.MDX");
        dbf = test::readFile(dir + "/ICD10.DBF");
        MdxReader reader("x", mdx);
        tags = reader.tags();
    }
    // Reads a 32-bit value in host byte order at a byte offset of the index image; node counts,
    // child pages and record numbers are read this way.
    std::uint32_t u32(std::size_t off) const {
        std::uint32_t v;
        std::memcpy(&v, mdx.data() + off, 4);
        return v;
    }
    void put32(std::size_t off, std::uint32_t v) { std::memcpy(mdx.data() + off, &v, 4); }
    // Pages are 512 bytes, so page p starts at byte p * 512. A node's first 32-bit value is its
    // key count, and its items start 8 bytes in, each itemLength long, with the child page or
    // record number in the first 4 bytes and the key after it.
    std::size_t node(std::uint32_t page) const { return static_cast<std::size_t>(page) * 512; }
    std::size_t item(std::uint32_t page, std::size_t i, int tag = 0) const {
        return node(page) + 8 + i * tags[static_cast<std::size_t>(tag)].itemLength;
    }
    std::uint32_t root(int tag = 0) const { return tags[static_cast<std::size_t>(tag)].root; }
    // Reads the first 4 bytes of item i, which is a child page in a branch and a record number in
    // a leaf.
    std::uint32_t child(std::uint32_t page, std::size_t i, int tag = 0) const { return u32(item(page, i, tag)); }
    std::uint32_t firstLeaf() const { return child(root(), 0); }
    // A branch holds one more child than keys, so its last child sits at the item whose index
    // equals the root's key count.
    std::uint32_t lastLeaf() const { return child(root(), u32(node(root()))); }
    // An item of the leaf after item 0 whose key differs from item 0's key.
    std::size_t otherKeyItem(std::uint32_t leaf) const {
        std::size_t other = 1;
        // Keys are compared over 15 bytes, the INDEX_FELD key length. Swapping with an item of
        // equal key would change nothing a check could see, so the search goes on to the first
        // differing key.
        while (std::memcmp(&mdx[item(leaf, 0) + 4], &mdx[item(leaf, other) + 4], 15) == 0)
            ++other;
        return other;
    }
    void swapBytes(std::size_t a, std::size_t b, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            std::swap(mdx[a + i], mdx[b + i]);
    }
    // Always writes both images, so a case that pokes only the table still rewrites the unchanged
    // index, and the reverse.
    void save() const {
        test::writeFile(m_dir + "/ICD10.MDX", mdx);
        test::writeFile(m_dir + "/ICD10.DBF", dbf);
    }

    std::vector<char> mdx;
    std::vector<char> dbf;
    std::vector<MdxTagInfo> tags;

private:
    std::string m_dir;
};

struct DamageCase {
    const char* name;
    std::function<void(Damage&)> poke;
    bool openFails;     // false: only the full check can see it
    const char* fault;  // a piece of the verifier's message
};

const DamageCase kCases[] = {
    {"SwappedRecordNumbersInALeaf",
     [](Damage& d) {
         const std::uint32_t leaf = d.firstLeaf();
         // Swapping only the 4-byte record numbers keeps the keys in order, so opening succeeds
         // and only comparing keys with field contents finds it.
         d.swapBytes(d.item(leaf, 0), d.item(leaf, d.otherKeyItem(leaf)), 4);
     },
     false, "stimmen nicht mit dem Feldinhalt"},
    {"SwappedKeysInALeaf",
     [](Damage& d) {
         const std::uint32_t leaf = d.firstLeaf();
         // Swapping the 15-byte keys leaves the record numbers where they were but puts the leaf
         // out of order, which opening does not check.
         d.swapBytes(d.item(leaf, 0) + 4, d.item(leaf, d.otherKeyItem(leaf)) + 4, 15);
     },
     false, "nicht in Schlüsselfolge"},
    {"StaleKey",
     [](Damage& d) {
         // The table's INDEX_FELD of record 7 changed behind the index's back.
         std::memcpy(d.dbf.data() + 417 + 6 * 192 + 1, "ZZZZZZZZZZZZZZZ", 15);
     },
     false, "stimmen nicht mit dem Feldinhalt"},
    {"RecordMissingFromATag",
     [](Damage& d) {
         // Lowering the last leaf's count and zeroing its dropped item leaves 299 entries for 300
         // records.
         const std::uint32_t leaf = d.lastLeaf();
         const std::uint32_t n = d.u32(d.node(leaf));
         d.put32(d.node(leaf), n - 1);
         std::memset(&d.mdx[d.item(leaf, n - 1)], 0, d.tags[0].itemLength);
     },
     true, "299 Einträge"},
    {"ChildPageOutsideTheFile", [](Damage& d) { d.put32(d.item(d.root(), 1), 100000); }, true, "außerhalb der Datei"},
    {"RootPageOutsideTheFile",
     [](Damage& d) { d.put32(d.node(d.tags[1].headerPage), static_cast<std::uint32_t>(d.mdx.size() / 512)); }, true,
     "außerhalb der Datei"},
    {"TagHeaderOutsideTheFile", [](Damage& d) { d.put32(544 + 32, 0x7FFFFFFF); }, true, "außerhalb der Datei"},
    {"LoopBackToTheRoot", [](Damage& d) { d.put32(d.item(d.root(), 2), d.root()); }, true, "mehrfach"},
    {"PageUsedByBothTags", [](Damage& d) { d.put32(d.node(d.tags[1].headerPage), d.firstLeaf()); }, true, "mehrfach"},
    {"KeyCountLargerThanABlock", [](Damage& d) { d.put32(d.node(d.firstLeaf()), 51); }, true, "passen"},
    {"HugeKeyCount", [](Damage& d) { d.put32(d.node(d.root()), 0xFFFFFFFF); }, true, "passen"},
    {"RecordNumberBeyondTheTable", [](Damage& d) { d.put32(d.item(d.firstLeaf(), 3), 301); }, true, "Satz 301"},
    {"RecordNumberZero", [](Damage& d) { d.put32(d.item(d.firstLeaf(), 3), 0); }, true, "Satz 0"},
    {"RecordTwiceInATag", [](Damage& d) { d.put32(d.item(d.firstLeaf(), 3), d.u32(d.item(d.firstLeaf(), 4))); }, true,
     "mehrfach"},
    {"LeafTurnedIntoABranch", [](Damage& d) { d.put32(d.item(d.firstLeaf(), d.u32(d.node(d.firstLeaf()))), 7); }, true,
     "Index 'INDEX_FELD'"},
    {"SeparatorNotTheGreatestKeyBelow", [](Damage& d) { std::memset(&d.mdx[d.item(d.root(), 0) + 4], 'Z', 15); }, false,
     "Trennschlüssel"},
    {"UnalignedPage",
     [](Damage& d) {
         // Move the first leaf to a new block that starts on an odd page.
         const std::uint32_t leaf = d.firstLeaf();
         // count is the current number of pages. Three pages are added, and the first leaf's
         // 1024-byte block is copied to page count + 1, one page past the old end, and cleared at
         // its old place.
         const std::uint32_t count = static_cast<std::uint32_t>(d.mdx.size() / 512);
         d.mdx.resize(d.mdx.size() + 3 * 512, 0);
         std::memcpy(&d.mdx[d.node(count + 1)], &d.mdx[d.node(leaf)], 1024);
         std::memset(&d.mdx[d.node(leaf)], 0, 1024);
         // The root's first child and the header's page count at byte 32 are updated to match:
         // count + 3 pages is exactly the grown size. Only the block's start is then wrong, which
         // open accepts and the verifier reports.
         d.put32(d.item(d.root(), 0), count + 1);
         d.put32(32, count + 3);
     },
     false, "Blockgrenze"},
    {"TruncatedFile", [](Damage& d) { d.mdx.resize(d.mdx.size() - 1024); }, true, "Seitenzahl"},
    {"ShorterThanTheTagTable", [](Damage& d) { d.mdx.resize(1500); }, true, "kürzer"},
    {"BlockSizesDisagree", [](Damage& d) { d.mdx[23] = 8; }, true, "Blockgröße"},
    {"ZeroBlockSize", [](Damage& d) { std::memset(&d.mdx[20], 0, 4); }, true, "Blockgröße"},
    {"TooManyTags", [](Damage& d) { d.mdx[28] = static_cast<char>(200); }, true, "Anzahl"},
    {"KeyLengthLongerThanTheItem", [](Damage& d) { d.mdx[d.node(d.tags[0].headerPage) + 12] = 40; }, true, "Schlüssel"},
    {"WrongThreadsInTheTagTable", [](Damage& d) { d.mdx[544 + 16] = 0; }, false, "Namensverkettung"},
};

class IndexDamage : public ::testing::TestWithParam<DamageCase> {};

// Each instance is named after its case, so a failure names the kind of damage.
INSTANTIATE_TEST_SUITE_P(Kinds, IndexDamage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_P(IndexDamage, IsRefusedOrReportedNamingTheFile) {
    const DamageCase& c = GetParam();
    TempDir dir;
    Damage d(dir.path());
    // Pokes, then writes both files before anything opens them, so the Table and the verifier both
    // read the damaged files from disk.
    c.poke(d);
    d.save();
    const std::string mdx = dir.file("ICD10.MDX");

    Table t;
    t.setDatabaseName(dir.path());
    t.setIndexName("INDEX_FELD");
    // A refused open must throw a DbError whose text holds the full index path and must leave the
    // table inactive. Any other exception type fails the test.
    if (c.openFails) {
        try {
            t.open();
            ADD_FAILURE() << "opened a damaged index";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find(mdx), std::string::npos) << e.what();
        }
        EXPECT_FALSE(t.active());
    } else {
        // Damage that only the full check can see must open without an exception.
        EXPECT_NO_THROW(t.open());
        t.close();
    }

    // Whichever way opening went, the verifier must fail, and at least one of its faults must
    // contain the case's fragment.
    const VerifyReport report = IndexVerifier::verifyFiles(dir.file("ICD10.DBF"), mdx);
    ASSERT_FALSE(report.ok());
    bool named = false;
    for (const std::string& f : report.faults)
        named = named || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << report.faults.front();
}

TEST(IndexVerifier, AcceptsOurIndexAndThePeerIndex) {
    TempDir dir;
    // The constructor writes good files without any poke or save, so the verifier sees our index
    // exactly as built. The peer pair is checked from a temporary copy.
    Damage d(dir.path());
    VerifyReport report = IndexVerifier::verifyFiles(dir.file("ICD10.DBF"), dir.file("ICD10.MDX"));
    EXPECT_TRUE(report.ok()) << report.faults.front();

    TempDir peer;
    for (const char* f : {"ICD10.DBF", "ICD10.MDX"})
        test::copyFile(test::sharedDir() + "/fixtures/peer-a300/" + f, peer.file(f));
    report = IndexVerifier::verifyFiles(peer.file("ICD10.DBF"), peer.file("ICD10.MDX"));
    EXPECT_TRUE(report.ok()) << report.faults.front();
}

TEST(IndexVerifier, ReportsAMissingIndexAndAMissingTag) {
    TempDir dir;
    writeGeneratedThesaurus(dir.file("ICD10.DBF"), {20, 1});
    VerifyReport report = IndexVerifier::verifyFiles(dir.file("ICD10.DBF"), dir.file("ICD10.MDX"));
    // Byte 28 is 0, the key fields' byte 31 is 0, and the file is missing.
    ASSERT_EQ(report.faults.size(), 4u);
    EXPECT_NE(report.faults[2].find("Kopfbyte 28"), std::string::npos) << report.faults[2];
    EXPECT_NE(report.faults[3].find("fehlt"), std::string::npos) << report.faults[3];

    // addIndexTag on the closed table builds an index with ICD_KODE only, so the verifier's last
    // fault must now name INDEX_FELD.
    Table t;
    t.setDatabaseName(dir.path());
    t.addIndexTag("ICD_KODE");
    report = IndexVerifier::verifyFiles(dir.file("ICD10.DBF"), dir.file("ICD10.MDX"));
    ASSERT_FALSE(report.ok());
    EXPECT_NE(report.faults.back().find("INDEX_FELD"), std::string::npos) << report.faults.back();
}

}  // namespace
}  // namespace lexadon
