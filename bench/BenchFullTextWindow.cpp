// A whole scan through the full-text window, offscreen: the hit list, the caption every 20
// records and the message processing that goes with it, over the full-size generated table.
// Compare with bench_fulltext, which runs the same scans without a window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "BenchSupport.h"
#include "TFormVTSuche.h"
#include "Table.h"

namespace lexadon {
namespace {

void windowScan(benchmark::State& state, const char* query) {
    QLineEdit edit;
    QComboBox groups;
    Table table;
    table.setDatabaseName(bench::fullSizeTableDir());
    TFormVTSuche form;
    form.setLookup(&edit, &groups, &table);
    edit.setText(QString::fromLatin1(query));
    form.show();
    form.repaint();
    for (auto _ : state)
        form.Suche();
}

BENCHMARK_CAPTURE(windowScan, common_HUSTEN, "HUSTEN")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(windowScan, rare_GUILLAIN, "GUILLAIN")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(windowScan, four_terms, "HUSTEN+DES+MIT+LEBER")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(windowScan, walk_only, "HUSTEN+")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexadon
