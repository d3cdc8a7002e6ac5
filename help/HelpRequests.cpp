#include "HelpRequests.h"

#include <utility>

namespace lexadon {

namespace {
HelpHandler& current() {
    static HelpHandler handler;
    return handler;
}
}  // namespace

HelpHandler setApplicationHelpHandler(HelpHandler handler) {
    return std::exchange(current(), std::move(handler));
}

bool applicationHelpCommand(std::uint16_t command, std::int32_t data) {
    HelpHandler handler = current();  // a copy: the handler may install another one
    if (!handler)
        return false;
    bool passOn = false;
    return handler(command, data, passOn);
}

}  // namespace lexadon
