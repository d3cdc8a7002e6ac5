#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexadon {

class DbfWriter;

// A deterministic synthetic thesaurus of realistic shape for benchmarks and scale tests: German
// wordings with umlauts, ß, brackets, commas and hyphens, repeated wordings under other codes,
// codes of 3 to 6 characters in every chapter, every notation mark and restriction kind, and
// INDEX_FELD filled with the search key of each text. The same (records, seed) always gives the
// same table, on every platform.
struct GeneratorOptions {
    std::uint32_t records = 104097;
    std::uint32_t seed = 1;
};

// The twelve values of each record in declared field order (Windows-1252).
std::vector<std::vector<std::string>> generateThesaurus(const GeneratorOptions& options);

// A writer with the twelve thesaurus columns in declared order.
DbfWriter thesaurusWriter();

// Writes a generated table to `path` (ICD10.DBF, no index).
void writeGeneratedThesaurus(const std::string& path, const GeneratorOptions& options);

}  // namespace lexadon
