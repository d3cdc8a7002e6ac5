#pragma once

#include <functional>
#include <string_view>

namespace lexadon {

class Table;

// What the program tells the user when the reorganisation cannot run or fails, before it ends.
inline constexpr std::string_view kReorganisationFatalMessage =
    "Schwerwiegender Datenbankfehler aufgetreten. Bitte Programm neu installieren.";

// What the reorganisation needs from the windows around it. Texts are Windows-1252.
struct ReorganisationHooks {
    // The progress notice: caption, text and bar position 0..100, repainted at once.
    std::function<void(std::string_view caption, std::string_view text, int position)> showNotice;
    // One turn of the message loop: once per record and once before each tag is built.
    std::function<void()> processMessages;
};

// The engine side of the data reorganisation on the browsing table object `table` (database name
// already set): notice ("Reorganisieren", "ICD10-Programm", 0); index name emptied, table closed,
// exclusive switched on; the production index reset; every record's INDEX_FELD rewritten with the
// search key of its TEXT in physical order, with the notices at the counts 10000 … 80000; the
// tags INDEX_FELD and ICD_KODE added (notices 75 and 85); notice 95; the table left closed,
// inactive, exclusive and without index name. Any failure is raised to the caller; records
// already posted keep their new keys.
void reorganiseThesaurus(Table& table, const ReorganisationHooks& hooks);

}  // namespace lexadon
