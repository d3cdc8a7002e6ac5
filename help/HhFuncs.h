#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QString;

namespace lexadon {

// Results of HHHelpContext.
inline constexpr int kHelpShown = 0;
inline constexpr int kHelpNotInstalled = 1;

inline constexpr const char* kHelpNotInstalledText = "MS Html Help is not installed on this PC.";

// Opens the topic of `context` in the help file at `helpFile` in the help window. "%20" in the
// path stands for a blank; blanks around it are dropped. Returns kHelpNotInstalled when the
// viewer library is not loaded, else kHelpShown: what the window shows for a missing file or
// an unknown number is the window's affair.
int HHHelpContext(const std::string& helpFile, std::int32_t context, const std::string& windowDefinition,
                  std::uint8_t hostKind);

// Reports a result of HHHelpContext: kHelpNotInstalled in a message box, kHelpShown not at all.
void HHShowError(int error);

// The message box HHShowError uses: (caption, text). Tests put a recorder in its place; an empty
// function restores the real box. Returns the one replaced.
using HelpErrorBox = std::function<void(const QString& caption, const QString& text)>;
HelpErrorBox setHelpErrorBox(HelpErrorBox box);

}  // namespace lexadon
