#pragma once

#include <string>

namespace lexadon {

class Table;

// The fields of one thesaurus record that its detail report reads, as the table delivers them
// (Windows-1252, trailing blanks removed, all blanks empty).
struct DetailFields {
    std::string icdKode;
    std::string text;
    std::string geschlecht;
    std::string untAlter;
    std::string obeAlter;
    std::string altersfehl;
    std::string krankhSel;
    std::string ifsgMelde;
    std::string notationsk;
};

// The detail report of a record (Windows-1252): the code line, the text line, an empty line, then
// the sex, age, rarity and reporting sections and the notation explanation, each only when its
// field says so. Lines end with a carriage return alone; a tab separates label and value.
std::string buildDetailReport(const DetailFields& fields);

// The fields of the current record of `table`; all empty when the table is closed or empty.
DetailFields detailFields(const Table& table);

}  // namespace lexadon
