/*
 * Reads a ';'-separated systematic code list into a CodeList keyed by code. The first line's field
 * count picks k2011 (27) or kCurrent (28), and every later line must match it. Per line, a
 * LineParser reads the trimmed fields and restrictionsOf turns the sex, age and flag columns into
 * the table's field values. Any bad value, wrong count or duplicate code throws the file's line
 * error.
 */
#include "CodeListReader.h"

#include <string_view>
#include <vector>

#include "DbError.h"
#include "IcdCode.h"
#include "ReleaseFile.h"

namespace lexadon {

namespace {

// Positions (0-based) of the fields we take, in the two layouts.
struct Layout {
    std::size_t fields;
    std::size_t code;
    std::size_t sex;
    std::size_t sexError;
    std::size_t lowerAge;
    std::size_t upperAge;
    std::size_t ageError;
    std::size_t rare;
    std::size_t ifsgReport;
    std::size_t ifsgLab;
};

// Both layouts take the code from field 6, and the other columns shift; for example, sex is at 16
// in one layout and 19 in the other.
constexpr Layout k2011{27, 6, 16, 17, 19, 21, 22, 23, 25, 26};
constexpr Layout kCurrent{28, 6, 19, 20, 21, 22, 23, 24, 26, 27};

struct Age {
    std::string value;  // "T028", "J124"; empty for none
    int days = 0;       // for comparing the two limits
};

// Holds references to the file, the line and the split fields, so it may only be used while the
// current loop iteration's line and fields live.
class LineParser {
public:
    LineParser(const ReleaseFile& file, const SourceLine& line, const std::vector<std::string_view>& fields)
        : m_file(file), m_line(line), m_fields(fields) {}

    [[noreturn]] void fail(const std::string& what) const { throw m_file.lineError(m_line.number, what); }

    // Does no bounds check; the caller has already matched the field count to the layout.
    std::string_view field(std::size_t i) const { return trimBlanks(m_fields[i]); }

    // A field that must be one of the letters in `allowed`.
    char oneOf(std::size_t i, std::string_view allowed, const char* name) const {
        const std::string_view v = field(i);
        // For allowed "9MW", a wrong value reports "erwartet 9, M, W".
        if (v.size() != 1 || allowed.find(v[0]) == std::string_view::npos) {
            std::string expected;
            for (char c : allowed)
                expected += expected.empty() ? std::string(1, c) : std::string(", ") + c;
            fail("ungültiger Wert '" + std::string(v) + "' für " + name + " (erwartet " + expected + ")");
        }
        return v[0];
    }

    // "9999" means no limit and gives an empty Age. Otherwise the value is t/T with t000..t365
    // days or j/J with j000..j124 years, stored in upper case. Example: "j018" gives "J018" and
    // 18*365 = 6570 days.
    Age age(std::size_t i, const char* name) const {
        const std::string_view v = field(i);
        if (v == "9999")
            return {};
        const bool wellFormed = v.size() == 4 && (v[0] == 't' || v[0] == 'j' || v[0] == 'T' || v[0] == 'J') &&
                                v.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
        // stoi runs only on three checked digits, so it cannot throw here.
        const int n = wellFormed ? std::stoi(std::string(v.substr(1))) : 0;
        const bool days = v.size() == 4 && (v[0] == 't' || v[0] == 'T');
        if (!wellFormed || (days && n > 365) || (!days && n > 124))
            fail("ungültige Altersangabe '" + std::string(v) + "' für " + name +
                 " (erwartet 9999, t000 bis t365 oder j000 bis j124)");
        Age a;
        a.value = std::string(1, days ? 'T' : 'J') + std::string(v.substr(1));
        a.days = days ? n : n * 365;
        return a;
    }

private:
    const ReleaseFile& m_file;
    const SourceLine& m_line;
    const std::vector<std::string_view>& m_fields;
};

// Sex '9' means no restriction. M or W is paired with the error kind: 'M' stays 'M', while '9' and
// 'K' both give 'K'. Example: W with 9 gives "WK".
CodeRestrictions restrictionsOf(const LineParser& p, const Layout& layout) {
    CodeRestrictions r;
    const char sex = p.oneOf(layout.sex, "9MW", "das Geschlecht");
    const char sexError = p.oneOf(layout.sexError, "9MK", "die Fehlerart des Geschlechts");
    if (sex != '9')
        r.geschlecht = std::string(1, sex) + (sexError == 'M' ? 'M' : 'K');

    Age lower = p.age(layout.lowerAge, "das untere Alter");
    Age upper = p.age(layout.upperAge, "das obere Alter");
    // When both ages are 9999, untAlter and obeAlter stay empty.
    if (!lower.value.empty() || !upper.value.empty()) {
        // A limit on one side only: the open side runs from birth or to the highest age.
        if (lower.value.empty())
            lower = {"T000", 0};
        if (upper.value.empty())
            upper = {"J124", 124 * 365};
        // Days let the two units be compared. Example: lower j002 (730) against upper t100 (100)
        // fails.
        if (lower.days > upper.days)
            p.fail("das untere Alter " + lower.value + " liegt über dem oberen Alter " + upper.value);
        r.untAlter = lower.value;
        r.obeAlter = upper.value;
    }
    const char ageError = p.oneOf(layout.ageError, "9MK", "die Fehlerart des Alters");
    if (ageError != '9')
        r.altersfehl = std::string(1, ageError);

    r.krankhSel = std::string(1, p.oneOf(layout.rare, "JN", "\"in Mitteleuropa sehr selten\""));
    r.ifsgMelde = std::string(1, p.oneOf(layout.ifsgReport, "JN", "die IfSG-Meldepflicht"));
    r.icdIfsgB11 = std::string(1, p.oneOf(layout.ifsgLab, "JN", "die IfSG-Labormeldepflicht"));
    return r;
}

}  // namespace

CodeList CodeListReader::read(ReleaseFile& file, const std::function<void(int)>& progress) {
    const Layout* layout = nullptr;
    CodeList list;
    // Maps each code to the line where it first appeared, for the duplicate message; it is read
    // only after add has failed.
    std::unordered_map<std::string, std::size_t> firstLine;
    SourceLine line;
    std::size_t lines = 0;
    while (file.next(line)) {
        const std::vector<std::string_view> fields = splitFields(line.text, ';');
        if (!layout) {
            if (fields.size() == k2011.fields)
                layout = &k2011;
            else if (fields.size() == kCurrent.fields)
                layout = &kCurrent;
            else
                throw file.lineError(line.number, std::to_string(fields.size()) +
                                                      " Felder; eine Kodeliste hat 27 (Ausgabe 2011) oder 28 "
                                                      "(Ausgabe 2025) durch ';' getrennte Felder");
            // The list is replaced once the layout is known, so fields() reports 27 or 28.
            list = CodeList(layout->fields);
        } else if (fields.size() != layout->fields) {
            throw file.lineError(line.number, std::to_string(fields.size()) + " Felder statt " +
                                                  std::to_string(layout->fields) + " wie in den Zeilen davor");
        }
        const LineParser p(file, line, fields);
        const std::string_view code = p.field(layout->code);
        if (!isTableCode(code))
            p.fail("ungültiger Kode '" + std::string(code) + "' im Feld des Kodes ohne Kennzeichen");
        // restrictionsOf runs before add, so a duplicate line with bad values fails on the values
        // first.
        if (!list.add(std::string(code), restrictionsOf(p, *layout)))
            p.fail("der Kode " + std::string(code) + " steht doppelt in der Kodeliste (zuerst in Zeile " +
                   std::to_string(firstLine[std::string(code)]) + ")");
        firstLine.emplace(std::string(code), line.number);
        // progress is called only when one is given, on every 2048th line, with percentRead.
        if (progress && ++lines % 2048 == 0)
            progress(file.percentRead());
    }
    // A file without any line throws DbError rather than returning an empty list.
    if (!layout)
        throw DbError(file.path() + ": die Kodeliste enthält keine Zeile");
    return list;
}

}  // namespace lexadon
