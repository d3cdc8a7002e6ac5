/*
 * Converts between Windows-1252 bytes and Unicode. A byte below 0x80 or from 0xA0 up is its own
 * code point, and the 32 bytes 0x80..0x9F go through one table, indexed when decoding and searched
 * when encoding. UTF-8 is written and read here by hand, and upper-casing works on the bytes
 * directly.
 */
#include "Cp1252.h"

#include <array>
#include <cstdint>

namespace lexadon {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only the one- to three-byte forms are produced, which is enough for every code point the byte
// conversion yields; 0xE9, for example, gives 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char upperCp1252(char c) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 0x20);
    // Small accented letters sit exactly 0x20 above their capitals, so 0xE9 becomes 0xC9; 0xF7 is
    // skipped, and 0xFF has its capital at 0x9F instead.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A:
            return static_cast<char>(0x8A);  // š
        case 0x9C:
            return static_cast<char>(0x8C);  // œ
        case 0x9E:
            return static_cast<char>(0x8E);  // ž
        case 0xFF:
            return static_cast<char>(0x9F);  // ÿ
        default:
            return c;
    }
}

std::string upperCp1252(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = upperCp1252(c);
    return out;
}

char32_t cp1252ToCodePoint(char c) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b >= 0x80 && b < 0xA0)
        return kHigh[b - 0x80];
    return b;
}

// Code points 0x80..0x9F are not direct, so they succeed only when the table holds them, and the
// linear search over its 32 entries gives the byte 0x80 plus the index.
std::optional<char> cp1252FromCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (static_cast<std::uint8_t>(c) < 0x80)
            out += c;
        else
            appendUtf8(out, cp1252ToCodePoint(c));
    }
    return out;
}

std::optional<std::string> utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Decodes one sequence per turn: the lead byte gives the length and its payload bits, and each
    // continuation byte adds six more bits; C3 A9 gives (3 << 6) | 0x29 = 0xE9 and so the byte
    // 0xE9.
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        char32_t cp = 0;
        std::size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else {
            return std::nullopt;
        }
        if (i + len > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cont = static_cast<std::uint8_t>(text[i + k]);
            if ((cont & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (cont & 0x3F);
        }
        const std::optional<char> c = cp1252FromCodePoint(cp);
        if (!c)
            return std::nullopt;
        out += *c;
        i += len;
    }
    return out;
}

}  // namespace lexadon
