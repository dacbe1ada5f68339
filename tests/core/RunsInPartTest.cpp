// The neck proof's question about a part, answered by a search of its own:
// named parts with and without a run, a seeded sweep in which every answer
// is checked against exhaustive search, and answers kept.
#include "RunsInPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A question as rows joined by '/': '.' a cell of the part, '#' any other
// cell, 'N' the cell the run starts from, 'T' the free cell it jumps to
// at its end, 'E' the part's cell it must end on (with no 'T').
struct Question {
    int w = 0, h = 0;
    std::vector<std::int16_t> part;
    int from = -1, to = -1, end = -1;
};

Question Read(const char* rows) {
    Question q;
    q.w = int(std::strcspn(rows, "/"));
    int c = 0;
    for (const char* r = rows; *r; ++r) {
        if (*r == '/')
            continue;
        if (*r == '.' || *r == 'E')
            q.part.push_back(std::int16_t(c));
        if (*r == 'N')
            q.from = c;
        if (*r == 'T')
            q.to = c;
        if (*r == 'E')
            q.end = c;
        ++c;
    }
    q.h = c / q.w;
    return q;
}

std::string Write(const Question& q) {
    std::string s;
    for (int c = 0; c < q.w * q.h; ++c) {
        if (c > 0 && c % q.w == 0)
            s += '/';
        const bool in = std::find(q.part.begin(), q.part.end(), c) != q.part.end();
        s += c == q.from ? 'N' : c == q.to ? 'T' : c == q.end ? 'E' : in ? '.' : '#';
    }
    return s;
}

bool Jump(int w, int a, int b) {
    const int dx = std::abs(a % w - b % w), dy = std::abs(a / w - b / w);
    return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
}

// Exhaustive search over a bit mask, no pruning: from the start through
// every cell of left, then (when to >= 0) a jump to to, or ending on end.
bool RunExists(const Question& q, int at, std::uint64_t left) {
    if (left == 0)
        return q.to >= 0 ? Jump(q.w, at, q.to) : q.end < 0 || at == q.end;
    for (int c = 0; c < q.w * q.h; ++c)
        if ((left >> c & 1) && Jump(q.w, at, c) && RunExists(q, c, left & ~(std::uint64_t(1) << c)))
            return true;
    return false;
}

bool RunExists(const Question& q) {
    std::uint64_t left = 0;
    for (int c : q.part)
        left |= std::uint64_t(1) << c;
    return RunExists(q, q.from, left);
}

// The question asked of a fresh RunsInPart with no limit but the nodes.
struct Asker {
    explicit Asker(const Question& q) : budget(limits), runs(q.w, q.h, budget, table) {}
    bool NoRun(const Question& q) {
        return runs.NoRun(q.part.data(), int(q.part.size()), q.from, q.to, q.end);
    }
    TourSolver::Limits limits{std::chrono::hours(1), 10'000'000, nullptr};
    SearchBudget budget;
    HopelessTable::Lease table;
    RunsInPart runs;
};

struct Case {
    const char* name;
    const char* question;
    bool none;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RunsInPartCase : public testing::TestWithParam<Case> {};

TEST_P(RunsInPartCase, AnswersAsExhaustiveSearchDoes) {
    const Case& c = GetParam();
    const Question q = Read(c.question);
    EXPECT_EQ(!RunExists(q), c.none) << "the case itself is wrong";
    Asker a(q);
    EXPECT_EQ(a.NoRun(q), c.none);
}

INSTANTIATE_TEST_SUITE_P(Parts, RunsInPartCase,
                         testing::Values(
                             // The whole 3 x 4 board but its corners is a part the knight's
                             // paths cross from one corner to the opposite one.
                             Case{"AcrossThreeByFour", "N../.../.../..T", false},
                             // The middle cells of a 2 x 3 block have no jump inside it.
                             Case{"TwoByThreeHasNoRun", "N###/...#/...#/###T", true},
                             // A part that the start does not reach at all.
                             Case{"StartTooFar", "N#../##../##../###T", true},
                             // The run could cover the part but not end where it must.
                             // From the corner the paths over the rest end on (1, 0) or (2, 3)
                             // only; (0, 3) has the right colour.
                             Case{"WrongEnd", "N../.../.../E..", true},
                             Case{"RightEnd", "N../.../.../..E", false},
                             Case{"AnyEnd", "N../.../.../...", false}),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

// Seeded questions on boards of 12 to 20 cells: the part is the cells of
// a random knight's walk from the start, the run's last jump or end its
// last cell, and then, half the time, one cell more or one fewer in the
// part, or another cell to end on. Small enough for the search to settle
// each within its allowance, so its answer is the exact one, both ways.
TEST(RunsInPartTest, EveryAnswerIsExhaustiveSearchs) {
    std::mt19937 rng(2024u);
    int asked = 0, none = 0, searched = 0;
    while (asked < 3000) {
        Question q;
        q.w = 3 + int(rng() % 3);
        q.h = 3 + int(rng() % 4);
        if (q.w * q.h < 12 || q.w * q.h > 20)
            continue;
        const int cells = q.w * q.h;
        std::vector<bool> used(std::size_t(cells), false);
        std::vector<int> walk{int(rng() % unsigned(cells))};
        used[std::size_t(walk[0])] = true;
        for (int steps = 2 + int(rng() % unsigned(cells - 2)); steps > 0; --steps) {
            std::vector<int> next;
            for (int c = 0; c < cells; ++c)
                if (!used[std::size_t(c)] && Jump(q.w, walk.back(), c))
                    next.push_back(c);
            if (next.empty())
                break;
            walk.push_back(next[rng() % next.size()]);
            used[std::size_t(walk.back())] = true;
        }
        if (walk.size() < 3)
            continue;
        q.from = walk.front();
        const bool jumpOut = rng() % 2 == 0;
        if (jumpOut)
            q.to = walk.back();
        else if (rng() % 2 == 0)
            q.end = walk.back();
        for (std::size_t i = 1; i + (jumpOut ? 1 : 0) < walk.size(); ++i)
            q.part.push_back(std::int16_t(walk[i]));
        switch (rng() % 6) {
        case 0: { // one cell more
            const int c = int(rng() % unsigned(cells));
            if (!used[std::size_t(c)])
                q.part.push_back(std::int16_t(c));
            break;
        }
        case 1: // one fewer
            if (q.part.size() > 1)
                q.part.erase(q.part.begin() + std::ptrdiff_t(rng() % q.part.size()));
            if (q.end >= 0 && std::find(q.part.begin(), q.part.end(), q.end) == q.part.end())
                q.end = -1;
            break;
        case 2: // another end
            if (q.to < 0)
                q.end = q.part[rng() % q.part.size()];
            break;
        default:
            break;
        }
        ++asked;
        Asker a(q);
        const bool exists = RunExists(q);
        none += !exists;
        ASSERT_EQ(a.NoRun(q), !exists) << Write(q);
        searched += a.runs.Nodes() > 0;
    }
    // Both answers many times, and many past the first node, or the sweep
    // proves little.
    EXPECT_GT(none, 300);
    EXPECT_GT(asked - none, 300);
    EXPECT_GT(searched, 300);
}

// An answer is kept: asked again, the part is not searched again, and the
// same run backwards is the same question.
TEST(RunsInPartTest, AnswersAreKept) {
    const Question q = Read("N../.../.../..T");
    Asker a(q);
    const bool none = a.NoRun(q);
    const std::uint64_t spent = a.runs.Nodes();
    EXPECT_GT(spent, 0u);
    EXPECT_EQ(a.NoRun(q), none);
    Question back = q;
    std::swap(back.from, back.to);
    EXPECT_EQ(a.NoRun(back), none);
    EXPECT_EQ(a.runs.Nodes(), spent);
}

// A search stopped by its budget proves nothing: this part has no run,
// which the search proves only a few nodes in, and with the flag raised
// before the first the answer is "not known".
TEST(RunsInPartTest, AStoppedSearchProvesNothing) {
    const Question q = Read("...../#N..#/....#/##.#./#####");
    ASSERT_FALSE(RunExists(q));
    EXPECT_TRUE(Asker(q).NoRun(q));
    std::atomic<bool> cancel{true};
    TourSolver::Limits limits{std::chrono::hours(1), 10'000'000, &cancel};
    SearchBudget budget(limits);
    HopelessTable::Lease table;
    RunsInPart runs(q.w, q.h, budget, table);
    EXPECT_FALSE(runs.NoRun(q.part.data(), int(q.part.size()), q.from, q.to, q.end));
    EXPECT_FALSE(runs.NoRun(q.part.data(), int(q.part.size()), q.from, q.to, q.end));
}

} // namespace
