#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lexadon {

// The conversion error of LenientStrToInt; its message is the user's.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const std::string& message) : std::runtime_error(message) {}
};

// True when the text is empty or holds only blanks (0x20); a tab is not a blank.
bool IsBlank(std::string_view text);

// A string of `count` blanks; empty for 0 or less.
std::string Spaces(std::int32_t count);

// Reads a leading, optionally negative whole number, skipping blanks and '+' wherever they stand:
// "- 7" → -7, "12A3" → 12, "--7" → 0, "" → 0. Raises ConvertError("'<digits>' ist kein gültiger
// Integerwert") when the digits collected lie outside the 32-bit range.
std::int32_t LenientStrToInt(std::string_view text);

// Clears header bytes 28 (production-index flag) and 29 (language driver) of <baseName>.DBF and
// then deletes <baseName>.MDX. Does nothing when the .DBF does not exist. Raises DbError when
// the table file cannot be opened or written; a failure to delete the index is ignored.
void ResetProductionIndex(const std::string& baseName);

// Deletes a file if it exists: true when it is absent or was deleted, false when a step failed.
bool DeleteFileIfPresent(const std::string& fileName);

}  // namespace lexadon
