/*
 * Runs the record loop of a full-text search: run builds a FullTextQuery from the hooked query,
 * reduces its terms to needles, then per record writes an upper-cased test line into a reused
 * buffer and searches it for every needle before checking the group token. ScanGuard raises the
 * cancel flag and closes the table on every exit.
 */
#include "FullTextScan.h"

#include <array>
#include <cstring>

#include "Cp1252.h"
#include "FullTextQuery.h"
#include "Table.h"

namespace lexadon {

namespace {

constexpr std::int32_t kMessageInterval = 20;

// upperCp1252 as a lookup table: the test line is upper-cased for every record.
struct UpperTable {
    std::array<unsigned char, 256> map{};
    UpperTable() {
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = static_cast<unsigned char>(upperCp1252(static_cast<char>(i)));
    }
};

const UpperTable& upperTable() {
    static const UpperTable table;
    return table;
}

// Writes without bounds checks, so the caller sizes the buffer first; returns the position after
// the last byte written.
char* appendUpper(char* out, std::string_view s, const std::array<unsigned char, 256>& map) {
    for (const char c : s)
        *out++ = static_cast<char>(map[static_cast<unsigned char>(c)]);
    return out;
}

// Closes the table and raises the cancel flag however the scan ends.
class ScanGuard {
public:
    ScanGuard(Table& table, bool& cancel) : m_table(table), m_cancel(cancel) {}
    ~ScanGuard() {
        // Raising, not clearing, the flag leaves it true after every scan, so Esc in an idle hit
        // list hides the window.
        m_cancel = true;
        try {
            m_table.close();
        } catch (...) {
            // A failing close must not replace the error that ended the scan.
        }
    }
    ScanGuard(const ScanGuard&) = delete;
    ScanGuard& operator=(const ScanGuard&) = delete;

private:
    Table& m_table;
    bool& m_cancel;
};

}  // namespace

FullTextScan::FullTextScan(Table& table, bool& cancel, Hooks hooks)
    : m_table(table), m_cancel(cancel), m_hooks(std::move(hooks)) {}

void FullTextScan::prepareTerms(const FullTextQuery& query) {
    m_needles.clear();
    m_never = query.matchesNothing();
    for (const std::string& term : query.terms()) {
        // Every test line holds the blank between TEXT and ICD_KODE, so a lone blank always matches.
        if (term != " ")
            m_needles.push_back(term);
    }
}

bool FullTextScan::testLineMatches(std::string_view text, std::string_view code, std::string_view notation) {
    // Example: TEXT "Abc", ICD_KODE "A00" and NOTATIONSK "+" give "ABC A00+", size 8; code and
    // notation are joined without a blank.
    const std::size_t size = text.size() + 1 + code.size() + notation.size();
    if (m_line.size() < size)
        m_line.resize(size);
    const auto& map = upperTable().map;
    char* p = appendUpper(m_line.data(), text, map);
    *p++ = ' ';
    p = appendUpper(p, code, map);
    appendUpper(p, notation, map);
    for (const std::string& needle : m_needles) {
        // Each needle is searched on its own, so terms may overlap or appear in any order.
        if (!memmem(m_line.data(), size, needle.data(), needle.size()))
            return false;
    }
    return true;
}

FullTextScan::Result FullTextScan::run(int groupIndex) {
    m_cancel = false;
    // The guard exists before open, so a failing open or first still tries to close the table and
    // raises the flag.
    ScanGuard guard(m_table, m_cancel);
    m_table.open();
    m_table.first();
    Result result;
    std::int32_t recordNumber = 1;

    const FullTextQuery query(m_hooks.readQuery(), groupIndex);
    prepareTerms(query);
    const std::string_view group = query.groupToken();
    if (m_hooks.clearList)
        m_hooks.clearList();

    while (!m_table.eof() && !m_cancel) {
        if (!m_never && testLineMatches(m_table.fieldView(Field::Text), m_table.fieldView(Field::IcdKode),
                                        m_table.fieldView(Field::Notationsk))) {
            if (group.empty() || m_table.fieldView(Field::Facharzt).find(group) != std::string_view::npos) {
                if (formatHit(m_table.fieldView(Field::Text), m_table.fieldView(Field::IcdKode),
                              m_table.fieldView(Field::Notationsk), m_first, m_last))
                    m_hooks.appendLine(m_first);
                m_hooks.appendLine(m_last);
                ++result.hits;
            }
        }
        if (recordNumber % kMessageInterval == 0) {
            formatProgressCaption(recordNumber, result.hits, m_caption);
            m_hooks.setCaption(m_caption);
            if (m_hooks.processMessages)
                m_hooks.processMessages();
        }
        m_table.next();
        ++recordNumber;
        // Tested after next, so the record with the 300th hit counts as examined; the raised flag
        // then ends the loop.
        if (result.hits >= kMaxHits)
            m_cancel = true;
    }
    // recordNumber is one past the last record handled; three records leave it at 4, giving 3.
    result.recordsExamined = recordNumber - 1;

    // MaxHits is tested first because reaching the limit also raises the cancel flag.
    if (result.hits >= kMaxHits) {
        result.outcome = ScanOutcome::MaxHits;
    } else if (m_cancel) {
        result.outcome = ScanOutcome::Cancelled;
    } else {
        result.outcome = ScanOutcome::Completed;
    }
    m_hooks.appendLine(closingLine(result.outcome));
    if (result.outcome == ScanOutcome::Completed)
        m_hooks.setCaption(finalCaption(upperCp1252(m_hooks.readQuery()), result.hits));
    return result;
}

}  // namespace lexadon
