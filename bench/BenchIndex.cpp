// The production index on the full-size table: opening with a tag, one keystroke's seek and
// field read, building both tags, the whole reorganisation run, and a plain sort of the keys as
// the limit of a tag build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "BenchSupport.h"
#include "DbfFile.h"
#include "Reorganisation.h"
#include "Table.h"
#include "ThesaurusLayout.h"

namespace lexadon {
namespace {

void BM_OpenWithTag(benchmark::State& state) {
    const std::string& dir = bench::indexedFullSizeTableDir();
    for (auto _ : state) {
        Table t;
        t.setDatabaseName(dir);
        t.setIndexName(std::string(kTagDiagnosis));
        t.open();
        benchmark::DoNotOptimize(t.recNo());
    }
}
BENCHMARK(BM_OpenWithTag)->Unit(benchmark::kMillisecond);

// First, seek nearest for a key taken from the order, read INDEX_FELD: what one keystroke of the
// diagnosis lookup asks of the engine.
void BM_SeekAndReadField(benchmark::State& state) {
    Table t;
    t.setDatabaseName(bench::indexedFullSizeTableDir());
    t.setIndexName(std::string(kTagDiagnosis));
    t.open();
    std::vector<std::string> keys;
    for (std::size_t row = 0; row < t.rowCount(); row += 997) {
        t.moveToRow(row);
        keys.push_back(t.fieldAsString(Field::IndexFeld).substr(0, 6));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        t.first();
        t.seekNearest(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(t.fieldView(Field::IndexFeld).size());
    }
}
BENCHMARK(BM_SeekAndReadField)->Unit(benchmark::kNanosecond);

// A scratch copy of the table without index, outside the timing.
std::string freshCopy() {
    const std::string dir = bench::fullSizeTableDir() + "/scratch";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir + "/ICD10.MDX");
    std::filesystem::copy_file(bench::fullSizeTableDir() + "/ICD10.DBF", dir + "/ICD10.DBF",
                               std::filesystem::copy_options::overwrite_existing);
    return dir;
}

void BM_BuildBothTags(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = freshCopy();
        state.ResumeTiming();
        Table t;
        t.setDatabaseName(dir);
        t.addIndexTag(kTagDiagnosis);
        t.addIndexTag(kTagCode);
    }
}
BENCHMARK(BM_BuildBothTags)->Unit(benchmark::kMillisecond);

void BM_ReorganisationRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = freshCopy();
        state.ResumeTiming();
        Table t;
        t.setDatabaseName(dir);
        reorganiseThesaurus(t, {});
    }
}
BENCHMARK(BM_ReorganisationRun)->Unit(benchmark::kMillisecond);

// The limit of a tag build: std::sort of the 104,097 (INDEX_FELD, record number) pairs alone.
void BM_SortKeysLimit(benchmark::State& state) {
    auto dbf = DbfFile::open(bench::fullSizeTableDir() + "/ICD10.DBF", false);
    const int col = dbf->findField(std::string(kTagDiagnosis));
    struct Item {
        char key[15];
        std::uint32_t recno;
    };
    std::vector<Item> items(dbf->recordCount());
    for (std::uint32_t r = 1; r <= dbf->recordCount(); ++r) {
        std::memcpy(items[r - 1].key, dbf->rawValue(r, col).data(), 15);
        items[r - 1].recno = r;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Item> work = items;
        state.ResumeTiming();
        std::sort(work.begin(), work.end(), [](const Item& a, const Item& b) {
            const int c = std::memcmp(a.key, b.key, 15);
            return c != 0 ? c < 0 : a.recno < b.recno;
        });
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_SortKeysLimit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexadon
