#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexadon {

class DbfFile;
class TagOrder;

// The production index of a table (<table>.MDX, dBASE IV multiple index): its tags, each loaded
// into a TagOrder at open. Writes through post keep the orders right in memory; flush() writes
// the whole file anew (beside it, then renamed into place) when anything changed. The file
// layout is described in mdx_format.md; MdxReader reads it and MdxWriter writes it.
class MdxIndex {
public:
    // Opens and checks `mdxPath`, which must belong to `dbf`. Raises DbError naming the file when
    // it is missing, foreign or damaged.
    static std::unique_ptr<MdxIndex> open(const std::string& mdxPath, const DbfFile& dbf);
    // The same for an index file already in memory (fuzzing, tests); flush() would write `mdxPath`.
    static std::unique_ptr<MdxIndex> fromImage(const std::string& mdxPath, std::vector<char> image, const DbfFile& dbf);
    ~MdxIndex();
    MdxIndex(const MdxIndex&) = delete;
    MdxIndex& operator=(const MdxIndex&) = delete;

    // The tag of that name, or nullptr.
    const TagOrder* tag(std::string_view name) const;
    std::vector<std::string> tagNames() const;

    // Record `recno` of `dbf` was rewritten: moves its entries in every tag whose key changed.
    void recordWritten(std::uint32_t recno, const DbfFile& dbf);

    // Writes the index file when recordWritten changed a tag.
    void flush(const DbfFile& dbf);

    // Adds the tag `tagName` on the field of that name of the table file `dbf` (opened writable
    // and locked by the caller) over all its records; creates the index file with the first tag,
    // sets header byte 28 and the field's descriptor byte 31.
    static void addTag(DbfFile& dbf, const std::string& mdxPath, std::string_view tagName);

private:
    MdxIndex();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace lexadon
