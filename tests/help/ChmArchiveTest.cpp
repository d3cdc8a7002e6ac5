/*
 * Checks ChmArchive against the help file built from the sources, read through ViewerLibrary. The
 * fixture loads the library and opens that file before each test and stops the test if either
 * fails. The parameterised test ties each help context constant to its page and title; the other
 * tests cover the context map, the fallback for unknown numbers, links between pages, damaged or
 * foreign files, and how the library is found and its version derived.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ChmArchive.h"
#include "HelpContexts.h"
#include "TempDir.h"
#include "ViewerLibrary.h"

namespace lexadon {
namespace {

using test::TempDir;

// The help file the build compiled from our sources.
const std::string kChmFile = LEXADON_CHM_FILE;

class BuiltHelpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_library.load();
        ASSERT_TRUE(m_library.installed()) << "the viewer library " << ViewerLibrary::kName << " is missing";
        // open takes the loaded library, so an archive exists only when the library was found.
        m_archive = ChmArchive::open(m_library, kChmFile);
        ASSERT_NE(m_archive, nullptr) << kChmFile;
    }

    ViewerLibrary m_library;
    std::unique_ptr<ChmArchive> m_archive;
};

struct Topic {
    std::int32_t context;
    const char* page;
    const char* title;
};

class ContextTopicTest : public BuiltHelpFileTest, public ::testing::WithParamInterface<Topic> {};

TEST_P(ContextTopicTest, OpensItsPage) {
    const Topic& topic = GetParam();
    EXPECT_EQ(m_archive->topicPath(topic.context), topic.page);
    const std::optional<std::string> html = m_archive->read(topic.page);
    ASSERT_TRUE(html.has_value());
    // The title is matched as raw HTML, so entities such as &ndash; must appear unescaped in the
    // expectation.
    EXPECT_NE(html->find(std::string("<title>") + topic.title + "</title>"), std::string::npos) << *html;
}

INSTANTIATE_TEST_SUITE_P(
    EveryContextNumber, ContextTopicTest,
    ::testing::Values(Topic{HC_UEBERSICHT, "/topics/uebersicht.htm", "Lexadon &ndash; der ICD-10-GM-Thesaurus"},
                      Topic{HC_REORGANISIEREN, "/topics/reorganisieren.htm", "Daten reorganisieren"},
                      Topic{HC_BEENDEN, "/topics/beenden.htm", "Beenden"},
                      Topic{HC_SORT_DIAGNOSE, "/topics/sortdiagnose.htm", "Sortierung nach Diagnose"},
                      Topic{HC_SORT_ICD10, "/topics/sorticd.htm", "Sortierung nach ICD-10"},
                      Topic{HC_DIAGNOSESUCHE, "/topics/diagnosesuche.htm", "Diagnose suchen"},
                      Topic{HC_ICDSUCHE, "/topics/icdsuche.htm", "ICD-10-Kode suchen"},
                      Topic{HC_VOLLTEXTSUCHE, "/topics/volltextsuche.htm", "Volltextsuche"},
                      Topic{HC_INFO, "/topics/info.htm", "Info"}));

TEST_F(BuiltHelpFileTest, TheMapHoldsTheNumbersOfTheProgramUnderBuildFolderPaths) {
    // Only the count of these nine numbers is compared, not the numbers themselves.
    const std::set<std::int32_t> numbers = {1, 30, 40, 50, 60, 1000, 2000, 3000, 5400};
    EXPECT_EQ(m_archive->contextMap().size(), numbers.size());
    // The compiler stores where the page was on disk, not where it is in the file.
    const std::string stored = m_archive->contextMap().storedTopic(HC_DIAGNOSESUCHE);
    EXPECT_EQ(stored.front(), '/');
    EXPECT_GT(stored.size(), std::string("/topics/diagnosesuche.htm").size()) << stored;
    EXPECT_EQ(m_archive->title(), "Lexadon-Hilfe");
}

TEST_F(BuiltHelpFileTest, AnUnknownNumberOpensTheDefaultTopic) {
    // Zero, negative and unlisted numbers all fall back to the overview page.
    for (const std::int32_t unknown : {0, 2, 4711, -1})
        EXPECT_EQ(m_archive->topicPath(unknown), "/topics/uebersicht.htm");
}

TEST_F(BuiltHelpFileTest, EveryLinkOfEveryPageLeadsToAFileOfTheArchive) {
    // Captures href and src values containing no '#', ':' or quote, so links with a scheme and
    // bare anchors are skipped; a trailing fragment is matched separately and dropped before the
    // lookup.
    const std::regex link(R"re((?:href|src)="([^"#:]+)(#[^"]*)?")re");
    int pages = 0;
    for (const std::string& file : m_archive->files()) {
        if (!file.ends_with(".htm"))
            continue;
        ++pages;
        const std::string html = m_archive->read(file).value_or("");
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
            // The target is joined to the linking page's folder and normalised, so "../" links
            // resolve within the archive.
            const std::string target = (folder / (*it)[1].str()).lexically_normal().string();
            EXPECT_TRUE(m_archive->read(target).has_value()) << file << " links to " << target;
        }
    }
    // The nine pages match the nine topics checked above.
    EXPECT_EQ(pages, 9);
}

TEST(ChmArchiveTest, AMissingOrForeignFileDoesNotOpen) {
    ViewerLibrary library;
    library.load();
    TempDir dir;
    // A six-byte file and a folder must be refused just like a missing path.
    test::writeFile(dir.file("text.chm"), {'I', 'T', 'S', 'F', 'n', 'o'});
    EXPECT_EQ(ChmArchive::open(library, dir.file("missing.chm")), nullptr);
    EXPECT_EQ(ChmArchive::open(library, dir.file("text.chm")), nullptr);
    EXPECT_EQ(ChmArchive::open(library, dir.path()), nullptr);
}

// Damaged copies of the real file: the archive either refuses to open or answers every request
// with the default topic or nothing; it never crashes.
TEST(ChmArchiveTest, DamagedCopiesAreReadWithoutACrash) {
    ViewerLibrary library;
    library.load();
    const std::vector<char> good = test::readFile(kChmFile);
    TempDir dir;
    int opened = 0;
    std::vector<std::vector<char>> copies;
    // Truncated copies: empty, a few fixed sizes, half the file and all but the last byte.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{40}, std::size_t{0x60}, std::size_t{0x200}, good.size() / 2, good.size() - 1})
        copies.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    // Further copies each get one byte XORed, at offsets from 0 in steps of a thirteenth of the
    // file, giving 13 or 14 copies.
    for (std::size_t at = 0; at < good.size(); at += good.size() / 13) {
        copies.push_back(good);
        copies.back()[at] = static_cast<char>(copies.back()[at] ^ 0x5A);
    }
    for (const std::vector<char>& copy : copies) {
        test::writeFile(dir.file("ICD10.CHM"), copy);
        const auto archive = ChmArchive::open(library, dir.file("ICD10.CHM"));
        if (!archive)
            continue;
        ++opened;
        // Three known numbers and one unknown; the read results are ignored, since only getting
        // through without a crash is checked.
        for (const std::int32_t context : {1, 1000, 5400, 4711}) {
            const std::string page = archive->topicPath(context);
            if (!page.empty())
                archive->read(page);
        }
    }
    EXPECT_GT(opened, 0);  // flipped bytes inside the content leave most copies readable
}

TEST(ViewerLibraryTest, AMissingLibraryIsNotInstalled) {
    ViewerLibrary library;
    // load takes a library name and a list of paths to try when the name fails.
    library.load("libchm-missing.so.9", {"/nonexistent/libchm.so.1"});
    EXPECT_FALSE(library.installed());
    EXPECT_TRUE(library.version().empty());
    EXPECT_EQ(ChmArchive::open(library, kChmFile), nullptr);
}

TEST(ViewerLibraryTest, TheLibraryIsFoundByItsPathWhenTheNameFails) {
    ViewerLibrary byName;
    byName.load();
    ASSERT_TRUE(byName.installed());
    ViewerLibrary byPath;
    // The name and the first path fail, so only the last path, the real library, can succeed.
    byPath.load("libchm-missing.so.9", {"/nonexistent/libchm.so.1", byName.path()});
    EXPECT_TRUE(byPath.installed());
    EXPECT_EQ(byPath.path(), byName.path());
    EXPECT_TRUE(std::filesystem::exists(byName.path()));
    // The version must have exactly four dot-separated numbers.
    EXPECT_TRUE(std::regex_match(byName.version(), std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << byName.version();
}

TEST(ViewerLibraryTest, ALibraryWithoutTheEntryPointsIsNotInstalled) {
    ViewerLibrary library;
    // The library loads but lacks the needed entry points, which must count as not installed.
    library.load("libm.so.6", {});
    EXPECT_FALSE(library.installed());
}

// The numbers after ".so" are padded with zeros to four and cut after four; with none the result
// is 0.0.0.0.
TEST(ViewerLibraryTest, VersionFromTheFileName) {
    EXPECT_EQ(ViewerLibrary::versionOfFileName("libchm.so.1.0.0"), "1.0.0.0");
    EXPECT_EQ(ViewerLibrary::versionOfFileName("libchm.so.1"), "1.0.0.0");
    EXPECT_EQ(ViewerLibrary::versionOfFileName("libchm.so.2.13.4.7.9"), "2.13.4.7");
    EXPECT_EQ(ViewerLibrary::versionOfFileName("libchm.so"), "0.0.0.0");
}

}  // namespace
}  // namespace lexadon
