/*
 * Provides the test helpers that stand in for the program's surroundings: a message-box sink that
 * records instead of showing, an application-wide watcher of window show and hide, a temporary
 * working folder with a generated table, and a bundle that owns all of these together with the
 * lookup window. MessageRecorder and WindowLog each hook in when constructed and unhook when
 * destroyed. ThesaurusFolder switches the process's current directory for its lifetime.
 * LookupWindowRun creates the pieces in the order folder, recorder, log, window, notice, and
 * destroys them in the reverse order.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "Table.h"
#include "ThesaurusGenerator.h"
#include "ThesaurusLayout.h"

namespace lexadon::test {

// install returns the sink it replaces, and the destructor puts it back, so recorders can nest
// provided they are destroyed in the reverse order of their construction.
MessageRecorder::MessageRecorder() : m_previous(MessageBoxes::install(this)) {}

MessageRecorder::~MessageRecorder() {
    MessageBoxes::install(m_previous);
}

// The entry is stored before onShow runs, so the callback sees it as entries.back() and
// entries.size() already counts it; no box ever reaches the screen.
void MessageRecorder::show(MessageIcon icon, const QString& caption, const QString& text) {
    entries.push_back({icon, caption, text});
    if (onShow)
        onShow(entries.back());
}

WindowLog::WindowLog() {
    qApp->installEventFilter(this);
}

WindowLog::~WindowLog() {
    qApp->removeEventFilter(this);
}

bool WindowLog::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only non-spontaneous events are counted, which are those from the program's own show() and
    // hide() calls rather than from the window system; the logged name is the class name, as in
    // "show TTarvik".
    if (widget && widget->isWindow() && !event->spontaneous() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const QString name = widget->metaObject()->className();
        events << (event->type() == QEvent::Show ? "show " : "hide ") + name;
        if (event->type() == QEvent::Show && name == "TAboutBox") {
            // Deferred to the next event-loop turn so the box is fully shown, and its own loop is
            // running, before it is inspected and closed; the widget is the context object, so if
            // the box is destroyed first the call is dropped.
            QTimer::singleShot(0, widget, [this, widget] {
                if (onAboutBox)
                    onAboutBox(widget);
                widget->findChild<QPushButton*>("OKButton")->click();
            });
        }
    }
    // The base result is returned, so every event is only observed and still reaches its target.
    return QObject::eventFilter(watched, event);
}

ThesaurusFolder::ThesaurusFolder() : m_previousDir(QDir::currentPath()) {
    // The current directory is process-wide, so nested folders must be destroyed in the reverse
    // order of their creation for each destructor to restore the right directory.
    QDir::setCurrent(QString::fromStdString(m_dir.path()));
}

// Delegating first makes the temporary directory current before the table and index are written
// into it.
ThesaurusFolder::ThesaurusFolder(std::uint32_t records, bool indexed) : ThesaurusFolder() {
    GeneratorOptions options;
    options.records = records;
    writeGeneratedThesaurus(m_dir.file("ICD10.DBF"), options);
    if (indexed) {
        indexBothTags(m_dir.path());
    }
}

ThesaurusFolder::~ThesaurusFolder() {
    QDir::setCurrent(m_previousDir);
}

// Lists only regular files, sorted by name, so two calls can be compared to prove that nothing was
// created or changed.
QStringList ThesaurusFolder::files() const {
    return QDir(QString::fromStdString(m_dir.path())).entryList(QDir::Files, QDir::Name);
}

LookupWindowRun::LookupWindowRun(std::unique_ptr<ThesaurusFolder> workingFolder)
    : folder(std::move(workingFolder)),
      messages(std::make_unique<MessageRecorder>()),
      log(std::make_unique<WindowLog>()),
      window(std::make_unique<TTarvik>()),
      notice(std::make_unique<TProgressHinweis>()) {
    window->setProgressHinweis(notice.get());
}

// The window goes first because it was handed the notice's raw pointer; the log and recorder stay
// installed while the window is torn down, and the folder goes last so the directory is restored
// only after nothing uses its files.
LookupWindowRun::~LookupWindowRun() {
    window.reset();
    notice.reset();
    log.reset();
    messages.reset();
    folder.reset();
}

// The result is that of qWaitForWindowActive, which gives false after its timeout.
bool LookupWindowRun::showAndActivate() {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

// Goes through child(), which aborts the test with qFatal when no such child exists.
QTableView* LookupWindowRun::grid() const {
    return child<QTableView>("DBGrid_ICD10");
}

}  // namespace lexadon::test
