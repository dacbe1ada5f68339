// Each of the tour search's proofs on its own: named small positions where
// it must cut and where it must not, and a sweep of seeded positions in
// which every cut it makes is checked against exhaustive search.
#include "TourProofs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A board as rows joined by '/': '.' free, '#' visited, 'N' the knight,
// 'E' the free cell the path must end on, 'S' a free cell of the neck
// given to NeckRunsShort, 'F' one that is the end as well.
struct Written {
    int w = 0, h = 0;
    std::vector<bool> visited;
    int knight = -1, end = -1;
    std::vector<int> neck;
};

Written Read(const char* rows) {
    Written b;
    b.w = int(std::strcspn(rows, "/"));
    for (const char* r = rows; *r; ++r) {
        if (*r == '/')
            continue;
        const int c = int(b.visited.size());
        b.visited.push_back(*r == '#' || *r == 'N');
        if (*r == 'N')
            b.knight = c;
        if (*r == 'E' || *r == 'F')
            b.end = c;
        if (*r == 'S' || *r == 'F')
            b.neck.push_back(c);
    }
    b.h = int(b.visited.size()) / b.w;
    return b;
}

std::string Write(const Written& b) {
    std::string s;
    for (int c = 0; c < b.w * b.h; ++c) {
        if (c > 0 && c % b.w == 0)
            s += '/';
        const bool neck = std::find(b.neck.begin(), b.neck.end(), c) != b.neck.end();
        s += c == b.knight               ? 'N'
             : c == b.end                ? (neck ? 'F' : 'E')
             : neck                      ? 'S'
             : b.visited[std::size_t(c)] ? '#'
                                         : '.';
    }
    return s;
}

// Exhaustive search over a bit mask, no pruning: a path from the knight
// (from anywhere with none) over every free cell, ending on end if >= 0.
class Exhaustive {
public:
    explicit Exhaustive(const Written& b) : m_b(b) {}

    bool PathExists() const {
        std::uint64_t taken = 0;
        int free = 0;
        for (int c = 0; c < m_b.w * m_b.h; ++c) {
            if (m_b.visited[std::size_t(c)])
                taken |= std::uint64_t(1) << c;
            else
                ++free;
        }
        return Walk(taken, m_b.knight, free);
    }

private:
    bool Jump(int a, int c) const {
        const int dx = std::abs(a % m_b.w - c % m_b.w), dy = std::abs(a / m_b.w - c / m_b.w);
        return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
    }
    bool Walk(std::uint64_t taken, int at, int free) const {
        if (free == 0)
            return m_b.end < 0 || at == m_b.end;
        for (int c = 0; c < m_b.w * m_b.h; ++c)
            if (!(taken >> c & 1) && (at < 0 || Jump(at, c)) &&
                Walk(taken | std::uint64_t(1) << c, c, free - 1))
                return true;
        return false;
    }

    const Written& m_b;
};

// Whether one run covers a part, by exhaustive search: NeckRunsShort's
// question answered exactly, counting the questions and the runs proved
// missing.
class ExhaustiveRuns final : public tourproof::PartRuns {
public:
    explicit ExhaustiveRuns(const Written& b) : m_b(b) {}

    bool NoRun(const std::int16_t* cells, int n, int from, int to, int end) override {
        Written part = m_b;
        part.visited.assign(part.visited.size(), true);
        for (int i = 0; i < n; ++i)
            part.visited[std::size_t(cells[i])] = false;
        if (to >= 0)
            part.visited[std::size_t(to)] = false;
        part.knight = from;
        part.end = to >= 0 ? to : end;
        ++asked;
        const bool none = !Exhaustive(part).PathExists();
        missing += none;
        return none;
    }

    int asked = 0, missing = 0;

private:
    const Written& m_b;
};

enum class Proof {
    StrandedCell,
    ColoursOutOfTurn,
    EndOutOfPlace,
    BlocksOutOfChain,
    ForcedJumpsBreak,
    OuterLinesShortOfJumps,
    NeckRunsShort,
    HopelessWithoutKnight,
    NeckRunsShortAskingRuns,
};

// The proof alone on the position (its preconditions are the caller's).
bool Cuts(Proof proof, const Written& b) {
    SolverPosition p(b.w, b.h, b.visited);
    p.Place(b.knight);
    ProofScratch s;
    int known = -1;
    switch (proof) {
    case Proof::StrandedCell:
        return tourproof::StrandedCell(p);
    case Proof::ColoursOutOfTurn:
        return tourproof::ColoursOutOfTurn(p);
    case Proof::EndOutOfPlace:
        return tourproof::EndOutOfPlace(p, b.end, known);
    case Proof::BlocksOutOfChain:
        return tourproof::BlocksOutOfChain(p, b.end, s);
    case Proof::ForcedJumpsBreak:
        return tourproof::ForcedJumpsBreak(p, b.end, s);
    case Proof::OuterLinesShortOfJumps:
        return (p.LinesUsed() & 1 && tourproof::OuterLinesShortOfJumps(p, 1, s)) ||
               (p.LinesUsed() & 2 && tourproof::OuterLinesShortOfJumps(p, 2, s));
    case Proof::NeckRunsShort:
    case Proof::NeckRunsShortAskingRuns: {
        tourproof::Neck neck;
        for (int c : b.neck)
            neck.cells[neck.size++] = static_cast<std::int16_t>(c);
        ExhaustiveRuns runs(b);
        return tourproof::NeckRunsShort(p, neck, b.end, s,
                                        proof == Proof::NeckRunsShortAskingRuns ? &runs : nullptr);
    }
    case Proof::HopelessWithoutKnight:
        return tourproof::HopelessWithoutKnight(p, s);
    }
    return false;
}

struct Case {
    const char* name;
    Proof proof;
    const char* board;
    bool cuts;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ProofCase : public testing::TestWithParam<Case> {};

// A cut is also checked against exhaustive search: a case that expects a
// cut where a path exists is itself wrong.
TEST_P(ProofCase, CutsWhereItMust) {
    const Case& c = GetParam();
    const Written b = Read(c.board);
    EXPECT_EQ(Cuts(c.proof, b), c.cuts) << c.board;
    if (c.cuts) {
        EXPECT_FALSE(Exhaustive(b).PathExists()) << c.board;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Proofs, ProofCase,
    testing::Values(
        // The corner's two ways in are both visited.
        Case{"CornerCutOff", Proof::StrandedCell, "...../..#../.#.../...../....N", true},
        // One way into the corner is left: it can still be the last cell.
        Case{"OneCellWithOneWayIn", Proof::StrandedCell,
             "....../..#.../....../....../....../.....N", false},
        // (2, 1) was the second way into both top corners.
        Case{"TwoCellsWithOneWayIn", Proof::StrandedCell, "...../..#../...../...../N....", true},
        // The corner's one way in is the knight: it can only be the next
        // cell and the last at once, and (4, 0) has one way in as well.
        Case{"OneWayFromTheKnightAndAnother", Proof::StrandedCell, "...../..#../.N.../...../.....",
             true},
        Case{"OpenBoard", Proof::StrandedCell, "...../...../.N.../...../.....", false},
        Case{"ColoursInTurn", Proof::ColoursOutOfTurn, "N..../...../...../...../.....", false},
        // One cell of the colour the knight jumps to is gone as well.
        Case{"OneColourShort", Proof::ColoursOutOfTurn, "N#.../...../...../...../.....", true},
        // 24 cells left: the last is of the knight's colour, as (2, 0) is.
        Case{"EndOfTheLastColour", Proof::EndOutOfPlace, "N.E../...../...../...../.....", false},
        Case{"EndOfTheOtherColour", Proof::EndOutOfPlace, "NE.../...../...../...../.....", true},
        // The corner with one way in must be last, not the fixed end.
        Case{"TheOneWayCellIsNotTheEnd", Proof::EndOutOfPlace, "...../..#../...../...../E...N",
             true},
        Case{"EndOfTheOtherColourOnThreeByFour", Proof::EndOutOfPlace, ".#./E../..N/...", true},
        Case{"NoEndKnown", Proof::EndOutOfPlace, "..../..../...N/..../....", false},
        // The cuts below were found by a seeded search for positions that
        // this proof settles and none of the cheaper ones do; the others
        // are positions it passes, with or without a path.
        Case{"BlocksCutThreeByFive", Proof::BlocksOutOfChain, ".#./.../#.#/.../.N.", true},
        Case{"BlocksCutFourByFour", Proof::BlocksOutOfChain, ".#../#.../..../.N.#", true},
        Case{"BlocksCutFourByFourCorner", Proof::BlocksOutOfChain, "##../#.../..../...N", true},
        Case{"BlocksPassThreeByFive", Proof::BlocksOutOfChain, ".../.../.N./.#./...", false},
        Case{"BlocksPassFiveByThree", Proof::BlocksOutOfChain, "...#./.#.../#...N", false},
        Case{"ForcedCutThreeBySix", Proof::ForcedJumpsBreak, ".../.../.../.../E../..N", true},
        Case{"ForcedCutEndBesideTheKnight", Proof::ForcedJumpsBreak, ".../.../.../..N/..E/...",
             true},
        Case{"ForcedPassWithATour", Proof::ForcedJumpsBreak, "#../.E#/.../.../.#./.N.", false},
        Case{"ForcedPassEndBesideTheKnight", Proof::ForcedJumpsBreak, ".../.../.../.../.NE/##.",
             false},
        // On four columns the outer cells take every second place of the
        // path from an inner start, and there are too many of them.
        Case{"InnerStartOnFourColumns", Proof::OuterLinesShortOfJumps, ".N../..../....", true},
        Case{"InnerStartOnFourRows", Proof::OuterLinesShortOfJumps, "..../...N/..../....", true},
        Case{"OuterStartOnFourColumns", Proof::OuterLinesShortOfJumps, "..../...N/....", false},
        Case{"OuterCellsVisited", Proof::OuterLinesShortOfJumps, "N#../...#/..../#...", false},
        // The knight's one jump leaves a cell of S short: S's three jumps
        // into the board cannot end the runs its colours need. Found by a
        // seeded search for cuts none of the other proofs make.
        Case{"NeckCutThreeBySix", Proof::NeckRunsShort, ".../.../N.S/.../.../...", true},
        Case{"NeckCutTwoCells", Proof::NeckRunsShort, "..#/.../SS./N../...", true},
        Case{"NeckCutFiveByThree", Proof::NeckRunsShort, "..NS./...../..S..", true},
        Case{"NeckCutFourByFive", Proof::NeckRunsShort, ".S../.S../..N#/..../..##", true},
        // The counts fit only with a cell of S whose two runs are the only
        // ones of their part: a loop apart from the rest of the path.
        Case{"NeckCutOnlyByALoop", Proof::NeckRunsShort, "##NSS/.S.#./##...", true},
        Case{"NeckCutOnlyByALoopThreeByFive", Proof::NeckRunsShort, "#.#/#.#/S.S/.#N/...", true},
        // Open boards with a path: no set of cells cuts.
        Case{"NeckPassOpenFiveByFive", Proof::NeckRunsShort, "N..../...../..S../...../.....",
             false},
        Case{"NeckPassBand", Proof::NeckRunsShort,
             "N..../...../...../##S##/##S##/...../...../.....", false},
        Case{"NeckPassToAnEnd", Proof::NeckRunsShort, "N..../...../..S../...../....E", false},
        // The counts and the links fit only with a part away from the
        // knight crossed by a single run between two given cells, and no
        // such run exists: asked about it, the proof cuts; without the
        // question it cannot. Found by the seeded sweep below.
        Case{"NeckPassWithoutAskingTheRun", Proof::NeckRunsShort, ".S.../.##../N....", false},
        Case{"NeckCutByTheRunMissing", Proof::NeckRunsShortAskingRuns, ".S.../.##../N....", true},
        Case{"NeckPassWithoutAskingTheRunToAnEnd", Proof::NeckRunsShort, "#../S.E/.../.##/.##/##N",
             false},
        Case{"NeckCutByTheRunToTheEndMissing", Proof::NeckRunsShortAskingRuns,
             "#../S.E/.../.##/.##/##N", true},
        Case{"NeckPassWithoutAskingTheRunEndOnTheNeck", Proof::NeckRunsShort, ".#..N/SSS#S/#..F.",
             false},
        Case{"NeckCutByTheRunMissingEndOnTheNeck", Proof::NeckRunsShortAskingRuns,
             ".#..N/SSS#S/#..F.", true},
        // A cell of S takes both its path neighbours from a part: it joins
        // two of the part's runs, and with the part's other two ends that
        // makes one piece of path through the part and that cell, which
        // does not exist.
        Case{"NeckPassWithoutAskingThePiece", Proof::NeckRunsShort, ".../.S./.S#/.../..N", false},
        Case{"NeckCutByThePieceMissing", Proof::NeckRunsShortAskingRuns, ".../.S./.S#/.../..N",
             true},
        Case{"NeckPassWithoutAskingThePieceToAnEnd", Proof::NeckRunsShort, "N.S/..#/.../.ES",
             false},
        Case{"NeckCutByThePieceToTheEndMissing", Proof::NeckRunsShortAskingRuns, "N.S/..#/.../.ES",
             true},
        Case{"NoKnightTwoPieces", Proof::HopelessWithoutKnight, "...#/.#../#.#./....", true},
        Case{"NoKnightThreeOneWayCells", Proof::HopelessWithoutKnight, "...../..#../...../..#..",
             true},
        Case{"NoKnightOpen", Proof::HopelessWithoutKnight, "..../..#./..../....", false}),
    [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

struct Sweep {
    const char* name;
    Proof proof;
    bool fixedEnd; // the position gets a fixed free end
    bool knight;
};

void PrintTo(const Sweep& s, std::ostream* os) {
    *os << s.name;
}

class ProofSweep : public testing::TestWithParam<Sweep> {};

// Seeded random positions on boards of 12 to 20 cells, with one to five
// in ten cells visited: whenever the proof cuts, no path exists. The cuts
// must be many, or the sweep proves nothing. NeckRunsShort holds for any
// set of cells, so it is given one to six free cells drawn at random.
TEST_P(ProofSweep, EveryCutIsRight) {
    const Sweep& sw = GetParam();
    std::mt19937 rng(unsigned(sw.proof) * 7919u + 1u);
    int cuts = 0, positions = 0;
    while (positions < 3000) {
        Written b;
        b.w = 3 + int(rng() % 3);
        b.h = 3 + int(rng() % 4);
        if (b.w * b.h < 12 || b.w * b.h > 20)
            continue;
        b.visited.assign(std::size_t(b.w * b.h), false);
        const unsigned share = 1 + rng() % 5;
        for (std::size_t c = 0; c < b.visited.size(); ++c)
            b.visited[c] = rng() % 10 < share;
        if (sw.knight) {
            b.knight = int(rng() % unsigned(b.w * b.h));
            b.visited[std::size_t(b.knight)] = true;
        }
        std::vector<int> free;
        for (int c = 0; c < b.w * b.h; ++c)
            if (!b.visited[std::size_t(c)])
                free.push_back(c);
        if (free.size() < 2)
            continue;
        if (sw.fixedEnd)
            b.end = free[rng() % free.size()];
        if (sw.proof == Proof::NeckRunsShort || sw.proof == Proof::NeckRunsShortAskingRuns) {
            std::shuffle(free.begin(), free.end(), rng);
            b.neck.assign(free.begin(),
                          free.begin() + std::min<std::size_t>(free.size(), 1 + rng() % 6));
        }
        ++positions;
        if (!Cuts(sw.proof, b))
            continue;
        ++cuts;
        ASSERT_FALSE(Exhaustive(b).PathExists()) << Write(b);
    }
    EXPECT_GT(cuts, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Proofs, ProofSweep,
    testing::Values(Sweep{"StrandedCell", Proof::StrandedCell, false, true},
                    Sweep{"ColoursOutOfTurn", Proof::ColoursOutOfTurn, false, true},
                    Sweep{"EndOutOfPlace", Proof::EndOutOfPlace, true, true},
                    Sweep{"BlocksOutOfChain", Proof::BlocksOutOfChain, false, true},
                    Sweep{"BlocksOutOfChainToAnEnd", Proof::BlocksOutOfChain, true, true},
                    Sweep{"ForcedJumpsBreak", Proof::ForcedJumpsBreak, true, true},
                    Sweep{"OuterLinesShortOfJumps", Proof::OuterLinesShortOfJumps, false, true},
                    Sweep{"NeckRunsShort", Proof::NeckRunsShort, false, true},
                    Sweep{"NeckRunsShortToAnEnd", Proof::NeckRunsShort, true, true},
                    Sweep{"NeckRunsShortAskingRuns", Proof::NeckRunsShortAskingRuns, false, true},
                    Sweep{"NeckRunsShortAskingRunsToAnEnd", Proof::NeckRunsShortAskingRuns, true,
                          true},
                    Sweep{"HopelessWithoutKnight", Proof::HopelessWithoutKnight, false, false}),
    [](const testing::TestParamInfo<Sweep>& i) { return i.param.name; });

struct NeckCase {
    const char* name;
    const char* board;
    const char* neck; // the cells it must find, as 'S' on the board; "" for none
};

void PrintTo(const NeckCase& c, std::ostream* os) {
    *os << c.name;
}

class FindNeckCase : public testing::TestWithParam<NeckCase> {};

TEST_P(FindNeckCase, FindsTheNarrowestCut) {
    const NeckCase& c = GetParam();
    const Written b = Read(c.board);
    SolverPosition p(b.w, b.h, b.visited);
    p.Place(b.knight);
    ProofScratch s;
    tourproof::Neck neck;
    const bool found = tourproof::FindNeck(p, neck, s);
    std::vector<int> cells(neck.cells, neck.cells + neck.size);
    std::sort(cells.begin(), cells.end());
    const std::vector<int> want = *c.neck ? Read(c.neck).neck : std::vector<int>{};
    EXPECT_EQ(found, !want.empty());
    EXPECT_EQ(cells, want);
}

INSTANTIATE_TEST_SUITE_P(
    Proofs, FindNeckCase,
    testing::Values(
        // Two rows visited across the middle but for one column, with the
        // knight on the gap's upper cell: the lower cell is all that joins
        // the halves, and the one cell that jumps to it from the top is
        // the same cut seen from the top's far end; the neck is both.
        NeckCase{"GapInABand",
                 "......../......../......../N#######/.#######/......../......../........",
                 "......../......../.S....../.#######/S#######/......../......../........"},
        NeckCase{"GapOfTwoColumns",
                 ".........../.........../.........../N##..######/###..######/.........../"
                 ".........../...........",
                 ".........../.........../.........../N##SS######/###SS######/.........../"
                 ".........../..........."},
        // Far corners with the whole board between them: every cut is wide.
        NeckCase{"OpenBoard",
                 "N......./......../......../......../......../......../"
                 "......../........",
                 ""},
        // Two cells join twelve in a corner to the rest: too small a side
        // to pay for the neck's proof at every node.
        NeckCase{"PocketOffACorner",
                 "....##..../....##..../....##..../##.###..../##.###..../........../"
                 "........../........../........../.........N",
                 ""},
        // The first cut between the far ends is the pocket's one cell; the
        // flow is tried again past it and finds the neck to the bottom.
        NeckCase{"NeckBeyondAPocket",
                 "....##..../....##..../....##..../##.###..../######..../........../"
                 "........../N########./#########./........../........../..........",
                 "....##..../....##..../....##..../##.###..../######..../........../"
                 "........../N########./#########S/........S./........../.........."},
        // Four across the board is narrow all along; a cut of seven would
        // be found here, and the proof would cost at every node.
        NeckCase{"FourAcross",
                 ".#../...#/N.../..#./..../..../..../..../..../..../..../..../..../..../"
                 "..../....",
                 ""},
        NeckCase{"TooFewFreeCells", "N..../...../.##../#...#", ""}),
    [](const testing::TestParamInfo<NeckCase>& i) { return i.param.name; });

} // namespace
