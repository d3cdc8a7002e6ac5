/*
 * Turns a help request for a file and context into a call on the help window, and reports the one
 * failure it knows about, a viewer library that is not loaded. HHHelpContext cleans up the path,
 * appends the window definition after '>', and only hands the request to HelpViewer::htmlHelp when
 * a HelpModule exists and its library is installed. It traces the call and its result. HHShowError
 * shows the not-installed message through a box that tests can replace.
 */
#include "HhFuncs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include "HelpModule.h"
#include "HelpViewer.h"

namespace lexadon {

namespace {

HelpErrorBox& errorBox() {
    static HelpErrorBox box;
    return box;
}

// Strips only blanks, not tabs: "  a b " gives "a b"; text made only of blanks gives an empty
// string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "My%20Help.chm" gives "My Help.chm". The search resumes just after the blank that was put in.
std::string blanksForPercent20(std::string text) {
    for (auto at = text.find("%20"); at != std::string::npos; at = text.find("%20", at + 1))
        text.replace(at, 3, " ");
    return text;
}

}  // namespace

HelpErrorBox setHelpErrorBox(HelpErrorBox box) {
    return std::exchange(errorBox(), std::move(box));
}

int HHHelpContext(const std::string& helpFile, std::int32_t context, const std::string& windowDefinition,
                  std::uint8_t hostKind) {
    HelpModule::trace("HHHelpContext(\"" + helpFile + "\", " + std::to_string(context) + ", \"" + windowDefinition +
                      "\", " + std::to_string(hostKind) + ")");
    // Decoding comes before trimming, so an encoded blank at either end is dropped as well.
    std::string viewerPath = trimmed(blanksForPercent20(helpFile));
    if (!windowDefinition.empty())
        viewerPath += ">" + windowDefinition;
    HelpModule::trace("ShowContext(\"" + viewerPath + "\", " + std::to_string(hostKind) + ")");

    // This is also the result when no HelpModule exists.
    int result = kHelpNotInstalled;
    const HelpModule* module = HelpModule::instance();
    if (module && module->viewerLibrary().installed()) {
        // The window is raised and activated so that it comes to the front even if it was already
        // open behind the program.
        if (QWidget* window =
                HelpViewer::htmlHelp(module->viewerLibrary(), viewerPath, HelpViewer::kDisplayContext, context)) {
            window->raise();
            window->activateWindow();
        }
        // kHelpShown is returned even when the window shows the notice for a missing file.
        result = kHelpShown;
    }
    HelpModule::trace("  returned - " + std::to_string(result));
    return result;
}

void HHShowError(int error) {
    if (error != kHelpNotInstalled)
        return;
    const QString caption = QGuiApplication::applicationDisplayName();
    const QString text = QString::fromLatin1(kHelpNotInstalledText);
    // An installed recorder takes the place of the real message box.
    if (errorBox()) {
        errorBox()(caption, text);
    } else {
        // Runs modally, so this call returns only after the user closes the box.
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok);
        box.exec();
    }
    HelpModule::trace("HHShowError(" + std::to_string(error) + "), \"" + kHelpNotInstalledText + "\"");
}

}  // namespace lexadon
