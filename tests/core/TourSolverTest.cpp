// The tour solver against plain exhaustive search, on every position a few
// moves into small boards, on seeded games played to their end, on boards
// with cells visited before the knight is placed, and its limits.
#include "TourSolver.h"

#include "KnightJumps.h"
#include "KnightTour.h"
#include "RunsInPart.h"
#include "TourProofs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <random>
#include <thread>
#include <vector>

namespace {

using Answer = TourSolver::Answer;
const TourSolver::Limits NoLimit{std::chrono::hours(1), UINT64_MAX, nullptr};

// The sanitizer build runs many times slower: it checks every k-th
// position of the same tables.
#if defined(__SANITIZE_ADDRESS__)
constexpr int SampleEvery = 7;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int SampleEvery = 7;
#else
constexpr int SampleEvery = 1;
#endif
#else
constexpr int SampleEvery = 1;
#endif

// The jump written out again, as the oracle's own.
bool Jump(Cell a, Cell b) {
    const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
}

// Exhaustive search with no ordering, no proofs and no memory: is there a
// path from (x, y) (anywhere when x < 0) over every free cell? (Remembering
// hopeless positions was tried: it made these tables slower.)
class BruteForce {
public:
    BruteForce(int w, int h) : m_w(w), m_h(h) {}

    bool Exists(const std::vector<bool>& visited, int x, int y) {
        std::uint64_t taken = 0; // boards of up to 64 cells
        int free = 0;
        for (int c = 0; c < m_w * m_h; ++c) {
            if (visited[std::size_t(c)])
                taken |= std::uint64_t(1) << c;
            else
                ++free;
        }
        return Walk(taken, x < 0 ? -1 : x + y * m_w, free);
    }

private:
    bool Walk(std::uint64_t taken, int at, int free) const {
        if (free == 0)
            return true;
        for (int c = 0; c < m_w * m_h; ++c)
            if (!(taken >> c & 1) && (at < 0 || Jump({at % m_w, at / m_w}, {c % m_w, c / m_w})) &&
                Walk(taken | std::uint64_t(1) << c, c, free - 1))
                return true;
        return false;
    }

    int m_w, m_h;
};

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

std::string Show(int w, int h, const std::vector<bool>& visited, int kx, int ky) {
    std::string s = "\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            s += x == kx && y == ky ? 'N' : visited[std::size_t(x + y * w)] ? '#' : '.';
        s += '\n';
    }
    return s;
}

// The solver and the oracle agree on the position, and a tour is a tour.
void ExpectSameAnswer(BruteForce& oracle, int w, int h, const std::vector<bool>& visited, int kx,
                      int ky, int& tours) {
    const bool exists = oracle.Exists(visited, kx, ky);
    const auto r = TourSolver::Solve(w, h, visited, kx, ky, NoLimit);
    ASSERT_NE(r.answer, Answer::Undecided) << Show(w, h, visited, kx, ky);
    ASSERT_EQ(r.answer == Answer::Tour, exists) << Show(w, h, visited, kx, ky);
    if (exists) {
        ++tours;
        ExpectValidTour(w, h, visited, kx, ky, r.rest);
    }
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
    BruteForce oracle(b.w, b.h);
    int positions = 0, tours = 0;
    ForEachPosition(b.w, b.h, b.depth, [&](const std::vector<bool>& visited, int kx, int ky) {
        if (positions++ % SampleEvery != 0)
            return;
        ExpectSameAnswer(oracle, b.w, b.h, visited, kx, ky, tours);
    });
    EXPECT_GT(positions, 0);
    std::cout << "[          ] " << positions << " positions, " << tours << " with a tour\n";
}

// Four cells across or down is where the counting of jumps between the
// outer and the inner lines proves most.
INSTANTIATE_TEST_SUITE_P(
    Boards, AgainstBruteForce,
    testing::Values(SmallBoard{"ThreeByFour", 3, 4, 5}, SmallBoard{"FourByThree", 4, 3, 5},
                    SmallBoard{"FiveByFive", 5, 5, 2}, SmallBoard{"ThreeBySeven", 3, 7, 3},
                    SmallBoard{"FourByFive", 4, 5, 3}, SmallBoard{"FourBySix", 4, 6, 2},
                    SmallBoard{"SixByFour", 6, 4, 2}),
    [](const testing::TestParamInfo<SmallBoard>& i) { return i.param.name; });

class GamesAgainstBruteForce : public testing::TestWithParam<SmallBoard> {};

// Every position of seeded games played to their end (depth: the number
// of games), each move at random, by Warnsdorff's rule or towards the top
// row: positions deep into the board, where most proofs apply, with at
// most 18 cells free.
TEST_P(GamesAgainstBruteForce, AnswersAsExhaustiveSearchDoes) {
    const SmallBoard& b = GetParam();
    BruteForce oracle(b.w, b.h);
    std::mt19937 rng(unsigned(b.w * 100 + b.h));
    int positions = 0, tours = 0;
    for (int game = 0; game < b.depth; ++game) {
        std::vector<bool> visited(std::size_t(b.w * b.h));
        int x = int(rng() % unsigned(b.w)), y = int(rng() % unsigned(b.h));
        const int style = game % 3;
        for (;;) {
            visited[std::size_t(x + y * b.w)] = true;
            // The oracle takes seconds on more free cells than these.
            if (std::count(visited.begin(), visited.end(), false) <= 18 &&
                positions++ % SampleEvery == 0)
                ExpectSameAnswer(oracle, b.w, b.h, visited, x, y, tours);
            if (HasFatalFailure())
                return;
            std::vector<Cell> moves;
            for (const knight::Jump& j : knight::Jumps) {
                const Cell c{x + j.dx, y + j.dy};
                if (c.x >= 0 && c.x < b.w && c.y >= 0 && c.y < b.h &&
                    !visited[std::size_t(c.x + c.y * b.w)])
                    moves.push_back(c);
            }
            if (moves.empty())
                break;
            const auto onward = [&](Cell c) {
                int n = 0;
                for (const knight::Jump& j : knight::Jumps) {
                    const int nx = c.x + j.dx, ny = c.y + j.dy;
                    n += nx >= 0 && nx < b.w && ny >= 0 && ny < b.h &&
                         !visited[std::size_t(nx + ny * b.w)];
                }
                return n;
            };
            Cell m = moves[rng() % moves.size()];
            if (style == 1 && rng() % 4 != 0)
                m = *std::min_element(moves.begin(), moves.end(),
                                      [&](Cell a, Cell c) { return onward(a) < onward(c); });
            if (style == 2)
                m = *std::min_element(moves.begin(), moves.end(),
                                      [&](Cell a, Cell c) { return a.y < c.y; });
            x = m.x;
            y = m.y;
        }
    }
    std::cout << "[          ] " << positions << " positions, " << tours << " with a tour\n";
}

INSTANTIATE_TEST_SUITE_P(
    Boards, GamesAgainstBruteForce,
    testing::Values(SmallBoard{"FourBySix", 4, 6, 60}, SmallBoard{"SixByFour", 6, 4, 60},
                    SmallBoard{"FourByEight", 4, 8, 60}, SmallBoard{"EightByFour", 8, 4, 60},
                    SmallBoard{"FiveBySix", 5, 6, 60}, SmallBoard{"SixBySix", 6, 6, 60},
                    SmallBoard{"ThreeByTen", 3, 10, 60}, SmallBoard{"FiveBySeven", 5, 7, 40}),
    [](const testing::TestParamInfo<SmallBoard>& i) { return i.param.name; });

// Before the knight is placed the tour may start anywhere, whatever is
// visited: random visited sets on boards of 3 to 5 by 3 or 4, against the
// oracle.
TEST(TourSolverTest, WithoutAKnightAnyStartCounts) {
    std::mt19937 rng(18u);
    int tours = 0;
    for (int i = 0; i < 2000 / SampleEvery; ++i) {
        const int w = 3 + int(rng() % 3), h = 3 + int(rng() % 2);
        std::vector<bool> visited(std::size_t(w * h));
        const unsigned share = 1 + rng() % 3; // one to three in eight visited
        for (std::size_t c = 0; c < visited.size(); ++c)
            visited[c] = rng() % 8 < share;
        BruteForce oracle(w, h);
        ExpectSameAnswer(oracle, w, h, visited, -1, 0, tours);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(tours * SampleEvery, 200); // both answers are well represented
}

// The case that was answered "no tour": 3 x 4 with three cells visited
// and no knight; a tour starts on (1, 2).
TEST(TourSolverTest, WithoutAKnightAVisitedBoardCanStillHaveATour) {
    std::vector<bool> visited(12);
    visited[1] = visited[2] = visited[0 + 2 * 3] = true;
    const auto r = TourSolver::Solve(3, 4, visited, -1, 0, NoLimit);
    ASSERT_EQ(r.answer, Answer::Tour);
    ExpectValidTour(3, 4, visited, -1, 0, r.rest);
}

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

struct Position {
    int w, h;
    std::vector<bool> visited;
    int kx, ky;
};

// A board written row by row: '#' visited, 'N' the knight, '.' free.
Position Parse(std::initializer_list<const char*> rows) {
    Position p{int(std::strlen(*rows.begin())), int(rows.size()), {}, -1, 0};
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < p.w; ++x) {
            p.visited.push_back(row[x] != '.');
            if (row[x] == 'N') {
                p.kx = x;
                p.ky = y;
            }
        }
        ++y;
    }
    return p;
}

// A 5 x 16 position from a seeded game that the search does not settle
// within many seconds.
const Position Unsettled =
    Parse({".....", ".....", ".....", "#....", "..##.", ".##..", "...##", ".##..", ".....", ".N...",
           ".....", ".....", ".....", ".....", ".....", "....."});

// Another thread stops a search that would run for long: it answers
// Undecided rather than after its hour. (How soon is measured by
// bench_solver's BM_CancelLatency.)
TEST(TourSolverTest, CancelsFromAnotherThread) {
    std::atomic<bool> cancel{false};
    const TourSolver::Limits limits{std::chrono::hours(1), UINT64_MAX, &cancel};
    TourSolver::Result r;
    std::thread worker(
        [&] { r = TourSolver::Solve(Unsettled.w, Unsettled.h, Unsettled.visited, 1, 9, limits); });
    cancel = true;
    worker.join();
    EXPECT_EQ(r.answer, Answer::Undecided);
}

// The flag is read from the first node on.
TEST(TourSolverTest, AFlagRaisedBeforeStopsAtTheFirstNode) {
    const std::atomic<bool> cancel{true};
    const TourSolver::Limits limits{std::chrono::hours(1), UINT64_MAX, &cancel};
    const auto r = TourSolver::Solve(Unsettled.w, Unsettled.h, Unsettled.visited, 1, 9, limits);
    EXPECT_EQ(r.answer, Answer::Undecided);
    EXPECT_LE(r.nodes, 1u);
}

// The longest budget means no limit: now + duration::max() overflowed,
// which stopped the search at once. This position needs a search of
// thousands of nodes to be proved hopeless.
TEST(TourSolverTest, TheLongestBudgetIsNoLimit) {
    const Position p =
        Parse({".....", ".....", ".....", ".....", ".....", ".....", "..N##", ".##..", "...##",
               "#.#..", "...##", ".#...", "...##", "..#..", "#..##", ".##.."});
    const TourSolver::Limits limits{std::chrono::steady_clock::duration::max(), UINT64_MAX,
                                    nullptr};
    const auto r = TourSolver::Solve(p.w, p.h, p.visited, p.kx, p.ky, limits);
    EXPECT_EQ(r.answer, Answer::NoTour);
    EXPECT_GT(r.nodes, 1000u);
}

// On a board four cells across, a cell of the outer columns jumps only to
// the inner ones; from an inner cell the outer cells would have to take
// every second place of the path and so share one colour, which they do
// not. Proved without a search, for every inner start of 4 x 5 .. 4 x 16
// and the boards turned.
TEST(TourSolverTest, InnerStartsOfFourWideBoardsAreProvedAtOnce) {
    for (int n = 5; n <= 16; ++n)
        for (int y = 0; y < n; ++y)
            for (int x : {1, 2})
                for (bool turned : {false, true}) {
                    const int w = turned ? n : 4, h = turned ? 4 : n;
                    const int kx = turned ? y : x, ky = turned ? x : y;
                    std::vector<bool> visited(std::size_t(w * h));
                    visited[std::size_t(kx + ky * w)] = true;
                    const auto r = TourSolver::Solve(w, h, visited, kx, ky, NoLimit);
                    EXPECT_EQ(r.answer, Answer::NoTour) << w << "x" << h << " " << kx << "," << ky;
                    EXPECT_EQ(r.nodes, 0u) << w << "x" << h << " " << kx << "," << ky;
                }
}

struct OpenBoardCase {
    const char* name;
    std::uint64_t nodes; // the search's node limit: the tour is found within it
    Position position;
};

void PrintTo(const OpenBoardCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenBoardTours : public testing::TestWithParam<OpenBoardCase> {};

TEST_P(OpenBoardTours, AreFoundWithinTheirNodes) {
    const Position& p = GetParam().position;
    const TourSolver::Limits limits{std::chrono::hours(1), GetParam().nodes, nullptr};
    const auto r = TourSolver::Solve(p.w, p.h, p.visited, p.kx, p.ky, limits);
    ASSERT_EQ(r.answer, Answer::Tour) << r.nodes << " nodes";
    ExpectValidTour(p.w, p.h, p.visited, p.kx, p.ky, r.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OpenBoardTours,
    testing::Values(
        // Hard-shape positions with a tour on large open boards, where a
        // wrong turn near the root holds the search with proofs for seconds
        // (each was undecided at the game's 2 s, over 90,000 nodes): the
        // tour probe's restarts find them within a few thousand nodes of
        // their own.
        OpenBoardCase{
            "WallWithAGapOnSixteenSquared", 30000,
            Parse({"...#............", "................", "................", "................",
                   ".......#........", "................", "................", "................",
                   "...#..######.###", "...#..####N#.###", "................", ".......#........",
                   "................", ".......#........", "................",
                   "................"})},
        OpenBoardCase{"NeckOnTwelveSquared", 30000,
                      Parse({"..........#.", "............", "............", ".....#......",
                             "....#.......", "............", "..#######...", "..###N###...",
                             "............", "....#.......", ".......#....", "............"})},
        // Positions with a tour that the search without the probe's
        // restarts to one end took seconds for or did not find in 20 s: a
        // hard-shape neck, where a round to the right end misses the tour
        // for its tie order and the split by end comes back to that end
        // only after every other end has had its allowance (1.5 million
        // nodes), and a 16 x 16 position of random play with a cell of one
        // way in (so its end is known), where the plain probe's restarts
        // found nothing. The probe's restarts with proofs to one end at a
        // time, in a new tie order each, find them within 100,000 nodes.
        OpenBoardCase{"BandWithAGapOnTwelveSquared", 150000,
                      Parse({"...#........", "............", "............", "............",
                             "............", "............", "#####N##...#", "########...#",
                             "............", "...##.......", "........#...", "............"})},
        OpenBoardCase{
            "RandomPlayOnSixteenSquared", 150000,
            Parse({".#.#...##....#..", ".....##...##...#", "N.#.#...#...###.", "..#...##..#####.",
                   "....##..#...##.#", "#.###.#.#.####.#", "#.#.###.####....", ".############.#.",
                   ".#.##.#####.#...", "..#..#...##....#", "#....#...#.#.#..", "...#..##.#.#..#.",
                   ".#...#......##..", "...#.##...#....#", "#...#..##.......",
                   "..#..##........."})}),
    [](const testing::TestParamInfo<OpenBoardCase>& i) { return i.param.name; });

// A 5 x 16 strip, the knight beside the gap of a band, with two cuts of
// four cells one after another between the strip's far ends: the neck
// proof needs the one nearer the top, and a flow from the top finds only
// the other. With the cuts of both sides it is proved in a few thousand
// nodes; with one it took ten million (48 s).
TEST(TourSolverTest, AStripWithTwoCutsIsProvedWithBoth) {
    const Position p =
        Parse({".....", ".....", ".....", "....#", "...#.", ".....", "###..", "#N#..", "....#",
               ".....", ".....", ".....", "#....", ".....", ".....", "....."});
    const TourSolver::Limits limits{std::chrono::hours(1), 50000, nullptr};
    const auto r = TourSolver::Solve(p.w, p.h, p.visited, p.kx, p.ky, limits);
    EXPECT_EQ(r.answer, Answer::NoTour) << r.nodes << " nodes";
}

// Random play on strips 6 and 7 across, left with a band across the
// strip whose neck the path must cross more than once, so that the side
// away from the knight is crossed by one run between two cells beside the
// neck. Asking whether single runs can cross the parts away from the
// knight, the neck's proof settles them in under ten thousand nodes;
// without the question they were still undecided at three hundred
// thousand (two seconds).
struct StripCase {
    const char* name;
    std::vector<const char*> rows;
};

void PrintTo(const StripCase& c, std::ostream* os) {
    *os << c.name;
}

class StripsCrossedOnce : public testing::TestWithParam<StripCase> {};

TEST_P(StripsCrossedOnce, AreProvedWithinFiftyThousandNodes) {
    const std::vector<const char*>& r = GetParam().rows;
    Position p{int(std::strlen(r[0])), int(r.size()), {}, -1, 0};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            p.visited.push_back(r[std::size_t(y)][x] != '.');
            if (r[std::size_t(y)][x] == 'N') {
                p.kx = x;
                p.ky = y;
            }
        }
    const TourSolver::Limits limits{std::chrono::hours(1), 50000, nullptr};
    const auto answer = TourSolver::Solve(p.w, p.h, p.visited, p.kx, p.ky, limits);
    EXPECT_EQ(answer.answer, Answer::NoTour) << answer.nodes << " nodes";
}

INSTANTIATE_TEST_SUITE_P(
    RandomPlay, StripsCrossedOnce,
    testing::Values(
        StripCase{"SevenBySixteenTwoCellNeck",
                  {".....#.", "....#..", "....#.#", "...#..#", ".#..#..", ".##.##.", "####.#.",
                   "##.###.", "##.#...", ".##....", "#......", ".##....", ".#.....", "##.....",
                   "..#....", "#N....."}},
        StripCase{"SevenBySixteenBand",
                  {".......", ".......", ".......", ".#.....", ".......", "..#....", ".....#.",
                   "...####", "..###.#", ".N#.##.", ".....#.", "##.##..", ".##....", "#.##...",
                   "#......", ".#....."}},
        StripCase{"SixBySixteenBand",
                  {"......", "......", "......", "...#..", "......", "#.###.", ".#N...", ".####.",
                   "#.#.#.", "..#.##", "##.#..", "..#..#", "#.....", "......", "......", "......"}},
        StripCase{"SixteenBySevenBand",
                  {"...#...#........", ".#...#...#.#....", "...##.#.##......", "#.#.####..#.....",
                   "....##.###..#...", ".#.#.###.##.....", "...#.#.N#..#...."}}),
    [](const testing::TestParamInfo<StripCase>& i) { return i.param.name; });

// A 16 x 5 position with no tour whose proof takes several rounds, with
// the tour probe run between them: each probe leaves the position as it
// found it (its moves taken back, nothing remembered), so the rounds
// after it still prove "no tour". (The position this test had first is
// now proved within the first rounds, by the neck's pieces; this one
// from random play still takes some 26,000 nodes.)
TEST(TourSolverTest, TheProbeBetweenRoundsLeavesTheProofStanding) {
    const Position p = Parse({"..........#...N.", "......###...#...", "....#.#..#......",
                              ".......##.......", ".....#....#....."});
    const auto r = TourSolver::Solve(p.w, p.h, p.visited, p.kx, p.ky, NoLimit);
    EXPECT_EQ(r.answer, Answer::NoTour);
    EXPECT_GT(r.nodes, 3u * 4096u) << "settled within the first round: no probe ran";
}

struct TourBoards {
    const char* name;
    int minW, maxW, minH, maxH;
};

void PrintTo(const TourBoards& b, std::ostream* os) {
    *os << b.name;
}

class KnownTourPrefixes : public testing::TestWithParam<TourBoards> {};

// The search uses the neck proof only once it has gone past its first
// round, which the prefixes' small node budget rarely reaches: so it is
// asked directly, on the neck FindNeck finds and on cells around the
// knight (it holds for any cells), with the end free and with it fixed on
// the tour's last cell. The position has a path, so it must not cut.
void ExpectNoNeckCut(int w, int h, const std::vector<bool>& visited, int knight, Cell last,
                     int& necks) {
    SolverPosition p(w, h, visited);
    p.Place(knight);
    ProofScratch s;
    tourproof::Neck found, around;
    if (tourproof::FindNeck(p, found, s))
        ++necks;
    for (int r = 1; r <= 2 && around.size < tourproof::Neck::MaxCells; ++r)
        for (int c = 0; c < p.Cells() && around.size < tourproof::Neck::MaxCells; ++c)
            if (!p.Visited(c) && std::abs(c % w - knight % w) <= r &&
                std::abs(c / w - knight / w) <= r)
                around.cells[around.size++] = static_cast<std::int16_t>(c);
    // Asking about the parts away from the knight, as the search does.
    const TourSolver::Limits limits{std::chrono::hours(1), 100000, nullptr};
    SearchBudget budget(limits);
    HopelessTable::Lease table;
    RunsInPart runs(w, h, budget, table);
    for (const tourproof::Neck& neck : {found, around})
        for (int end : {-1, last.x + last.y * w}) {
            ASSERT_FALSE(tourproof::NeckRunsShort(p, neck, end, s))
                << Show(w, h, visited, knight % w, knight / w) << " end " << end;
            ASSERT_FALSE(tourproof::NeckRunsShort(p, neck, end, s, &runs))
                << Show(w, h, visited, knight % w, knight / w) << " end " << end << ", asking";
        }
}

// Beyond the oracle's reach: every prefix of a known whole tour, and of
// the same tour run backwards, still has a tour, so "no tour" there is a
// wrong proof. The search is held to a few thousand nodes, so what is
// tested is mostly the proofs at its root; undecided is allowed.
TEST_P(KnownTourPrefixes, AreNeverAnsweredNoTour) {
    const TourBoards& b = GetParam();
    const TourSolver::Limits limits{std::chrono::hours(1), 3000, nullptr};
    int positions = 0, tours = 0, necks = 0;
    for (int w = b.minW; w <= b.maxW; ++w)
        for (int h = b.minH; h <= b.maxH; ++h) {
            // The sizes of these ranges that have no tour at all.
            if (std::min(w, h) == 3 && (std::max(w, h) == 5 || std::max(w, h) == 6))
                continue;
            const auto tour = FindKnightTour(w, h);
            ASSERT_TRUE(tour.has_value()) << w << "x" << h;
            for (bool backwards : {false, true}) {
                std::vector<Cell> order = *tour;
                if (backwards)
                    std::reverse(order.begin(), order.end());
                std::vector<bool> visited(std::size_t(w * h));
                for (std::size_t k = 0; k < order.size(); ++k) {
                    if (positions++ % SampleEvery == 0) {
                        const int kx = k == 0 ? -1 : order[k - 1].x;
                        const int ky = k == 0 ? 0 : order[k - 1].y;
                        const auto r = TourSolver::Solve(w, h, visited, kx, ky, limits);
                        ASSERT_NE(r.answer, Answer::NoTour) << Show(w, h, visited, kx, ky);
                        if (r.answer == Answer::Tour) {
                            ++tours;
                            ExpectValidTour(w, h, visited, kx, ky, r.rest);
                        }
                        if (k > 0)
                            ExpectNoNeckCut(w, h, visited, kx + ky * w, order.back(), necks);
                    }
                    visited[std::size_t(order[k].x + order[k].y * w)] = true;
                }
            }
        }
    std::cout << "[          ] " << positions << " prefixes, " << tours << " answered with a tour, "
              << necks << " with a neck found\n";
}

INSTANTIATE_TEST_SUITE_P(Boards, KnownTourPrefixes,
                         testing::Values(TourBoards{"FiveToSixteenSquared", 5, 16, 5, 16},
                                         TourBoards{"FourByN", 4, 4, 5, 16},
                                         TourBoards{"NByFour", 5, 16, 4, 4},
                                         TourBoards{"ThreeByN", 3, 3, 4, 16},
                                         TourBoards{"NByThree", 4, 16, 3, 3}),
                         [](const testing::TestParamInfo<TourBoards>& i) { return i.param.name; });

} // namespace
