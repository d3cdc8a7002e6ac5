#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lexadon {

// What a full-text search looks for: up to four terms that every hit must contain in its test
// line, and the specialist-group token its FACHARZT field must contain.
//
// The query is upper-cased first. A query without "+" is a single term, kept whole with its
// blanks. Otherwise every "+" cuts the query; each piece, stripped of blanks and control
// characters at both ends, is the next term, and pieces after the fourth are dropped. After each
// cut only the first 60 characters of the remainder are kept (the edit holds no more than that,
// so a typed query is never shortened). A term that no piece fills is one blank, which every test
// line contains; a piece that is empty after stripping is an empty term, which matches nothing.
class FullTextQuery {
public:
    static constexpr std::size_t kTermCount = 4;
    static constexpr std::size_t kRestLimit = 60;
    // Group list indexes run from 0 to kGroupCount - 1; -1 means no entry selected.
    static constexpr int kGroupCount = 15;

    FullTextQuery(std::string_view query, int groupIndex);

    const std::string& upperQuery() const { return m_upper; }
    const std::array<std::string, kTermCount>& terms() const { return m_terms; }
    // Empty when the search is not limited to one specialist group.
    std::string_view groupToken() const { return m_group; }

    // True when some term is empty, so no record can be a hit.
    bool matchesNothing() const;

    // The terms of an already upper-cased query.
    static std::array<std::string, kTermCount> splitTerms(std::string_view upper);
    // The FACHARZT token of a group list index; empty for -1 (none), 0 (all groups) and any index
    // outside the list.
    static std::string_view groupTokenFor(int groupIndex);

private:
    std::string m_upper;
    std::array<std::string, kTermCount> m_terms;
    std::string_view m_group;
};

}  // namespace lexadon
