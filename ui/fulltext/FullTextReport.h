#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexadon {

// The texts a full-text scan writes: hit lines, closing lines and window captions, all in
// Windows-1252 and laid out for a fixed-pitch font.

// How a scan ended, in the order in which the closing line is chosen.
enum class ScanOutcome {
    MaxHits,    // the hit limit was reached
    Cancelled,  // stopped by the user (Esc in the hit list or closing the window)
    Completed,  // the end of the table was reached
};

inline constexpr std::int32_t kMaxHits = 300;

// The number of entries the progress caption names, whatever the table holds.
inline constexpr std::string_view kNominalTotal = "104097";

// The caption the window shows before its first scan.
inline constexpr std::string_view kWindowCaption = "Volltextsuche";

// Appends the line or lines of one hit to `first` and `last`. A TEXT of up to 69 characters gives
// only `last`; a longer one fills `first` with its characters 1 to 69 and 8 blanks (77
// characters) and continues in `last` from character 70, at most 60 characters. `last` always
// has 78 characters: the text part padded to 70, ICD_KODE padded to 77, then NOTATIONSK or a
// blank. Both strings are cleared first; returns true when `first` is used.
bool formatHit(std::string_view text, std::string_view code, std::string_view notation, std::string& first,
               std::string& last);

std::string_view closingLine(ScanOutcome outcome);

// "Volltextsuche - Eintrag <n>/104097  -  Treffer: <hits>"
void formatProgressCaption(std::int32_t recordNumber, std::int32_t hits, std::string& out);
// "Volltextsuche: \"<query>\"  -  Treffer: <hits>", the query already upper-cased.
std::string finalCaption(std::string_view upperQuery, std::int32_t hits);

}  // namespace lexadon
