/*
 * Reads an alphabetical index file into AlphabetEntry values, one line at a time. The first line
 * fixes the separator and layout, and columnsOf maps that layout to field positions for every
 * line. Each line is checked for field count, kind and number, and its codes go through
 * parseMarkedCode in column order. The first bad line throws the ReleaseFile's line error.
 * Alpha-ID entries with validity 0 are counted and skipped.
 */
#include "AlphabetReader.h"

#include <string_view>

#include "DbError.h"
#include "ReleaseFile.h"

namespace lexadon {

namespace {

// Zero-based field positions for one layout; fields is the exact count that every line must have.
struct Columns {
    std::size_t fields;
    std::size_t kind;  // kind of entry, or the validity flag of the Alpha-ID
    std::size_t number;
    std::size_t primary;
    std::size_t star;
    std::size_t additional;
    std::size_t secondPrimary;  // == fields when the layout has none
    std::size_t text;
};

Columns columnsOf(AlphabetLayout layout) {
    switch (layout) {
        case AlphabetLayout::Alphabet2010:
            // Alphabet2010 has no second primary column, so secondPrimary equals fields (8) and
            // next skips it by bound check. Its text is field 6, and field 7 is the empty one
            // after the final ';'.
            return {8, 0, 1, 3, 4, 5, 8, 6};
        case AlphabetLayout::Alphabet:
            return {8, 0, 1, 3, 4, 5, 6, 7};
        case AlphabetLayout::AlphaId:
            return {7, 0, 1, 2, 3, 4, 5, 6};
        case AlphabetLayout::AlphaIdSe:
            // In AlphaIdSe, field 6 lies between the second primary code and the text and is not
            // read.
            return {8, 0, 1, 2, 3, 4, 5, 7};
    }
    // Reached only for a value outside the enum.
    return {};
}

// An empty string counts as not all digits.
bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Needs 'I' followed by at least one digit: "I123" passes, while "I" and "I12a" fail.
bool isAlphaId(std::string_view s) {
    return s.size() > 1 && s[0] == 'I' && allDigits(s.substr(1));
}

// Used only in error messages. Any column that is not primary, star or additional is named as the
// second primary code.
const char* columnName(std::size_t index, const Columns& c) {
    if (index == c.primary)
        return "Primärkode";
    if (index == c.star)
        return "Sternkode";
    if (index == c.additional)
        return "Zusatzkode";
    return "zweiten Primärkode";
}

}  // namespace

const char* layoutName(AlphabetLayout layout) {
    switch (layout) {
        case AlphabetLayout::Alphabet2010:
            return "Alphabet (Ausgabe 2010, ';')";
        case AlphabetLayout::Alphabet:
            return "Alphabet ('|')";
        case AlphabetLayout::AlphaId:
            return "Alpha-ID";
        case AlphabetLayout::AlphaIdSe:
            return "Alpha-ID-SE";
    }
    return "";
}

// With '|', the second field decides between Alpha-ID ('I' and digits) and alphabet (digits), and
// the field count separates AlphaId (7) from AlphaIdSe (8). With ';', the line needs 8 fields with
// a blank last one. Anything else throws. Example: "1|I123|A00.0|||||Cholera" has 7 fields, so it
// is AlphaId.
void AlphabetReader::detectLayout(const std::vector<std::string_view>& fields, char separator, std::size_t line) {
    if (separator == '|') {
        const std::string_view second = fields.size() > 1 ? trimBlanks(fields[1]) : std::string_view{};
        if (isAlphaId(second) && fields.size() == 7) {
            m_layout = AlphabetLayout::AlphaId;
            return;
        }
        if (isAlphaId(second) && fields.size() == 8) {
            m_layout = AlphabetLayout::AlphaIdSe;
            return;
        }
        if (allDigits(second) && fields.size() == 8) {
            m_layout = AlphabetLayout::Alphabet;
            return;
        }
    } else if (fields.size() == 8 && trimBlanks(fields[7]).empty()) {
        m_layout = AlphabetLayout::Alphabet2010;
        return;
    }
    throw m_file.lineError(
        line, "unbekanntes Format des Alphabets (" + std::to_string(fields.size()) +
                  " Felder); gelesen werden das Alphabet 2010 (8 durch ';' getrennte Felder, das letzte leer), "
                  "das aktuelle Alphabet (8 durch '|' getrennte Felder) sowie Alpha-ID (7) und Alpha-ID-SE (8)");
}

// Loops until a line yields an entry, so skipped Alpha-ID lines never end the call. Reaching the
// end having returned no entry throws DbError; skipped lines do not count as entries.
bool AlphabetReader::next(AlphabetEntry& entry) {
    SourceLine line;
    for (;;) {
        if (!m_file.next(line)) {
            if (m_entries == 0)
                throw DbError(m_file.path() + ": das Alphabet enthält keinen Eintrag");
            return false;
        }
        if (!m_started) {
            // The separator is '|' when the first line contains one anywhere, and ';' otherwise.
            m_separator = line.text.find('|') != std::string::npos ? '|' : ';';
            // The first line is only used for detection here. It falls through and is read below
            // as an ordinary entry.
            detectLayout(splitFields(line.text, m_separator), m_separator, line.number);
            m_started = true;
        }
        const std::vector<std::string_view> fields = splitFields(line.text, m_separator);
        const Columns c = columnsOf(m_layout);
        const auto fail = [&](const std::string& what) { throw m_file.lineError(line.number, what); };
        // The count is checked first, so the indexing into fields below stays in range.
        if (fields.size() != c.fields)
            fail(std::to_string(fields.size()) + " Felder statt " + std::to_string(c.fields) + " wie im Format " +
                 layoutName(m_layout));
        if (m_layout == AlphabetLayout::Alphabet2010 && !trimBlanks(fields[7]).empty())
            fail("Text nach dem letzten ';'");

        // For Alpha-ID layouts this column is the validity flag, which must be exactly "0" or "1".
        const std::string_view kind = trimBlanks(fields[c.kind]);
        const std::string_view number = trimBlanks(fields[c.number]);
        const bool alphaId = m_layout == AlphabetLayout::AlphaId || m_layout == AlphabetLayout::AlphaIdSe;
        if (alphaId) {
            if (kind != "0" && kind != "1")
                fail("ungültige Gültigkeit '" + std::string(kind) + "' (erwartet 0 oder 1)");
            if (!isAlphaId(number))
                fail("ungültige Alpha-ID '" + std::string(number) + "'");
        } else {
            if (!allDigits(kind))
                fail("ungültige Art des Eintrags '" + std::string(kind) + "'");
            if (!allDigits(number))
                fail("ungültige Nummer des Eintrags '" + std::string(number) + "'");
        }

        // Entries withdrawn from the Alpha-ID keep their number but are no longer part of the index.
        if (alphaId && kind == "0") {
            ++m_skipped;
            continue;
        }

        entry.line = line.number;
        entry.codes.clear();
        // Codes are kept in column order: primary, star, additional, second primary. Empty columns
        // are skipped, so an entry can end up with no codes.
        for (std::size_t col : {c.primary, c.star, c.additional, c.secondPrimary}) {
            // This skips the secondPrimary position that lies past the fields in Alphabet2010.
            if (col >= fields.size())
                continue;
            const std::string_view raw = trimBlanks(fields[col]);
            if (raw.empty())
                continue;
            std::optional<MarkedCode> code = parseMarkedCode(raw);
            if (!code)
                fail("ungültiger Kode '" + std::string(raw) + "' in der Spalte " + columnName(col, c));
            entry.codes.push_back(std::move(*code));
        }
        entry.text = std::string(trimBlanks(fields[c.text]));
        if (entry.text.empty())
            fail("der Eintrag hat keinen Text");
        // Only returned entries are counted, and this count drives the "no entry" error at the
        // end.
        ++m_entries;
        return true;
    }
}

}  // namespace lexadon
