#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexadon {

// One tag as its tag-table entry and tag header describe it.
struct MdxTagInfo {
    std::size_t slot = 0;  // 1-based entry number in the tag table
    std::string name;
    std::uint32_t headerPage = 0;
    std::uint32_t root = 0;
    std::uint8_t keyFormat = 0;
    char keyType = 'C';
    std::uint16_t keyLength = 0;
    std::uint16_t maxKeys = 0;  // as stored
    std::uint16_t itemLength = 0;
    std::string expression;
};

// The leaf level of one tag in key order, as the B-tree holds it.
struct MdxTagEntries {
    std::vector<std::uint32_t> recnos;
    std::vector<char> keys;  // recnos.size() keys of keyLength bytes, back to back
    unsigned levels = 0;     // 1 when the root is a leaf
    std::size_t nodes = 0;
};

// Reads a dBASE IV multiple index file (layout in mdx_format.md; MdxWriter writes it). The whole
// file is held in memory; every page number, count and length taken from it is checked against
// the file before use, and every fault raises DbError through throwCorrupt naming the file.
// Pages already visited are remembered across all tags, so a loop or a page used twice (by one
// tag or two) is reported instead of being followed.
class MdxReader {
public:
    // Parses and checks the file header, the tag table and the tag headers.
    MdxReader(std::string path, std::vector<char> image);

    // Reads `path`; a missing file raises DbError saying so.
    static MdxReader load(const std::string& path);
    // The bytes of the file at `path`, unchecked; a missing file raises DbError saying so.
    static std::vector<char> readFile(const std::string& path);

    const std::string& path() const { return m_path; }
    const std::vector<char>& image() const { return m_image; }
    std::uint16_t pagesPerBlock() const { return m_pagesPerBlock; }
    std::size_t blockBytes() const { return static_cast<std::size_t>(m_pagesPerBlock) * 512; }
    std::uint32_t pageCount() const { return m_pageCount; }
    // The data-file name the header records (upper case, no extension).
    const std::string& dataName() const { return m_dataName; }
    const std::vector<MdxTagInfo>& tags() const { return m_tags; }

    // Walks the tag's B-tree and returns its leaf entries in stored order. Checks: pages inside the
    // file and not used before, key counts that fit the block, all leaves at one depth, record
    // numbers 1..recordCount each at most once and all of them present. `strict` adds what our
    // writer guarantees but other engines need not: block-aligned pages, zero padding in items,
    // no empty leaf below the root, and each separator equal to the greatest key below it.
    MdxTagEntries readTag(const MdxTagInfo& tag, std::uint32_t recordCount, bool strict);

private:
    [[noreturn]] void corrupt(const std::string& what) const;
    void claimPages(std::uint32_t page, const std::string& owner);

    std::string m_path;
    std::vector<char> m_image;
    std::uint16_t m_pagesPerBlock = 0;
    std::uint32_t m_pageCount = 0;
    std::string m_dataName;
    std::vector<MdxTagInfo> m_tags;
    std::vector<std::uint8_t> m_used;  // per page: already part of a block
};

// The tag's field name when its key expression is exactly one field name (blanks around it
// ignored, compared upper-cased), else empty.
std::string singleFieldOf(std::string_view expression);

}  // namespace lexadon
