// The hint's solver at the game's 2-second budget, over positions from
// seeded generators. For each row it reports how many positions it solved,
// the share left undecided, the median, 99th-percentile and slowest times
// to an answer, and prints every undecided position to stderr (as its
// board, '#' visited, 'N' the knight, '.' free, then as one line that
// BenchPosition.h's Parse reads) so it can be tried again.
//
//   BM_LoneKnight: the knight alone on each cell of each board from 3 x 3
//     to VT_SOLVER_MAX_SIDE x VT_SOLVER_MAX_SIDE (16 unless set).
//   BM_Positions/<kind>/<w>/<h>: VT_SOLVER_POSITIONS (10000 unless set)
//     positions of one kind, each a prefix of a game played to its end:
//     random play, Warnsdorff's moves with one in seven at random,
//     filling the board row by row, and positions of those three kinds
//     that no simple proof (cut-off cells, colours, falling apart)
//     settles.
//   BM_HardShapes/<shape>/<w>/<h>: positions built to be hard: necks,
//     walls with holes, knight's walks on strips and open boards, scattered
//     visited cells, each climbed on the solver's own work (see there).
//   BM_CancelLatency: from setting the cancel flag to the search's return.
//   BM_FirstSolve: the same, and how far an answer at the end of its
//     budget returns past it, each for the first solve of a fresh process
//     of this program, where one-time costs would show.
//
//   taskset -c 0,1 build/bench/bench_solver [--benchmark_filter=...]
// (two cores nothing else is pinned to: the budget is wall-clock time).
#include "BenchPosition.h"
#include "HardPositions.h"
#include "KnightJumps.h"
#include "TourSolver.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Position = BenchPosition;

// A thread's processor time in microseconds, by its clock id: with other
// work on the machine, a cancel's wall-clock latency includes waits for a
// core, which this leaves out.
double CpuMicros(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::max(1, std::atoi(v)) : fallback;
}

std::string Show(const Position& p) {
    std::string s = std::to_string(p.w) + "x" + std::to_string(p.h) + " knight (" +
                    std::to_string(p.kx) + ", " + std::to_string(p.ky) + ")\n";
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x)
            s += x == p.kx && y == p.ky ? 'N' : p.visited[std::size_t(x + y * p.w)] ? '#' : '.';
        s += '\n';
    }
    return s;
}

bool Free(const Position& p, int x, int y) {
    return x >= 0 && x < p.w && y >= 0 && y < p.h && !p.visited[std::size_t(x + y * p.w)];
}

int Onward(const Position& p, int x, int y) {
    int n = 0;
    for (const knight::Jump& j : knight::Jumps)
        n += Free(p, x + j.dx, y + j.dy);
    return n;
}

enum Kind { RandomPlay, WarnsdorffMistakes, RowByRow, NoSimpleProof };
const char* const KindNames[] = {"random", "warnsdorff_mistakes", "row_by_row", "no_simple_proof"};

// A whole game of one kind, as the list of its placements.
std::vector<std::pair<int, int>> Game(int w, int h, Kind kind, std::mt19937& rng) {
    Position p;
    p.w = w;
    p.h = h;
    p.visited.assign(std::size_t(w * h), false);
    std::vector<std::pair<int, int>> game;
    int x = int(rng() % unsigned(w)), y = int(rng() % unsigned(h));
    if (kind == RowByRow)
        y = 0;
    for (;;) {
        game.push_back({x, y});
        p.visited[std::size_t(x + y * w)] = true;
        std::vector<std::pair<int, int>> moves;
        for (const knight::Jump& j : knight::Jumps)
            if (Free(p, x + j.dx, y + j.dy))
                moves.push_back({x + j.dx, y + j.dy});
        if (moves.empty())
            return game;
        std::shuffle(moves.begin(), moves.end(), rng);
        std::pair<int, int> m = moves.front();
        if (kind == WarnsdorffMistakes && rng() % 7 != 0)
            m = *std::min_element(moves.begin(), moves.end(), [&](auto a, auto b) {
                return Onward(p, a.first, a.second) < Onward(p, b.first, b.second);
            });
        if (kind == RowByRow && rng() % 10 != 0)
            m = *std::min_element(moves.begin(), moves.end(), [&](auto a, auto b) {
                return std::pair(a.second, Onward(p, a.first, a.second)) <
                       std::pair(b.second, Onward(p, b.first, b.second));
            });
        x = m.first;
        y = m.second;
    }
}

// The simple proofs the solver had from the start: a free cell no free
// cell or knight reaches, two reached from one only, colours out of
// balance, free cells the knight cannot all reach.
bool SimplyHopeless(const Position& p) {
    int free = 0, zero = 0, one = 0, colours[2] = {0, 0};
    for (int x = 0; x < p.w; ++x)
        for (int y = 0; y < p.h; ++y)
            if (Free(p, x, y)) {
                ++free;
                ++colours[(x + y) & 1];
                const int r = Onward(p, x, y) + knight::IsJump(x - p.kx, y - p.ky);
                zero += r == 0;
                one += r == 1;
            }
    if (free == 0)
        return false;
    const int next = 1 - ((p.kx + p.ky) & 1);
    const int diff = colours[next] - colours[1 - next];
    if (zero > 0 || one > 1 || diff < 0 || diff > 1)
        return true;
    std::vector<bool> seen(p.visited.size());
    std::vector<std::pair<int, int>> queue{{p.kx, p.ky}};
    int reached = 0;
    for (std::size_t i = 0; i < queue.size(); ++i)
        for (const knight::Jump& j : knight::Jumps) {
            const int nx = queue[i].first + j.dx, ny = queue[i].second + j.dy;
            if (Free(p, nx, ny) && !seen[std::size_t(nx + ny * p.w)]) {
                seen[std::size_t(nx + ny * p.w)] = true;
                queue.push_back({nx, ny});
                ++reached;
            }
        }
    return reached != free;
}

// A position of the kind: a prefix of a game, its length drawn evenly.
Position Draw(int w, int h, Kind kind, std::mt19937& rng) {
    for (;;) {
        const Kind played = kind == NoSimpleProof ? Kind(rng() % 3) : kind;
        const auto game = Game(w, h, played, rng);
        const std::size_t k = 1 + rng() % game.size();
        Position p;
        p.w = w;
        p.h = h;
        p.visited.assign(std::size_t(w * h), false);
        for (std::size_t i = 0; i < k; ++i)
            p.visited[std::size_t(game[i].first + game[i].second * w)] = true;
        p.kx = game[k - 1].first;
        p.ky = game[k - 1].second;
        if (kind != NoSimpleProof || !SimplyHopeless(p))
            return p;
    }
}

// Solves each position at the game's budget and reports the figures.
void Measure(benchmark::State& state, const std::string& row,
             const std::vector<Position>& positions) {
    std::vector<double> ms;
    int undecided = 0, tours = 0;
    const TourSolver::Limits limits; // the game's own: 2 seconds
    for (auto _ : state) {
        for (const Position& p : positions) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto r = TourSolver::Solve(p.w, p.h, p.visited, p.kx, p.ky, limits);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            tours += r.answer == TourSolver::Answer::Tour;
            if (r.answer == TourSolver::Answer::Undecided) {
                ++undecided;
                std::fprintf(stderr, "undecided (%s):\n%s%s\n", row.c_str(), Show(p).c_str(),
                             Line(p).c_str());
            }
        }
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))];
    };
    state.counters["positions"] = double(positions.size());
    state.counters["undecided_pct"] = 100.0 * undecided / double(positions.size());
    state.counters["tour_pct"] = 100.0 * tours / double(positions.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}

void BM_LoneKnight(benchmark::State& state) {
    const int side = std::min(16, EnvInt("VT_SOLVER_MAX_SIDE", 16));
    std::vector<Position> positions;
    for (int w = 3; w <= side; ++w)
        for (int h = 3; h <= side; ++h)
            for (int c = 0; c < w * h; ++c) {
                Position p;
                p.w = w;
                p.h = h;
                p.visited.assign(std::size_t(w * h), false);
                p.visited[std::size_t(c)] = true;
                p.kx = c % w;
                p.ky = c / w;
                positions.push_back(p);
            }
    Measure(state, "lone knight", positions);
}
BENCHMARK(BM_LoneKnight)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Positions(benchmark::State& state) {
    const Kind kind = Kind(state.range(0));
    const int w = int(state.range(1)), h = int(state.range(2));
    state.SetLabel(KindNames[kind]);
    std::mt19937 rng(20261224u + unsigned(kind * 100000 + w * 100 + h));
    std::vector<Position> positions;
    for (int i = 0, n = EnvInt("VT_SOLVER_POSITIONS", 10000); i < n; ++i)
        positions.push_back(Draw(w, h, kind, rng));
    Measure(state, std::string(KindNames[kind]) + " " + std::to_string(w) + "x" + std::to_string(h),
            positions);
}
BENCHMARK(BM_Positions)
    ->ArgsProduct({{RandomPlay, WarnsdorffMistakes, RowByRow, NoSimpleProof}, {4}, {16}})
    ->ArgsProduct({{RandomPlay, WarnsdorffMistakes, RowByRow, NoSimpleProof}, {16}, {4}})
    ->ArgsProduct({{RandomPlay, WarnsdorffMistakes, RowByRow, NoSimpleProof}, {5}, {16}})
    ->ArgsProduct({{RandomPlay, WarnsdorffMistakes, RowByRow, NoSimpleProof}, {8}, {8}})
    ->ArgsProduct({{RandomPlay, WarnsdorffMistakes, RowByRow, NoSimpleProof}, {12}, {12}})
    ->ArgsProduct({{RandomPlay, WarnsdorffMistakes, RowByRow, NoSimpleProof}, {16}, {16}})
    // Random play where it was hardest: the long strips 5 to 8 across.
    ->ArgsProduct({{RandomPlay}, {6, 7}, {16}})
    ->ArgsProduct({{RandomPlay}, {16}, {5, 7, 8}})
    ->ArgNames({"kind", "w", "h"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// From setting the cancel flag to the search's return, over searches of
// positions with no simple proof on 16 x 16 stopped 0 to 2 ms after they
// start; searches that answer before the flag are not counted. cpu_*: the
// processor time the search spent in that while, which leaves out the
// waits for a core that other work on the machine causes.
void BM_CancelLatency(benchmark::State& state) {
    std::mt19937 rng(7u);
    std::vector<double> us, cpu;
    int tried = 0;
    for (auto _ : state) {
        while (us.size() < 200 && tried < 20000) {
            ++tried;
            const Position p = Draw(16, 16, NoSimpleProof, rng);
            std::atomic<bool> cancel{false};
            std::atomic<bool> done{false};
            TourSolver::Limits limits;
            limits.time = std::chrono::hours(1);
            limits.cancel = &cancel;
            std::chrono::steady_clock::time_point returned;
            double cpuReturned = 0;
            std::thread worker([&] {
                TourSolver::Solve(p.w, p.h, p.visited, p.kx, p.ky, limits);
                cpuReturned = CpuMicros(CLOCK_THREAD_CPUTIME_ID);
                returned = std::chrono::steady_clock::now();
                done = true;
            });
            clockid_t workerClock{};
            const bool haveClock = pthread_getcpuclockid(worker.native_handle(), &workerClock) == 0;
            const auto delay = std::chrono::microseconds(rng() % 2000);
            std::this_thread::sleep_for(delay);
            const double cpuAsked = haveClock ? CpuMicros(workerClock) : 0;
            const auto asked = std::chrono::steady_clock::now();
            cancel = true;
            const bool before = done;
            worker.join();
            if (!before && returned > asked) {
                us.push_back(std::chrono::duration<double, std::micro>(returned - asked).count());
                if (haveClock)
                    cpu.push_back(std::max(0.0, cpuReturned - cpuAsked));
            }
        }
    }
    std::sort(us.begin(), us.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["samples"] = double(us.size());
    state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
    state.counters["max_us"] = us.empty() ? 0 : us.back();
    state.counters["cpu_median_us"] = cpu.empty() ? 0 : cpu[cpu.size() / 2];
    state.counters["cpu_max_us"] = cpu.empty() ? 0 : cpu.back();
}
BENCHMARK(BM_CancelLatency)->Iterations(1)->Unit(benchmark::kSecond);

// Positions built to be hard (HardPositions.h), VT_SOLVER_HARD (16 unless
// set) per shape and size. With VT_SOLVER_HARD_DIR set, a row's positions
// are read from <dir>/<row>.txt when it exists and written there when it
// does not, so two builds of the solver can be measured on the same set.
void BM_HardShapes(benchmark::State& state) {
    using hardpositions::Shape;
    const Shape shape = Shape(state.range(0));
    const int w = int(state.range(1)), h = int(state.range(2));
    const std::string row =
        std::string(hardpositions::Name(shape)) + "_" + std::to_string(w) + "x" + std::to_string(h);
    state.SetLabel(row);
    std::vector<Position> positions;
    const char* dir = std::getenv("VT_SOLVER_HARD_DIR");
    const std::string file = dir ? std::string(dir) + "/" + row + ".txt" : std::string();
    if (dir) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            Position p;
            if (Parse(line, p))
                positions.push_back(p);
        }
    }
    if (positions.empty()) {
        std::mt19937 rng(20261226u + unsigned(int(shape) * 100000 + w * 100 + h));
        for (int i = 0, n = EnvInt("VT_SOLVER_HARD", 16); i < n; ++i)
            positions.push_back(hardpositions::Make(shape, w, h, rng, hardpositions::Climb{}));
        if (dir) {
            std::ofstream out(file + ".new");
            for (const Position& p : positions)
                out << Line(p) << '\n';
            out.close();
            if (out)
                std::rename((file + ".new").c_str(), file.c_str());
        }
    }
    Measure(state, row, positions);
}
BENCHMARK(BM_HardShapes)
    ->Args({int(hardpositions::Shape::Neck), 16, 16})
    ->Args({int(hardpositions::Shape::Neck), 12, 12})
    ->Args({int(hardpositions::Shape::Neck), 5, 16})
    ->Args({int(hardpositions::Shape::Neck), 16, 5})
    ->Args({int(hardpositions::Shape::Neck), 7, 16})
    ->Args({int(hardpositions::Shape::Neck), 16, 8})
    ->Args({int(hardpositions::Shape::WallWithHoles), 16, 16})
    ->Args({int(hardpositions::Shape::WallWithHoles), 12, 12})
    ->Args({int(hardpositions::Shape::Walk), 5, 16})
    ->Args({int(hardpositions::Shape::Walk), 6, 16})
    ->Args({int(hardpositions::Shape::Walk), 7, 16})
    ->Args({int(hardpositions::Shape::Walk), 16, 8})
    ->Args({int(hardpositions::Shape::Walk), 16, 16})
    ->Args({int(hardpositions::Shape::Scattered), 16, 16})
    ->Args({int(hardpositions::Shape::Scattered), 8, 16})
    ->Args({int(hardpositions::Shape::Scattered), 6, 16})
    ->ArgNames({"shape", "w", "h"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The child's side of BM_FirstSolve: one solve of the position, the first
// of this process, stopped by the flag after delayUs microseconds or, when
// delayUs < 0, by its own budget of -delayUs. Prints how long past the
// flag or the budget it returned, in microseconds, or -1 when it answered
// before either.
int FirstSolveChild(long delayUs, const std::string& line) {
    Position p;
    if (!Parse(line, p))
        return 2;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    TourSolver::Limits limits;
    limits.time = delayUs < 0
                      ? std::chrono::steady_clock::duration(std::chrono::microseconds(-delayUs))
                      : std::chrono::hours(1);
    limits.cancel = &cancel;
    std::chrono::steady_clock::time_point returned;
    // Read on the worker, so that a wait for the thread to start is not
    // counted as time past the budget.
    std::chrono::steady_clock::time_point started;
    std::thread worker([&] {
        started = std::chrono::steady_clock::now();
        TourSolver::Solve(p.w, p.h, p.visited, p.kx, p.ky, limits);
        returned = std::chrono::steady_clock::now();
        done = true;
    });
    double us = -1;
    if (delayUs >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        const auto asked = std::chrono::steady_clock::now();
        cancel = true;
        const bool before = done;
        worker.join();
        if (!before && returned > asked)
            us = std::chrono::duration<double, std::micro>(returned - asked).count();
    } else {
        worker.join();
        const double spent = std::chrono::duration<double, std::micro>(returned - started).count();
        if (spent >= double(-delayUs))
            us = spent - double(-delayUs);
    }
    std::printf("%f\n", us);
    return 0;
}

// Runs FirstSolveChild in a fresh process of this program and reads its
// figure; negative when it answered early or could not run.
double FirstSolveOverrun(const Position& p, long delayUs) {
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::string self = "/proc/self/exe", flag = "--first-solve", delay = std::to_string(delayUs),
                line = Line(p);
    char* argv[] = {self.data(), flag.data(), delay.data(), line.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    std::string out;
    char buffer[64];
    for (ssize_t n; spawned == 0 && (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    close(ends[0]);
    int status = 1;
    if (spawned == 0)
        waitpid(child, &status, 0);
    return status == 0 && !out.empty() ? std::atof(out.c_str()) : -1;
}

// Each sample the first solve of a fresh process, on 16 x 16 positions
// made hard (a neck or a knight's walk, climbed as BM_HardShapes does):
// cancel_*: the flag raised 0 to 60 ms after the start (the table of
// hopeless positions is borrowed after a few milliseconds, so most samples
// have one); budget_*: the solve's own budget of 5 to 60 ms running out.
void BM_FirstSolve(benchmark::State& state) {
    std::mt19937 rng(11u);
    std::vector<double> cancel, budget;
    for (auto _ : state) {
        for (int i = 0; i < 400 && (cancel.size() < 60 || budget.size() < 60); ++i) {
            const auto shape = i % 4 < 2 ? hardpositions::Shape::Neck : hardpositions::Shape::Walk;
            const Position p = hardpositions::Make(shape, 16, 16, rng, hardpositions::Climb{});
            const bool byFlag = i % 2 == 0;
            const long delay = byFlag ? long(rng() % 60000) : -5000 - long(rng() % 55000);
            const double us = FirstSolveOverrun(p, delay);
            if (us >= 0)
                (byFlag ? cancel : budget).push_back(us);
        }
    }
    const auto report = [&](const char* name, std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        const std::string n = name;
        state.counters[n + "_samples"] = double(v.size());
        state.counters[n + "_median_us"] = v.empty() ? 0 : v[v.size() / 2];
        state.counters[n + "_max_us"] = v.empty() ? 0 : v.back();
    };
    report("cancel", cancel);
    report("budget", budget);
}
BENCHMARK(BM_FirstSolve)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--first-solve")
        return FirstSolveChild(std::atol(argv[2]), argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
