// Fuzz target: the table-file reader on arbitrary bytes, then every field of every record.
#include <cstdint>
#include <vector>

#include "DbError.h"
#include "DbfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto dbf = lexadon::DbfFile::fromImage("fuzz.dbf", std::vector<char>(data, data + size));
        std::size_t total = 0;
        const auto fields = static_cast<int>(dbf->fields().size());
        for (std::uint32_t r = 1; r <= dbf->recordCount(); ++r)
            for (int f = 0; f < fields; ++f)
                total += dbf->value(r, f).size();
        (void)total;
    } catch (const lexadon::DbError&) {
        // Refusing damaged input is the expected outcome.
    }
    return 0;
}
