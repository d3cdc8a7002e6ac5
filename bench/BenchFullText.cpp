// The full-text scan logic over the full-size generated table, beside grep -c over the same file
// in the same run. The scan examines every record unless 300 hits stop it early; the counters
// say how many records it examined and how many hits it listed.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "FullTextScan.h"
#include "Table.h"

namespace lexadon {
namespace {

void scanQuery(benchmark::State& state, const std::string& query) {
    Table table;
    table.setDatabaseName(bench::fullSizeTableDir());
    bool cancel = false;
    std::size_t lines = 0;
    FullTextScan::Hooks hooks;
    hooks.readQuery = [&] { return query; };
    hooks.appendLine = [&](std::string_view line) { lines += line.size(); };
    hooks.setCaption = [](std::string_view caption) { benchmark::DoNotOptimize(caption.data()); };
    FullTextScan scan(table, cancel, std::move(hooks));
    FullTextScan::Result result;
    for (auto _ : state)
        result = scan.run(-1);
    benchmark::DoNotOptimize(lines);
    state.counters["records"] = result.recordsExamined;
    state.counters["hits"] = result.hits;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * result.recordsExamined);
}

void grepTerm(benchmark::State& state, const std::string& term) {
    const std::string file = bench::fullSizeTableDir() + "/ICD10.DBF";
    for (auto _ : state)
        state.SetIterationTime(bench::grepSeconds(term, file));
}

// A common term: the limit of 300 hits ends the scan after some thousand records.
BENCHMARK_CAPTURE(scanQuery, common_HUSTEN, std::string("HUSTEN"))->Unit(benchmark::kMillisecond);
// A rare term: every record is examined.
BENCHMARK_CAPTURE(scanQuery, rare_GUILLAIN, std::string("GUILLAIN"))->Unit(benchmark::kMillisecond);
// Four terms, the first of them common: every record is examined, most against several terms.
BENCHMARK_CAPTURE(scanQuery, four_terms, std::string("HUSTEN+DES+MIT+LEBER"))->Unit(benchmark::kMillisecond);
// An empty term matches nothing: the bare walk over the table with its captions.
BENCHMARK_CAPTURE(scanQuery, walk_only, std::string("HUSTEN+"))->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(grepTerm, HUSTEN, std::string("HUSTEN"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(grepTerm, GUILLAIN, std::string("GUILLAIN"))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexadon
