// Opening the statistics with a history of 100,000 games (the goal: under
// 100 ms on the development machine), in its parts and whole:
//   BM_LoadHistory: reading and checking every line of the file;
//   BM_ComputeStatistics: the figures of every board size from the games;
//   BM_OpenStatisticsWindow: the window made and filled, offscreen.
// The games are 8 x 8: a third tours, a third stuck halfway, a third left
// after ten placements, with a hint in one of each seven, one a minute.
//
//   build/bench/bench_statistics
#include "DataFolder.h"
#include "GameHistory.h"
#include "HistoryFile.h"
#include "HistoryStatistics.h"
#include "KnightTour.h"
#include "TempDir.h"
#include "frmStatistics.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

constexpr int Games = 100000;

// The history file, written once for every benchmark of the run.
const std::filesystem::path& HistoryOf100000() {
    static TempDir dir;
    static const std::filesystem::path file = [] {
        DataFolder::UseFolder(dir.Path());
        const auto tour = FindKnightTour(8, 8).value();
        std::ofstream out(GameHistory::File(), std::ios::binary);
        for (int i = 0; i < Games; ++i) {
            const int steps = i % 3 == 0 ? 64 : i % 3 == 1 ? 32 : 10;
            GameState g(8, 8);
            for (int s = 0; s < steps; ++s)
                g.Place(tour[std::size_t(s)]);
            // A halfway game is stuck when its knight has nowhere to go; on
            // a tour's path it rarely is, so it stays a game left.
            if (i % 7 == 0)
                g.MarkHinted();
            // A game a minute, each at its own time, as a player's are.
            const RecordTime when{2026,
                                  1 + i / (28 * 24 * 60) % 12,
                                  1 + i / (24 * 60) % 28,
                                  i / 60 % 24,
                                  i % 60,
                                  i * 7 % 60,
                                  60};
            const auto r = GameRecord::Of(g, 30 + i % 500, when);
            out << r->Line() << '\n';
        }
        return GameHistory::File();
    }();
    return file;
}

void BM_LoadHistory(benchmark::State& state) {
    const HistoryFile history(HistoryOf100000());
    for (auto _ : state) {
        HistoryFile::Contents c;
        history.Load(&c);
        if (c.records.size() != Games)
            state.SkipWithError("games lost");
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond);

void BM_ComputeStatistics(benchmark::State& state) {
    HistoryFile::Contents c;
    HistoryFile(HistoryOf100000()).Load(&c);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeStatistics(c.records, 8, 8));
}
BENCHMARK(BM_ComputeStatistics)->Unit(benchmark::kMillisecond);

void BM_OpenStatisticsWindow(benchmark::State& state) {
    HistoryOf100000();
    QWidget owner;
    for (auto _ : state) {
        frmStatistics window(owner, 8, 8);
        benchmark::DoNotOptimize(window.Figures());
    }
}
BENCHMARK(BM_OpenStatisticsWindow)->Unit(benchmark::kMillisecond);

} // namespace
