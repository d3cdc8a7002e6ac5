/*
 * Maps an ICD-10 code to the status-bar text of its chapter. chapterLine reads the first character
 * and, for D and H, the two digits after it, then picks a key letter. textOf finds that key in the
 * fixed kChapters table and converts its UTF-8 text to Windows-1252 on every call. The lowercase
 * keys 'd' and 'h' stand for the lower parts of D and H, so 28 entries cover 26 letters plus the
 * two splits.
 */
#include "ChapterIndicator.h"

#include <array>

#include "Cp1252.h"
#include "Ownfunc.h"

namespace lexadon {

namespace {

struct Chapter {
    char letter;
    const char* text;  // UTF-8 here; converted once to Windows-1252
};

// The texts are the program's own, spelling included.
constexpr std::array<Chapter, 28> kChapters{{
    {'A', "I. Bestimmte infektiöse und parasitäre Krankheiten"},
    {'B', "I. Bestimmte infektiöse und parasitäre Krankheiten"},
    {'C', "II. Neubildungen"},
    {'E', "IV. Endokrine, Ernährungs- und Stoffwechselkrankheiten"},
    {'F', "V. Psychische und Verhaltensstörungen"},
    {'G', "VI. Krankheiten des Nervensystems"},
    {'I', "IX. Krankheiten des Kreislaufsystems"},
    {'J', "X. Krankheiten des Atmungssystems"},
    {'K', "XI. Krankheiten des Verdauungssystems"},
    {'L', "XII. Krankheiten der Haut und der Unterhaut"},
    {'M', "XIII. Krankheiten des Muskel-Skelett-Systems und Bindegewebes"},
    {'N', "XIV. Krankheiten des Urogenitalsystems"},
    {'O', "XV. Schwangerschaft, Geburt und Wochenbett"},
    {'P', "XVI. Bestimmte Zustände mit Ursprung in der Perinatalperiode"},
    {'Q', "XVII. Angeborene Fehlbildungen, Deformitäten, Chromosomenanomalien"},
    {'R', "XVIII. Symptome und abnorme klinische und Laborbefunde"},
    {'S', "XIX. Verletzungen, Vergiftungen, bestimmte andere Folgen äußerer Ursache"},
    {'T', "XIX. Verletzungen, Vergiftungen, bestimmte andere Folgen äußerer Ursache"},
    {'U', "XXII. Schlüsselnummern für besondere Zwecke"},
    {'V', "XX. Äußere Ursachen von Morbidität und Mortalität"},
    {'W', "XX. Äußere Ursachen von Morbidität und Mortalität"},
    {'X', "XX. Äußere Ursachen von Morbidität und Mortalität"},
    {'Y', "XX. Äußere Ursachen von Morbidität und Mortalität"},
    {'Z', "XXI. Faktoren, die den Gesundheitszustand beeinflussen"},
    // D and H are split by the two digits after the letter.
    {'d', "II. Neubildungen"},
    {'D', "III. Krankheiten des Blutes un der blutbildene Organe"},
    {'h', "VII. Krankheiten des Auges und der Augenanhangsgebilde"},
    {'H', "VIII. Krankheiten des Ohr und des Warzenfortsatz"},
}};

// Linear search of kChapters by key; letters that share a chapter simply hold equal strings. A key
// with no entry gives " ".
std::string textOf(char key) {
    for (const Chapter& c : kChapters)
        if (c.letter == key)
            return *utf8ToCp1252(c.text);
    return " ";
}

}  // namespace

std::string chapterLine(std::string_view icdCode) {
    // Two blanks are appended so that s[0] and the two characters after it exist even for an empty
    // or one-character code. An empty code has a blank as its letter and ends at " ".
    const std::string s = std::string(icdCode) + "  ";
    const char letter = s[0];
    const std::int32_t n = LenientStrToInt(s.substr(1, 2));
    // Example: "D48.1" reads 48, which is below 50, and gives the 'd' entry, "II. Neubildungen";
    // "D50" gives the 'D' entry. H splits the same way at 60.
    if (letter == 'D')
        return textOf(n < 50 ? 'd' : 'D');
    if (letter == 'H')
        return textOf(n < 60 ? 'h' : 'H');
    // Any other character outside A to Z, lowercase letters included, has no chapter.
    if (letter < 'A' || letter > 'Z')
        return " ";
    return textOf(letter);
}

}  // namespace lexadon
