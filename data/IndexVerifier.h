#pragma once

#include <string>
#include <vector>

namespace lexadon {

class DbfFile;

// What a check of the table and its production index found.
struct VerifyReport {
    std::vector<std::string> faults;  // German, one per fault found; empty when all is well
    std::vector<std::string> notes;   // what was checked, for the summary
    bool ok() const { return faults.empty(); }
};

// The structural check of the thesaurus table and its production index, stricter than opening:
// the table's layout (the twelve declared fields, header bytes 28 and 31), the index header and
// tag table with its name threads, every tag header, a full walk of every B-tree (leaf detection,
// pages inside the file, aligned and used once, equal leaf depth, separators equal to the
// greatest key below them, zero padding), and every tag holding each record exactly once with
// that record's field bytes as key, in (key, record number) order. Both tags INDEX_FELD and
// ICD_KODE must exist. Never throws for damaged files: damage is a fault in the report.
class IndexVerifier {
public:
    static VerifyReport verifyFiles(const std::string& dbfPath, const std::string& mdxPath);

    // The index part alone, on an index image in memory (fuzzing, tests).
    static VerifyReport verifyIndex(const DbfFile& dbf, const std::string& mdxPath, std::vector<char> image);

private:
    static void checkTable(const DbfFile& dbf, VerifyReport& report);
    static void checkIndex(const DbfFile& dbf, const std::string& mdxPath, std::vector<char> image,
                           VerifyReport& report);
};

}  // namespace lexadon
