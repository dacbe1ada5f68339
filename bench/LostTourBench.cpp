// Finding where a stuck game lost its tour, as the replay does: bisection
// over the game's prefixes, each position asked of the hint's solver at the
// hint's 2-second budget. Over VT_LOST_GAMES (40 unless set) seeded stuck
// games per row it reports the median, 90th-percentile and slowest times,
// the questions asked, and the share of games not settled exactly; every
// unsettled game goes to stderr as its text, to be tried again.
//
//   BM_LostTour/<kind>/<w>/<h>: games played to their end, stuck short of
//     a tour: random play, or Warnsdorff's moves with one in seven at
//     random (stuck late, after a tour was long lost).
//
//   taskset -c 0,1 build/bench/bench_lost_tour [--benchmark_filter=...]
// (the goal: a median under one second on a stuck 8 x 8 game).
#include "GameState.h"
#include "LostTourSearch.h"
#include "TourSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::max(1, std::atoi(v)) : fallback;
}

enum Kind { RandomPlay, WarnsdorffMistakes };

int Onward(const GameState& g, Cell c) {
    GameState next = g;
    next.Place(c);
    return next.GetBoard().MoveCount();
}

// A game of the kind played to its end, stuck short of a tour.
GameState StuckGame(int w, int h, Kind kind, std::mt19937& rng) {
    for (;;) {
        GameState g(w, h);
        g.Place({int(rng() % unsigned(w)), int(rng() % unsigned(h))});
        while (!g.IsOver()) {
            std::vector<Cell> moves(g.GetBoard().begin(), g.GetBoard().end());
            std::shuffle(moves.begin(), moves.end(), rng);
            Cell m = moves.front();
            if (kind == WarnsdorffMistakes && rng() % 7 != 0)
                m = *std::min_element(moves.begin(), moves.end(),
                                      [&](Cell a, Cell b) { return Onward(g, a) < Onward(g, b); });
            g.Place(m);
        }
        if (g.Steps() < w * h)
            return g;
    }
}

void BM_LostTour(benchmark::State& state) {
    const Kind kind = Kind(state.range(0));
    const int w = int(state.range(1)), h = int(state.range(2));
    std::mt19937 rng(20261226);
    std::vector<GameState> games;
    for (int i = 0; i < EnvInt("VT_LOST_GAMES", 40); ++i)
        games.push_back(StuckGame(w, h, kind, rng));
    const auto solve = [](const Board& b, const TourSolver::Limits& l) {
        return TourSolver::Solve(b, l);
    };
    const TourSolver::Limits limits; // the hint's own: 2 seconds a question
    std::vector<double> ms;
    int unsettled = 0, probes = 0;
    for (auto _ : state) {
        for (const GameState& g : games) {
            const auto t0 = std::chrono::steady_clock::now();
            const LostTourSearch s = LostTourSearch::Run(g, solve, limits);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            probes += s.Probes();
            if (s.GetOutcome() == LostTourSearch::Outcome::Unsettled) {
                ++unsettled;
                std::fprintf(stderr, "unsettled: %s\n", g.Encode().c_str());
            }
        }
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))];
    };
    state.counters["games"] = double(ms.size());
    state.counters["unsettled_pct"] = 100.0 * unsettled / double(ms.size());
    state.counters["probes"] = double(probes) / double(ms.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["max_ms"] = ms.back();
}

BENCHMARK(BM_LostTour)
    ->ArgNames({"kind", "w", "h"})
    ->Args({RandomPlay, 8, 8})
    ->Args({WarnsdorffMistakes, 8, 8})
    ->Args({WarnsdorffMistakes, 12, 12})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
