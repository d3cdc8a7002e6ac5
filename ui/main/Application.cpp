#include "Application.h"

#include <QDialog>
#include <QFont>

#include <exception>

#include "MessageBoxes.h"
#include "WindowIcon.h"

namespace lexadon {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the lookup window ends the run; hiding or closing any other window does not.
    setQuitOnLastWindowClosed(false);
    // Message boxes and every other window without an icon of its own carry the program's.
    setWindowIcon(windowIcon());
    // The windows ask for the classic 8-point dialog font; where it is missing a sans serif of
    // similar width stands in, in this order of preference.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Nimbus Sans", "Arial", "DejaVu Sans"});
    QFont::insertSubstitutions("System", {"Liberation Sans", "Nimbus Sans", "Arial", "DejaVu Sans"});
}

Application::~Application() = default;

Application* Application::instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
    }
    return false;
}

void Application::setTitle(const QString& title) {
    m_title = title;
    setApplicationName(title);
}

void Application::reportCurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        showErrorReport(QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorReport(QStringLiteral("Unbekannter Fehler"));
    }
}

QString Application::errorReportText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void Application::showErrorReport(const QString& message) {
    MessageBoxes::current().show(MessageIcon::Error, m_title, errorReportText(message));
}

void Application::requestEnd() {
    if (m_endRequested)
        return;
    m_endRequested = true;
    emit endRequestedChanged();
    if (m_inMainLoop)
        QCoreApplication::exit(0);
}

int Application::execModal(QDialog& dialog) {
    if (m_endRequested)
        return QDialog::Rejected;
    const QMetaObject::Connection ending = connect(this, &Application::endRequestedChanged, &dialog, &QDialog::reject);
    const int result = dialog.exec();
    disconnect(ending);
    return result;
}

int Application::run() {
    if (m_endRequested)
        return 0;
    m_inMainLoop = true;
    exec();
    m_inMainLoop = false;
    return 0;
}

}  // namespace lexadon
