// One keystroke of the incremental lookup, end to end through the window's logic, on the
// full-size table: an accepted one (one seek and a field read) and a refused one (two seeks).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchSupport.h"
#include "LookupKeys.h"
#include "LookupSteps.h"
#include "SearchKey.h"
#include "Table.h"
#include "ThesaurusLayout.h"

namespace lexadon {
namespace {

// The folder of the full-size table, with both tags added once.
const std::string& indexedDir() {
    static const std::string dir = [] {
        const std::string& d = bench::fullSizeTableDir();
        if (!std::filesystem::exists(d + "/ICD10.MDX")) {
            Table t;
            t.setDatabaseName(d);
            t.addIndexTag(kTagDiagnosis);
            t.addIndexTag(kTagCode);
        }
        return d;
    }();
    return dir;
}

// Opens `table` in the order of `edit` as its sort switch leaves it.
void openForEdit(Table& table, LookupEdit edit) {
    table.setDatabaseName(indexedDir());
    LookupKeys keys;
    LookupSteps(table, keys, nullptr).switchOrder(edit);
}

// A text typed so far and the keystroke that follows it, taken from a record in the middle of
// the order so that the seek has to search.
struct Typing {
    std::string before;
    char next;
};

Typing diagnosisTyping(Table& table) {
    table.moveToRow(table.rowCount() / 2);
    const std::string text = table.fieldAsString(Field::Text);
    return {text.substr(0, 5), text.size() > 5 ? text[5] : 'a'};
}

void runKeystroke(benchmark::State& state, Table& table, LookupEdit edit, const Typing& typing, bool expectRefusal) {
    LookupKeys keys;
    LookupSteps steps(table, keys, nullptr);
    const std::string previousKey =
        edit == LookupEdit::Diagnosis ? MakeSearchKey(typing.before) : std::string(typing.before);
    LookupEditState edited;
    for (auto _ : state) {
        edited = {typing.before, typing.before.size(), 0, typing.before.size()};
        keys.current = previousKey;
        const LookupKeyResult r = steps.keyPress(edit, edited, typing.next);
        benchmark::DoNotOptimize(r.swallowed);
        if (r.message.empty() == expectRefusal) {
            state.SkipWithError("the keystroke did not end as intended");
            break;
        }
    }
}

void BM_DiagnosisKeystrokeAccepted(benchmark::State& state) {
    Table table;
    openForEdit(table, LookupEdit::Diagnosis);
    runKeystroke(state, table, LookupEdit::Diagnosis, diagnosisTyping(table), false);
}
BENCHMARK(BM_DiagnosisKeystrokeAccepted)->Unit(benchmark::kMicrosecond);

void BM_DiagnosisKeystrokeRefused(benchmark::State& state) {
    Table table;
    openForEdit(table, LookupEdit::Diagnosis);
    Typing typing = diagnosisTyping(table);
    typing.next = '#';  // no wording holds it
    runKeystroke(state, table, LookupEdit::Diagnosis, typing, true);
}
BENCHMARK(BM_DiagnosisKeystrokeRefused)->Unit(benchmark::kMicrosecond);

void BM_CodeKeystrokeWithPointAccepted(benchmark::State& state) {
    Table table;
    openForEdit(table, LookupEdit::Code);
    table.moveToRow(table.rowCount() / 2);
    std::string code = table.fieldAsString(Field::IcdKode);
    while (code.size() < 5) {  // a code with a character after its point
        table.next();
        code = table.fieldAsString(Field::IcdKode);
    }
    runKeystroke(state, table, LookupEdit::Code, {code.substr(0, 3), code[4]}, false);
}
BENCHMARK(BM_CodeKeystrokeWithPointAccepted)->Unit(benchmark::kMicrosecond);

void BM_CodeKeystrokeRefused(benchmark::State& state) {
    Table table;
    openForEdit(table, LookupEdit::Code);
    runKeystroke(state, table, LookupEdit::Code, {"A09", '#'}, true);
}
BENCHMARK(BM_CodeKeystrokeRefused)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lexadon
