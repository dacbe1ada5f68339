// What the tour search may spend: the deadline, the node count and the
// flag, each seen at the very next node.
#include "SearchBudget.h"
#include "HopelessTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

// A node can cost a few hundred microseconds on 16 x 16 (its proofs run
// once per move), so a clock read only every few nodes let an answer come
// milliseconds after its budget.
TEST(SearchBudgetTest, ADeadlinePassedIsSeenAtTheNextNode) {
    TourSolver::Limits limits;
    limits.time = std::chrono::steady_clock::duration::zero();
    SearchBudget budget(limits);
    EXPECT_FALSE(budget.Stopped());
    budget.CountNode();
    EXPECT_TRUE(budget.Stopped());
}

TEST(SearchBudgetTest, AFlagRaisedIsSeenAtTheNextNode) {
    std::atomic<bool> cancel{false};
    TourSolver::Limits limits;
    limits.time = std::chrono::hours(1);
    limits.cancel = &cancel;
    SearchBudget budget(limits);
    budget.CountNode();
    EXPECT_FALSE(budget.Stopped());
    cancel = true;
    budget.CountNode();
    EXPECT_TRUE(budget.Stopped());
}

TEST(SearchBudgetTest, TheNodeCountStopsAtItsLimit) {
    TourSolver::Limits limits;
    limits.time = std::chrono::hours(1);
    limits.nodes = 3;
    SearchBudget budget(limits);
    budget.CountNode();
    budget.CountNode();
    EXPECT_FALSE(budget.Stopped());
    budget.CountNode();
    EXPECT_TRUE(budget.Stopped());
    EXPECT_EQ(budget.Nodes(), 3u);
}

HopelessTable::Key KeyOf(int cur) {
    HopelessTable::Key k{};
    k.bits[0] = 0b1011;
    k.cur = static_cast<std::int16_t>(cur);
    k.end = -1;
    return k;
}

// A table handed back is kept for the next search rather than freed (the
// system took over a millisecond to unmap it, on the caller's path), and
// the next search finds it empty.
TEST(HopelessTableTest, AReturnedTableIsLentAgainEmpty) {
    HopelessTable::Lease first = HopelessTable::Borrow();
    ASSERT_TRUE(first);
    first->Insert(KeyOf(3));
    EXPECT_TRUE(first->Contains(KeyOf(3)));
    EXPECT_FALSE(first->Contains(KeyOf(1)));
    const HopelessTable* kept = first.get();
    first.reset();
    const HopelessTable::Lease again = HopelessTable::Borrow();
    EXPECT_EQ(again.get(), kept);
    EXPECT_FALSE(again->Contains(KeyOf(3)));
}

TEST(HopelessTableTest, SearchesAtOnceHaveTablesOfTheirOwn) {
    const HopelessTable::Lease a = HopelessTable::Borrow();
    const HopelessTable::Lease b = HopelessTable::Borrow();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    a->Insert(KeyOf(5));
    EXPECT_FALSE(b->Contains(KeyOf(5)));
}

} // namespace
