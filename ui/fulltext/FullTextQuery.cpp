/*
 * Turns a typed query and a group list index into what a scan tests: the constructor upper-cases
 * the query once, cuts that copy into four terms, and takes the group token from a fixed table.
 */
#include "FullTextQuery.h"

#include <algorithm>

#include "Cp1252.h"

namespace lexadon {

namespace {

// Blanks and control characters, which a term loses at both ends.
bool isTrimmed(char c) {
    // Compared unsigned so that Windows-1252 letters above 0x7F, negative as a plain char, are
    // kept.
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && isTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isTrimmed(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// FACHARZT tokens in the order of the specialist-group list; index 0 is "all groups".
constexpr std::array<std::string_view, FullTextQuery::kGroupCount> kGroupTokens{
    "", "#3#", "#4#", "#6#", "#7#", "#8#", "#9#", "#10#", "#13#", "#16#", "#18#", "#21#", "#23.1#", "#23.2#", "#26#",
};

}  // namespace

FullTextQuery::FullTextQuery(std::string_view query, int groupIndex)
    : m_upper(upperCp1252(query)), m_terms(splitTerms(m_upper)), m_group(groupTokenFor(groupIndex)) {}

bool FullTextQuery::matchesNothing() const {
    // An empty query, "A++B" and a trailing '+' each give an empty term.
    return std::any_of(m_terms.begin(), m_terms.end(), [](const std::string& t) { return t.empty(); });
}

std::array<std::string, FullTextQuery::kTermCount> FullTextQuery::splitTerms(std::string_view upper) {
    std::array<std::string, kTermCount> terms{" ", " ", " ", " "};
    if (upper.find('+') == std::string_view::npos) {
        terms[0] = std::string(upper);
        return terms;
    }
    std::string_view rest = upper;
    for (std::size_t i = 0; i < kTermCount; ++i) {
        const std::size_t plus = rest.find('+');
        if (plus == std::string_view::npos) {
            terms[i] = trimmed(rest);
            break;
        }
        terms[i] = trimmed(rest.substr(0, plus));
        // Example: "A + B" cuts at index 2, so terms[0] is "A" and rest is " B"; no '+' remains,
        // so terms[1] becomes "B" and the last two stay blank.
        rest = rest.substr(plus + 1, kRestLimit);
    }
    return terms;
}

std::string_view FullTextQuery::groupTokenFor(int groupIndex) {
    if (groupIndex < 0 || groupIndex >= kGroupCount)
        return {};
    return kGroupTokens[static_cast<std::size_t>(groupIndex)];
}

}  // namespace lexadon
