#pragma once

#include <string>
#include <string_view>

namespace lexadon {

// The status-bar text naming the ICD-10 chapter of a code (Windows-1252): chosen by the first
// character, and for D and H by the two digits after it. An unknown first character gives " ".
std::string chapterLine(std::string_view icdCode);

}  // namespace lexadon
