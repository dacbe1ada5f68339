// The tour solver over positions from a seeded generator: games played
// with legal moves and stopped after k placements, on 8 x 8, 12 x 12 and
// 16 x 16, k from 0 to nearly the whole board. For each size and k it
// reports the median and 99th-percentile time to an answer, the share of
// answers left undecided at the game's 2-second budget, and how often plain
// Warnsdorff (no going back) fails where the solver finds a tour.
//   build/bench/bench_solver [--benchmark_filter=...]   VT_SOLVER_POSITIONS=N
#include "TourSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace {

struct Position {
    std::vector<bool> visited;
    int kx = -1, ky = 0;
};

int Onward(int w, int h, const std::vector<bool>& v, int x, int y) {
    static constexpr int d[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                    {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    int n = 0;
    for (const auto& o : d) {
        const int nx = x + o[0], ny = y + o[1];
        n += nx >= 0 && nx < w && ny >= 0 && ny < h && !v[std::size_t(nx + ny * w)];
    }
    return n;
}

// A game of k legal placements: each move at random, or half the time the
// Warnsdorff move, so that games also get deep into the board. Games that
// get stuck before k are played again.
Position RandomGame(int w, int h, int k, std::mt19937& rng) {
    static constexpr int d[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                    {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    for (;;) {
        Position p;
        p.visited.assign(std::size_t(w * h), false);
        if (k == 0)
            return p;
        int x = int(rng() % unsigned(w)), y = int(rng() % unsigned(h));
        p.visited[std::size_t(x + y * w)] = true;
        int placed = 1;
        while (placed < k) {
            std::vector<std::pair<int, int>> moves;
            for (const auto& o : d) {
                const int nx = x + o[0], ny = y + o[1];
                if (nx >= 0 && nx < w && ny >= 0 && ny < h && !p.visited[std::size_t(nx + ny * w)])
                    moves.push_back({nx, ny});
            }
            if (moves.empty())
                break;
            std::pair<int, int> m = moves[rng() % moves.size()];
            if (rng() % 2 == 0) {
                std::shuffle(moves.begin(), moves.end(), rng);
                m = *std::min_element(moves.begin(), moves.end(), [&](auto a, auto b) {
                    return Onward(w, h, p.visited, a.first, a.second) <
                           Onward(w, h, p.visited, b.first, b.second);
                });
            }
            x = m.first;
            y = m.second;
            p.visited[std::size_t(x + y * w)] = true;
            ++placed;
        }
        if (placed == k) {
            p.kx = x;
            p.ky = y;
            return p;
        }
    }
}

void BM_Solver(benchmark::State& state) {
    const int n = int(state.range(0));
    const int k = int(state.range(1)) * n * n / 100;
    const char* env = std::getenv("VT_SOLVER_POSITIONS");
    const int count = env ? std::max(1, std::atoi(env)) : 100;
    std::mt19937 rng(20261224u + unsigned(n * 1000 + k));
    std::vector<Position> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back(RandomGame(n, n, k, rng));

    std::vector<double> ms;
    int undecided = 0, tours = 0, warnsdorffFailed = 0;
    TourSolver::Limits limits; // the game's own: 2 seconds
    for (auto _ : state) {
        ms.clear();
        undecided = tours = warnsdorffFailed = 0;
        for (const Position& p : positions) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto r = TourSolver::Solve(n, n, p.visited, p.kx, p.ky, limits);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            undecided += r.answer == TourSolver::Answer::Undecided;
            if (r.answer == TourSolver::Answer::Tour) {
                ++tours;
                warnsdorffFailed += TourSolver::Warnsdorff(n, n, p.visited, p.kx, p.ky).empty();
            }
        }
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))];
    };
    state.counters["k"] = k;
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["undecided_pct"] = 100.0 * undecided / double(positions.size());
    state.counters["tour_pct"] = 100.0 * tours / double(positions.size());
    state.counters["warnsdorff_fails_pct"] = tours ? 100.0 * warnsdorffFailed / tours : 0;
}
BENCHMARK(BM_Solver)
    ->ArgsProduct({{8, 12, 16}, {0, 10, 25, 50, 75, 90}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// From setting the cancel flag to the search's return, on a position the
// search cannot settle (the one the cancel test uses).
void BM_CancelLatency(benchmark::State& state) {
    std::vector<bool> visited(144);
    const int cells[][2] = {
        {2, 0},  {3, 0},   {6, 0},  {7, 0},  {8, 0},  {9, 0},   {10, 0}, {11, 0}, {0, 1},  {1, 1},
        {4, 1},  {5, 1},   {7, 1},  {9, 1},  {11, 1}, {2, 2},   {6, 2},  {7, 2},  {8, 2},  {9, 2},
        {10, 2}, {11, 2},  {0, 3},  {8, 3},  {10, 3}, {5, 4},   {7, 4},  {9, 4},  {10, 4}, {7, 5},
        {9, 5},  {11, 5},  {6, 6},  {9, 6},  {11, 6}, {4, 7},   {6, 7},  {8, 7},  {10, 7}, {11, 7},
        {6, 8},  {8, 8},   {10, 8}, {6, 9},  {7, 9},  {8, 9},   {9, 9},  {10, 9}, {5, 10}, {7, 10},
        {9, 10}, {11, 10}, {5, 11}, {7, 11}, {9, 11}, {11, 11}, {5, 0}};
    for (const auto& c : cells)
        visited[std::size_t(c[0] + 12 * c[1])] = true;
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        TourSolver::Limits limits;
        limits.time = std::chrono::hours(1);
        limits.cancel = &cancel;
        std::chrono::steady_clock::time_point returned;
        std::thread worker([&] {
            TourSolver::Solve(12, 12, visited, 5, 0, limits);
            returned = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto asked = std::chrono::steady_clock::now();
        cancel = true;
        worker.join();
        state.SetIterationTime(std::chrono::duration<double>(returned - asked).count());
    }
}
BENCHMARK(BM_CancelLatency)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
