/*
 * Builds the three raw inputs of ChmContextMap::parse in memory, ivb, strings and system, and
 * checks the context map and resolveArchivePath. u32 writes little-endian 32-bit numbers, record
 * writes one system record, and zeroTerminated builds a string block whose offsets the ivb entries
 * point into. The tests cover matching stored names against archive files, mapping numbers with
 * fallback to the default topic, and damaged input that must be read only as far as it is intact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChmContextMap.h"

namespace lexadon {
namespace {

// Low byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
std::string u32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24)};
}

// A /#SYSTEM record: code, length, the text with its terminating zero.
std::string record(std::uint16_t code, const std::string& text) {
    // The length counts the terminating zero: "Hilfe" gives 6.
    const std::size_t length = text.size() + 1;
    return std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8), static_cast<char>(length & 0xFF),
                       static_cast<char>(length >> 8)} +
           text + '\0';
}

std::string zeroTerminated(std::initializer_list<std::string> texts) {
    // With the texts used below, the first string starts at offset 1 and the second at 1 + 23 + 1
    // = 25, the offsets the ivb entries use.
    std::string bytes(1, '\0');  // offset 0: the empty string
    for (const std::string& text : texts)
        bytes += text + '\0';
    return bytes;
}

// Holds a stylesheet, a folder entry and pages, so resolution must skip non-page entries.
const std::vector<std::string> kFiles = {"/hilfe.css",    "/topics/", "/topics/a.htm",
                                         "/topics/b.htm", "/a.htm",   "/bilder/logo.png"};

struct PathCase {
    const char* stored;
    const char* expected;
};

class ResolveArchivePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResolveArchivePathTest, FindsTheFileTheNameMeans) {
    EXPECT_EQ(resolveArchivePath(GetParam().stored, kFiles), GetParam().expected);
}

// Separators and case are ignored, and prefixes before "::" are dropped. A fragment is kept. A
// stored build path resolves to the longest archive path it ends with, but only at a separator, so
// "xa.htm" and an unknown page give "".
INSTANTIATE_TEST_SUITE_P(
    Names, ResolveArchivePathTest,
    ::testing::Values(PathCase{"topics/a.htm", "/topics/a.htm"}, PathCase{"/topics/a.htm", "/topics/a.htm"},
                      PathCase{"topics\\b.htm", "/topics/b.htm"}, PathCase{"TOPICS/A.HTM", "/topics/a.htm"},
                      // the help compiler's absolute build path: the longest file path it ends with wins
                      PathCase{"/home/dev/build/help/chm/topics/a.htm", "/topics/a.htm"},
                      PathCase{"C:\\Hilfe\\Quellen\\topics\\b.htm", "/topics/b.htm"},
                      PathCase{"ICD10.CHM::/topics/b.htm", "/topics/b.htm"}, PathCase{"a.htm#oben", "/a.htm#oben"},
                      PathCase{"/x/y/a.htm", "/a.htm"}, PathCase{"topics/c.htm", ""}, PathCase{"", ""},
                      PathCase{"/", ""}, PathCase{"xa.htm", ""}));

TEST(ChmContextMapTest, MapsContextsAndFallsBackToTheDefaultTopic) {
    const std::string strings = zeroTerminated({"/build/chm/topics/a.htm", "topics\\b.htm"});
    // The leading 24 is the byte length of three entries of 8 bytes: 1000 to offset 1, 2000 to
    // offset 25, and 77 to offset 200, past the string block.
    const std::string ivb = u32(24) + u32(1000) + u32(1) + u32(2000) + u32(25) + u32(77) + u32(200);  // 200: no string
    // A four-byte header precedes the records; code 2 holds the default topic and code 3 the
    // title, while code 4 is ignored.
    const std::string system = u32(3) + record(4, "ignored") + record(2, "topics\\b.htm") + record(3, "Hilfe");
    const ChmContextMap map = ChmContextMap::parse(ivb, strings, system);

    EXPECT_EQ(map.storedTopic(1000), "/build/chm/topics/a.htm");
    EXPECT_EQ(map.topicPath(1000, kFiles), "/topics/a.htm");
    EXPECT_EQ(map.topicPath(2000, kFiles), "/topics/b.htm");
    EXPECT_EQ(map.title(), "Hilfe");
    // Unknown numbers, and 77 whose string offset is invalid, fall back to the default topic.
    for (const std::int32_t unknown : {0, 77, 4711, -1})
        EXPECT_EQ(map.topicPath(unknown, kFiles), "/topics/b.htm");
}

TEST(ChmContextMapTest, WithoutAUsableDefaultTopicTheFirstPageIsShown) {
    // The default "fehlt.htm" is not in the archive, so the first page entry, /topics/a.htm, is
    // used, skipping the stylesheet and the folder; without any page the result is empty.
    const ChmContextMap map = ChmContextMap::parse("", "", u32(3) + record(2, "fehlt.htm"));
    EXPECT_EQ(map.topicPath(1, kFiles), "/topics/a.htm");
    EXPECT_EQ(map.topicPath(1, {"/hilfe.css"}), "");
}

struct Damage {
    const char* name;
    std::string ivb;
    std::string strings;
    std::string system;
    const char* topicOfOne;    // what context 1 is mapped to
    const char* defaultTopic;  // as stored
};

class DamagedMapTest : public ::testing::TestWithParam<Damage> {};

// Each kind of damage keeps what can be read and drops the rest, without reading past the data.
TEST_P(DamagedMapTest, KeepsWhatIsReadable) {
    const Damage& d = GetParam();
    const ChmContextMap map = ChmContextMap::parse(d.ivb, d.strings, d.system);
    EXPECT_EQ(map.storedTopic(1), d.topicOfOne);
    EXPECT_EQ(map.storedDefaultTopic(), d.defaultTopic);
}

const std::string kStrings = zeroTerminated({"topics/a.htm"});

// Length 800 still yields the one whole entry; a half entry, a length under one entry, a bad
// offset or a cut length yield nothing; a string without terminator is read to the end of the
// data; a system record longer than its data keeps the bytes present.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedMapTest,
    ::testing::Values(
        Damage{"LengthBeyondData", u32(800) + u32(1) + u32(1), kStrings, "", "topics/a.htm", ""},
        Damage{"HalfAnEntry", u32(16) + u32(2) + u32(1) + u32(1), kStrings, "", "", ""},
        Damage{"ShortLength", u32(2) + u32(1) + u32(1), kStrings, "", "", ""},
        Damage{"OffsetBeyondStrings", u32(8) + u32(1) + u32(0xFFFFFFF0), kStrings, "", "", ""},
        Damage{"UnterminatedString", u32(8) + u32(1) + u32(1), std::string("\0topics/a.h", 11), "", "topics/a.h", ""},
        Damage{"TruncatedLength", std::string("\x08\x00", 2), kStrings, "", "", ""},
        Damage{"SystemRecordBeyondData", "", "", u32(3) + std::string("\x02\x00\xFF\xFFtopics", 10), "", "topics"},
        Damage{"SystemHeaderOnly", "", "", std::string("\x03\x00", 2), "", ""}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lexadon
