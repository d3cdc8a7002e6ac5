// Start-up and shutdown of the lookup window: the order of About box, progress notice and window,
// the missing index and the missing table, the default error report, the reorganisation from the
// menu and its failure, the About box itself.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

#include "Application.h"
#include "ChapterIndicator.h"
#include "Cp1252.h"
#include "LookupKeys.h"
#include "QtText.h"
#include "ScreenCursor.h"
#include "TAboutBox.h"
#include "TProgressHinweis.h"
#include "TTarvik.h"
#include "Table.h"
#include "UiTestSupport.h"

using lexadon::Field;
using lexadon::MessageIcon;
using lexadon::test::MessageRecorder;
using lexadon::test::ThesaurusFolder;
using lexadon::test::WindowLog;

namespace {

const QString kFatal = QStringLiteral("Schwerwiegender Datenbankfehler aufgetreten. Bitte Programm neu installieren.");

lexadon::Application* app() {
    return lexadon::Application::instance();
}

// The windows the program main creates, in its order.
struct Program {
    TTarvik tarvik;
    TProgressHinweis notice;
    Program() { tarvik.setProgressHinweis(&notice); }

    QString chapter() const { return tarvik.findChild<QLabel*>("SBICD10_TitlePanel")->text(); }
    QAction* action(const char* name) const { return tarvik.findChild<QAction*>(name); }
};

// The first key not less than "1" in the diagnosis order, as the first activation seeks it.
std::size_t diagnosisStartRow(lexadon::Table& table) {
    table.first();
    table.seekNearest("1");
    return table.currentRow();
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        app()->clearEndRequest();
        lexadon::setScreenCursor(Qt::ArrowCursor);
    }

    // Normal start: the About box first, with the window not yet on the screen; then the window,
    // whose first focus in the diagnosis edit opens the table shared in diagnosis order.
    void aboutBoxComesBeforeTheWindow() {
        ThesaurusFolder folder(300, true);
        MessageRecorder messages;
        WindowLog log;
        Program program;
        bool windowVisibleDuringAbout = true;
        bool tableOpenDuringAbout = false;
        log.onAboutBox = [&](QWidget*) {
            windowVisibleDuringAbout = program.tarvik.isVisible();
            tableOpenDuringAbout = program.tarvik.browsingTable().active();
        };
        program.tarvik.show();
        QCOMPARE(log.events, QStringList({"show TAboutBox", "hide TAboutBox", "show TTarvik"}));
        QVERIFY(!windowVisibleDuringAbout);
        QVERIFY(tableOpenDuringAbout);
        QVERIFY(messages.entries.empty());

        lexadon::lookupKeys().current = "STALE";
        program.tarvik.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.tarvik));
        QCOMPARE(QApplication::focusWidget(), program.tarvik.findChild<QLineEdit*>("ESuchtext"));
        lexadon::Table& table = program.tarvik.browsingTable();
        QVERIFY(table.active());
        QVERIFY(!table.exclusive());
        QCOMPARE(table.indexName(), std::string("INDEX_FELD"));
        QVERIFY(lexadon::lookupKeys().current.empty());
        const std::size_t row = table.currentRow();
        QCOMPARE(program.chapter(), lexadon::toQt(lexadon::chapterLine(table.fieldView(Field::IcdKode))));
        QCOMPARE(row, diagnosisStartRow(table));
        QCOMPARE(program.tarvik.windowTitle(), QStringLiteral("Lexadon / ICD-10-GM 2025 Thesaurus"));
    }

    // ICD10.MDX missing: the reorganisation with its notice runs first, then the About box, then
    // the window; the index exists afterwards and the table is left closed and exclusive.
    void missingIndexIsRebuiltBeforeTheAboutBox() {
        ThesaurusFolder folder(300, false);
        MessageRecorder messages;
        WindowLog log;
        Program program;
        program.tarvik.show();
        QCOMPARE(log.events, QStringList({"show TProgressHinweis", "hide TProgressHinweis", "show TAboutBox",
                                          "hide TAboutBox", "show TTarvik"}));
        QVERIFY(messages.entries.empty());
        QVERIFY(QFile::exists("ICD10.MDX"));
        QCOMPARE(lexadon::screenCursor(), Qt::ArrowCursor);
        QCOMPARE(program.notice.windowTitle(), QStringLiteral("Reorganisieren"));
        QCOMPARE(program.notice.findChild<QProgressBar*>("ProgressBar")->value(), 95);
        lexadon::Table& table = program.tarvik.browsingTable();
        QVERIFY(!table.active());
        QVERIFY(table.exclusive());

        // The first focus opens it, shared, in diagnosis order.
        program.tarvik.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.tarvik));
        QVERIFY(table.active());
        QVERIFY(!table.exclusive());
        QCOMPARE(table.indexName(), std::string("INDEX_FELD"));
    }

    // ICD10.DBF missing, with or without an index file: the fatal message, and the program ends
    // without anything else to close; no file is created or changed.
    void missingTableEndsTheProgram_data() {
        QTest::addColumn<bool>("withIndexFile");
        QTest::newRow("no files") << false;
        QTest::newRow("index file only") << true;
    }
    void missingTableEndsTheProgram() {
        QFETCH(bool, withIndexFile);
        ThesaurusFolder folder;
        if (withIndexFile)
            lexadon::test::writeFile(folder.file("ICD10.MDX"), {'x'});
        const QStringList before = folder.files();
        MessageRecorder messages;
        WindowLog log;
        Program program;
        lexadon::setScreenCursor(Qt::WaitCursor);
        program.tarvik.show();

        QCOMPARE(messages.entries.size(), std::size_t{1});
        QCOMPARE(messages.entries[0].icon, MessageIcon::Error);
        QCOMPARE(messages.entries[0].caption, QStringLiteral("Fehler"));
        QCOMPARE(messages.entries[0].text, kFatal);
        QCOMPARE(lexadon::screenCursor(), Qt::ArrowCursor);
        QVERIFY(app()->endRequested());
        QVERIFY(!program.tarvik.isVisible());
        QVERIFY(log.events.isEmpty());  // neither notice nor About box nor window
        QCOMPARE(folder.files(), before);
        // The message loop is not entered: the program ends at once.
        QCOMPARE(app()->run(), 0);
    }

    // A damaged table at start: the default error report, no About box, and a window with an
    // empty grid that keeps working.
    void damagedTableGivesTheErrorReportAndAnEmptyWindow() {
        ThesaurusFolder folder;
        lexadon::test::writeFile(folder.file("ICD10.DBF"), std::vector<char>(40, '\x03'));
        lexadon::test::writeFile(folder.file("ICD10.MDX"), std::vector<char>(40, '\0'));
        MessageRecorder messages;
        WindowLog log;
        Program program;
        program.tarvik.show();
        QCOMPARE(messages.entries.size(), std::size_t{1});
        QCOMPARE(messages.entries[0].icon, MessageIcon::Error);
        QCOMPARE(messages.entries[0].caption, QStringLiteral("Lexadon"));
        QVERIFY(messages.entries[0].text.contains("ICD10.DBF"));
        QCOMPARE(log.events, QStringList({"show TTarvik"}));
        QVERIFY(program.tarvik.isVisible());
        QVERIFY(!app()->endRequested());
        QCOMPARE(program.tarvik.findChild<QAbstractItemView*>("DBGrid_ICD10")->model()->rowCount(), 0);
    }

    // An error raised inside an event handler stops that handler; the program goes on.
    void errorInAHandlerIsReportedAndTheProgramGoesOn() {
        ThesaurusFolder folder(50, true);
        MessageRecorder messages;
        WindowLog log;
        Program program;
        program.tarvik.show();
        program.tarvik.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.tarvik));
        QVERIFY(QFile::remove("ICD10.DBF"));

        // Entering the code edit runs the sort switch, which cannot open the table any more.
        auto* code = program.tarvik.findChild<QLineEdit*>("ESuchICD");
        QTest::mouseClick(code, Qt::LeftButton);
        QCOMPARE(messages.entries.size(), std::size_t{1});
        QCOMPARE(messages.entries[0].caption, QStringLiteral("Lexadon"));
        QVERIFY(messages.entries[0].text.endsWith('.'));
        QVERIFY(program.tarvik.isVisible());
        QVERIFY(!app()->endRequested());
        // The switch stopped after its first step: check marks set, the other edit not emptied.
        QVERIFY(program.action("MICD10")->isChecked());
        QVERIFY(!program.tarvik.browsingTable().active());

        // The same from the menu.
        program.action("MDiagnose")->trigger();
        QCOMPARE(messages.entries.size(), std::size_t{2});
        QCOMPARE(messages.entries[1].caption, QStringLiteral("Lexadon"));
        QVERIFY(program.action("MDiagnose")->isChecked());
        QVERIFY(program.tarvik.isVisible());
    }

    void errorReportAddsAFullStop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Tabelle gesperrt"
                                << "Tabelle gesperrt.";
        QTest::newRow("full stop") << "Fertig."
                                   << "Fertig.";
        QTest::newRow("exclamation mark") << "Achtung!"
                                          << "Achtung!";
        QTest::newRow("closing bracket") << "Fehler (3)"
                                         << "Fehler (3)";
        QTest::newRow("hyphen") << "Eintrag -"
                                << "Eintrag -";
        QTest::newRow("slash") << "ICD10/"
                               << "ICD10/.";
        QTest::newRow("question mark") << "Warum?"
                                       << "Warum?.";
        QTest::newRow("digit") << "Fehler 3"
                               << "Fehler 3.";
        QTest::newRow("apostrophe") << "Feld 'X'"
                                    << "Feld 'X'";
        QTest::newRow("umlaut") << QString::fromUtf8("Größe") << QString::fromUtf8("Größe.");
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorReportAddsAFullStop() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        MessageRecorder messages;
        app()->runReporting([&] { throw std::runtime_error(message.toStdString()); });
        QCOMPARE(messages.entries.size(), std::size_t{1});
        QCOMPARE(messages.entries[0].icon, MessageIcon::Error);
        QCOMPARE(messages.entries[0].caption, QStringLiteral("Lexadon"));
        QCOMPARE(messages.entries[0].text, shown);
    }

    // From the menu: the window is hidden while the run works, then shown again through the show
    // handler, which reopens the table (still exclusive) and shows the About box first.
    void menuReorganisationShowsTheWindowAgain() {
        ThesaurusFolder folder(300, true);
        MessageRecorder messages;
        WindowLog log;
        Program program;
        program.tarvik.show();
        program.tarvik.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.tarvik));
        auto* diagnosis = program.tarvik.findChild<QLineEdit*>("ESuchtext");
        log.events.clear();
        bool windowVisibleDuringAbout = true;
        log.onAboutBox = [&](QWidget*) { windowVisibleDuringAbout = program.tarvik.isVisible(); };
        lexadon::lookupKeys().current = "STALE";

        program.action("MDatenreorganisieren")->trigger();

        QCOMPARE(log.events, QStringList({"hide TTarvik", "show TProgressHinweis", "hide TProgressHinweis",
                                          "show TAboutBox", "hide TAboutBox", "show TTarvik"}));
        QVERIFY(!windowVisibleDuringAbout);
        QVERIFY(messages.entries.empty());
        QVERIFY(program.tarvik.isVisible());
        QVERIFY(lexadon::lookupKeys().current.empty());
        lexadon::Table& table = program.tarvik.browsingTable();
        QVERIFY(table.active());
        QVERIFY(table.exclusive());
        QCOMPARE(table.indexName(), std::string("INDEX_FELD"));
        QCOMPARE(lexadon::screenCursor(), Qt::ArrowCursor);
        // The grid, hidden while the run moved the cursor, stands on the table's row again.
        auto* grid = program.tarvik.findChild<QAbstractItemView*>("DBGrid_ICD10");
        QCOMPARE(grid->model()->rowCount(), 300);
        QCOMPARE(grid->currentIndex().row(), int(table.currentRow()));

        // Exclusive until a sort switch reopens it shared; the focus coming back is none.
        program.tarvik.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.tarvik));
        QCOMPARE(QApplication::focusWidget(), diagnosis);
        QVERIFY(table.exclusive());
        program.action("MDiagnose")->trigger();
        QVERIFY(!table.exclusive());
    }

    // A failure in the run: cursor back to the arrow and notice hidden before the one fixed
    // message, then the program ends and the window does not come back.
    void failedReorganisationEndsTheProgram() {
        ThesaurusFolder folder(50, true);
        MessageRecorder messages;
        WindowLog log;
        Program program;
        program.tarvik.show();
        // Another table object holding the table keeps the run from opening it exclusively.
        lexadon::Table other;
        other.setDatabaseName(folder.path());
        other.open();

        Qt::CursorShape cursorAtMessage = Qt::WaitCursor;
        bool noticeVisibleAtMessage = true;
        messages.onShow = [&](const MessageRecorder::Entry&) {
            cursorAtMessage = lexadon::screenCursor();
            noticeVisibleAtMessage = program.notice.isVisible();
        };
        log.events.clear();
        program.action("MDatenreorganisieren")->trigger();

        QCOMPARE(messages.entries.size(), std::size_t{1});
        QCOMPARE(messages.entries[0].caption, QStringLiteral("Fehler"));
        QCOMPARE(messages.entries[0].text, kFatal);
        QCOMPARE(cursorAtMessage, Qt::ArrowCursor);
        QVERIFY(!noticeVisibleAtMessage);
        QVERIFY(app()->endRequested());
        QVERIFY(!program.tarvik.isVisible());
        QCOMPARE(log.events, QStringList({"hide TTarvik", "show TProgressHinweis", "hide TProgressHinweis"}));
    }

    // Each request shows a fresh box with the version; Enter and Esc close it.
    void aboutBox() {
        ThesaurusFolder folder(20, true);
        MessageRecorder messages;
        WindowLog log;
        Program program;
        QStringList versions;
        QList<QWidget*> boxes;
        log.onAboutBox = [&](QWidget* box) {
            versions << box->findChild<QLabel*>("Version")->text();
            boxes << box;
            QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
            QVERIFY(!(box->windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(box->property("helpContext").toInt(), 1);
        };
        program.tarvik.show();
        program.action("MInfo")->trigger();
        QCOMPARE(versions, QStringList({"Version 5.6", "Version 5.6"}));
        QCOMPARE(boxes.size(), 2);
    }

    void aboutBoxClosesByEnterAndEsc() {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            TAboutBox box;
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QTest::keyClick(&box, key);
            QVERIFY2(!box.isVisible(), qPrintable(QString::number(key, 16)));
            QCOMPARE(box.result(), int(QDialog::Accepted));
        }
    }

    // Esc ends the running message loop; the process's exit code is 0.
    void escEndsTheMessageLoop() {
        ThesaurusFolder folder(20, true);
        MessageRecorder messages;
        WindowLog log;
        Program program;
        program.tarvik.show();
        program.tarvik.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.tarvik));
        QTimer::singleShot(
            0, [&] { QTest::keyClick(program.tarvik.findChild<QWidget*>("DBGrid_ICD10"), Qt::Key_Escape); });
        QCOMPARE(app()->run(), 0);
        QVERIFY(!program.tarvik.isVisible());
    }
};

int main(int argc, char** argv) {
    lexadon::Application application(argc, argv);
    application.setTitle(QStringLiteral("Lexadon"));
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
