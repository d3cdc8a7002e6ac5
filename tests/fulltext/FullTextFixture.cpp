/*
 * Builds the small thesaurus tables for the full-text tests: the fixed 18-entry query fixture,
 * texts of set lengths and generated hit patterns. Each is written through thesaurusWriter as
 * ICD10.DBF into a given folder. Entries hold UTF-8 text, which writeTable converts to
 * Windows-1252. Only text, code, notation and group fields are filled; the rest, the key field
 * included, stay empty.
 */
#include "FullTextFixture.h"

#include "Cp1252.h"
#include "DbfFile.h"
#include "ThesaurusGenerator.h"
#include "ThesaurusLayout.h"

namespace lexadon::test {

namespace {

// Appends a, b, ..., z and then a again after head until the string is length bytes long; a head
// already that long comes back unchanged. Example: filled("Lang69 ", 69) adds 62 letters after the
// 7-byte head.
std::string filled(const std::string& head, std::size_t length) {
    std::string s = head;
    for (char c = 'a'; s.size() < length; c = c == 'z' ? 'a' : static_cast<char>(c + 1))
        s += c;
    return s;
}

}  // namespace

std::string text69() {
    return filled("Lang69 ", 69);
}
std::string text70() {
    return filled("Lang70 ", 70);
}
std::string text120() {
    return filled("Lang120 ", 120);
}

const std::vector<FixtureEntry>& queryFixture() {
    // Built once on the first call and returned by reference, so every test sees the same entries.
    // The trailing numbers are the 1-based physical record numbers that the query cases use.
    static const std::vector<FixtureEntry> entries{
        {"Husten", "R05", "", "#3#"},                                   // 1
        {"Reizhusten, chronisch", "R05", "", "#3##13#"},                // 2
        {"Hustenreiz", "R05", "", ""},                                  // 3
        {"Husten beim Kind", "R05", "", "#4#"},                         // 4
        {"Kind mit Fieber", "R50.9", "", "#4#"},                        // 5
        {"Cholera durch Vibrio cholerae", "A00.0", "", "#13#"},         // 6
        {"Tuberkulöse Meningitis", "G01", "*", "#16#"},                 // 7
        {"Meningitis tuberculosa", "A17.0", "+", "#16#"},               // 8
        {"Sonstige Meningitis", "G01", "", "#16#"},                     // 9
        {"Lungenödem", "J81", "", "#13#"},                              // 10
        {"Ödem, angioneurotisch", "T78.3", "", ""},                     // 11
        {"Oedem der Glottis", "T78.3", "", ""},                         // 12
        {"Essentielle Hypertonie", "I10.00", "", "#13#"},               // 13
        {"Hypertonie, benigne", "I10.90", "", "#3##13#"},               // 14
        {"Diabetes mellitus, Typ 2, mit Koma", "E11.01", "!", "#13#"},  // 15
        {text69(), "C34.1", "", ""},                                    // 16
        {text70(), "C34.2", "A", ""},                                   // 17
        {text120(), "C34.3", "", ""},                                   // 18
    };
    return entries;
}

void writeTable(const std::string& dir, const std::vector<FixtureEntry>& entries) {
    DbfWriter writer = thesaurusWriter();
    for (const FixtureEntry& e : entries) {
        std::vector<std::string> values(kFieldCount);
        // The text must be representable in Windows-1252, since the converted optional is
        // dereferenced directly.
        values[fieldIndex(Field::Text)] = *utf8ToCp1252(e.text);
        values[fieldIndex(Field::IcdKode)] = e.code;
        values[fieldIndex(Field::Notationsk)] = e.notation;
        values[fieldIndex(Field::Facharzt)] = e.groups;
        writer.append(values);
    }
    writer.write(dir + "/ICD10.DBF");
}

// Record i gets the text "Treffer i" or "Eintrag i" and the code X followed by i % 100; for i =
// 325 that is "Treffer 325" and "X25". Numbering from 1 matches the physical record numbers.
std::vector<FixtureEntry> hitPattern(int count, bool (*isHit)(int recordNumber)) {
    std::vector<FixtureEntry> entries;
    for (int i = 1; i <= count; ++i)
        entries.push_back(
            {(isHit(i) ? "Treffer " : "Eintrag ") + std::to_string(i), "X" + std::to_string(i % 100), "", ""});
    return entries;
}

}  // namespace lexadon::test
