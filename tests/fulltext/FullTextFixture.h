#pragma once

#include <string>
#include <vector>

namespace lexadon::test {

// Small thesaurus tables for the full-text search, written as ICD10.DBF into a folder.

struct FixtureEntry {
    std::string text;  // UTF-8, converted to Windows-1252 when written
    std::string code;
    std::string notation;
    std::string groups;  // FACHARZT
};

// The entries of the query fixture, in physical order.
const std::vector<FixtureEntry>& queryFixture();

// Texts of exactly 69, 70 and 120 characters in the query fixture, found by LANG69, LANG70 and
// LANG120.
std::string text69();
std::string text70();
std::string text120();

void writeTable(const std::string& dir, const std::vector<FixtureEntry>& entries);

// `count` entries, each a hit for TREFFER when `isHit(recordNumber)` says so (numbers from 1).
std::vector<FixtureEntry> hitPattern(int count, bool (*isHit)(int recordNumber));

}  // namespace lexadon::test
