#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FullTextReport.h"

namespace lexadon {

class Table;
class FullTextQuery;

// One full-text scan over a table in record-number order, shared by the full-text window and the
// command-line tool. The scan knows nothing of windows: it reports through the hooks below and
// stops when the caller's cancel flag is set, which it tests before every record.
//
// A record is a hit when its test line (TEXT, a blank, ICD_KODE and NOTATIONSK, upper-cased)
// contains every term and, with a group filter, FACHARZT contains the group token. FACHARZT is
// read only for records that pass the terms. Every 20 records the scan sets the progress caption
// and lets the caller process pending messages; after the record that gives the 300th hit it
// stops.
class FullTextScan {
public:
    struct Hooks {
        std::function<std::string()> readQuery;  // the query as typed now (Windows-1252)
        std::function<void()> clearList;         // optional
        std::function<void(std::string_view line)> appendLine;
        std::function<void(std::string_view caption)> setCaption;
        std::function<void()> processMessages;  // optional
    };

    struct Result {
        ScanOutcome outcome = ScanOutcome::Completed;
        std::int32_t hits = 0;
        std::int32_t recordsExamined = 0;
    };

    // `table` must not have an index tag selected; the scan opens it and closes it again.
    // `cancel` is shared with whoever may stop the scan; every way out of run() leaves it true.
    FullTextScan(Table& table, bool& cancel, Hooks hooks);

    // Runs one scan with the query from hooks.readQuery() and the group list index (-1 for no
    // selection). Errors of the table engine pass to the caller, with the table closed.
    Result run(int groupIndex);

private:
    bool testLineMatches(std::string_view text, std::string_view code, std::string_view notation);
    void prepareTerms(const FullTextQuery& query);

    Table& m_table;
    bool& m_cancel;
    Hooks m_hooks;

    std::vector<std::string> m_needles;  // terms that decide anything: no term that is a lone blank
    bool m_never = false;                // an empty term: no record can be a hit
    std::vector<char> m_line;            // the test line of the current record, reused
    std::string m_first;
    std::string m_last;
    std::string m_caption;
};

}  // namespace lexadon
