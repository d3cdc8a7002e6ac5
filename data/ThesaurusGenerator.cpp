/*
 * Builds a synthetic thesaurus: generateThesaurus draws every field of each record from one seeded
 * SplitMix stream, and writeGeneratedThesaurus writes the rows through a DbfWriter laid out from
 * the declared fields. The same seed and record count give the same rows only while every draw
 * happens in the same order. Adding, removing or moving one call shifts all later records.
 */
#include "ThesaurusGenerator.h"

#include <array>
#include <string_view>

#include "Cp1252.h"
#include "DbfFile.h"
#include "SearchKey.h"
#include "ThesaurusLayout.h"

namespace lexadon {

namespace {

// A small generator whose output is fixed by its definition (std:: distributions are not).
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must not be zero. chance(p) is true for p of 100 outcomes: chance(2) holds when below(100)
    // returns 0 or 1.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }

private:
    std::uint64_t m_state;
};

// UTF-8 word lists, converted to Windows-1252 once.
constexpr std::array<std::string_view, 40> kDiseases{
    "Fraktur",     "Entzündung",  "Ödem",      "Karzinom",     "Zyste",        "Abszess",   "Husten",    "Blutung",
    "Lähmung",     "Schwäche",    "Infektion", "Stenose",      "Ruptur",       "Luxation",  "Nekrose",   "Verätzung",
    "Fehlbildung", "Tuberkulose", "Sklerose",  "Hypertrophie", "Insuffizienz", "Dysplasie", "Neuralgie", "Kontusion",
    "Thrombose",   "Embolie",     "Hernie",    "Ulkus",        "Polyp",        "Fistel",    "Atrophie",  "Degeneration",
    "Krampf",      "Schmerz",     "Störung",   "Verschluss",   "Prolaps",      "Myom",      "Erguss",    "Katarakt",
};
constexpr std::array<std::string_view, 36> kSites{
    "des Oberschenkelhalses",
    "der Lunge",
    "des Magens",
    "der Haut",
    "des Kniegelenkes",
    "der Niere",
    "des Zervix uteri",
    "der Leber",
    "des Gehörganges",
    "des Auges",
    "der Schilddrüse",
    "des Herzens",
    "der Bauchspeicheldrüse",
    "des Rückenmarks",
    "der Wirbelsäule",
    "des Fußes",
    "der Hüfte",
    "des Mittelohres",
    "der Harnblase",
    "der Prostata",
    "des Gehirns",
    "der Gallenblase",
    "des Ösophagus",
    "der Mamma",
    "des Unterkiefers",
    "der Schulter",
    "des Dünndarms",
    "der Tränendrüse",
    "der Achillessehne",
    "des Zwerchfells",
    "der Nasennebenhöhle",
    "des Kehlkopfes",
    "der Milz",
    "der Ovarien",
    "des Sprunggelenkes",
    "der Kornea",
};
constexpr std::array<std::string_view, 16> kModifiers{
    "akut",         "chronisch", "angeboren", "rezidivierend", "beidseitig", "traumatisch", "bösartig",
    "gutartig",     "primär",    "sekundär",  "kindlich",      "toxisch",    "allergisch",  "nicht näher bezeichnet",
    "postoperativ", "äußerlich",
};
constexpr std::array<std::string_view, 12> kSpecials{
    "Morbus Crohn (akut)",
    "Diabetes mellitus, Typ 2 [DM]",
    "Guillain-Barré-Syndrom",
    "Zervix-Karzinom",
    "Fußpilz",
    "Kälteschaden",
    "'Tennisarm'",
    "/CN-Chemotherapie",
    "05-Schachteln-Tabak-Abusus",
    "Husten",
    "Keuchhusten",
    "Kinderlähmung, spinale",
};
constexpr std::array<std::string_view, 14> kGroups{
    "#3#", "#4#", "#6#", "#7#", "#8#", "#9#", "#10#", "#13#", "#16#", "#18#", "#21#", "#23.1#", "#23.2#", "#26#",
};
struct Age {
    const char* lower;
    const char* upper;
};
// Each pair fills the lower and upper age fields together.
constexpr std::array<Age, 8> kAges{{
    {"T000", "T000"},
    {"T028", "J124"},
    {"T000", "J017"},
    {"J001", "J124"},
    {"J018", "J124"},
    {"J010", "J017"},
    {"T000", "T027"},
    {"T000", "J124"},
}};

// Converts a UTF-8 word from the lists to Windows-1252 for the table.
std::string w(std::string_view utf8) {
    return *utf8ToCp1252(utf8);
}

std::string capitalised(std::string s) {
    if (!s.empty())
        s[0] = upperCp1252(s[0]);
    return s;
}

std::string makeText(SplitMix& rng) {
    // Two records in a hundred take a fixed special wording and draw nothing further here.
    if (rng.chance(2))
        return w(kSpecials[rng.below(kSpecials.size())]);
    std::string text;
    const std::size_t shape = rng.below(6);
    const std::string disease = w(kDiseases[rng.below(kDiseases.size())]);
    const std::string site = w(kSites[rng.below(kSites.size())]);
    const std::string modifier = w(kModifiers[rng.below(kModifiers.size())]);
    // below(6) gives 0..5, so default covers only 5, the bare disease. Shape 1 turns "akut" into
    // "Akute Fraktur der Lunge", and shape 3 repeats the same disease, as in "Fraktur-Fraktur
    // (akut)".
    switch (shape) {
        case 0:
            text = disease + " " + site;
            break;
        case 1:
            text = capitalised(modifier) + "e " + disease + " " + site;
            break;
        case 2:
            text = disease + " " + site + ", " + modifier;
            break;
        case 3:
            text = disease + "-" + disease + " (" + modifier + ")";
            break;
        case 4:
            text = disease + " " + site + " [" + modifier + "] bei " + w(kDiseases[rng.below(kDiseases.size())]);
            break;
        default:
            text = disease;
            break;
    }
    // Some long wordings, up to the full 120 characters.
    if (rng.chance(8)) {
        // The bound 70..129 is drawn again at each check, so the loop ends as soon as the text is
        // at least as long as a fresh draw. The cut to 120 below may leave a trailing blank, which
        // is then dropped.
        while (text.size() < 70 + rng.below(60))
            text += " mit " + w(kDiseases[rng.below(kDiseases.size())]) + " " + w(kSites[rng.below(kSites.size())]);
    }
    if (text.size() > 120)
        text.resize(120);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string makeCode(SplitMix& rng) {
    std::string code;
    // A letter and two digits come first, then depth 0..9 decides: 0–2 give "A12", 3–6 add one
    // decimal as "A12.3", and 7–9 add two as "A12.34".
    code += static_cast<char>('A' + rng.below(26));
    code += static_cast<char>('0' + rng.below(10));
    code += static_cast<char>('0' + rng.below(10));
    const std::size_t depth = rng.below(10);
    if (depth >= 3) {
        code += '.';
        code += static_cast<char>('0' + rng.below(10));
        if (depth >= 7)
            code += static_cast<char>('0' + rng.below(10));
    }
    return code;
}

}  // namespace

std::vector<std::vector<std::string>> generateThesaurus(const GeneratorOptions& options) {
    SplitMix rng(options.seed);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(options.records);
    std::string previousText;
    for (std::uint32_t i = 0; i < options.records; ++i) {
        std::vector<std::string> r(kFieldCount);
        // Repeated wordings under another code, as the thesaurus has them.
        r[fieldIndex(Field::Text)] = (!previousText.empty() && rng.chance(10)) ? previousText : makeText(rng);
        previousText = r[fieldIndex(Field::Text)];
        // One record in a hundred has no code.
        r[fieldIndex(Field::IcdKode)] = rng.chance(1) ? std::string() : makeCode(rng);

        const std::size_t mark = rng.below(100);
        // mark 0–7 gives +, 8–13 *, 14–17 !, 18–20 A, 21 X and 22–99 nothing, that is 8, 6, 4, 3,
        // 1 and 78 percent.
        r[fieldIndex(Field::Notationsk)] = mark < 8    ? "+"
                                           : mark < 14 ? "*"
                                           : mark < 18 ? "!"
                                           : mark < 21 ? "A"
                                           : mark < 22 ? "X"
                                                       : "";
        if (rng.chance(12)) {
            static constexpr std::array<const char*, 4> kSex{"MM", "MK", "WM", "WK"};
            r[fieldIndex(Field::Geschlecht)] = kSex[rng.below(kSex.size())];
        }
        // Both age bounds and the age-error mark are set together or all left empty.
        if (rng.chance(15)) {
            const Age& a = kAges[rng.below(kAges.size())];
            r[fieldIndex(Field::UntAlter)] = a.lower;
            r[fieldIndex(Field::ObeAlter)] = a.upper;
            r[fieldIndex(Field::Altersfehl)] = rng.chance(50) ? "M" : "K";
        }
        // J appears with 3, 4 and 2 percent chance for these three flags.
        r[fieldIndex(Field::KrankhSel)] = rng.chance(3) ? "J" : "N";
        r[fieldIndex(Field::IfsgMelde)] = rng.chance(4) ? "J" : "N";
        r[fieldIndex(Field::Icdifsgb11)] = rng.chance(2) ? "J" : "N";

        std::string groups;
        // At most four tokens are drawn. One that the string already contains, or one that would
        // push it past 35 bytes, is skipped, so fewer may result.
        const std::size_t n = rng.below(5);
        for (std::size_t g = 0; g < n; ++g) {
            const std::string_view token = kGroups[rng.below(kGroups.size())];
            if (groups.size() + token.size() <= 35 && groups.find(token) == std::string::npos)
                groups += token;
        }
        r[fieldIndex(Field::Facharzt)] = groups;
        // The stored key is the search key cut to 15 bytes.
        r[fieldIndex(Field::IndexFeld)] = MakeSearchKey(r[fieldIndex(Field::Text)]).substr(0, 15);
        rows.push_back(std::move(r));
    }
    return rows;
}

DbfWriter thesaurusWriter() {
    std::vector<DbfWriter::Column> columns;
    // One column per declared field, in declaration order, with its name and width.
    for (const FieldSpec& f : kThesaurusFields)
        columns.push_back({std::string(f.name), f.width});
    return DbfWriter(std::move(columns));
}

void writeGeneratedThesaurus(const std::string& path, const GeneratorOptions& options) {
    DbfWriter writer = thesaurusWriter();
    // All rows are generated in memory before the file is written in one go.
    for (const auto& row : generateThesaurus(options))
        writer.append(row);
    writer.write(path);
}

}  // namespace lexadon
