/*
 * Formats what a full-text scan writes: formatHit lays a record's TEXT, ICD_KODE and NOTATIONSK
 * into fixed columns for the fixed-pitch hit list, closingLine picks the message for how the scan
 * ended, and the caption builders append counts written with to_chars.
 */
#include "FullTextReport.h"

#include <charconv>

#include "Ownfunc.h"

namespace lexadon {

namespace {

constexpr std::size_t kFirstLinePart = 69;    // text characters that fit in front of the code column
constexpr std::size_t kContinuation = 60;     // text characters carried into the second line
constexpr std::int32_t kCodeColumn = 70;      // the code starts after this many characters
constexpr std::int32_t kNotationColumn = 77;  // the notation mark follows this many characters
constexpr std::int32_t kLineLength = 78;

std::int32_t length(const std::string& s) {
    return static_cast<std::int32_t>(s.size());
}

// Sixteen characters hold any 32-bit value with its sign, so to_chars cannot run out of room here.
void appendNumber(std::string& out, std::int32_t n) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

}  // namespace

bool formatHit(std::string_view text, std::string_view code, std::string_view notation, std::string& first,
               std::string& last) {
    first.clear();
    last.clear();
    // Example: a 100-character TEXT gives first its characters 1 to 69 plus 8 blanks and last its
    // characters 70 to 100, 31 in all.
    const bool twoLines = text.size() > kFirstLinePart;
    if (twoLines) {
        first.append(text.substr(0, kFirstLinePart));
        first += Spaces(8);
        text = text.substr(kFirstLinePart, kContinuation);
    }
    last.append(text);
    // The text part here has at most 69 characters, so at least one blank follows it and the code
    // starts after column 70.
    last += Spaces(kCodeColumn - length(last));
    last.append(code);
    last += Spaces(kNotationColumn - length(last));
    last.append(notation);
    last += Spaces(kLineLength - length(last));
    return twoLines;
}

std::string_view closingLine(ScanOutcome outcome) {
    // Completed leaves the switch and gets the text below, as does any value outside the
    // enumeration.
    switch (outcome) {
        case ScanOutcome::MaxHits:
            return "               *** Maximale Trefferanzahl erreicht - Abbruch ***";
        case ScanOutcome::Cancelled:
            return "                       *** Abbruch durch den Benutzer ***";
        case ScanOutcome::Completed:
            break;
    }
    return "                          *** Suche abgeschlossen ***";
}

void formatProgressCaption(std::int32_t recordNumber, std::int32_t hits, std::string& out) {
    out.assign("Volltextsuche - Eintrag ");
    appendNumber(out, recordNumber);
    out += '/';
    out.append(kNominalTotal);
    out.append("  -  Treffer: ");
    appendNumber(out, hits);
}

std::string finalCaption(std::string_view upperQuery, std::int32_t hits) {
    std::string out("Volltextsuche: \"");
    out.append(upperQuery);
    out.append("\"  -  Treffer: ");
    appendNumber(out, hits);
    return out;
}

}  // namespace lexadon
