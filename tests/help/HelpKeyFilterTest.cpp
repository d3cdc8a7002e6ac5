// F1 resolution beyond what the program's own windows show (those are tested on the real
// windows): nested menus, windows without any help context, other keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <vector>

#include "HelpKeyFilter.h"
#include "HelpModule.h"
#include "HelpRequests.h"
#include "TempDir.h"

namespace lexadon {
namespace {

// Replaces the application handler with a recorder that claims every request, so F1 presses are
// counted and no viewer opens.
class F1Test : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = setApplicationHelpHandler([this](std::uint16_t command, std::int32_t data, bool& passOn) {
            m_requests.push_back({command, data});
            passOn = false;
            return true;
        });
    }
    void TearDown() override { setApplicationHelpHandler(m_previous); }

    // Opens `menu` as a popup with `item` highlighted and presses F1 in it.
    void pressF1In(QMenu* menu, QAction* item) {
        // The popup must be exposed before an action can be highlighted; the test then checks it
        // is the active popup so F1 is delivered to it.
        menu->popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(item);
        ASSERT_EQ(QApplication::activePopupWidget(), menu);
        QTest::keyClick(menu, Qt::Key_F1);
        menu->close();
    }

    test::TempDir m_dir;
    // Declared after m_dir so the folder exists when the module is built. Constructing the module
    // installs the F1 filter that SetUp's recorder then receives from.
    HelpModule m_module{{"help_tests"}, m_dir.file("lexadon")};  // installs the F1 handling
    std::vector<std::pair<std::uint16_t, std::int32_t>> m_requests;
    HelpHandler m_previous;
};

// Resolution inside menus: an item without a number takes that of the nearest enclosing menu's
// action (77), and an item's own number wins (88).
TEST_F(F1Test, AnItemWithoutContextTakesThatOfTheNearestEnclosingItem) {
    QMainWindow window;
    window.setProperty(HelpKeyFilter::kProperty, 1);
    QMenu* top = window.menuBar()->addMenu("&Hilfe");
    QMenu* middle = top->addMenu("Mehr");
    middle->menuAction()->setProperty(HelpKeyFilter::kProperty, 77);
    QMenu* inner = middle->addMenu("Noch mehr");
    QAction* plain = inner->addAction("ohne Nummer");
    QAction* own = inner->addAction("mit Nummer");
    own->setProperty(HelpKeyFilter::kProperty, 88);
    QAction* topPlain = top->addAction("oben ohne Nummer");
    window.show();

    pressF1In(inner, plain);
    pressF1In(inner, own);
    pressF1In(top, topPlain);
    ASSERT_EQ(m_requests.size(), 3u);
    EXPECT_EQ(m_requests[0].second, 77);
    EXPECT_EQ(m_requests[1].second, 88);
    // An item with no numbered ancestor yields 0, and a request is still sent.
    EXPECT_EQ(m_requests[2].second, 0);  // the window's number does not count in a menu
}

// The property here is set on the QMenu object itself rather than on its menuAction.
TEST_F(F1Test, ANumberSetOnTheMenuItselfCountsForItsItem) {
    QMainWindow window;
    QMenu* top = window.menuBar()->addMenu("&Datei");
    top->setProperty(HelpKeyFilter::kProperty, 12);
    QAction* plain = top->addAction("ohne Nummer");
    window.show();
    pressF1In(top, plain);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].second, 12);
}

// With no context on the widget or window, F1 sends no request. Shift+F1 is not treated as help
// either. Ordinary keys still reach the edit, so the text is "a".
TEST_F(F1Test, NoContextAnywhereAsksNothingAndOtherKeysPassThrough) {
    QWidget plain;
    auto* edit = new QLineEdit(&plain);
    plain.show();
    plain.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_TRUE(m_requests.empty());
    EXPECT_EQ(edit->text(), "a");
}

// A second module created inside the fixture's becomes HelpModule::instance(), yet only one
// request arrives and the outer module's filter handles F1.
TEST_F(F1Test, OnlyTheOuterOfTwoModulesHandlesF1) {
    HelpModule inner({"help_tests"}, m_dir.file("lexadon"));
    QWidget window;
    window.setProperty(HelpKeyFilter::kProperty, 5);
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].second, 5);
    EXPECT_EQ(HelpModule::instance(), &inner);
}

// The window's 1 and the edit's 1000 are both overridden by the highlighted menu title's 9.
TEST_F(F1Test, InTheMenuBarsKeyboardModeTheHighlightedTitleCounts) {
    QMainWindow window;
    window.setProperty(HelpKeyFilter::kProperty, 1);
    auto* edit = new QLineEdit;
    edit->setProperty(HelpKeyFilter::kProperty, 1000);
    window.setCentralWidget(edit);
    QMenu* datei = window.menuBar()->addMenu("&Datei");
    datei->menuAction()->setProperty(HelpKeyFilter::kProperty, 9);
    datei->addAction("x");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Alt);  // Alt alone puts the menu bar into keyboard mode
    ASSERT_EQ(window.menuBar()->activeAction(), datei->menuAction());
    // F1 goes to whatever widget holds focus while the menu bar is in keyboard mode.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].second, 9);
}

}  // namespace
}  // namespace lexadon
