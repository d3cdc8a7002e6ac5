#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace lexadon {

// The one place where the data layer's Windows-1252 text meets Qt's Unicode.
QString toQt(std::string_view cp1252);
// std::nullopt when the text holds a character that Windows-1252 cannot represent.
std::optional<std::string> fromQt(const QString& text);

}  // namespace lexadon
