/*
 * Connects the application's help requests to the help window. On construction each
 * THookHelpSystem installs its HelpHook as the application help handler and keeps the one it
 * replaced; its destructor puts that one back. HelpHook turns context and popup requests into
 * HHHelpContext calls for its own file and window definition, and shows the error when the library
 * is missing; it marks other commands as passed on. Create keeps the hooks it makes in a static
 * list.
 */
#include "THookHelpSystem.h"

#include <memory>
#include <thread>
#include <vector>

#include "HelpModule.h"
#include "HelpViewer.h"
#include "HhFuncs.h"

namespace lexadon {

// The vector is never deleted, so hooks made here stay alive and their destructors do not run; the
// returned pointer stays valid until the process ends.
THookHelpSystem* THookHelpSystem::Create(const std::string& helpFile, const std::string& windowDefinition,
                                         std::uint8_t hostKind) {
    // Reachable to the end, so the hooks are kept, not leaked.
    static auto* hooks = new std::vector<std::unique_ptr<THookHelpSystem>>;
    hooks->push_back(std::make_unique<THookHelpSystem>(helpFile, windowDefinition, hostKind));
    return hooks->back().get();
}

THookHelpSystem::THookHelpSystem(std::string helpFile, std::string windowDefinition, std::uint8_t hostKind)
    : m_helpFile(std::move(helpFile)), m_windowDefinition(std::move(windowDefinition)), m_hostKind(hostKind) {
    // The handler captures this, so the hook must stay alive for as long as its handler is
    // installed.
    m_previous = setApplicationHelpHandler(
        [this](std::uint16_t command, std::int32_t data, bool& passOn) { return HelpHook(command, data, passOn); });
    HelpModule::trace("THookHelpSystem.Create(\"" + m_helpFile + "\",\"" + m_windowDefinition + "\", " +
                      std::to_string(m_hostKind) + ")");
}

THookHelpSystem::~THookHelpSystem() {
    // Only a hook with host kind 0 closes the help window when it ends; any other host kind leaves
    // the window open.
    if (m_hostKind == 0) {
        HelpViewer::closeAll();
        std::this_thread::yield();
    }
    setApplicationHelpHandler(m_previous);
}

const char* THookHelpSystem::commandName(std::uint16_t command) {
    switch (command) {
        case 1:
            return "HELP_CONTEXT";
        case 2:
            return "HELP_QUIT";
        case 3:
            return "HELP_INDEX or HELP_CONTENTS";
        case 4:
            return "HELP_HELPONHELP";
        case 5:
            return "HELP_SETINDEX or HELP_SETCONTENTS";
        case 8:
            return "HELP_CONTEXTPOPUP";
        case 9:
            return "HELP_FORCEFILE";
        case 10:
            return "HELP_CONTEXTMENU";
        case 11:
            return "HELP_FINDER";
        case 12:
            return "HELP_WM_HELP";
        case 13:
            return "HELP_SETPOPUP_POS";
        case 257:
            return "HELP_KEY";
        case 258:
            return "HELP_COMMAND";
        case 261:
            return "HELP_PARTIALKEY";
        case 513:
            return "HELP_MULTIKEY";
        case 515:
            return "HELP_SETWINPOS";
        default:
            return "??";
    }
}

bool THookHelpSystem::HelpHook(std::uint16_t command, std::int32_t data, bool& passOn) {
    HelpModule::trace("THookHelpSystem.HelpHook(" + std::to_string(command) + " (" + commandName(command) + "), " +
                      std::to_string(data) + ")");
    // passOn starts out false and becomes true only for commands not handled below. The hook
    // returns true in every case.
    passOn = false;
    switch (command) {
        case kHelpContext:
        case kHelpContextPopup:
            // A popup opens as an ordinary topic in the help window.
            HHShowError(HHHelpContext(m_helpFile, data, m_windowDefinition, m_hostKind));
            break;
        case kHelpSetPopupPos:
            // Only remembers the position sent in data.
            m_popupPosition = data;
            break;
        default:
            passOn = true;
            break;
    }
    return true;
}

}  // namespace lexadon
