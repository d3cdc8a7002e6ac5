#pragma once

#include <QApplication>
#include <QString>

class QDialog;

namespace lexadon {

// The application object: title and help file name, the default error report for whatever an
// event handler raises, and the end of the run.
//
// An error that escapes an event handler (a DbError from the table engine, for instance) is caught
// in notify() and shown in the default error report; the handler that raised it stops there and
// the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The running application, or nullptr when the QApplication is not one of ours.
    static Application* instance();

    bool notify(QObject* receiver, QEvent* event) override;

    // The title captions the default error report; it is the text of the task-bar button too.
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    // A bare file name; the help units build the full path themselves.
    void setHelpFile(const QString& name) { m_helpFile = name; }
    const QString& helpFile() const { return m_helpFile; }

    // The default error report for an error with this message: stop icon, the title as caption,
    // one OK button.
    void showErrorReport(const QString& message);
    // The report's text: the message with a full stop added when its last character sorts
    // after ".".
    static QString errorReportText(const QString& message);
    // Runs `handler` and reports what it raises, for handlers that are called directly rather
    // than from an event.
    template <typename F>
    void runReporting(F&& handler) {
        try {
            handler();
        } catch (...) {
            reportCurrentException();
        }
    }

    // Closing the main window asks the application to end. The message loop then stops after
    // the message in hand, and every modal dialog shown through execModal() closes by itself,
    // also one that is open already or opens later on the way out.
    void requestEnd();
    bool endRequested() const { return m_endRequested; }
    // Forgets an end request, so that one process can hold several runs (the test suites).
    void clearEndRequest() { m_endRequested = false; }

    // Shows `dialog` modally and returns its result; returns QDialog::Rejected at once, without
    // showing it, when the end of the run has been requested.
    int execModal(QDialog& dialog);

    // The message loop, unless the end was requested before it started; the process's exit code.
    int run();

signals:
    void endRequestedChanged();

private:
    void reportCurrentException();

    QString m_title;
    QString m_helpFile;
    bool m_endRequested = false;
    bool m_inMainLoop = false;
};

}  // namespace lexadon
