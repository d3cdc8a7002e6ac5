#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexadon {

class TagOrder;

// One tag to write: its name, its key expression (a field name) and its entries in key order.
struct MdxTagSource {
    std::string name;
    std::string expression;
    const TagOrder* order = nullptr;
};

// Builds a complete dBASE IV multiple index file (layout in mdx_format.md; MdxReader reads it)
// for the data file `dataName` (upper case, no extension): blocks of `pagesPerBlock` pages (the
// engine writes 2, i.e. 1024 bytes), the tags in the given order in the tag table with their name
// threads, each tag a B-tree bulk-loaded from its order with evenly filled nodes (leaves first,
// then each branch level, the root last).
std::vector<char> buildMdxImage(const std::string& dataName, const std::vector<MdxTagSource>& tags,
                                std::uint16_t pagesPerBlock = 2);

// Sets the three name threads (left, right, parent) of the first `count` entries of a tag table:
// a binary search tree on the names in which entry 1 is the root and each later entry hangs below
// the entry it would be found under.
void threadTagTable(char* table, std::size_t count);

}  // namespace lexadon
