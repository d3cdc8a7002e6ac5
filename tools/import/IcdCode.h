#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexadon {

// A code as the alphabet writes it, split into the code proper and its notation mark: "+" for a
// dagger (primary) code, "*" for a star code, "!" for an additional code, empty for none.
struct MarkedCode {
    std::string code;
    std::string mark;
};

// Whether `code` has the form ICD_KODE stores: a capital letter and two digits, optionally a point
// and one or two digits ("A09", "A01.0", "C79.88").
bool isTableCode(std::string_view code);

// Splits a code with an optional trailing mark; std::nullopt when what is left is no table code.
std::optional<MarkedCode> parseMarkedCode(std::string_view text);

// `text` without leading and trailing blanks.
std::string_view trimBlanks(std::string_view text);

}  // namespace lexadon
