// Help in the program's own windows: F1 on every control and menu item of the lookup window,
// the full-text window and the About box, the help menu, and the hook that each showing of
// the lookup window makes for the help file in the working directory.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include <string>
#include <utility>
#include <vector>

#include "Application.h"
#include "HelpContexts.h"
#include "HelpModule.h"
#include "HelpRequests.h"
#include "HelpViewer.h"
#include "TFormVTSuche.h"
#include "TProgressHinweis.h"
#include "TTarvik.h"
#include "TempDir.h"
#include "UiTestSupport.h"

using lexadon::test::MessageRecorder;
using lexadon::test::ThesaurusFolder;
using lexadon::test::WindowLog;

namespace {

const std::string kChmFile = LEXADON_CHM_FILE;

// The program's windows as the program main creates them, over a working folder that holds the
// thesaurus and the help file, with the help units started as at program start.
struct Program {
    ThesaurusFolder folder{200, true};
    lexadon::test::TempDir programFolder;
    lexadon::HelpModule help{{"lexadon"}, programFolder.file("lexadon")};
    MessageRecorder messages;
    WindowLog log;
    TTarvik tarvik;
    TProgressHinweis notice;
    TFormVTSuche formVTSuche;

    Program() {
        lexadon::test::copyFile(kChmFile, folder.file("ICD10.CHM"));
        tarvik.setProgressHinweis(&notice);
    }
    ~Program() { lexadon::HelpViewer::closeAll(); }

    void showTarvik() {
        tarvik.show();
        tarvik.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tarvik));
    }
    QWidget* control(const char* name) const {
        for (const QWidget* window : {static_cast<const QWidget*>(&tarvik), static_cast<const QWidget*>(&formVTSuche)})
            if (auto* found = window->findChild<QWidget*>(QString::fromLatin1(name)))
                return found;
        return nullptr;
    }
};

// Takes the application's help requests for as long as it lives, in place of the hook.
struct RequestRecorder {
    std::vector<std::pair<std::uint16_t, std::int32_t>> requests;
    lexadon::HelpHandler previous;
    RequestRecorder() {
        previous = lexadon::setApplicationHelpHandler([this](std::uint16_t command, std::int32_t data, bool& passOn) {
            requests.emplace_back(command, data);
            passOn = false;
            return true;
        });
    }
    ~RequestRecorder() { lexadon::setApplicationHelpHandler(previous); }
};

QString shownTopic() {
    return lexadon::HelpViewer::window() ? lexadon::HelpViewer::window()->topicPath() : QStringLiteral("(none)");
}

}  // namespace

class HelpInWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { lexadon::Application::instance()->clearEndRequest(); }

    void f1OnAControl_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("context");
        QTest::newRow("ESuchtext") << "ESuchtext" << 1000;
        QTest::newRow("ESuchICD") << "ESuchICD" << 2000;
        QTest::newRow("ESuchVolltext") << "ESuchVolltext" << 3000;
        QTest::newRow("DBGrid_ICD10") << "DBGrid_ICD10" << 1000;
        QTest::newRow("CBArztgruppen") << "CBArztgruppen" << 1;
        QTest::newRow("BVolltextsuche") << "BVolltextsuche" << 1;
        QTest::newRow("MemoVTErgebnis") << "MemoVTErgebnis" << 3000;
    }
    void f1OnAControl() {
        QFETCH(QString, control);
        QFETCH(int, context);
        Program program;
        program.showTarvik();
        QWidget* widget = program.control(control.toLatin1().constData());
        QVERIFY(widget);
        QWidget* window = widget->window();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        widget->setFocus();
        QCOMPARE(QApplication::focusWidget(), widget);

        RequestRecorder recorder;
        QTest::keyClick(widget, Qt::Key_F1);
        QCOMPARE(recorder.requests.size(), std::size_t{1});
        QCOMPARE(recorder.requests[0].first, lexadon::kHelpContext);
        QCOMPARE(recorder.requests[0].second, context);
    }

    void f1WithAMenuItemHighlighted_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("context");
        QTest::newRow("MDatenreorganisieren") << "MDatei"
                                              << "MDatenreorganisieren" << 30;
        QTest::newRow("MBeenden") << "MDatei"
                                  << "MBeenden" << 40;
        QTest::newRow("MDiagnose") << "MZugriffueber"
                                   << "MDiagnose" << 50;
        QTest::newRow("MICD10") << "MZugriffueber"
                                << "MICD10" << 60;
        QTest::newRow("MInhalt") << "MHilfe"
                                 << "MInhalt" << 1;
        QTest::newRow("MInfo") << "MHilfe"
                               << "MInfo" << 5400;
        QTest::newRow("MDatei itself") << "MDatei"
                                       << "" << 0;
        QTest::newRow("MHilfe itself") << "MHilfe"
                                       << "" << 0;
    }
    void f1WithAMenuItemHighlighted() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(int, context);
        Program program;
        program.showTarvik();
        auto* popup = program.tarvik.findChild<QMenu*>(menu);
        QVERIFY(popup);
        popup->popup(program.tarvik.geometry().topLeft());
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        if (!item.isEmpty())
            popup->setActiveAction(program.tarvik.findChild<QAction*>(item));
        QCOMPARE(QApplication::activePopupWidget(), popup);

        RequestRecorder recorder;
        QTest::keyClick(popup, Qt::Key_F1);
        popup->close();
        QCOMPARE(recorder.requests.size(), std::size_t{1});
        QCOMPARE(recorder.requests[0].second, context);
    }

    // The About box is modal: F1 on its button asks for the box's own context.
    void f1InTheAboutBox() {
        Program program;
        std::vector<std::pair<std::uint16_t, std::int32_t>> requests;
        program.log.onAboutBox = [&](QWidget* box) {
            box->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(box));
            auto* ok = box->findChild<QPushButton*>("OKButton");
            ok->setFocus();
            RequestRecorder recorder;
            QTest::keyClick(ok, Qt::Key_F1);
            requests = recorder.requests;
        };
        program.showTarvik();
        QCOMPARE(requests.size(), std::size_t{1});
        QCOMPARE(requests[0].second, 1);
    }

    // End to end: the hook of FormShow opens the help file of the working directory at the topic.
    void f1AndInhaltOpenTheTopicInTheHelpWindow() {
        Program program;
        program.showTarvik();
        QWidget* edit = program.control("ESuchICD");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        QCOMPARE(shownTopic(), QStringLiteral("/topics/icdsuche.htm"));
        QCOMPARE(lexadon::HelpViewer::window()->helpFile(), QString::fromStdString(program.folder.file("ICD10.CHM")));

        program.tarvik.findChild<QAction*>("MInhalt")->trigger();
        QCOMPARE(shownTopic(), QStringLiteral("/topics/uebersicht.htm"));
        QVERIFY(program.messages.entries.empty());
    }

    // Every showing makes a new hook with the working directory of that moment: the
    // reorganisation from the menu hides the window and shows it again.
    void eachShowingMakesANewHookForTheDirectoryOfThatMoment() {
        Program program;
        program.showTarvik();
        ThesaurusFolder second(50, true);
        lexadon::test::copyFile(kChmFile, second.file("ICD10.CHM"));
        program.tarvik.findChild<QAction*>("MDatenreorganisieren")->trigger();
        QVERIFY(program.tarvik.isVisible());
        program.tarvik.findChild<QAction*>("MInhalt")->trigger();
        QCOMPARE(lexadon::HelpViewer::window()->helpFile(), QString::fromStdString(second.file("ICD10.CHM")));
        QVERIFY(program.messages.entries.empty());
    }

    // Without the viewer library the request ends in the program's message box.
    void withoutTheLibraryTheMessageBoxSaysSo() {
        Program program;
        program.showTarvik();
        lexadon::HelpModule withoutLibrary({"lexadon"}, program.programFolder.file("lexadon"), "libchm-missing.so.9",
                                           {});
        program.tarvik.findChild<QAction*>("MInhalt")->trigger();
        QCOMPARE(program.messages.entries.size(), std::size_t{1});
        QCOMPARE(program.messages.entries[0].icon, lexadon::MessageIcon::Warning);
        QCOMPARE(program.messages.entries[0].caption, QStringLiteral("Lexadon"));
        QCOMPARE(program.messages.entries[0].text, QStringLiteral("MS Html Help is not installed on this PC."));
        QVERIFY(!lexadon::HelpViewer::window());
    }
};

int main(int argc, char** argv) {
    lexadon::Application application(argc, argv);
    application.setTitle(QStringLiteral("Lexadon"));
    HelpInWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HelpInWindowsTest.moc"
