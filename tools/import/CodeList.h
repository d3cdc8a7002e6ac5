#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lexadon {

// What the code list says about one code, already in the form of the table's fields.
struct CodeRestrictions {
    std::string geschlecht;  // "MM", "MK", "WM", "WK" or empty
    std::string untAlter;    // "T000".."J124" or empty
    std::string obeAlter;
    std::string altersfehl;  // "M", "K" or empty
    std::string krankhSel;   // "J" or "N"
    std::string ifsgMelde;   // "J" or "N"
    std::string icdIfsgB11;  // the laboratory flag, "J" or "N"
};

// The codes of one edition of the systematic code list, by code without marks ("A00", "A01.0").
class CodeList {
public:
    // `fields` is the field count of the layout the list was read from (27 or 28).
    explicit CodeList(std::size_t fields = 0) : m_fields(fields) {}

    // False when the code is there already.
    bool add(std::string code, CodeRestrictions restrictions);
    // The entry of `code`, or nullptr when the list does not know it.
    const CodeRestrictions* find(std::string_view code) const;

    std::size_t size() const { return m_codes.size(); }
    std::size_t fields() const { return m_fields; }

private:
    std::size_t m_fields;
    std::unordered_map<std::string, CodeRestrictions> m_codes;
};

}  // namespace lexadon
