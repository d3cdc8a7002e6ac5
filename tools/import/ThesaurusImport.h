#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "AlphabetReader.h"

namespace lexadon {

struct ImportOptions {
    std::string alphabetPath;
    std::string codesPath;
    std::string groupsPath;  // empty: no specialist groups
    std::string dir = ".";   // folder of the table ICD10
    bool force = false;      // replace an existing ICD10.DBF
};

// What an import did, for the summary the user reads.
struct ImportSummary {
    AlphabetLayout layout = AlphabetLayout::Alphabet2010;
    std::size_t codeListFields = 0;
    std::size_t codeListCodes = 0;

    std::size_t records = 0;
    std::size_t references = 0;  // no code: "s." / "s.a."
    std::size_t plain = 0;       // a code without a mark
    std::size_t dagger = 0;      // "+"
    std::size_t star = 0;        // "*"
    std::size_t additional = 0;  // "!"

    std::size_t textsCut = 0;                // records whose wording was longer than TEXT
    std::size_t unknownCodes = 0;            // distinct codes the code list does not know
    std::size_t unknownCodeRecords = 0;      // records with such a code, written without restrictions
    std::vector<std::string> unknownSample;  // the first few of those codes
    std::size_t withGroups = 0;              // records with specialist groups
    std::size_t skippedInvalid = 0;          // Alpha-ID entries marked not valid
    std::size_t replacedCharacters = 0;      // characters Windows-1252 could not hold
};

// Builds ICD10.DBF and ICD10.MDX in a folder from the release files of the classification: one
// record per code of each alphabet entry (one with an empty code for a reference), the code's
// restrictions from the code list, the specialist groups from the group ranges, the search key of
// the wording; then the reorganisation builds both index tags.
//
// Everything is built in a private folder beside the table and moved into place only when it is
// complete, so a failure leaves the folder as it was. An existing table is replaced only with
// `force`, and only while no one else has it open.
class ThesaurusImport {
public:
    // Step (UTF-8) and percent 0..100, for a progress bar.
    using Progress = std::function<void(const std::string& step, int percent)>;

    explicit ThesaurusImport(ImportOptions options) : m_options(std::move(options)) {}
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Raises DbError with the German message (naming file and line for bad input).
    ImportSummary run();

private:
    void report(const std::string& step, int percent) const;

    ImportOptions m_options;
    Progress m_progress;
};

}  // namespace lexadon
