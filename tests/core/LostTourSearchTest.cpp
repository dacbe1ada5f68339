// Where a stuck game lost its tour: the search against exhaustive search on
// small boards, what it says when the solver leaves positions unsettled, and
// its cancelling.
#include "LostTourSearch.h"

#include "TourOracle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Outcome = LostTourSearch::Outcome;
const TourSolver::Limits NoLimit{std::chrono::hours(1), UINT64_MAX, nullptr};

struct LostGame {
    const char* name;
    const char* game; // as GameState::Encode writes it
    int last;         // the last placement after which a tour existed; -1: none on the board
};

const LostGame Games[] = {
    {"3x4 lost at the first placement", "3x4 10 -- 1,2 2,0 0,1 2,2 0,3 1,1 2,3 0,2 2,1 0,0", 0},
    {"3x4 lost after the first", "3x4 8 -- 0,3 2,2 0,1 1,3 2,1 0,0 1,2 2,0", 1},
    {"3x4 lost after the fourth", "3x4 9 -- 0,3 1,1 2,3 0,2 2,1 1,3 0,1 2,2 1,0", 4},
    {"3x4 with a hint and a move taken back", "3x4 6 hu 0,0 2,1 1,3 0,1 2,0 1,2", 1},
    {"4x4 has no tour", "4x4 14 -- 1,3 0,1 2,0 3,2 1,1 3,0 2,2 1,0 0,2 2,1 3,3 1,2 3,1 2,3", -1},
    {"4x4 stuck at once", "4x4 4 -- 2,2 3,0 1,1 0,3", -1},
    {"2x5 has no tour", "2x5 3 -- 0,0 1,2 0,4", -1},
    {"3x7 lost after 5",
     "3x7 16 -- 1,5 0,3 2,4 1,6 0,4 2,3 0,2 1,4 2,6 0,5 1,3 0,1 2,0 1,2 0,0 2,1", 5},
    {"3x7 lost after 15",
     "3x7 19 -- 0,0 2,1 1,3 0,5 2,6 1,4 0,6 2,5 0,4 1,6 2,4 1,2 2,0 0,1 2,2 0,3 1,1 2,3 1,5", 15},
    {"4x5 lost after 6",
     "4x5 16 -- 0,4 2,3 0,2 1,4 3,3 2,1 1,3 3,2 1,1 3,0 2,2 0,1 2,0 1,2 3,1 1,0", 6},
    {"4x5 lost two placements before the end",
     "4x5 18 -- 0,2 1,0 3,1 2,3 0,4 1,2 0,0 2,1 3,3 1,4 2,2 3,0 1,1 0,3 2,4 3,2 1,3 3,4", 16},
    {"5x5 begun on the colour of 12 cells",
     "5x5 13 -- 1,4 2,2 3,0 1,1 2,3 3,1 4,3 2,4 1,2 3,3 2,1 0,2 1,0", 0},
    {"5x5 lost after 3", "5x5 6 -- 2,0 0,1 2,2 1,4 3,3 4,1", 3},
    {"5x5 lost after 13",
     "5x5 22 -- 4,4 3,2 2,0 0,1 1,3 3,4 2,2 4,1 3,3 1,4 0,2 1,0 3,1 1,2 0,4 2,3 4,2 3,0 1,1 0,3 "
     "2,4 4,3",
     13},
    {"5x5 lost two placements before the end",
     "5x5 23 -- 0,4 1,2 0,0 2,1 4,0 3,2 2,0 0,1 1,3 3,4 2,2 4,1 3,3 1,4 0,2 1,0 3,1 4,3 2,4 0,3 "
     "1,1 2,3 4,4",
     21},
    {"4x6 lost after 19",
     "4x6 22 -- 0,0 2,1 0,2 1,0 3,1 1,2 3,3 1,4 3,5 2,3 0,4 2,5 1,3 0,5 2,4 3,2 2,0 0,1 2,2 0,3 "
     "1,1 3,0",
     19},
};

GameState Read(const char* text) {
    GameState::Decoded d = GameState::Decode(text);
    EXPECT_TRUE(d.state) << text << ": " << GameState::Describe(d.error);
    return d.state ? *d.state : GameState();
}

// The oracle's answers by the number of placements, for one game at a time:
// exhaustive search takes a second on some positions of 5 x 5.
using Memo = std::map<int, std::optional<std::vector<Cell>>>;

// Asks the oracle; the positions in unsettled are left undecided, as a
// solver out of time would. A tour comes without its cells when bare.
LostTourSearch::Solver OracleSolver(std::set<int> unsettled = {}, bool bare = false,
                                    std::shared_ptr<Memo> memo = std::make_shared<Memo>()) {
    return [unsettled, bare, memo](const Board& board, const TourSolver::Limits&) {
        int k = 0;
        for (int x = 0; x < board.Width(); ++x)
            for (int y = 0; y < board.Height(); ++y)
                k += board.IsVisited(x, y);
        TourSolver::Result r;
        if (unsettled.count(k))
            return r;
        if (!memo->count(k))
            (*memo)[k] = OracleTour(board);
        const auto& tour = (*memo)[k];
        r.answer = tour ? TourSolver::Answer::Tour : TourSolver::Answer::NoTour;
        if (tour && !bare)
            r.rest = *tour;
        return r;
    };
}

// Whether a tour begins with the game's first k placements, by exhaustive
// search (a board with a side under 3 has no tour: see LostTourSearch).
bool OracleHasTour(Memo& memo, const LostTourSearch& search, const GameState& game, int k) {
    if (game.Width() < 3 || game.Height() < 3)
        return game.Width() * game.Height() == 1;
    if (!memo.count(k))
        memo[k] = OracleTour(search.PositionAfter(k));
    return memo[k].has_value();
}

class LostTourSearchGames : public testing::TestWithParam<LostGame> {};

// The premise of the bisection, on every game: a tour exists after the
// first k placements for k up to one point and for none after it, and the
// table's figure is that point.
TEST_P(LostTourSearchGames, TourExistsUpToOnePointAndNeverAfter) {
    const LostGame& g = GetParam();
    const GameState game = Read(g.game);
    ASSERT_TRUE(game.IsOver());
    const LostTourSearch search(game);
    Memo memo;
    int last = -1;
    for (int k = 0; k <= game.Steps(); ++k) {
        const bool tour = OracleHasTour(memo, search, game, k);
        if (tour) {
            EXPECT_EQ(last, k - 1)
                << "a tour after " << k << " placements, none after " << last + 1;
            last = k;
        }
    }
    EXPECT_EQ(last, g.last);
}

TEST_P(LostTourSearchGames, TheSolverFindsThePointByBisection) {
    const LostGame& g = GetParam();
    const GameState game = Read(g.game);
    const auto solve = [](const Board& b, const TourSolver::Limits& l) {
        return TourSolver::Solve(b, l);
    };
    const LostTourSearch search = LostTourSearch::Run(game, solve, NoLimit);
    EXPECT_FALSE(search.NextProbe());
    if (g.last < 0) {
        EXPECT_EQ(search.GetOutcome(), Outcome::NoTourOnBoard);
        EXPECT_EQ(search.FirstWithout(), 0);
        return;
    }
    ASSERT_EQ(search.GetOutcome(), Outcome::Found);
    EXPECT_EQ(search.LastWithTour(), g.last);
    EXPECT_EQ(search.FirstWithout(), g.last + 1);
    // A bisection over n + 1 prefixes of which the last is known.
    EXPECT_LE(search.Probes(), std::bit_width(unsigned(game.Steps())));

    // Where the tour went on: a free jump from the knight (any free cell on
    // the empty board) after which a tour is left, and not the game's own
    // next placement, which lost it.
    ASSERT_TRUE(search.TourGoesOn());
    const Cell next = *search.TourGoesOn();
    Board board = search.PositionAfter(g.last);
    ASSERT_FALSE(board.IsVisited(next.x, next.y));
    if (g.last > 0) {
        ASSERT_TRUE(board.IsJump(next.x, next.y));
    }
    EXPECT_FALSE(next == game.Placements()[std::size_t(g.last)]);
    board.MarkVisited(next.x, next.y);
    board.CurX = next.x;
    board.CurY = next.y;
    EXPECT_TRUE(OracleTour(board));
}

// Whatever the solver leaves unsettled, the search says only what it
// proved, and says it is exact only when it is.
TEST_P(LostTourSearchGames, ClaimsOnlyWhatWasProved) {
    const LostGame& g = GetParam();
    const GameState game = Read(g.game);
    const int n = game.Steps();
    const std::set<int> sets[] = {{g.last}, {g.last + 1}, {0, 1, 2}, {n / 2}, {n / 2, n / 2 + 1}};
    const auto memo = std::make_shared<Memo>();
    for (const std::set<int>& unsettled : sets) {
        const LostTourSearch s =
            LostTourSearch::Run(game, OracleSolver(unsettled, false, memo), NoLimit);
        SCOPED_TRACE(testing::Message()
                     << "unsettled " << *unsettled.begin() << ".." << *unsettled.rbegin());
        if (s.LastWithTour() >= 0) {
            EXPECT_TRUE(OracleHasTour(*memo, s, game, s.LastWithTour()));
        }
        if (s.FirstWithout() < n) {
            EXPECT_FALSE(OracleHasTour(*memo, s, game, s.FirstWithout()));
        }
        EXPECT_LE(s.LastWithTour(), g.last);
        EXPECT_GT(s.FirstWithout(), g.last);
        switch (s.GetOutcome()) {
        case Outcome::Found:
            EXPECT_EQ(s.LastWithTour(), g.last);
            break;
        case Outcome::NoTourOnBoard:
            EXPECT_EQ(g.last, -1);
            break;
        case Outcome::Unsettled: {
            int open = 0;
            for (int k : unsettled)
                open += s.LastWithTour() < k && k < s.FirstWithout();
            EXPECT_GT(open, 0) << "gave up with nothing left unsettled";
            break;
        }
        case Outcome::Searching:
            ADD_FAILURE() << "not over";
        }
        if (!unsettled.count(g.last) && !unsettled.count(g.last + 1) && g.last >= 0) {
            EXPECT_EQ(s.GetOutcome(), Outcome::Found);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, LostTourSearchGames, testing::ValuesIn(Games),
                         [](const testing::TestParamInfo<LostGame>& info) {
                             std::string s = info.param.name;
                             for (char& c : s)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return s;
                         });

const LostGame& Named(const std::string& name) {
    for (const LostGame& g : Games)
        if (name == g.name)
            return g;
    throw std::invalid_argument(name);
}

// The point itself unsettled: the search names the placements on both sides
// of it, and no more.
TEST(LostTourSearch, ThePointUnsettledLeavesItsNeighbours) {
    const LostGame& g = Named("5x5 lost after 13");
    const LostTourSearch s =
        LostTourSearch::Run(Read(g.game), OracleSolver({13}, /*bare=*/true), NoLimit);
    EXPECT_EQ(s.GetOutcome(), Outcome::Unsettled);
    EXPECT_EQ(s.LastWithTour(), 12);
    EXPECT_EQ(s.FirstWithout(), 14);
}

TEST(LostTourSearch, GivesUpAfterSoManyUnsettled) {
    const GameState game = Read(Named("5x5 lost after 13").game);
    std::set<int> all;
    for (int k = 0; k <= game.Steps(); ++k)
        all.insert(k);
    const LostTourSearch s = LostTourSearch::Run(game, OracleSolver(all), NoLimit);
    EXPECT_EQ(s.GetOutcome(), Outcome::Unsettled);
    EXPECT_EQ(s.Probes(), LostTourSearch::MaxUnsettled);
    EXPECT_EQ(s.LastWithTour(), -1);
    EXPECT_EQ(s.FirstWithout(), game.Steps());
}

// A tour that goes on as the game did proves the longer prefixes too.
TEST(LostTourSearch, ATourFollowingTheGameProvesItsPrefixes) {
    const GameState game = Read(Named("5x5 lost after 13").game);
    LostTourSearch s(game);
    TourSolver::Result r;
    r.answer = TourSolver::Answer::Tour;
    // From the empty board, following the game as far as a tour can.
    r.rest = *OracleTour(s.PositionAfter(13), game.Placements()[13]);
    r.rest.insert(r.rest.begin(), game.Placements().begin(), game.Placements().begin() + 13);
    s.Tell(0, r);
    EXPECT_EQ(s.LastWithTour(), 13);
    EXPECT_EQ(*s.TourGoesOn(), r.rest[13]);
}

TEST(LostTourSearch, ACancelledSearchAsksNoMore) {
    const GameState game = Read(Named("5x5 lost after 13").game);
    std::atomic<bool> cancel{true};
    TourSolver::Limits limits = NoLimit;
    limits.cancel = &cancel;
    int calls = 0;
    const auto counting = [&](const Board& b, const TourSolver::Limits& l) {
        ++calls;
        return OracleSolver()(b, l);
    };
    EXPECT_EQ(LostTourSearch::Run(game, counting, limits).Probes(), 0);
    cancel = false;
    const auto cancelling = [&](const Board& b, const TourSolver::Limits& l) {
        cancel = true; // the window closed while this was thought about
        return OracleSolver()(b, l);
    };
    const LostTourSearch s = LostTourSearch::Run(game, cancelling, limits);
    EXPECT_EQ(s.Probes(), 1);
    EXPECT_EQ(s.GetOutcome(), Outcome::Searching);
    EXPECT_EQ(calls, 0);
}

} // namespace
