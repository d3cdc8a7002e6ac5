#include "MdxIndex.h"

#include "DbError.h"
#include "TagOrder.h"

namespace lexadon {

// Placeholder until the index reader and writer land: a table with a production index cannot be
// opened yet.
struct MdxIndex::Impl {};

MdxIndex::MdxIndex() : m_impl(std::make_unique<Impl>()) {}
MdxIndex::~MdxIndex() = default;

std::unique_ptr<MdxIndex> MdxIndex::open(const std::string& mdxPath, const DbfFile&) {
    throw DbError("Die Indexdatei '" + mdxPath + "' kann noch nicht gelesen werden");
}

const TagOrder* MdxIndex::tag(std::string_view) const {
    return nullptr;
}
std::vector<std::string> MdxIndex::tagNames() const {
    return {};
}
void MdxIndex::recordWritten(std::uint32_t, const DbfFile&) {}
void MdxIndex::flush(const DbfFile&) {}
void MdxIndex::addTag(DbfFile&, const std::string& mdxPath, std::string_view) {
    throw DbError("Die Indexdatei '" + mdxPath + "' kann noch nicht geschrieben werden");
}

}  // namespace lexadon
