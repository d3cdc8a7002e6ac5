#pragma once

#include <string>
#include <string_view>

namespace lexadon {

// The search key of a diagnosis text, as INDEX_FELD stores it and the diagnosis lookup seeks it:
// upper-cased (Windows-1252), blanks, '"', '(', ',', '-', '.' and '[' dropped, K and Z written
// as C, Ä Ö Ü ß written out as AE OE UE SS. Stored and typed keys must come from this one routine.
std::string MakeSearchKey(std::string_view text);

}  // namespace lexadon
