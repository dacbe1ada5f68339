// One placement through SurfaceMouseUp on 16 x 16 with a view that does
// nothing, and a whole 16 x 16 tour. A placement that does not end the game
// touches no file and allocates nothing.
#include "GameController.h"
#include "KnightTour.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> g_allocations{0};

class NullView : public BoardView {
public:
    void LayOut(int, int) override {}
    void PaintCell(int, int, CellPicture p) override { benchmark::DoNotOptimize(p); }
    void SetSurfaceEnabled(bool) override {}
    void SetTickRunning(bool) override {}
    void SetSettingsItemEnabled(bool) override {}
    void ShowSeconds(int) override {}
    void ShowSteps(int) override {}
    void ShowInfo(const std::string&) override {}
    void SetMainWindowEnabled(bool) override {}
    bool RecordScore(std::int16_t) override { return false; }
};

std::vector<Cell> Tour16() {
    return FindKnightTour(16, 16).value();
}

void BM_Placement16x16(benchmark::State& state) {
    NullView view;
    GameController ctl(view, "bench-hs.dat");
    ctl.FieldWidth = ctl.FieldHeight = 16;
    const std::vector<Cell> tour = Tour16();
    const std::size_t playable = tour.size() - 1; // never the last: no game end
    std::size_t i = 0;
    long allocations = 0;
    for (auto _ : state) {
        if (i == 0 || i == playable) {
            state.PauseTiming();
            ctl.NewGame();
            i = 0;
            state.ResumeTiming();
        }
        const long before = g_allocations.load(std::memory_order_relaxed);
        ctl.SurfaceMouseUp(1, BoardGeometry::CellCentre(tour[i].x),
                           BoardGeometry::CellCentre(tour[i].y));
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++i;
    }
    state.counters["allocs/placement"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
}
BENCHMARK(BM_Placement16x16);

void BM_FullTour16x16(benchmark::State& state) {
    NullView view;
    GameController ctl(view, "bench-hs.dat");
    ctl.FieldWidth = ctl.FieldHeight = 16;
    const std::vector<Cell> tour = Tour16();
    for (auto _ : state) {
        ctl.NewGame();
        for (std::size_t i = 0; i + 1 < tour.size(); ++i)
            ctl.SurfaceMouseUp(1, BoardGeometry::CellCentre(tour[i].x),
                               BoardGeometry::CellCentre(tour[i].y));
        // The last placement ends the game and reads the score file; it is
        // left out so that the figure is the game's own work.
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(tour.size() - 1));
}
BENCHMARK(BM_FullTour16x16);

} // namespace

// Counts every allocation made through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK_MAIN();
