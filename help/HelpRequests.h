#pragma once

#include <cstdint>
#include <functional>

namespace lexadon {

// The application's help handler: every help request of the program (F1, the help menu) ends
// here as a command (HELP_CONTEXT = 1, …) with its data (the context number). The handler sets
// passOn and returns true when it handled the request.
using HelpHandler = std::function<bool(std::uint16_t command, std::int32_t data, bool& passOn)>;

// Installs `handler`, returning the one it replaces (empty before the first).
HelpHandler setApplicationHelpHandler(HelpHandler handler);

// Hands a request to the current handler; false (and nothing happens) when none is installed.
bool applicationHelpCommand(std::uint16_t command, std::int32_t data);

// The request of the help menu and of F1: HELP_CONTEXT with the context number.
inline constexpr std::uint16_t kHelpContext = 1;
inline bool applicationHelpContext(std::int32_t context) {
    return applicationHelpCommand(kHelpContext, context);
}

}  // namespace lexadon
