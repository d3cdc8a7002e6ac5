#pragma once

#include <string>
#include <vector>

namespace lexadon {

// Reads the whole regular file behind `fd` into memory (the readers work on such images, so that
// every access is a bounds-checked slice). `path` names the file in errors. A file that shrinks
// while it is read gives what was there.
std::vector<char> readWholeFile(int fd, const std::string& path);

// The upper-cased base name of a table file without folder and extension ("ICD10" for
// "/data/icd10.dbf"), as the production index records the table it belongs to.
std::string tableBaseName(const std::string& path);

}  // namespace lexadon
