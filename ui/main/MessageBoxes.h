#pragma once

#include <QString>

namespace lexadon {

// The icon of a message box. Error is the stop sign of error boxes and of the default error
// report; Warning the exclamation mark.
enum class MessageIcon { Error, Information, Warning };

// Every message box of the program goes through here: a modal box with an icon, a caption, the
// text and one OK button, no help topic. The real implementation shows a QMessageBox and returns
// when the user has confirmed it; tests install one that records instead of blocking.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void show(MessageIcon icon, const QString& caption, const QString& text) = 0;

    // The installed implementation: the real boxes unless another was installed.
    static MessageBoxes& current();
    // Installs `boxes` (not owned) and returns the one it replaces; nullptr restores the real ones.
    static MessageBoxes* install(MessageBoxes* boxes);
};

// The two kinds of box the windows use: captioned "Fehler" with the error icon, and
// "Informationen" with the information icon.
void showErrorMessage(const QString& text);
void showInformationMessage(const QString& text);

}  // namespace lexadon
