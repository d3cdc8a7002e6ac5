/*
 * Builds the text of a record's detail report. detailFields copies the needed fields out of the
 * table's current record into a DetailFields, and buildDetailReport turns them into labelled
 * lines. Helpers map coded field values (sex flags, an eight-character age key, a notation mark)
 * to German wordings, converted from UTF-8 to Windows-1252 where they hold non-ASCII letters. The
 * position helpers count from 1 and return nothing past the end, so short or empty fields are
 * never indexed out of range.
 */
#include "DetailReport.h"

#include <string_view>

#include "Cp1252.h"
#include "LookupSteps.h"
#include "Ownfunc.h"
#include "Table.h"
#include "ThesaurusLayout.h"

namespace lexadon {

namespace {

// Report wordings, written here in UTF-8 and held as Windows-1252.
std::string cp(std::string_view utf8) {
    // A wording that does not convert gives an empty string.
    return utf8ToCp1252(utf8).value_or(std::string());
}

// Byte at 1-based position `pos`, or 0 past the end.
char at(std::string_view s, std::size_t pos) {
    return pos >= 1 && pos <= s.size() ? s[pos - 1] : '\0';
}

// Up to `count` bytes from 1-based position `pos`; empty past the end.
std::string_view copy(std::string_view s, std::size_t pos, std::size_t count) {
    return pos >= 1 && pos <= s.size() ? s.substr(pos - 1, count) : std::string_view();
}

// Example: "J005J017" gives "ab 5 und unter 18 Jahren", with the upper bound raised by one;
// "T000J002" gives "0 Tagen und unter 3 Jahren". The exact keys are tested before the patterns, so
// "J001J124" reads "ab 1 Jahr" rather than "ab 1 Jahren". A key that matches none of them falls to
// "ab 15 Jahren".
std::string ageText(std::string_view key) {
    // Two bounds of four characters: a unit letter (T days, J years) and three digits each.
    auto lower = [&] { return std::to_string(LenientStrToInt(copy(key, 2, 3))); };
    auto upperPlusOne = [&] { return std::to_string(LenientStrToInt(copy(key, 6, 3)) + 1); };
    if (key == "T000T000")
        return "0 Tage";
    if (key == "T028J124")
        return "ab 28 Tagen";
    if (copy(key, 1, 5) == "T000J")
        return "0 Tagen und unter " + upperPlusOne() + " Jahren";
    if (key == "J001J124")
        return "ab 1 Jahr";
    if (copy(key, 5, 4) == "J124")
        return "ab " + lower() + " Jahren";
    if (at(key, 1) == 'J' && at(key, 5) == 'J')
        return "ab " + lower() + " und unter " + upperPlusOne() + " Jahren";
    return "ab 15 Jahren";
}

std::string notationText(std::string_view mark) {
    if (mark == "+")
        return cp("Kreuzschlüsselnummer, Grunderkrankung mit Komplikation.");
    if (mark == "*")
        return cp(
            "Sternschlüsselnummer, nur als Zusatzschlüsselnummer für die sekundäre Verschlüsselung "
            "zugelassen.");
    if (mark == "!")
        return cp("Sonstige nur zur sekundären Verschlüsselung zugelassenen Schlüsselnummer.");
    // This wording is plain ASCII and needs no conversion.
    if (mark == "A")
        return "Bei diesem ICD-10 handelt es sich um eine Akutdiagnose.";
    // Any other mark has no explanation.
    return {};
}

}  // namespace

std::string buildDetailReport(const DetailFields& f) {
    const std::string predominantly = cp("überwiegend ");
    std::string detail;

    if (!f.geschlecht.empty()) {
        // A one-character value has no second character, so it reads as "predominantly".
        const std::string word = at(f.geschlecht, 1) == 'M' ? cp("männliche") : "weibliche";
        const std::string prefix = at(f.geschlecht, 2) == 'M' ? "nur " : predominantly;
        detail += "Geschlecht:\t" + prefix + word + " Patienten\r";
    }

    // The two bounds are joined before trimming, so a record with both age fields empty shows no
    // age line.
    const std::string ageKey(trimControls(f.untAlter + f.obeAlter));
    if (!ageKey.empty()) {
        const std::string prefix = f.altersfehl == "M" ? "nur " : predominantly;
        detail += "Altersklasse:\t" + prefix + ageText(ageKey) + "\r";
    }

    if (f.krankhSel == "J")
        detail += "In Mitteleuropa:\tKrankheit sehr selten\r";
    if (f.ifsgMelde == "J")
        detail += cp("Krankheit:\tGemäß IfSG meldepflichtig\r");

    // Any non-empty mark adds a blank line, even a mark that notationText does not explain.
    if (!f.notationsk.empty()) {
        detail += '\r';
        const std::string explanation = notationText(f.notationsk);
        if (!explanation.empty())
            detail += explanation + '\r';
    }

    return "ICD-Kode:\t" + f.icdKode + "\rDiagnosetext:\t" + f.text + "\r\r" + detail;
}

DetailFields detailFields(const Table& table) {
    DetailFields f;
    f.icdKode = table.fieldAsString(Field::IcdKode);
    f.text = table.fieldAsString(Field::Text);
    f.geschlecht = table.fieldAsString(Field::Geschlecht);
    f.untAlter = table.fieldAsString(Field::UntAlter);
    f.obeAlter = table.fieldAsString(Field::ObeAlter);
    f.altersfehl = table.fieldAsString(Field::Altersfehl);
    f.krankhSel = table.fieldAsString(Field::KrankhSel);
    f.ifsgMelde = table.fieldAsString(Field::IfsgMelde);
    f.notationsk = table.fieldAsString(Field::Notationsk);
    return f;
}

}  // namespace lexadon
