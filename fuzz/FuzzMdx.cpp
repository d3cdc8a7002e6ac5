// Fuzz target: the index reader on arbitrary bytes as the production index of a fixed 300-record
// table; every tag that loads is walked and sought, and the verifier's stricter walk runs too.
#include <cstdint>
#include <memory>
#include <vector>

#include "DbError.h"
#include "DbfFile.h"
#include "IndexVerifier.h"
#include "MdxIndex.h"
#include "TagOrder.h"
#include "ThesaurusGenerator.h"

namespace {

const lexadon::DbfFile& table() {
    static const std::unique_ptr<lexadon::DbfFile> dbf = [] {
        lexadon::DbfWriter writer = lexadon::thesaurusWriter();
        for (const auto& row : lexadon::generateThesaurus({300, 2}))
            writer.append(row);
        return lexadon::DbfFile::fromImage("ICD10.DBF", writer.image());
    }();
    return *dbf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> image(data, data + size);
    try {
        auto index = lexadon::MdxIndex::fromImage("ICD10.MDX", image, table());
        std::size_t total = 0;
        for (const std::string& name : index->tagNames()) {
            const lexadon::TagOrder* order = index->tag(name);
            for (std::size_t row = 0; row < order->size(); ++row)
                total += order->recNo(row) + order->key(row).size() + order->rowOf(order->recNo(row));
            total += order->seek("") + order->seek("M") + order->seek("\xFF\xFF");
        }
        (void)total;
    } catch (const lexadon::DbError&) {
        // Refusing damaged input is the expected outcome.
    }
    const lexadon::VerifyReport report = lexadon::IndexVerifier::verifyIndex(table(), "ICD10.MDX", image);
    (void)report;
    return 0;
}
