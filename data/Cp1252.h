#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexadon {

// Text in the data layer is Windows-1252 bytes. These are the only conversions to and from
// Unicode (UTF-8); the windows and the command-line tool both go through them.

// Upper-cases like the Windows ANSI upper-casing of code page 1252: a-z, the accented small
// letters 0xE0-0xFE except the division sign 0xF7, and š œ ž ÿ. ß and µ have no capital and stay.
char upperCp1252(char c);
std::string upperCp1252(std::string_view text);

// Every byte maps to one code point (the five unassigned bytes to the C1 control of that value).
std::string cp1252ToUtf8(std::string_view text);

// Converts UTF-8 to Windows-1252; std::nullopt when the text is not valid UTF-8 or holds a
// character that Windows-1252 cannot represent.
std::optional<std::string> utf8ToCp1252(std::string_view text);

// The Windows-1252 byte of one Unicode code point, or std::nullopt.
std::optional<char> cp1252FromCodePoint(char32_t cp);
char32_t cp1252ToCodePoint(char c);

}  // namespace lexadon
