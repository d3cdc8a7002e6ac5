#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lexadon {

// The twelve character fields the program declares on both table objects, in declared order.
// Tables are bound to them by name at open; the physical order in the file does not matter.
enum class Field : std::uint8_t {
    IndexFeld,   // search key of TEXT, first 15 characters
    IcdKode,     // ICD-10 code, "A00" or "A00.0"/"A00.01"
    Notationsk,  // notation mark: "+", "*", "!", "A" or empty
    Text,        // diagnosis wording
    Geschlecht,  // sex restriction: two letters or empty
    UntAlter,    // lower age limit "T000".."J124" or empty
    ObeAlter,    // upper age limit, same form
    Altersfehl,  // "M" when the age limits hold strictly
    KrankhSel,   // "J" when very rare in Central Europe
    IfsgMelde,   // "J" when notifiable
    Icdifsgb11,  // laboratory flag, carried but never shown
    Facharzt,    // specialist-group tokens like "#3#"
};

struct FieldSpec {
    std::string_view name;
    std::uint8_t width;
};

inline constexpr std::size_t kFieldCount = 12;

inline constexpr std::array<FieldSpec, kFieldCount> kThesaurusFields{{
    {"INDEX_FELD", 15},
    {"ICD_KODE", 6},
    {"NOTATIONSK", 1},
    {"TEXT", 120},
    {"GESCHLECHT", 2},
    {"UNT_ALTER", 4},
    {"OBE_ALTER", 4},
    {"ALTERSFEHL", 1},
    {"KRANKH_SEL", 1},
    {"IFSG_MELDE", 1},
    {"ICDIFSGB11", 1},
    {"FACHARZT", 35},
}};

constexpr std::size_t fieldIndex(Field f) {
    return static_cast<std::size_t>(f);
}
constexpr std::string_view fieldName(Field f) {
    return kThesaurusFields[fieldIndex(f)].name;
}
constexpr std::uint8_t fieldWidth(Field f) {
    return kThesaurusFields[fieldIndex(f)].width;
}

inline constexpr std::string_view kTableName = "ICD10";
inline constexpr std::string_view kTagDiagnosis = "INDEX_FELD";
inline constexpr std::string_view kTagCode = "ICD_KODE";

}  // namespace lexadon
