// The index file against other dBASE engines and readers: the peer fixture written by another
// engine, Perl's XBase::Index reading ours, the tag-table layout, a missing or foreign index, and
// the two file routines that reset the production index.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DbError.h"
#include "DbfFile.h"
#include "IndexVerifier.h"
#include "MdxIndex.h"
#include "MdxReader.h"
#include "MdxWriter.h"
#include "Ownfunc.h"
#include "Table.h"
#include "TagOrder.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"

using lexadon::test::TempDir;

namespace lexadon {
namespace {

// One index entry as a listing gives it; comparison is member by member.
struct Listed {
    std::string key;  // trailing blanks removed
    std::uint32_t recno;
    bool operator==(const Listed&) const = default;
};

// Reads a listing of key, tab and record number per line. Splitting at the last tab lets a key
// itself hold a tab, and binary mode keeps cp1252 bytes as they are.
std::vector<Listed> readTsv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<Listed> out;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.rfind('\t');
        out.push_back({line.substr(0, tab), static_cast<std::uint32_t>(std::stoul(line.substr(tab + 1)))});
    }
    return out;
}

// Walks the table in its current index order from first to eof, taking the key field as the engine
// returns it and the record number of each row.
std::vector<Listed> walk(Table& t, Field keyField) {
    std::vector<Listed> out;
    for (t.first(); !t.eof(); t.next())
        out.push_back({t.fieldAsString(keyField), t.recNo()});
    return out;
}

// Runs f and returns the DbError text. It returns a marker that holds none of the expected words
// when nothing is thrown, and other exception types pass through.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.what();
    }
    return "(no error)";
}

class PeerFixture : public ::testing::TestWithParam<std::pair<const char*, Field>> {
protected:
    // Each test copies the peer pair into its own folder, so opening or posting never touches the
    // shared fixture.
    void SetUp() override {
        for (const char* f : {"ICD10.DBF", "ICD10.MDX"})
            test::copyFile(test::sharedDir() + "/fixtures/peer-a300/" + f, m_dir.file(f));
    }
    TempDir m_dir;
};

INSTANTIATE_TEST_SUITE_P(Tags, PeerFixture,
                         ::testing::Values(std::pair<const char*, Field>{"INDEX_FELD", Field::IndexFeld},
                                           std::pair<const char*, Field>{"ICD_KODE", Field::IcdKode}));

TEST_P(PeerFixture, WalksInTheListedOrderAndSeeksTheFirstKeyNotLess) {
    const auto [tag, field] = GetParam();
    const std::vector<Listed> listed =
        readTsv(test::sharedDir() + "/fixtures/peer-a300/" + std::string(tag) + ".order.tsv");
    ASSERT_EQ(listed.size(), 300u);
    Table t;
    t.setDatabaseName(m_dir.path());
    t.setIndexName(tag);
    t.open();
    EXPECT_EQ(walk(t, field), listed);

    // Every listed key, a prefix of it and one past it; equal keys land on the lowest record.
    const std::size_t width = fieldWidth(field);
    // For each probe, the expected entry is the first listed key, blank-padded to the field width,
    // that is not less than the probe cut to that width. When every key is less, it is the last
    // entry. For a key ABC, the probe ABC\x01 still lands on ABC itself, because the blank after
    // ABC sorts above \x01.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const std::string& key = listed[i].key;
        for (const std::string& probe : {key, key.substr(0, key.size() / 2), key + "\x01"}) {
            std::string padded = probe.substr(0, width);
            std::size_t expected = listed.size() - 1;
            for (std::size_t k = 0; k < listed.size(); ++k) {
                std::string stored = listed[k].key;
                stored.resize(width, ' ');
                if (stored.compare(padded) >= 0) {
                    expected = k;
                    break;
                }
            }
            // Each seek starts from the first entry, so no probe's result depends on where the
            // previous seek left the cursor.
            t.first();
            t.seekNearest(probe);
            ASSERT_EQ(t.recNo(), listed[expected].recno) << "seek '" << probe << "'";
        }
    }
    // A single 0xFF byte sorts above every listed key, so the seek falls to the last entry.
    t.seekNearest("\xFF");
    EXPECT_EQ(t.recNo(), listed.back().recno);
}

// Editing the last record in INDEX_FELD order to 0000 and posting must rewrite the foreign index.
// A second Table then opens it and must find the new key by seek.
TEST(PeerFixtureWrite, PostingIntoAForeignIndexRewritesItReadably) {
    TempDir dir;
    for (const char* f : {"ICD10.DBF", "ICD10.MDX"})
        test::copyFile(test::sharedDir() + "/fixtures/peer-a300/" + f, dir.file(f));
    {
        Table t;
        t.setDatabaseName(dir.path());
        t.setIndexName("INDEX_FELD");
        t.open();
        t.last();
        t.edit();
        t.setFieldAsString(Field::IndexFeld, "0000");
        t.post();
        EXPECT_EQ(t.currentRow(), 4u);  // after the two empty keys, 'TENNISARM' and /CNCHEMOTHERAPI
    }
    Table t;
    t.setDatabaseName(dir.path());
    t.setIndexName("INDEX_FELD");
    t.open();
    t.seekNearest("0000");
    EXPECT_EQ(t.fieldAsString(Field::IndexFeld), "0000");
}

// Perl's XBase::Index (Debian libdbd-xbase-perl) prints "key recno" per entry.
std::vector<Listed> perlListing(const std::string& mdx, const std::string& tag) {
    std::string out;
    // stderr is merged into out, so a failed run shows the tool's own complaint in the failure
    // message.
    if (test::runCommand("/usr/bin/index_dump '" + mdx + "' " + tag + " 2>&1", &out) != 0)
        ADD_FAILURE() << "index_dump failed: " << out;
    std::vector<Listed> listed;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // Each line is split at its last space, and the key's trailing blanks are cut to match
        // Listed. A key of only blanks becomes empty, because find_last_not_of returns npos and
        // npos + 1 is 0.
        const std::size_t sp = line.rfind(' ');
        std::string key = line.substr(0, sp);
        key.erase(key.find_last_not_of(' ') + 1);
        listed.push_back({key, static_cast<std::uint32_t>(std::stoul(line.substr(sp + 1)))});
    }
    return listed;
}

TEST(IndependentIndexReader, PerlListsOurTagsInOurOrder) {
    if (!std::filesystem::exists("/usr/bin/index_dump"))
        GTEST_FAIL() << "libdbd-xbase-perl is not installed (scripts/deps installs it)";
    TempDir dir;
    // 3000 records: a three-level INDEX_FELD tree and a two-level ICD_KODE tree.
    writeGeneratedThesaurus(dir.file("ICD10.DBF"), {3000, 21});
    // Both tags are added on the closed table. The loop then opens each tag, walks it and closes
    // the table before Perl reads the file.
    Table t;
    t.setDatabaseName(dir.path());
    t.addIndexTag("INDEX_FELD");
    t.addIndexTag("ICD_KODE");
    for (const auto& [tag, field] :
         {std::pair{"INDEX_FELD", Field::IndexFeld}, std::pair{"ICD_KODE", Field::IcdKode}}) {
        t.setIndexName(tag);
        t.open();
        const std::vector<Listed> ours = walk(t, field);
        t.close();
        ASSERT_EQ(ours.size(), 3000u);
        EXPECT_EQ(perlListing(dir.file("ICD10.MDX"), tag), ours) << tag;
    }
}

// Other engines may write blocks of 1 to 32 pages; the same tags rewritten with each block size
// read back in the same order and pass the full check.
class BlockSize : public ::testing::TestWithParam<std::uint16_t> {};
INSTANTIATE_TEST_SUITE_P(Pages, BlockSize, ::testing::Values(1, 2, 4, 32));

// The index is first built as usual. Its image is then rebuilt from the open index's own tags with
// the given pages per block and written over the file. The verifier, pagesPerBlock and each tag's
// walk must all agree with the rebuilt file.
TEST_P(BlockSize, AnyBlockSizeReadsBackTheSameOrder) {
    TempDir dir;
    writeGeneratedThesaurus(dir.file("ICD10.DBF"), {3000, 13});
    test::indexBothTags(dir.path());
    auto dbf = DbfFile::open(dir.file("ICD10.DBF"), false);
    auto written = MdxIndex::open(dir.file("ICD10.MDX"), *dbf);
    const std::vector<MdxTagSource> sources{{"INDEX_FELD", "INDEX_FELD", written->tag("INDEX_FELD")},
                                            {"ICD_KODE", "ICD_KODE", written->tag("ICD_KODE")}};
    test::writeFile(dir.file("ICD10.MDX"), buildMdxImage("ICD10", sources, GetParam()));

    const VerifyReport report = IndexVerifier::verifyFiles(dir.file("ICD10.DBF"), dir.file("ICD10.MDX"));
    EXPECT_TRUE(report.ok()) << report.faults.front();
    EXPECT_EQ(MdxReader::load(dir.file("ICD10.MDX")).pagesPerBlock(), GetParam());
    for (const MdxTagSource& source : sources) {
        Table t;
        t.setDatabaseName(dir.path());
        t.setIndexName(source.name);
        t.open();
        std::vector<std::uint32_t> order;
        for (t.first(); !t.eof(); t.next())
            order.push_back(t.recNo());
        // Each tag's walk must give the same record numbers, in the same order, as the tag it was
        // rebuilt from.
        EXPECT_EQ(order, source.order->recnos()) << source.name;
    }
}

TEST(MdxLayout, TagTableAndHeaderHoldWhatOtherEnginesExpect) {
    TempDir dir;
    writeGeneratedThesaurus(dir.file("ICD10.DBF"), {120, 2});
    test::indexBothTags(dir.path());
    const std::vector<char> m = test::readFile(dir.file("ICD10.MDX"));
    // Values are assembled little-endian from single bytes, so the checks do not depend on the
    // host's byte order.
    auto u8 = [&](std::size_t off) { return static_cast<unsigned>(static_cast<unsigned char>(m[off])); };
    auto u16 = [&](std::size_t off) { return u8(off) | (u8(off + 1) << 8); };
    auto u32 = [&](std::size_t off) { return u16(off) | (u16(off + 2) << 16); };
    // Byte 0 holds 2 and bytes 4 on hold the table name with its terminating zero. Byte 20 holds 2
    // pages per block, which with 512-byte pages gives the 1024 at byte 22. Byte 28 holds the tag
    // count, and byte 32 holds the file's length in 512-byte pages.
    EXPECT_EQ(u8(0), 2u);
    EXPECT_EQ(std::string(m.data() + 4, 6), std::string("ICD10\0", 6));
    EXPECT_EQ(u16(20), 2u);
    EXPECT_EQ(u16(22), 1024u);
    EXPECT_EQ(u8(24), 1u);
    EXPECT_EQ(u8(25), 48u);
    EXPECT_EQ(u8(26), 32u);
    EXPECT_EQ(u16(28), 2u);
    EXPECT_EQ(u32(32) * 512, m.size());
    EXPECT_EQ(u8(529), 1u);
    // Entry 1 INDEX_FELD is the root with ICD_KODE to its left; entry 2 hangs below entry 1.
    EXPECT_EQ(std::string(m.data() + 544 + 4, 11), std::string("INDEX_FELD\0", 11));
    // Tag-table entries are 32 bytes apart from byte 544. Each starts with its tag header's page,
    // holds the name at +4 and links to the other entries through bytes 16 to 18.
    EXPECT_EQ(u8(544 + 15), 0x10u);
    EXPECT_EQ(u8(544 + 16), 2u);
    EXPECT_EQ(u8(544 + 17), 0u);
    EXPECT_EQ(u8(544 + 18), 0u);
    EXPECT_EQ(u8(544 + 19), 2u);
    EXPECT_EQ(m[544 + 20], 'C');
    EXPECT_EQ(std::string(m.data() + 576 + 4, 9), std::string("ICD_KODE\0", 9));
    EXPECT_EQ(u8(576 + 16), 0u);
    EXPECT_EQ(u8(576 + 17), 0u);
    EXPECT_EQ(u8(576 + 18), 1u);
    // Tag headers: key length, max keys, item length, expression.
    const std::size_t h1 = u32(544) * 512;
    const std::size_t h2 = u32(576) * 512;
    // The counts fit a 1024-byte block less the 8-byte node head: 1016 / 20 gives 50 items for
    // INDEX_FELD, and 1016 / 12 gives 84 for ICD_KODE.
    EXPECT_EQ(u16(h1 + 12), 15u);
    EXPECT_EQ(u16(h1 + 14), 50u);
    EXPECT_EQ(u16(h1 + 18), 20u);
    EXPECT_EQ(std::string(m.data() + h1 + 24), "INDEX_FELD");
    EXPECT_EQ(u16(h2 + 12), 6u);
    EXPECT_EQ(u16(h2 + 14), 84u);
    EXPECT_EQ(u16(h2 + 18), 12u);
    EXPECT_EQ(std::string(m.data() + h2 + 24), "ICD_KODE");

    // The table header marks the production index and both key fields.
    auto dbf = DbfFile::open(dir.file("ICD10.DBF"), false);
    EXPECT_TRUE(dbf->hasProductionIndex());
    // The flag must be set on the two key fields and on no other field.
    for (const DbfField& f : dbf->fields())
        EXPECT_EQ(f.productionTag, f.name == "INDEX_FELD" || f.name == "ICD_KODE") << f.name;
    // No temporary file is left beside it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("ICD10.MDX.tmp")));
}

// A second add of the same tag, and a tag naming no field, are refused with a message naming the
// problem. Once the table is open, any add throws.
TEST(MdxOpen, AddingATagTwiceOrOnAnOpenTableIsRefused) {
    TempDir dir;
    writeGeneratedThesaurus(dir.file("ICD10.DBF"), {10, 2});
    Table t;
    t.setDatabaseName(dir.path());
    t.addIndexTag("INDEX_FELD");
    EXPECT_NE(messageOf([&] { t.addIndexTag("INDEX_FELD"); }).find("existiert"), std::string::npos);
    EXPECT_NE(messageOf([&] { t.addIndexTag("GIBTESNICHT"); }).find("GIBTESNICHT"), std::string::npos);
    t.open();
    EXPECT_THROW(t.addIndexTag("ICD_KODE"), DbError);
}

// One Table meets four states of the index file, and each failed open leaves it inactive. The last
// open, on the restored good image, shows that a refused open leaves the Table usable.
TEST(MdxOpen, AMissingOrForeignIndexFailsNamingTheFile) {
    TempDir dir;
    writeGeneratedThesaurus(dir.file("ICD10.DBF"), {10, 2});
    Table t;
    t.setDatabaseName(dir.path());
    t.addIndexTag("INDEX_FELD");
    const std::vector<char> good = test::readFile(dir.file("ICD10.MDX"));

    std::filesystem::remove(dir.file("ICD10.MDX"));
    std::string msg = messageOf([&] { t.open(); });
    EXPECT_NE(msg.find(dir.file("ICD10.MDX")), std::string::npos) << msg;
    EXPECT_NE(msg.find("fehlt"), std::string::npos) << msg;
    EXPECT_FALSE(t.active());

    std::vector<char> other = good;
    std::memcpy(other.data() + 4, "ANDERE\0", 7);  // written for another table
    test::writeFile(dir.file("ICD10.MDX"), other);
    msg = messageOf([&] { t.open(); });
    EXPECT_NE(msg.find(dir.file("ICD10.MDX")), std::string::npos) << msg;
    EXPECT_NE(msg.find("gehört nicht zur Tabelle"), std::string::npos) << msg;

    other = good;
    other[0] = 0x03;  // not a dBASE IV index at all
    test::writeFile(dir.file("ICD10.MDX"), other);
    msg = messageOf([&] { t.open(); });
    EXPECT_NE(msg.find(dir.file("ICD10.MDX")), std::string::npos) << msg;
    EXPECT_FALSE(t.active());

    test::writeFile(dir.file("ICD10.MDX"), good);
    t.open();
    EXPECT_TRUE(t.active());
}

// addIndexTag sets byte 28 to 1. Byte 29 is set to 0x1B by hand, so clearing both bytes can be
// told apart from clearing only one.
TEST(ResetProductionIndex, ClearsBytes28And29OnlyAndDeletesTheIndex) {
    TempDir dir;
    writeGeneratedThesaurus(dir.file("ICD10.DBF"), {25, 3});
    {
        Table t;
        t.setDatabaseName(dir.path());
        t.addIndexTag("INDEX_FELD");
    }
    std::vector<char> before = test::readFile(dir.file("ICD10.DBF"));
    before[29] = 0x1B;
    test::writeFile(dir.file("ICD10.DBF"), before);
    ASSERT_EQ(before[28], 1);

    // Takes the table path without extension. Afterwards the file must keep its size, only bytes
    // 28 and 29 may have become zero, and the index file must be gone.
    ResetProductionIndex(dir.file("ICD10"));
    const std::vector<char> after = test::readFile(dir.file("ICD10.DBF"));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i == 28 || i == 29)
            EXPECT_EQ(after[i], 0) << "byte " << i;
        else
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("ICD10.MDX")));
    Table t;
    t.setDatabaseName(dir.path());
    t.open();  // physical order, no index wanted any more
    EXPECT_EQ(t.rowCount(), 25u);
}

// With no table file the call changes nothing: the index file stays and no table file is created.
TEST(ResetProductionIndex, WithoutTheTableFileTheIndexStays) {
    TempDir dir;
    test::writeFile(dir.file("ICD10.MDX"), {'x'});
    ResetProductionIndex(dir.file("ICD10"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("ICD10.MDX")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("ICD10.DBF")));
}

// A folder named like the table makes the header write fail. The call must raise and leave the
// index in place.
TEST(ResetProductionIndex, AnUnwritableTableRaises) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("ICD10.DBF"));  // exists, but cannot be opened for writing
    test::writeFile(dir.file("ICD10.MDX"), {'x'});
    EXPECT_THROW(ResetProductionIndex(dir.file("ICD10")), DbError);
    EXPECT_TRUE(std::filesystem::exists(dir.file("ICD10.MDX")));
}

// Returns true when nothing is there or the file was removed, and false when a removal fails.
TEST(DeleteFileIfPresent, AbsentDeletedAndUndeletable) {
    TempDir dir;
    EXPECT_TRUE(DeleteFileIfPresent(dir.file("nichtda.mdx")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nichtda.mdx")));

    test::writeFile(dir.file("da.mdx"), {'x'});
    EXPECT_TRUE(DeleteFileIfPresent(dir.file("da.mdx")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("da.mdx")));

    // A file the system will not let anyone delete (even with all privileges).
    EXPECT_FALSE(DeleteFileIfPresent("/proc/self/status"));
    // A folder of that name is no file: nothing to delete, nothing deleted.
    std::filesystem::create_directory(dir.file("ordner.mdx"));
    EXPECT_TRUE(DeleteFileIfPresent(dir.file("ordner.mdx")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("ordner.mdx")));

    // Root ignores directory permissions, so this case runs only for other users. A folder with
    // read and search but no write permission refuses to unlink its entries.
    if (geteuid() != 0) {
        const std::string locked = dir.file("gesperrt");
        std::filesystem::create_directory(locked);
        test::writeFile(locked + "/x.mdx", {'x'});
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(DeleteFileIfPresent(locked + "/x.mdx"));
        EXPECT_TRUE(std::filesystem::exists(locked + "/x.mdx"));
    }
}

}  // namespace
}  // namespace lexadon
