#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "IcdCode.h"

namespace lexadon {

class ReleaseFile;

// The layouts of the alphabetical index that we read, recognised from the first line:
//
//  Alphabet2010  `;`-separated, 8 fields, the last empty (every line ends in `;`):
//                kind; entry number; print flag; primary code; star code; additional code; text;
//  Alphabet      `|`-separated, 8 fields, the current machine-readable alphabet:
//                kind | entry number | print flag | primary code | star code | additional code |
//                second primary code | text
//  AlphaId       `|`-separated, 7 fields: valid (0/1) | Alpha-ID ("I" and digits) | primary code |
//                star code | additional code | second primary code | text
//  AlphaIdSe     as AlphaId with the Orphanet number before the text (8 fields)
//
// Codes carry their mark as the last character ("A01.0+", "G01*", "R65.1!"). Entries of the
// Alpha-ID files that are marked not valid are skipped. Anything else is refused with its line.
enum class AlphabetLayout { Alphabet2010, Alphabet, AlphaId, AlphaIdSe };

const char* layoutName(AlphabetLayout layout);

// One line of the alphabet: its wording and the codes it names, in column order (primary, star,
// additional, second primary). No codes: a reference ("s." / "s.a.") to look elsewhere.
struct AlphabetEntry {
    std::size_t line = 0;
    std::vector<MarkedCode> codes;
    std::string text;  // Windows-1252, blanks around it removed
};

class AlphabetReader {
public:
    explicit AlphabetReader(ReleaseFile& file) : m_file(file) {}

    // The next entry; false at the end. DbError naming file and line for a line we cannot read,
    // or when the file holds no entry at all.
    bool next(AlphabetEntry& entry);

    AlphabetLayout layout() const { return m_layout; }
    // Alpha-ID entries skipped because the file marks them not valid.
    std::size_t skippedInvalid() const { return m_skipped; }

private:
    void detectLayout(const std::vector<std::string_view>& fields, char separator, std::size_t line);

    ReleaseFile& m_file;
    bool m_started = false;
    char m_separator = ';';
    AlphabetLayout m_layout = AlphabetLayout::Alphabet2010;
    std::size_t m_skipped = 0;
    std::size_t m_entries = 0;
};

}  // namespace lexadon
