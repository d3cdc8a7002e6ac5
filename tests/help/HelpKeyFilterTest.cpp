#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "HelpKeyFilter.h"
#include "HelpModule.h"
#include "HelpRequests.h"
#include "TempDir.h"

namespace lexadon {
namespace {

template <typename T>
T* withContext(T* object, const char* name, int context) {
    object->setObjectName(QString::fromLatin1(name));
    if (context != 0)
        object->setProperty(HelpKeyFilter::kProperty, context);
    return object;
}

// Stand-ins for the program's windows with their help contexts: the lookup window with its
// menu, the full-text window and the About box.
class Windows {
public:
    Windows() {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        auto* group1 = withContext(new QGroupBox, "GroupBox1", 0);
        auto* g1 = new QVBoxLayout(group1);
        g1->addWidget(withContext(new QLineEdit, "ESuchtext", 1000));
        g1->addWidget(withContext(new QLineEdit, "ESuchICD", 2000));
        auto* group2 = withContext(new QGroupBox, "GroupBox2", 0);
        auto* g2 = new QVBoxLayout(group2);
        g2->addWidget(withContext(new QLineEdit, "ESuchVolltext", 3000));
        g2->addWidget(withContext(new QComboBox, "CBArztgruppen", 0));
        g2->addWidget(withContext(new QPushButton, "BVolltextsuche", 0));
        layout->addWidget(group1);
        layout->addWidget(group2);
        layout->addWidget(withContext(new QTableView, "DBGrid_ICD10", 1000));
        tarvik.setCentralWidget(central);
        withContext(&tarvik, "Tarvik", 1);

        QMenu* datei = withContext(tarvik.menuBar()->addMenu("&Datei"), "MDatei", 0);
        withContext(datei->addAction("Daten &reorganisieren"), "MDatenreorganisieren", 30);
        datei->addSeparator();
        withContext(datei->addAction("&Beenden"), "MBeenden", 40);
        QMenu* sort = withContext(tarvik.menuBar()->addMenu("&Sortierung nach ..."), "MZugriffueber", 0);
        withContext(sort->addAction("&Diagnose"), "MDiagnose", 50);
        withContext(sort->addAction("&ICD-10"), "MICD10", 60);
        QMenu* hilfe = withContext(tarvik.menuBar()->addMenu("&Hilfe"), "MHilfe", 0);
        withContext(hilfe->addAction("&Inhalt"), "MInhalt", 1);
        withContext(hilfe->addAction("Inf&o ..."), "MInfo", 5400);

        withContext(&fullText, "FormVTSuche", 3000);
        (new QVBoxLayout(&fullText))->addWidget(withContext(new QPlainTextEdit, "MemoVTErgebnis", 0));

        withContext(&about, "AboutBox", 1);
        auto* aboutLayout = new QVBoxLayout(&about);
        aboutLayout->addWidget(withContext(new QWidget, "Panel1", 5400));
        aboutLayout->addWidget(withContext(new QPushButton("OK"), "OKButton", 0));
    }

    QWidget* find(const char* name) {
        for (QWidget* window : {static_cast<QWidget*>(&tarvik), &fullText, &about}) {
            if (window->objectName() == QLatin1String(name))
                return window;
            if (auto* child = window->findChild<QWidget*>(QString::fromLatin1(name)))
                return child;
        }
        return nullptr;
    }
    QAction* action(const char* name) { return tarvik.findChild<QAction*>(QString::fromLatin1(name)); }

    QMainWindow tarvik;
    QWidget fullText;
    QWidget about;
};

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

    test::TempDir m_dir;
    HelpModule m_module{{"help_tests"}, m_dir.file("lexadon")};  // installs the F1 handling
    Windows m_windows;
    std::vector<std::pair<std::uint16_t, std::int32_t>> m_requests;
    HelpHandler m_previous;
};

struct FocusCase {
    const char* control;
    std::int32_t context;
};

class F1OnControlTest : public F1Test, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(F1OnControlTest, AsksForTheContextOfTheControlOrItsParent) {
    QWidget* control = m_windows.find(GetParam().control);
    ASSERT_NE(control, nullptr);
    QWidget* window = control->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);

    QTest::keyClick(control, Qt::Key_F1);

    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].first, kHelpContext);
    EXPECT_EQ(m_requests[0].second, GetParam().context);
}

INSTANTIATE_TEST_SUITE_P(Controls, F1OnControlTest,
                         ::testing::Values(FocusCase{"ESuchtext", 1000}, FocusCase{"ESuchICD", 2000},
                                           FocusCase{"ESuchVolltext", 3000}, FocusCase{"DBGrid_ICD10", 1000},
                                           FocusCase{"CBArztgruppen", 1}, FocusCase{"BVolltextsuche", 1},
                                           FocusCase{"MemoVTErgebnis", 3000}, FocusCase{"OKButton", 1}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) {
                             return std::string(info.param.control);
                         });

struct MenuCase {
    const char* menu;
    const char* highlighted;  // nullptr: the menu is open with no item highlighted
    std::int32_t context;
};

class F1InMenuTest : public F1Test, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(F1InMenuTest, AsksForTheHighlightedItemsContext) {
    m_windows.tarvik.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_windows.tarvik));
    auto* menu = m_windows.tarvik.findChild<QMenu*>(QString::fromLatin1(GetParam().menu));
    ASSERT_NE(menu, nullptr);
    m_windows.find("ESuchtext")->setFocus();
    menu->popup(m_windows.tarvik.geometry().topLeft());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    if (GetParam().highlighted)
        menu->setActiveAction(m_windows.action(GetParam().highlighted));
    ASSERT_EQ(QApplication::activePopupWidget(), menu);

    QTest::keyClick(menu, Qt::Key_F1);
    menu->close();

    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].second, GetParam().context);
}

INSTANTIATE_TEST_SUITE_P(
    Items, F1InMenuTest,
    ::testing::Values(MenuCase{"MDatei", "MDatenreorganisieren", 30}, MenuCase{"MDatei", "MBeenden", 40},
                      MenuCase{"MZugriffueber", "MDiagnose", 50}, MenuCase{"MZugriffueber", "MICD10", 60},
                      MenuCase{"MHilfe", "MInhalt", 1}, MenuCase{"MHilfe", "MInfo", 5400},
                      MenuCase{"MDatei", nullptr, 0}, MenuCase{"MHilfe", nullptr, 0}),
    [](const ::testing::TestParamInfo<MenuCase>& info) {
        return std::string(info.param.menu) + "_" + (info.param.highlighted ? info.param.highlighted : "none");
    });

TEST_F(F1Test, ASubmenuItemWithoutContextTakesTheEnclosingItems) {
    QMenu* hilfe = m_windows.tarvik.findChild<QMenu*>("MHilfe");
    QMenu* sub = hilfe->addMenu("Mehr");
    sub->menuAction()->setProperty(HelpKeyFilter::kProperty, 77);
    QAction* plain = sub->addAction("ohne Nummer");
    m_windows.tarvik.show();
    sub->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    sub->setActiveAction(plain);
    ASSERT_EQ(QApplication::activePopupWidget(), sub);
    QTest::keyClick(sub, Qt::Key_F1);
    sub->close();
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].second, 77);
}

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

}  // namespace
}  // namespace lexadon
