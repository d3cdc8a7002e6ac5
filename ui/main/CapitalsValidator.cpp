/*
 * Turns each character Windows-1252 holds into its capital, going through its byte and back; other
 * characters stay, and every text is accepted.
 */
#include "CapitalsValidator.h"

#include "Cp1252.h"

namespace lexadon {

QValidator::State CapitalsValidator::validate(QString& input, int&) const {
    for (QChar& ch : input) {
        if (const std::optional<char> c = cp1252FromCodePoint(ch.unicode()))
            ch = QChar(static_cast<char16_t>(cp1252ToCodePoint(upperCp1252(*c))));
    }
    return Acceptable;
}

}  // namespace lexadon
