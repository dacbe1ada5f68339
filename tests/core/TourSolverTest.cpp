// The tour solver against plain exhaustive search, on every position a few
// moves into small boards, and its limits.
#include "TourSolver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Answer = TourSolver::Answer;
const TourSolver::Limits NoLimit{std::chrono::hours(1), UINT64_MAX, nullptr};

bool Jump(Cell a, Cell b) {
    const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
}

// Brute force, no ordering, no pruning: is there a path from (x, y) over
// every free cell?
bool BruteForce(int w, int h, std::vector<bool>& visited, int x, int y, int free) {
    if (free == 0)
        return true;
    for (int nx = 0; nx < w; ++nx)
        for (int ny = 0; ny < h; ++ny)
            if (!visited[std::size_t(nx + ny * w)] && (x < 0 || Jump({x, y}, {nx, ny}))) {
                visited[std::size_t(nx + ny * w)] = true;
                const bool ok = BruteForce(w, h, visited, nx, ny, free - 1);
                visited[std::size_t(nx + ny * w)] = false;
                if (ok)
                    return true;
            }
    return false;
}

// The answer is a tour that starts where the knight is and covers the rest.
void ExpectValidTour(int w, int h, const std::vector<bool>& visited, int kx, int ky,
                     const std::vector<Cell>& rest) {
    std::vector<bool> seen = visited;
    Cell at{kx, ky};
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const Cell c = rest[i];
        ASSERT_TRUE(c.x >= 0 && c.x < w && c.y >= 0 && c.y < h);
        ASSERT_FALSE(seen[std::size_t(c.x + c.y * w)]) << "visits a cell twice";
        if (kx >= 0 || i > 0) {
            ASSERT_TRUE(Jump(at, c)) << "not a jump";
        }
        seen[std::size_t(c.x + c.y * w)] = true;
        at = c;
    }
    for (bool v : seen)
        ASSERT_TRUE(v) << "leaves a cell out";
}

// Every position k legal moves into a game, for k up to depth.
void ForEachPosition(int w, int h, int depth,
                     const std::function<void(const std::vector<bool>&, int, int)>& f) {
    std::vector<bool> visited(std::size_t(w * h));
    std::function<void(int, int, int)> walk = [&](int x, int y, int k) {
        f(visited, x, y);
        if (k == depth)
            return;
        for (int nx = 0; nx < w; ++nx)
            for (int ny = 0; ny < h; ++ny)
                if (!visited[std::size_t(nx + ny * w)] && (x < 0 || Jump({x, y}, {nx, ny}))) {
                    visited[std::size_t(nx + ny * w)] = true;
                    walk(nx, ny, k + 1);
                    visited[std::size_t(nx + ny * w)] = false;
                }
    };
    walk(-1, 0, 0);
}

struct SmallBoard {
    const char* name;
    int w, h, depth;
};

void PrintTo(const SmallBoard& b, std::ostream* os) {
    *os << b.name;
}

class AgainstBruteForce : public testing::TestWithParam<SmallBoard> {};

TEST_P(AgainstBruteForce, AnswersAsExhaustiveSearchDoes) {
    const SmallBoard& b = GetParam();
    int positions = 0, tours = 0;
    ForEachPosition(b.w, b.h, b.depth, [&](const std::vector<bool>& visited, int kx, int ky) {
        ++positions;
        std::vector<bool> copy = visited;
        int free = 0;
        for (bool v : visited)
            free += !v;
        const bool exists = BruteForce(b.w, b.h, copy, kx, ky, free);
        const auto r = TourSolver::Solve(b.w, b.h, visited, kx, ky, NoLimit);
        ASSERT_NE(r.answer, Answer::Undecided);
        ASSERT_EQ(r.answer == Answer::Tour, exists) << "after " << b.w * b.h - free << " moves";
        if (exists) {
            ++tours;
            ExpectValidTour(b.w, b.h, visited, kx, ky, r.rest);
        }
    });
    EXPECT_GT(positions, 0);
    std::cout << "[          ] " << positions << " positions, " << tours << " with a tour\n";
}

INSTANTIATE_TEST_SUITE_P(Boards, AgainstBruteForce,
                         testing::Values(SmallBoard{"ThreeByFour", 3, 4, 5},
                                         SmallBoard{"FourByThree", 4, 3, 5},
                                         SmallBoard{"FiveByFive", 5, 5, 2},
                                         SmallBoard{"ThreeBySeven", 3, 7, 3},
                                         SmallBoard{"FourByFive", 4, 5, 3}),
                         [](const testing::TestParamInfo<SmallBoard>& i) { return i.param.name; });

struct EmptyCase {
    const char* name;
    int w, h;
    bool tour;
};

void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << c.name;
}

class EmptyBoardTest : public testing::TestWithParam<EmptyCase> {};

// Sizes without any tour are proved so from the empty board; the others
// get a whole tour, quickly, up to the largest board.
TEST_P(EmptyBoardTest, ProvesOrFindsATour) {
    const EmptyCase& c = GetParam();
    const std::vector<bool> empty(std::size_t(c.w * c.h));
    const auto r = TourSolver::Solve(c.w, c.h, empty, -1, 0, NoLimit);
    ASSERT_EQ(r.answer, c.tour ? Answer::Tour : Answer::NoTour);
    if (c.tour)
        ExpectValidTour(c.w, c.h, empty, -1, 0, r.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EmptyBoardTest,
    testing::Values(EmptyCase{"ThreeByThree", 3, 3, false}, EmptyCase{"FourByFour", 4, 4, false},
                    EmptyCase{"ThreeByFive", 3, 5, false}, EmptyCase{"SixByThree", 6, 3, false},
                    EmptyCase{"ThreeByFour", 3, 4, true}, EmptyCase{"FiveByFive", 5, 5, true},
                    EmptyCase{"EightByEight", 8, 8, true}, EmptyCase{"ThreeBySixteen", 3, 16, true},
                    EmptyCase{"SixteenBySixteen", 16, 16, true}),
    [](const testing::TestParamInfo<EmptyCase>& i) { return i.param.name; });

TEST(TourSolverTest, APositionWithACutOffCellIsProvedHopelessAtOnce) {
    // 8 x 8: the corner (0, 0) is reached only from (1, 2) and (2, 1);
    // both visited and the knight elsewhere, the corner is cut off.
    std::vector<bool> visited(64);
    visited[1 + 2 * 8] = visited[2 + 1 * 8] = true;
    visited[4 + 4 * 8] = true;
    const auto r = TourSolver::Solve(8, 8, visited, 4, 4, NoLimit);
    EXPECT_EQ(r.answer, Answer::NoTour);
    EXPECT_EQ(r.nodes, 0u);
}

TEST(TourSolverTest, ABudgetSpentIsUndecidedNotWrong) {
    const std::vector<bool> empty(16);
    TourSolver::Limits few{std::chrono::hours(1), 10, nullptr};
    EXPECT_EQ(TourSolver::Solve(4, 4, empty, -1, 0, few).answer, Answer::Undecided);
}

// Another thread stops a search that would run for long: it answers
// Undecided at once rather than after its hour. (How soon is measured by
// bench_solver's BM_CancelLatency.)
TEST(TourSolverTest, CancelsPromptlyFromAnotherThread) {
    // 57 placements into a 12 x 12 game, a position the search cannot
    // settle in millions of nodes (found by a seeded random game).
    std::vector<bool> visited(144);
    for (Cell c : {Cell{2, 0},  Cell{3, 0},   Cell{6, 0},  Cell{7, 0},   Cell{8, 0},  Cell{9, 0},
                   Cell{10, 0}, Cell{11, 0},  Cell{0, 1},  Cell{1, 1},   Cell{4, 1},  Cell{5, 1},
                   Cell{7, 1},  Cell{9, 1},   Cell{11, 1}, Cell{2, 2},   Cell{6, 2},  Cell{7, 2},
                   Cell{8, 2},  Cell{9, 2},   Cell{10, 2}, Cell{11, 2},  Cell{0, 3},  Cell{8, 3},
                   Cell{10, 3}, Cell{5, 4},   Cell{7, 4},  Cell{9, 4},   Cell{10, 4}, Cell{7, 5},
                   Cell{9, 5},  Cell{11, 5},  Cell{6, 6},  Cell{9, 6},   Cell{11, 6}, Cell{4, 7},
                   Cell{6, 7},  Cell{8, 7},   Cell{10, 7}, Cell{11, 7},  Cell{6, 8},  Cell{8, 8},
                   Cell{10, 8}, Cell{6, 9},   Cell{7, 9},  Cell{8, 9},   Cell{9, 9},  Cell{10, 9},
                   Cell{5, 10}, Cell{7, 10},  Cell{9, 10}, Cell{11, 10}, Cell{5, 11}, Cell{7, 11},
                   Cell{9, 11}, Cell{11, 11}, Cell{5, 0}})
        visited[std::size_t(c.x + 12 * c.y)] = true;
    std::atomic<bool> cancel{false};
    const TourSolver::Limits limits{std::chrono::hours(1), UINT64_MAX, &cancel};
    TourSolver::Result r;
    std::chrono::steady_clock::time_point stopped;
    std::thread worker([&] {
        r = TourSolver::Solve(12, 12, visited, 5, 0, limits);
        stopped = std::chrono::steady_clock::now();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto asked = std::chrono::steady_clock::now();
    cancel = true;
    worker.join();
    ASSERT_EQ(r.answer, Answer::Undecided);
    EXPECT_LT(stopped - asked, std::chrono::seconds(10)); // not the hour it was given
    EXPECT_GT(r.nodes, 10000u);
}

} // namespace
