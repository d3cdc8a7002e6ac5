/*
 * Drives help requests from the application's help handler through THookHelpSystem hooks into the
 * single help viewer window, and checks what the trace log HHDebug.txt records along the way.
 * HookTest clears the application handler and turns the error box into a recorder, so each test
 * starts with no hook and can count messages. Each test then builds a HelpModule over a fresh
 * folder, creates hooks, and sends requests in one of three ways: HelpHook directly,
 * applicationHelpContext/applicationHelpCommand, or HHHelpContext. The checks cover the viewer's
 * topic and file, the recorded errors and the log lines. TraceTest adds a real F1 key press on a
 * focused edit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "HelpContexts.h"
#include "HelpKeyFilter.h"
#include "HelpModule.h"
#include "HelpRequests.h"
#include "HelpViewer.h"
#include "HhFuncs.h"
#include "THookHelpSystem.h"
#include "TempDir.h"

namespace lexadon {
namespace {

// Path of the help file used by most tests, fixed at build time by the LEXADON_CHM_FILE macro.
const std::string kChmFile = LEXADON_CHM_FILE;

// Lines without their newline; a missing file gives an empty vector because the stream fails
// before the first getline.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A module whose program folder is a fresh folder (so its trace log lands there), with the
// application's help handler and the error box restored afterwards.
class HookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the handler that was in place and installs an empty one, so no hook from an
        // earlier test answers; RequestsBeforeAnyHookAreDropped relies on this.
        m_savedHandler = setApplicationHelpHandler({});
        // Messages go into m_errors instead of a box, so tests can assert how many were shown and
        // with which caption and text.
        setHelpErrorBox([this](const QString& caption, const QString& text) { m_errors.push_back({caption, text}); });
    }
    void TearDown() override {
        // The module is destroyed first, so its teardown still runs with this test's handler and
        // error recorder in place.
        m_module.reset();
        setApplicationHelpHandler(m_savedHandler);
        setHelpErrorBox({});
    }
    // The program folder is m_dir/lexadon, so debug.debug and HHDebug.txt live in m_dir. Passing a
    // missing library name with no search paths simulates a PC without the viewer.
    void startModule(const std::string& libraryName = ViewerLibrary::kName,
                     const std::vector<std::string>& libraryPaths = ViewerLibrary::defaultPaths()) {
        m_module = std::make_unique<HelpModule>(std::vector<std::string>{"lexadon"}, m_dir.file("lexadon"), libraryName,
                                                libraryPaths);
    }
    // Returns a placeholder text when no window exists, so a failed comparison prints readably
    // instead of dereferencing null.
    QString shownTopic() const {
        return HelpViewer::window() ? HelpViewer::window()->topicPath() : QStringLiteral("(kein Fenster)");
    }

    test::TempDir m_dir;
    std::unique_ptr<HelpModule> m_module;
    HelpHandler m_savedHandler;
    std::vector<std::pair<QString, QString>> m_errors;
};

// One row of the command table: the command and data given to HelpHook, the passOn value HelpHook
// must leave behind, and the topic expected in the window.
struct CommandCase {
    std::uint16_t command;
    std::int32_t data;
    bool passOn;
    const char* topic;  // nullptr: no help window
};

// Readable names in the test list: "command 1, data 1000".
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << "command " << c.command << ", data " << c.data;
}

class HelpHookCommandTest : public HookTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(HelpHookCommandTest, HandlesEveryCommand) {
    startModule();
    THookHelpSystem* hook = THookHelpSystem::Create(kChmFile, "", 0);
    // Starts passOn at the opposite of the expected value, so the later check proves HelpHook
    // wrote it.
    bool passOn = !GetParam().passOn;
    EXPECT_TRUE(hook->HelpHook(GetParam().command, GetParam().data, passOn));
    EXPECT_EQ(passOn, GetParam().passOn);
    if (GetParam().topic) {
        ASSERT_NE(HelpViewer::window(), nullptr);
        EXPECT_TRUE(HelpViewer::window()->isVisible());
        EXPECT_EQ(shownTopic(), GetParam().topic);
        EXPECT_EQ(HelpViewer::window()->helpFile().toStdString(), kChmFile);
    } else {
        EXPECT_EQ(HelpViewer::window(), nullptr);
    }
    EXPECT_TRUE(m_errors.empty());
}

// Command 1 shows the topic of its context, and an unknown context such as 4711 falls back to the
// overview. Command 8 also opens a topic. Command 13 is consumed without a window. Commands 2, 3,
// 257 and 999 set passOn and open nothing, yet HelpHook still returns true for them.
INSTANTIATE_TEST_SUITE_P(Commands, HelpHookCommandTest,
                         ::testing::Values(CommandCase{1, HC_DIAGNOSESUCHE, false, "/topics/diagnosesuche.htm"},
                                           CommandCase{1, HC_INFO, false, "/topics/info.htm"},
                                           CommandCase{1, 4711, false, "/topics/uebersicht.htm"},
                                           CommandCase{8, HC_ICDSUCHE, false, "/topics/icdsuche.htm"},
                                           CommandCase{13, 0x00640064, false, nullptr},
                                           CommandCase{2, 0, true, nullptr}, CommandCase{3, 0, true, nullptr},
                                           CommandCase{257, 0, true, nullptr}, CommandCase{999, 0, true, nullptr}),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             // Data is printed unsigned so a negative value cannot put a '-' into
                             // the test name, which gtest does not allow.
                             return "command" + std::to_string(info.param.command) + "_data" +
                                    std::to_string(static_cast<std::uint32_t>(info.param.data));
                         });

// The first hook points at a file that does not exist; the second, newer hook gets the
// application's request.
TEST_F(HookTest, RequestsGoToTheNewestHookAndTheOldOneStaysUsable) {
    startModule();
    THookHelpSystem* first = THookHelpSystem::Create(m_dir.file("fehlt/ICD10.CHM"), "", 0);
    THookHelpSystem* second = THookHelpSystem::Create(kChmFile, "", 0);
    EXPECT_TRUE(applicationHelpContext(HC_SORT_ICD10));
    EXPECT_EQ(shownTopic(), "/topics/sorticd.htm");

    bool passOn = true;
    // Calling the older hook directly still works and uses its own missing file, which leaves the
    // window with an empty help file.
    EXPECT_TRUE(first->HelpHook(1, HC_SORT_ICD10, passOn));  // still alive, its own file
    EXPECT_TRUE(HelpViewer::window()->helpFile().isEmpty());
    EXPECT_EQ(second->helpFile(), kChmFile);
}

// A request with no window open creates one top-level window (no parent); later requests reuse
// that same window.
TEST_F(HookTest, OneWindowIsReusedAndFollowsLinksInsideTheFile) {
    startModule();
    THookHelpSystem::Create(kChmFile, "", 0);
    applicationHelpContext(HC_UEBERSICHT);
    HelpViewer* window = HelpViewer::window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->toPlainText().contains(QStringLiteral("Lexadon findet zu einer Diagnose")));
    EXPECT_EQ(window->windowTitle(), "Lexadon-Hilfe");
    EXPECT_EQ(window->parent(), nullptr);

    // Emitting the signal stands in for a mouse click. The relative link resolves against the
    // current topic's folder /topics/.
    emit window->anchorClicked(QUrl(QStringLiteral("volltextsuche.htm")));
    EXPECT_EQ(shownTopic(), "/topics/volltextsuche.htm");
    EXPECT_TRUE(window->toPlainText().contains(QStringLiteral("bis zu vier Begriffe")));

    applicationHelpContext(HC_BEENDEN);
    EXPECT_EQ(HelpViewer::window(), window);
    EXPECT_EQ(shownTopic(), "/topics/beenden.htm");
}

// The hook decodes %20 to a blank and trims outer blanks, so the window ends up with the real
// folder name "Praxis Hilfe".
TEST_F(HookTest, Percent20InThePathStandsForABlankAndOuterBlanksAreDropped) {
    std::filesystem::create_directory(m_dir.file("Praxis Hilfe"));
    test::copyFile(kChmFile, m_dir.file("Praxis Hilfe/ICD10.CHM"));
    startModule();
    THookHelpSystem::Create("  " + m_dir.file("Praxis%20Hilfe/ICD10.CHM") + " ", "", 0);
    applicationHelpContext(HC_VOLLTEXTSUCHE);
    EXPECT_EQ(shownTopic(), "/topics/volltextsuche.htm");
    EXPECT_EQ(HelpViewer::window()->helpFile().toStdString(), m_dir.file("Praxis Hilfe/ICD10.CHM"));
}

// Started in the root folder, the help path holds "//" before the file name; it stays so.
TEST_F(HookTest, TwoSlashesInARowArePassedOnUnchanged) {
    // debug.debug in the program folder switches the trace log on, so the ShowContext call can be
    // checked.
    test::writeFile(m_dir.file("debug.debug"), {});
    test::copyFile(kChmFile, m_dir.file("ICD10.CHM"));
    startModule();
    const std::string path = m_dir.path() + "//ICD10.CHM";
    THookHelpSystem::Create(path, "", 0);
    applicationHelpContext(HC_SORT_DIAGNOSE);
    EXPECT_EQ(shownTopic(), "/topics/sortdiagnose.htm");
    EXPECT_EQ(HelpViewer::window()->helpFile().toStdString(), path);
    const std::vector<std::string> lines = linesOf(m_dir.file("HHDebug.txt"));
    ASSERT_GE(lines.size(), 2u);
    // The second-to-last log line is ShowContext; the last is its "returned" line, as the full
    // trace test shows.
    EXPECT_TRUE(lines[lines.size() - 2].ends_with("ShowContext(\"" + path + "\", 0)")) << lines[lines.size() - 2];
}

// The damaged file is 300 bytes of 'x'. In both cases the call still counts as shown: the window
// displays its "not available" notice with an empty help file, and no error box appears.
TEST_F(HookTest, AMissingOrDamagedHelpFileShowsTheWindowsNoticeAndNoMessage) {
    test::writeFile(m_dir.file("kaputt.chm"), std::vector<char>(300, 'x'));
    startModule();
    for (const std::string& file : {m_dir.file("ICD10.CHM"), m_dir.file("kaputt.chm")}) {
        EXPECT_EQ(HHHelpContext(file, HC_UEBERSICHT, "", 0), kHelpShown);
        ASSERT_NE(HelpViewer::window(), nullptr);
        EXPECT_TRUE(HelpViewer::window()->helpFile().isEmpty());
        EXPECT_TRUE(HelpViewer::window()->toPlainText().contains(QStringLiteral("Hilfe nicht verf\u00fcgbar")));
    }
    EXPECT_TRUE(m_errors.empty());
}

// Without the library, each request still returns true, but each one adds exactly one error box.
// Two requests give two messages and no window.
TEST_F(HookTest, WithoutTheViewerLibraryEveryRequestReportsItIsNotInstalled) {
    startModule("libchm-missing.so.9", {});
    THookHelpSystem::Create(kChmFile, "", 0);
    EXPECT_TRUE(applicationHelpContext(HC_DIAGNOSESUCHE));
    EXPECT_TRUE(applicationHelpCommand(THookHelpSystem::kHelpContextPopup, HC_INFO));
    ASSERT_EQ(m_errors.size(), 2u);
    EXPECT_EQ(m_errors[0].first, "Lexadon");
    EXPECT_EQ(m_errors[0].second, "MS Html Help is not installed on this PC.");
    EXPECT_EQ(HelpViewer::window(), nullptr);
    // Called directly, HHHelpContext reports the missing viewer as kHelpNotInstalled instead of
    // showing a message. HHShowError with kHelpShown adds no message.
    EXPECT_EQ(HHHelpContext(kChmFile, 1, "", 0), kHelpNotInstalled);
    HHShowError(kHelpShown);
    EXPECT_EQ(m_errors.size(), 2u);
}

// The handler installed here is the "previous" one the hook must restore.
TEST_F(HookTest, DestroyingAHookClosesTheHelpWindowAndPutsThePreviousHandlerBack) {
    startModule();
    std::vector<std::int32_t> earlier;
    setApplicationHelpHandler([&](std::uint16_t, std::int32_t data, bool&) {
        earlier.push_back(data);
        return true;
    });
    {
        // The hook lives on the stack, so its destructor runs at the closing brace.
        THookHelpSystem hook(kChmFile, "", 0);
        applicationHelpContext(HC_INFO);
        EXPECT_EQ(shownTopic(), "/topics/info.htm");
    }
    EXPECT_EQ(HelpViewer::window(), nullptr);
    applicationHelpContext(HC_BEENDEN);
    // Only HC_BEENDEN reached the earlier handler: HC_INFO was taken by the hook while it lived,
    // and after its destruction requests fall through again.
    EXPECT_EQ(earlier, std::vector<std::int32_t>{HC_BEENDEN});
}

// The window definition name is written after the file with a '>' in the trace, while the window
// shows the plain topic.
TEST_F(HookTest, AWindowDefinitionNameIsPassedBehindTheFileAndIgnoredByTheWindow) {
    test::writeFile(m_dir.file("debug.debug"), {});
    startModule();
    EXPECT_EQ(HHHelpContext(kChmFile, HC_ICDSUCHE, "Haupt", 0), kHelpShown);
    EXPECT_EQ(shownTopic(), "/topics/icdsuche.htm");
    const std::vector<std::string> lines = linesOf(m_dir.file("HHDebug.txt"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[lines.size() - 2].ends_with("ShowContext(\"" + kChmFile + ">Haupt\", 0)"))
        << lines[lines.size() - 2];
}

// With the empty handler from SetUp and no hook created, the request returns false and opens
// nothing.
TEST_F(HookTest, RequestsBeforeAnyHookAreDropped) {
    startModule();
    EXPECT_FALSE(applicationHelpContext(HC_UEBERSICHT));
    EXPECT_EQ(HelpViewer::window(), nullptr);
}

// F1 in the diagnosis edit with the trace switched on by "debug.debug" in the program folder.
class TraceTest : public HookTest {
protected:
    // The outer window carries HC_UEBERSICHT and the edit HC_DIAGNOSESUCHE. The F1 result
    // (diagnosesuche) shows that the focused control's own context wins.
    void pressF1InSuchtext() {
        QWidget window;
        window.setProperty(HelpKeyFilter::kProperty, HC_UEBERSICHT);
        auto* edit = new QLineEdit(&window);
        edit->setObjectName(QStringLiteral("ESuchtext"));
        edit->setProperty(HelpKeyFilter::kProperty, HC_DIAGNOSESUCHE);
        window.show();
        window.activateWindow();
        // Key events only reach the edit once its window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
    }
    std::string logFile() const { return m_dir.file("HHDebug.txt"); }
};

TEST_F(TraceTest, WithDebugDotDebugTheLogHasTheHeaderAndTheLinesOfAnF1) {
    test::writeFile(m_dir.file("debug.debug"), {});
    test::writeFile(logFile(), {'a', 'l', 't', '\n'});
    startModule();
    THookHelpSystem::Create(kChmFile, "", 0);
    pressF1InSuchtext();

    const std::vector<std::string> lines = linesOf(logFile());
    // 27 header lines (rules at 0, 8 and 26) followed by the 5 lines of one F1 request. The old
    // "alt" line is gone, because the log is deleted when the module starts.
    ASSERT_EQ(lines.size(), 27u + 5u);
    EXPECT_EQ(lines[0], std::string(79, '='));
    EXPECT_EQ(lines[1], "Log File:             \t" + logFile());
    EXPECT_EQ(lines[8], std::string(79, '-'));
    EXPECT_EQ(lines[19], "_hhInstalled =      \tYES");
    EXPECT_EQ(lines[26], std::string(79, '='));
    // Matches an hour of one or two digits, ':' or '.' separators, any rest of the stamp, then the
    // three blanks before the text.
    const std::string stamp = R"(\d{1,2}[:.]\d{2}[:.]\d{2}.*   )";
    // Escapes '.', '(' and ')' in the help file path so the regular expressions below match it
    // literally.
    const std::string file = std::regex_replace(kChmFile, std::regex(R"([.()])"), R"(\$&)");
    const std::vector<std::string> expected = {
        stamp + R"(THookHelpSystem\.Create\(")" + file + R"(",""\, 0\))",
        stamp + R"(THookHelpSystem\.HelpHook\(1 \(HELP_CONTEXT\), 1000\))",
        stamp + R"(HHHelpContext\(")" + file + R"(", 1000, "", 0\))",
        stamp + R"(ShowContext\(")" + file + R"(", 0\))",
        stamp + R"(  returned - 0)",
    };
    // The request lines start right after the 27 header lines.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[27 + i], std::regex(expected[i]))) << lines[27 + i];
}

// Without the switch, the old log is still deleted at module start and no new one is written,
// while help itself keeps working.
TEST_F(TraceTest, WithoutTheSwitchNoLogExistsAfterARun) {
    test::writeFile(logFile(), {'a', 'l', 't', '\n'});
    startModule();
    THookHelpSystem::Create(kChmFile, "", 0);
    pressF1InSuchtext();
    EXPECT_EQ(shownTopic(), "/topics/diagnosesuche.htm");
    EXPECT_FALSE(std::filesystem::exists(logFile()));
}

TEST_F(TraceTest, TheNotInstalledMessageIsTraced) {
    test::writeFile(m_dir.file("debug.debug"), {});
    startModule("libchm-missing.so.9", {});
    THookHelpSystem::Create(kChmFile, "", 0);
    applicationHelpContext(HC_ICDSUCHE);
    const std::vector<std::string> lines = linesOf(logFile());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[19], "_hhInstalled =      \tNO");
    EXPECT_TRUE(lines[lines.size() - 2].ends_with("   returned - 1")) << lines[lines.size() - 2];
    EXPECT_TRUE(lines.back().ends_with("   HHShowError(1), \"MS Html Help is not installed on this PC.\""))
        << lines.back();
}

}  // namespace
}  // namespace lexadon
