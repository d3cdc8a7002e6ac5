#pragma once

#include <cstdint>
#include <string>

#include "HelpRequests.h"

namespace lexadon {

// The application's help hook: takes every help request of the program and opens the help
// window at the topic asked for. A newer hook replaces it as the application's handler; the old
// one stays alive, no longer called. Hooks made with Create live until the process ends.
class THookHelpSystem {
public:
    // Makes a hook for `helpFile` and installs it as the application's help handler. The hook is
    // owned by the process and never destroyed.
    static THookHelpSystem* Create(const std::string& helpFile, const std::string& windowDefinition,
                                   std::uint8_t hostKind);

    // Stores the three values, saves the application's help handler and installs this hook.
    THookHelpSystem(std::string helpFile, std::string windowDefinition, std::uint8_t hostKind);
    // For host kind 0 closes the help window; puts the saved handler back.
    ~THookHelpSystem();
    THookHelpSystem(const THookHelpSystem&) = delete;
    THookHelpSystem& operator=(const THookHelpSystem&) = delete;

    // Handles a help request: HELP_CONTEXT and HELP_CONTEXTPOPUP open the topic of `data`,
    // HELP_SETPOPUP_POS keeps the position, anything else is passed on (passOn true). Always
    // reports the request as handled, so nothing else ever acts on it.
    bool HelpHook(std::uint16_t command, std::int32_t data, bool& passOn);

    const std::string& helpFile() const { return m_helpFile; }
    const std::string& windowDefinition() const { return m_windowDefinition; }
    std::uint8_t hostKind() const { return m_hostKind; }

    // The name of a help command in the trace: "HELP_CONTEXT", …, "??" for an unknown one.
    static const char* commandName(std::uint16_t command);

    static constexpr std::uint16_t kHelpContext = 1;
    static constexpr std::uint16_t kHelpContextPopup = 8;
    static constexpr std::uint16_t kHelpSetPopupPos = 13;

private:
    std::string m_helpFile;
    std::string m_windowDefinition;
    std::uint8_t m_hostKind;
    HelpHandler m_previous;
    std::int32_t m_popupPosition = 0;
};

}  // namespace lexadon
