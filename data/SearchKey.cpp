#include "SearchKey.h"

#include <cstdint>

#include "Cp1252.h"

namespace lexadon {

std::string MakeSearchKey(std::string_view text) {
    std::string key;
    key.reserve(text.size() + 4);
    for (char raw : text) {
        const char c = upperCp1252(raw);
        switch (static_cast<std::uint8_t>(c)) {
            case ' ':
            case '"':
            case '(':
            case ',':
            case '-':
            case '.':
            case '[':
                break;
            case 'K':
            case 'Z':
                key += 'C';
                break;
            case 0xC4:
            case 0xE4:  // Ä ä
                key += "AE";
                break;
            case 0xD6:
            case 0xF6:  // Ö ö
                key += "OE";
                break;
            case 0xDC:
            case 0xFC:  // Ü ü
                key += "UE";
                break;
            case 0xDF:  // ß has no capital and arrives unchanged
                key += "SS";
                break;
            case 0xE8:
            case 0xE9:  // è é: only reached if the upper-casing left them small
                key += 'E';
                break;
            default:
                key += c;
        }
    }
    return key;
}

}  // namespace lexadon
