// The table file: opening a full-size table, and a physical scan reading the three fields the
// full-text search reads, beside grep over the same file.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Table.h"

namespace lexadon {
namespace {

void BM_OpenPhysical(benchmark::State& state) {
    const std::string& dir = bench::fullSizeTableDir();
    for (auto _ : state) {
        Table t;
        t.setDatabaseName(dir);
        t.open();
        benchmark::DoNotOptimize(t.recNo());
    }
}
BENCHMARK(BM_OpenPhysical)->Unit(benchmark::kMillisecond);

void BM_PhysicalScanThreeFields(benchmark::State& state) {
    Table t;
    t.setDatabaseName(bench::fullSizeTableDir());
    t.open();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (t.first(); !t.eof(); t.next())
            bytes += t.fieldView(Field::Text).size() + t.fieldView(Field::IcdKode).size() +
                     t.fieldView(Field::Notationsk).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.rowCount()));
}
BENCHMARK(BM_PhysicalScanThreeFields)->Unit(benchmark::kMillisecond);

// The limit for a scan: grep counting lines with a rare string in the same file.
void BM_GrepCountSameFile(benchmark::State& state) {
    const std::string file = bench::fullSizeTableDir() + "/ICD10.DBF";
    for (auto _ : state) {
        const double s = bench::grepSeconds("HUSTEN", file);
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_GrepCountSameFile)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexadon
