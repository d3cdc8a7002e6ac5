// The lookup window's costs on the full-size table. What the reorganisation's message processing
// costs: one turn of the message loop per record (104,097 turns) with the progress notice on the
// screen, and the whole run through the window's hooks with and without those turns. What the
// grid costs: a jump of the cursor with its repaint, and the reopening of every sort switch.
// Offscreen unless
// QT_QPA_PLATFORM says otherwise (run it under xvfb-run with QT_QPA_PLATFORM=xcb for a real
// X server).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <memory>

#include "BenchSupport.h"
#include "QtText.h"
#include "Reorganisation.h"
#include "TProgressHinweis.h"
#include "Table.h"
#include "ThesaurusGrid.h"
#include "ThesaurusLayout.h"
#include "ThesaurusModel.h"

namespace lexadon {
namespace {

constexpr int kRecords = 104097;

void BM_ProcessEventsOncePerRecord(benchmark::State& state) {
    TProgressHinweis notice;
    notice.show();
    notice.ZeigeHinweis(QStringLiteral("Reorganisieren"), QStringLiteral("ICD10-Programm"), 0);
    for (auto _ : state) {
        for (int i = 0; i < kRecords; ++i)
            QCoreApplication::processEvents();
    }
    // Seconds of CPU time per turn.
    state.counters["per_turn"] = benchmark::Counter(double(kRecords) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcessEventsOncePerRecord)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole run as the lookup window makes it: notices repainted at once; with the first
// argument 1 the message loop's turn before every record and every tag; with the second 1 the
// (hidden) grid bound to the table, following its cursor.
void BM_ReorganisationThroughTheWindow(benchmark::State& state) {
    const bool withMessages = state.range(0) != 0;
    const bool withGrid = state.range(1) != 0;
    TProgressHinweis notice;
    notice.show();
    const std::string dir = bench::fullSizeTableDir() + "/window-run";
    std::filesystem::create_directories(dir);
    ReorganisationHooks hooks;
    hooks.showNotice = [&](std::string_view caption, std::string_view text, int position) {
        notice.ZeigeHinweis(toQt(caption), toQt(text), position);
    };
    if (withMessages)
        hooks.processMessages = [] { QCoreApplication::processEvents(); };
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(dir + "/ICD10.MDX");
        std::filesystem::copy_file(bench::fullSizeTableDir() + "/ICD10.DBF", dir + "/ICD10.DBF",
                                   std::filesystem::copy_options::overwrite_existing);
        Table table;
        table.setDatabaseName(dir);
        std::unique_ptr<ThesaurusModel> model;
        std::unique_ptr<ThesaurusGrid> grid;
        if (withGrid) {
            model = std::make_unique<ThesaurusModel>(table);
            grid = std::make_unique<ThesaurusGrid>();
            grid->resize(535, 535);
            grid->setThesaurusModel(model.get());
        }
        state.ResumeTiming();
        reorganiseThesaurus(table, hooks);
        state.PauseTiming();
        grid.reset();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReorganisationThroughTheWindow)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The grid over the full-size table in diagnosis order: a jump of the cursor to a far row and the
// repaint that shows it, as after a keystroke of the lookup.
void BM_GridJumpAndPaint(benchmark::State& state) {
    Table table;
    table.setDatabaseName(bench::indexedFullSizeTableDir());
    table.setIndexName(std::string(kTagDiagnosis));
    table.open();
    ThesaurusModel model(table);
    ThesaurusGrid grid;
    grid.resize(535, 535);
    grid.setThesaurusModel(&model);
    grid.show();
    QCoreApplication::processEvents();  // exposed, so that repaints paint
    std::size_t row = 0;
    for (auto _ : state) {
        row = (row + 48611) % table.rowCount();
        table.moveToRow(row);
        grid.viewport()->repaint();
    }
}
BENCHMARK(BM_GridJumpAndPaint)->Unit(benchmark::kMicrosecond);

// Closing, opening and selecting the tag again, as every sort switch does, with the repaint.
void BM_GridReopenAndPaint(benchmark::State& state) {
    Table table;
    table.setDatabaseName(bench::indexedFullSizeTableDir());
    ThesaurusModel model(table);
    ThesaurusGrid grid;
    grid.resize(535, 535);
    grid.setThesaurusModel(&model);
    grid.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        table.close();
        table.open();
        table.setIndexName(std::string(kTagCode));
        table.first();
        table.seekNearest(" ");
        grid.viewport()->repaint();
    }
}
BENCHMARK(BM_GridReopenAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexadon
