#pragma once

#include <string>

namespace lexadon::bench {

// A folder holding a generated full-size ICD10.DBF (104,097 records, seed 1), made once per
// process and removed at exit. Without an index.
const std::string& fullSizeTableDir();

// Another folder with the same table and its production index (both tags), made once per process.
const std::string& indexedFullSizeTableDir();

// Wall time in seconds of `LC_ALL=C grep -c PATTERN FILE`, the physical limit of a scan.
double grepSeconds(const std::string& pattern, const std::string& file);

}  // namespace lexadon::bench
