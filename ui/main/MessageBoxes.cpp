/*
 * Implements the program's message boxes. MessageBoxes::current() returns g_modalBoxes by default;
 * it lays out the text, shows a QMessageBox and blocks until the box is confirmed. install() swaps
 * in another implementation through g_installed, and showErrorMessage and showInformationMessage
 * go through current().
 */
#include "MessageBoxes.h"

#include <QMessageBox>

#include "Application.h"
#include "MessageLayout.h"

namespace lexadon {

namespace {

class ModalMessageBoxes final : public MessageBoxes {
public:
    void show(MessageIcon icon, const QString& caption, const QString& text) override {
        const MessageLayout layout = layoutMessage(text);
        // layoutMessage chooses rich text when the message holds carriage returns or tabs, so that
        // label and value columns line up.
        QMessageBox box(qtIcon(icon), caption, layout.text, QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(layout.richText ? Qt::RichText : Qt::PlainText);
        // Going through execModal lets an end request close the box, or skip showing it at all.
        if (Application* app = Application::instance())
            app->execModal(box);
        else
            box.exec();
    }

private:
    static QMessageBox::Icon qtIcon(MessageIcon icon) {
        switch (icon) {
            case MessageIcon::Error:
                return QMessageBox::Critical;
            case MessageIcon::Information:
                return QMessageBox::Information;
            case MessageIcon::Warning:
                return QMessageBox::Warning;
        }
        // Reached only for a value outside the enum.
        return QMessageBox::NoIcon;
    }
};

ModalMessageBoxes g_modalBoxes;
MessageBoxes* g_installed = nullptr;

}  // namespace

MessageBoxes& MessageBoxes::current() {
    return g_installed ? *g_installed : g_modalBoxes;
}

MessageBoxes* MessageBoxes::install(MessageBoxes* boxes) {
    return std::exchange(g_installed, boxes);
}

void showErrorMessage(const QString& text) {
    MessageBoxes::current().show(MessageIcon::Error, QStringLiteral("Fehler"), text);
}

void showInformationMessage(const QString& text) {
    MessageBoxes::current().show(MessageIcon::Information, QStringLiteral("Informationen"), text);
}

}  // namespace lexadon
