#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MessageBoxes.h"
#include "TProgressHinweis.h"
#include "TTarvik.h"
#include "TempDir.h"

class QTableView;

namespace lexadon {
class Table;
}

namespace lexadon::test {

// Records every message box instead of showing it; installed for its lifetime. `onShow`, when
// set, runs at the moment a box would be on the screen.
class MessageRecorder : public MessageBoxes {
public:
    struct Entry {
        MessageIcon icon;
        QString caption;
        QString text;
    };

    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void show(MessageIcon icon, const QString& caption, const QString& text) override;

    std::vector<Entry> entries;
    std::function<void(const Entry&)> onShow;

private:
    MessageBoxes* m_previous;
};

// Watches the program's windows come and go: logs "show <objectName>" and "hide <objectName>"
// for every top-level window, and closes each About box with its OK button as soon as it is on
// the screen (after running `onAboutBox`, when set).
class WindowLog : public QObject {
    Q_OBJECT
public:
    WindowLog();
    ~WindowLog() override;

    QStringList events;
    std::function<void(QWidget* aboutBox)> onAboutBox;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A working folder holding a generated thesaurus of `records` records as ICD10.DBF, with the
// index ICD10.MDX when `indexed`. While it lives it is the process's current directory.
class ThesaurusFolder {
public:
    ThesaurusFolder(std::uint32_t records, bool indexed);
    // An empty working folder.
    ThesaurusFolder();
    ~ThesaurusFolder();
    ThesaurusFolder(const ThesaurusFolder&) = delete;
    ThesaurusFolder& operator=(const ThesaurusFolder&) = delete;

    const std::string& path() const { return m_dir.path(); }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    // Names of the files in the folder, sorted.
    QStringList files() const;

private:
    TempDir m_dir;
    QString m_previousDir;
};

// The lookup window running on a working folder as the program runs it: message boxes recorded,
// windows logged, the progress notice beside it. Torn down window first, folder last.
class LookupWindowRun {
public:
    explicit LookupWindowRun(std::unique_ptr<ThesaurusFolder> workingFolder);
    ~LookupWindowRun();
    LookupWindowRun(const LookupWindowRun&) = delete;
    LookupWindowRun& operator=(const LookupWindowRun&) = delete;

    // Shows the window and waits until it is active; false when it does not become active.
    bool showAndActivate();

    template <typename T>
    T* child(const char* name) const {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    lexadon::Table& table() const { return window->browsingTable(); }
    QTableView* grid() const;

    std::unique_ptr<ThesaurusFolder> folder;
    std::unique_ptr<MessageRecorder> messages;
    std::unique_ptr<WindowLog> log;
    std::unique_ptr<TTarvik> window;
    std::unique_ptr<TProgressHinweis> notice;
};

}  // namespace lexadon::test
