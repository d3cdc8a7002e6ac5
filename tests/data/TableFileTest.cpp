// The table file and the table object in physical order: round trip, binding errors, damage,
// shared and exclusive access.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "DbError.h"
#include "DbfFile.h"
#include "Table.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"

using lexadon::test::readFile;
using lexadon::test::TempDir;
using lexadon::test::w;
using lexadon::test::writeFile;

namespace lexadon {
namespace {

// Builds one row of kFieldCount strings with only the key, code and text set and every other field
// left empty. The slots are found through fieldIndex, so the row follows the declared field order.
std::vector<std::string> row(const std::string& key, const std::string& code, const std::string& text) {
    std::vector<std::string> r(kFieldCount);
    r[fieldIndex(Field::IndexFeld)] = key;
    r[fieldIndex(Field::IcdKode)] = code;
    r[fieldIndex(Field::Text)] = text;
    return r;
}

// Writes four records whose positions the tests below rely on. Record 2 holds the Ödem text in
// Windows-1252. Record 3 has every field five bytes wider than its declared width, so cutting on
// write can be checked; its TEXT reads back as 120 'x'. Record 4 is all empty and reads back
// empty.
void writeSmallTable(const std::string& dir) {
    DbfWriter writer = thesaurusWriter();
    writer.append(row("HUSTEN", "R05", "Husten"));
    writer.append(row("OEDEM", "R60.9", w("Ödem")));
    std::vector<std::string> full(kFieldCount);
    for (std::size_t i = 0; i < kFieldCount; ++i)
        full[i] = std::string(kThesaurusFields[i].width + 5, 'x');
    writer.append(full);
    writer.append(row("", "", ""));
    writer.write(dir + "/ICD10.DBF");
}

// Returns the what() text of any std::exception thrown by f, or "(no error)" so that a message
// comparison fails visibly when nothing was thrown. Exceptions not derived from std::exception
// pass through.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(DbfWriter, WritesTheDbaseIvLayout) {
    TempDir dir;
    writeSmallTable(dir.path());
    const std::vector<char> image = readFile(dir.file("ICD10.DBF"));
    // The header is 417 bytes: a 32-byte file header, the 32-byte field descriptors and the 0x0D
    // terminator. Four 192-byte records and one end-of-file byte follow, so 417 + 768 + 1 = 1186.
    ASSERT_EQ(image.size(), 417u + 4 * 192 + 1);
    EXPECT_EQ(image[0], 0x03);
    // The header length is stored little-endian in bytes 8 and 9. For 417 that is 0xA1 in byte 8
    // and 0x01 in byte 9.
    EXPECT_EQ(static_cast<unsigned char>(image[8]) | (static_cast<unsigned char>(image[9]) << 8), 417);
    EXPECT_EQ(static_cast<unsigned char>(image[10]), 192);
    EXPECT_EQ(image[416], 0x0D);
    EXPECT_EQ(image.back(), 0x1A);
    EXPECT_EQ(image[28], 0);  // no production index yet
    // The first descriptor starts at offset 32, with the name in bytes 0..10, the type at 11 and
    // the width at 16. So INDEX_FELD is a character field 15 wide.
    EXPECT_EQ(std::string(image.data() + 32, 10), "INDEX_FELD");
    EXPECT_EQ(image[32 + 11], 'C');
    EXPECT_EQ(image[32 + 16], 15);
}

TEST(Table, ReadsBackEveryFieldInPhysicalOrder) {
    TempDir dir;
    // Records are written in generation order, so record n + 1 on disk is rows[n].
    const auto rows = generateThesaurus({500, 7});
    DbfWriter writer = thesaurusWriter();
    for (const auto& r : rows)
        writer.append(r);
    writer.write(dir.file("ICD10.DBF"));

    Table t;
    t.setDatabaseName(dir.path());
    t.open();
    std::size_t n = 0;
    for (t.first(); !t.eof(); t.next(), ++n) {
        ASSERT_LT(n, rows.size());
        EXPECT_EQ(t.recNo(), n + 1);
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            // The expected value is what the table stores and returns: the generated text cut to
            // the field width, then stripped of trailing blanks.
            std::string expected = rows[n][f].substr(0, kThesaurusFields[f].width);
            while (!expected.empty() && expected.back() == ' ')
                expected.pop_back();
            ASSERT_EQ(t.fieldAsString(static_cast<Field>(f)), expected) << "record " << n + 1 << " field " << f;
        }
    }
    EXPECT_EQ(n, rows.size());
}

TEST(Table, CursorContract) {
    TempDir dir;
    writeSmallTable(dir.path());
    Table t;
    t.setDatabaseName(dir.path());
    EXPECT_EQ(t.fieldAsString(Field::Text), "");  // closed: every field reads empty
    t.open();
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_FALSE(t.eof());
    t.prior();  // prior on the first stays
    EXPECT_EQ(t.recNo(), 1u);
    t.last();
    t.next();  // next on the last stays and sets end-of-file
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 4u);
    EXPECT_EQ(t.fieldAsString("TEXT"), "");  // all blank reads empty
    t.first();
    EXPECT_FALSE(t.eof());
    t.next();
    EXPECT_EQ(t.fieldAsString("TEXT"), w("Ödem"));
    // An unknown field name raises DbError instead of reading empty.
    EXPECT_THROW(t.fieldAsString("NOPE"), DbError);
    t.setActive(false);
    EXPECT_FALSE(t.active());
    t.setActive(true);  // open goes to the first record
    EXPECT_EQ(t.recNo(), 1u);
}

TEST(Table, FieldsLongerThanTheirWidthAreCutOnWriteAndPostIsPersistent) {
    TempDir dir;
    writeSmallTable(dir.path());
    {
        // Scoped so that this table is destroyed before the raw file is read back and reopened
        // below.
        Table t;
        t.setDatabaseName(dir.path());
        t.setExclusive(true);
        t.open();
        t.next();
        t.edit();
        // The 16-character key is one byte over the 15-byte INDEX_FELD width; the raw read below
        // finds it cut to MORBUSCROHNACUT.
        t.setFieldAsString(Field::IndexFeld, "MORBUSCROHNACUT)");
        t.setFieldAsString(Field::Text, "Morbus Crohn (akut)");
        t.post();
        t.next();
        // After post the cursor still moves on. Next reaches record 3, whose 125-byte TEXT was cut
        // to the 120-byte width when written.
        EXPECT_EQ(t.fieldAsString(Field::Text), std::string(120, 'x'));
    }
    const std::vector<char> image = readFile(dir.file("ICD10.DBF"));
    // Record 2 starts after the 417-byte header and one 192-byte record. The +1 below skips its
    // deletion-flag byte, and INDEX_FELD is the first field.
    const std::size_t rec2 = 417 + 192;
    EXPECT_EQ(std::string(image.data() + rec2 + 1, 15), "MORBUSCROHNACUT");
    Table again;
    again.setDatabaseName(dir.path());
    again.open();
    again.next();
    EXPECT_EQ(again.fieldAsString(Field::Text), "Morbus Crohn (akut)");
    // Only the edited fields changed; the code of record 2 is untouched.
    EXPECT_EQ(again.fieldAsString(Field::IcdKode), "R60.9");
}

TEST(Table, ReadOnlyFileOpensSharedButRefusesWrites) {
    TempDir dir;
    writeSmallTable(dir.path());
    // Leaves only the owner read bit. The access() check skips the test when writing is still
    // allowed, as it is for root.
    std::filesystem::permissions(dir.file("ICD10.DBF"), std::filesystem::perms::owner_read);
    if (access(dir.file("ICD10.DBF").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as root: permissions not enforced";
    Table t;
    t.setDatabaseName(dir.path());
    // The open succeeds on a read-only file, and edit and setFieldAsString do not throw; only post
    // raises DbError.
    t.open();
    t.edit();
    t.setFieldAsString(Field::Text, "neu");
    EXPECT_THROW(t.post(), DbError);
}

// A table whose field list differs from the declared one.
void writeTableWith(const std::string& path, const std::string& replacedName, char type) {
    // Builds the normal one-record image, then renames and retypes the FACHARZT descriptor, so the
    // binding step meets a field list that differs from the declared one.
    DbfWriter writer = thesaurusWriter();
    writer.append(row("A", "A00", "Cholera"));
    std::vector<char> image = writer.image();
    // Descriptors lie 32 bytes apart from offset 32, and the walk stops at the 0x0D header
    // terminator. Names are NUL-padded in 11 bytes, so std::string(image.data() + pos) reads just
    // the name.
    for (std::size_t pos = 32; image[pos] != 0x0D; pos += 32) {
        if (std::string(image.data() + pos) == "FACHARZT") {
            // Zeroes the whole 11-byte name slot first, so a shorter replacement stays
            // NUL-terminated.
            std::memset(image.data() + pos, 0, 11);
            std::memcpy(image.data() + pos, replacedName.data(), replacedName.size());
            image[pos + 11] = type;
        }
    }
    writeFile(path, image);
}

TEST(Table, BindingErrorsCarryTheEngineMessages) {
    TempDir dir;
    Table t;
    t.setDatabaseName(dir.path());
    // The same Table object is reused. After a failed open it stays inactive and can be opened
    // again, and both German messages name the declared field.
    writeTableWith(dir.file("ICD10.DBF"), "FACHARZX", 'C');
    EXPECT_EQ(messageOf([&] { t.open(); }), "Das Feld 'FACHARZT' wurde nicht gefunden");
    writeTableWith(dir.file("ICD10.DBF"), "FACHARZT", 'N');
    EXPECT_EQ(messageOf([&] { t.open(); }),
              "Unterschiedliche Typen für Feld 'FACHARZT'; erwartet: String, gefunden: Float");
    EXPECT_FALSE(t.active());
}

TEST(Table, MissingTableNamesTheFile) {
    TempDir dir;
    Table t;
    t.setDatabaseName(dir.path());
    // With no ICD10.DBF in the folder, the error message contains the full path of the file it
    // looked for.
    EXPECT_NE(messageOf([&] { t.open(); }).find(dir.file("ICD10.DBF")), std::string::npos);
}

// One case per kind of damage: each must raise an error naming the file.
struct Damage {
    const char* name;
    std::function<void(std::vector<char>&)> apply;
};

// Each damage is applied to a fresh copy of a good two-record image, which is parsed from memory
// under a made-up path that every error message must contain.
TEST(DbfFile, DamageIsReportedNamingTheFile) {
    DbfWriter writer = thesaurusWriter();
    writer.append(row("A", "A00", "Cholera"));
    writer.append(row("B", "B00", "Herpes"));
    const std::vector<char> good = writer.image();
    const std::vector<Damage> damages{
        {"truncated header", [](std::vector<char>& i) { i.resize(20); }},
        {"truncated records", [](std::vector<char>& i) { i.resize(417 + 192 + 10); }},
        {"record count too large",
         [](std::vector<char>& i) {
             // Sets bytes 4 and 6 of the little-endian record count, giving 3 + 65536 = 65539
             // records where the image holds only 2.
             i[4] = 3;
             i[6] = 1;
         }},
        {"record length too large", [](std::vector<char>& i) { i[11] = 0x40; }},
        {"record length below fields",
         [](std::vector<char>& i) {
             // A record length of 10 is smaller than the sum of the field widths.
             i[10] = 10;
             i[11] = 0;
         }},
        {"header length beyond file", [](std::vector<char>& i) { i[9] = 0x7F; }},
        {"header length too small",
         [](std::vector<char>& i) {
             // A header length of 5 is less than even the fixed 32-byte file header.
             i[8] = 5;
             i[9] = 0;
         }},
        {"terminator missing", [](std::vector<char>& i) { i[416] = 'X'; }},
        {"descriptor past header", [](std::vector<char>& i) { i[8] = static_cast<char>(417 - 20); }},
        {"zero-length field", [](std::vector<char>& i) { i[32 + 16] = 0; }},
        {"foreign version", [](std::vector<char>& i) { i[0] = 0x30; }},
    };
    for (const Damage& d : damages) {
        std::vector<char> image = good;
        d.apply(image);
        // fromImage parses the bytes in memory, so the path serves only for messages.
        const std::string msg = messageOf([&] { DbfFile::fromImage("/x/ICD10.DBF", image); });
        EXPECT_NE(msg.find("/x/ICD10.DBF"), std::string::npos) << d.name << ": " << msg;
    }
    // A missing EOF byte is tolerated: the record count rules.
    std::vector<char> noEof = good;
    noEof.pop_back();
    // With the final 0x1A removed, the image still parses and reports the header's count of 2.
    EXPECT_EQ(DbfFile::fromImage("t", noEof)->recordCount(), 2u);
    // Memo variants are accepted, the memo ignored.
    std::vector<char> memo = good;
    // Byte 0 is changed to a memo variant of the version byte; parsing still succeeds with 2
    // records.
    memo[0] = static_cast<char>(0x8B);
    EXPECT_EQ(DbfFile::fromImage("t", memo)->recordCount(), 2u);
}

TEST(TableAccess, ExclusiveAndSharedConflictInsideTheProcess) {
    TempDir dir;
    writeSmallTable(dir.path());
    Table a, b;
    a.setDatabaseName(dir.path());
    b.setDatabaseName(dir.path());
    // Two shared opens coexist. An exclusive open is then refused with a message naming the file.
    // It succeeds once both shared tables are closed, and from then on a shared open of a is
    // refused.
    a.open();
    b.open();  // two shared opens
    Table x;
    x.setDatabaseName(dir.path());
    x.setExclusive(true);
    EXPECT_NE(messageOf([&] { x.open(); }).find("ICD10.DBF"), std::string::npos);
    a.close();
    b.close();
    x.open();
    EXPECT_THROW(a.open(), DbError);
}

// The child tries to open the table and reports 0 when it could.
int openInChild(const std::string& dir, bool exclusive) {
    // The child tries the open and ends with _exit, which skips atexit handlers, static
    // destructors and stdio flushing. The parent gets 0 for success, 1 for a DbError and -1 if the
    // child did not exit normally.
    const pid_t pid = fork();
    if (pid == 0) {
        Table t;
        t.setDatabaseName(dir);
        t.setExclusive(exclusive);
        try {
            t.open();
        } catch (const DbError&) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TableAccess, LocksConflictBetweenProcesses) {
    TempDir dir;
    writeSmallTable(dir.path());
    {
        // Each table lives in its own block, so it is destroyed before the next block. The last
        // check expects an exclusive open in a child to succeed once both tables are gone.
        Table shared;
        shared.setDatabaseName(dir.path());
        shared.open();
        // Another process may join a shared open but not take an exclusive one. Against an
        // exclusive holder, both kinds of open fail in the child.
        EXPECT_EQ(openInChild(dir.path(), false), 0);
        EXPECT_EQ(openInChild(dir.path(), true), 1);
    }
    {
        Table excl;
        excl.setDatabaseName(dir.path());
        excl.setExclusive(true);
        excl.open();
        EXPECT_EQ(openInChild(dir.path(), false), 1);
        EXPECT_EQ(openInChild(dir.path(), true), 1);
    }
    EXPECT_EQ(openInChild(dir.path(), true), 0);
}

}  // namespace
}  // namespace lexadon

namespace lexadon {
namespace {

// A table object that lives until program exit releases its file after the ordinary statics are
// gone; that must end the process cleanly.
TEST(TableAccess, StaticTableOpenAtExitEndsCleanly) {
    TempDir dir;
    writeSmallTable(dir.path());
    // The child opens a function-local static Table and calls std::exit, so the table is destroyed
    // among the static destructors with its file still open. The parent expects a normal exit with
    // status 0.
    const pid_t pid = fork();
    if (pid == 0) {
        static Table t;
        t.setDatabaseName(dir.path());
        t.open();
        std::exit(0);  // runs the static destructors
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace lexadon

namespace lexadon {
namespace {

TEST(DbfWriter, AFailedWriteSaysWhyInGerman) {
    TempDir dir;
    // The folder fehlt does not exist in the temporary directory, so the write fails. The message
    // must name the path and carry the German not-found reason.
    const std::string msg = messageOf([&] { thesaurusWriter().write(dir.file("fehlt/ICD10.DBF")); });
    EXPECT_NE(msg.find(dir.file("fehlt/ICD10.DBF")), std::string::npos) << msg;
    EXPECT_NE(msg.find("Datei oder Ordner nicht gefunden"), std::string::npos) << msg;
}

}  // namespace
}  // namespace lexadon
