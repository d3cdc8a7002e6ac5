/*
 * Converts between one-byte Windows-1252 strings and Qt strings, one character for one character,
 * so lengths and positions match on both sides.
 */
#include "QtText.h"

#include "Cp1252.h"

namespace lexadon {

QString toQt(std::string_view cp1252) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    for (char c : cp1252)
        out.append(QChar(static_cast<char16_t>(cp1252ToCodePoint(c))));
    return out;
}

std::optional<std::string> fromQt(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        const std::optional<char> c = cp1252FromCodePoint(ch.unicode());
        // One character without a Windows-1252 byte fails the whole text.
        if (!c)
            return std::nullopt;
        out += *c;
    }
    return out;
}

}  // namespace lexadon
