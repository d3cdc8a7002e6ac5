/*
 * Checks and splits code strings by fixed character positions, and trims blanks for the readers of
 * release lines.
 */
#include "IcdCode.h"

namespace lexadon {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool isTableCode(std::string_view code) {
    // Only lengths 3, 5 and 6 pass, so a bare point as in "A01." is refused here.
    if (code.size() != 3 && code.size() != 5 && code.size() != 6)
        return false;
    if (code[0] < 'A' || code[0] > 'Z' || !isDigit(code[1]) || !isDigit(code[2]))
        return false;
    if (code.size() == 3)
        return true;
    if (code[3] != '.')
        return false;
    for (std::size_t i = 4; i < code.size(); ++i)
        if (!isDigit(code[i]))
            return false;
    return true;
}

std::optional<MarkedCode> parseMarkedCode(std::string_view text) {
    text = trimBlanks(text);
    MarkedCode result;
    // Only one mark, directly after the code, is split off; a blank between code and mark leaves a
    // trailing blank that isTableCode refuses.
    if (!text.empty() && (text.back() == '+' || text.back() == '*' || text.back() == '!')) {
        result.mark = std::string(1, text.back());
        text.remove_suffix(1);
    }
    if (!isTableCode(text))
        return std::nullopt;
    result.code = std::string(text);
    return result;
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace lexadon
