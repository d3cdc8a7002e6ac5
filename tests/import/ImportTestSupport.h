#pragma once

#include <array>
#include <string>
#include <vector>

#include "ThesaurusLayout.h"

namespace lexadon::test {

// The twelve fields of one record as read, in declared order.
using Row = std::array<std::string, kFieldCount>;

// Path of a committed import fixture.
std::string fixture(const std::string& name);

// Every record of ICD10.DBF in `dir`, in physical order.
std::vector<Row> readTable(const std::string& dir);

// INDEX_FELD for a wording: its search key, first 15 characters.
std::string keyOf(const std::string& text);

// Writes `text` (bytes as given) to `path`.
void writeText(const std::string& path, const std::string& text);

// Names of the entries of `dir`, sorted.
std::vector<std::string> listDir(const std::string& dir);

}  // namespace lexadon::test
