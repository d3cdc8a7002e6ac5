/*
 * Keeps one CodeRestrictions per unmarked code in a hash map. add keeps the first entry for a code
 * and reports a duplicate, and find hands out a pointer to the stored entry.
 */
#include "CodeList.h"

namespace lexadon {

bool CodeList::add(std::string code, CodeRestrictions restrictions) {
    // emplace leaves an existing entry untouched and reports false through second.
    return m_codes.emplace(std::move(code), std::move(restrictions)).second;
}

const CodeRestrictions* CodeList::find(std::string_view code) const {
    const auto it = m_codes.find(std::string(code));
    return it == m_codes.end() ? nullptr : &it->second;
}

}  // namespace lexadon
