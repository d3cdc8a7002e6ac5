/*
 * Reads the group range file into Range entries and works out, per code, which known groups apply,
 * caching each answer. read stops at the first bad line. groupsFor marks members in a flag array
 * indexed like kKnownGroups and joins them in that array's order, so the output does not depend on
 * the order in which ranges or groups were written.
 */
#include "GroupRanges.h"

#include <algorithm>
#include <array>

#include "DbError.h"
#include "IcdCode.h"
#include "ReleaseFile.h"
#include "ThesaurusLayout.h"

namespace lexadon {

namespace {

// The groups of the full-text search's group list, in its order.
constexpr std::array<std::string_view, 14> kKnownGroups{"3",  "4",  "6",  "7",  "8",    "9",    "10",
                                                        "13", "16", "18", "21", "23.1", "23.2", "26"};

// Blank, tab and comma are separators, and a run of them counts as one, so "3, 13" yields two
// words and no empty ones; for the last word find_first_of returns npos, which min clips to the
// line's end.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t,", pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find_first_of(" \t,", start), line.size());
        out.push_back(line.substr(start, end - start));
        pos = end;
    }
    return out;
}

}  // namespace

GroupRanges GroupRanges::read(ReleaseFile& file) {
    GroupRanges result;
    SourceLine line;
    while (file.next(line)) {
        const std::string_view text = trimBlanks(line.text);
        // ReleaseFile::next hands out only lines that hold something besides blanks, so the
        // trimmed text is never empty and front() has a character to look at.
        if (text.front() == '#')
            continue;
        const std::vector<std::string_view> w = words(text);
        const auto fail = [&](const std::string& what) { throw file.lineError(line.number, what); };
        if (w.size() < 3)
            fail("erwartet: erster Kode, letzter Kode, Fachgruppen");
        Range range{std::string(w[0]), std::string(w[1]), {}};
        for (std::size_t i = 0; i < 2; ++i)
            if (!isTableCode(w[i]))
                fail("ungültiger Kode '" + std::string(w[i]) + "'");
        // Plain string order, so FROM "H60" with TO "H59" is refused.
        if (range.from > range.to)
            fail("der Bereich " + range.from + " bis " + range.to + " ist leer");
        for (std::size_t i = 2; i < w.size(); ++i) {
            const auto it = std::find(kKnownGroups.begin(), kKnownGroups.end(), w[i]);
            if (it == kKnownGroups.end())
                fail("unbekannte Fachgruppe '" + std::string(w[i]) +
                     "' (bekannt: 3, 4, 6, 7, 8, 9, 10, 13, 16, 18, 21, 23.1, 23.2, 26)");
            // The index is stored rather than the text, so groupsFor can set flags by position.
            range.groups.push_back(static_cast<std::size_t>(it - kKnownGroups.begin()));
        }
        result.m_ranges.push_back(std::move(range));
    }
    return result;
}

std::string GroupRanges::groupsFor(std::string_view code) const {
    if (code.empty() || m_ranges.empty())
        return {};
    const std::string key(code);
    if (const auto it = m_cache.find(key); it != m_cache.end())
        return it->second;
    std::array<bool, kKnownGroups.size()> member{};
    for (const Range& r : m_ranges)
        if (code >= std::string_view(r.from) && code.substr(0, r.to.size()) <= std::string_view(r.to))
            for (std::size_t g : r.groups)
                member[g] = true;
    std::string value;
    for (std::size_t g = 0; g < kKnownGroups.size(); ++g)
        if (member[g])
            value += "#" + std::string(kKnownGroups[g]) + "#";
    // The width is checked before caching, so a code whose value is too long throws again on every
    // call.
    if (value.size() > fieldWidth(Field::Facharzt))
        throw DbError("Die Fachgruppen des Kodes " + key + " (" + value + ") passen nicht in die " +
                      std::to_string(fieldWidth(Field::Facharzt)) + " Zeichen des Feldes FACHARZT");
    m_cache.emplace(key, value);
    return value;
}

}  // namespace lexadon
