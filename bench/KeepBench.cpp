// One save of the game in progress after a placement: what the player's
// thread pays (the game handed to the writer's thread), and the writer's
// own work, the file written whole (a new file flushed to the disk, then
// renamed over the old one, the folder flushed), for games of 1 and 128
// placements on 16 x 16; the text alone; and the start's look for a kept
// game, with one and with none. The folder is ./bench-keep under the
// working folder (a disk, unlike /tmp on many systems), or VT_BENCH_KEEP_DIR.
#include "KeptGameFile.h"
#include "KeptGameWriter.h"
#include "KeptGames.h"
#include "KnightTour.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

std::filesystem::path Folder(const char* name) {
    const char* base = std::getenv("VT_BENCH_KEEP_DIR");
    const auto dir = std::filesystem::path(base ? base : "bench-keep") / name;
    std::filesystem::remove_all(dir);
    return dir;
}

KeptGame Game(int placements) {
    static const std::vector<Cell> tour = FindKnightTour(16, 16).value();
    GameState g(16, 16);
    for (int i = 0; i < placements; ++i)
        g.Place(tour[std::size_t(i)]);
    return {g, 321, 456};
}

void BM_Save(benchmark::State& state) {
    KeptGames games(Folder("save"));
    games.Take();
    const KeptGame game = Game(int(state.range(0)));
    for (auto _ : state) {
        if (!games.Keep(game).Ok()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
}
BENCHMARK(BM_Save)->Arg(1)->Arg(128)->Unit(benchmark::kMicrosecond);

// The placement's share: the writer takes the newest game while it writes.
void BM_SaveFromThePlayersThread(benchmark::State& state) {
    KeptGames games(Folder("submit"));
    games.Take();
    KeptGameWriter writer(games, {});
    const KeptGame game = Game(int(state.range(0)));
    for (auto _ : state)
        writer.Keep(game);
    writer.Flush(); // after the timed loop
}
BENCHMARK(BM_SaveFromThePlayersThread)->Arg(1)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_EncodeOnly(benchmark::State& state) {
    const KeptGame game = Game(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(KeptGameFile::Encode(game));
}
BENCHMARK(BM_EncodeOnly)->Arg(1)->Arg(128)->Unit(benchmark::kMicrosecond);

// What a start does before its window shows: look for a kept game, take
// its slot and read it (or find none and take a free slot).
void BM_StartLook(benchmark::State& state) {
    const bool withGame = state.range(0) != 0;
    const auto folder = Folder(withGame ? "start-with" : "start-without");
    if (withGame) {
        KeptGames writer(folder);
        writer.Take();
        writer.Keep(Game(128));
    }
    for (auto _ : state) {
        KeptGames games(folder);
        auto taken = games.Take();
        if (taken.game.has_value() != withGame) {
            state.SkipWithError("not the kept game");
            break;
        }
        benchmark::DoNotOptimize(taken);
    }
}
BENCHMARK(BM_StartLook)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
