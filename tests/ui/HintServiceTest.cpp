// The hint service: one answer per request, a cancel that never waits, one
// search at a time, and a service that may go while its worker runs.
#include "HintService.h"

#include "ScriptedSolver.h"
#include "UiHelpers.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

Board Position(int knightX) {
    Board b;
    b.SetUp(5, 5);
    b.CurX = knightX;
    b.CurY = 0;
    b.MarkVisited(knightX, 0);
    b.BuildMoves();
    return b;
}

TourSolver::Result TourThrough(Cell next) {
    TourSolver::Result r;
    r.answer = TourSolver::Answer::Tour;
    r.rest = {next};
    return r;
}

class HintServiceTest : public testing::Test {
protected:
    HintServiceTest() { hints.SetSolver(solver.Function()); }
    ~HintServiceTest() override { EXPECT_TRUE(WaitForHintWorkers()); }

    ScriptedSolver solver;
    HintService hints;
    QSignalSpy answered{&hints, &HintService::Answered};
};

TourSolver::Result AnswerOf(const QSignalSpy& spy, int i) {
    return spy.at(i).at(0).value<TourSolver::Result>();
}

TEST_F(HintServiceTest, AnswersARequestOnceWithTheSolversAnswer) {
    solver.Answer(TourThrough({2, 1}));
    hints.Request(Position(0));
    EXPECT_TRUE(hints.Pending());
    ASSERT_TRUE(answered.wait());
    EXPECT_FALSE(hints.Pending());
    EXPECT_EQ(solver.LastBoard().CurX, 0);
    ASSERT_TRUE(WaitForHintWorkers());
    ASSERT_EQ(answered.count(), 1);
    EXPECT_EQ(AnswerOf(answered, 0).answer, TourSolver::Answer::Tour);
    EXPECT_EQ(AnswerOf(answered, 0).rest, (std::vector<Cell>{{2, 1}}));
}

// Every request's search runs, however busy the machine: each runs on a
// thread of its own, and a thread library that loses a thread now and then
// leaves its request waiting for ever. (MinGW-w64's lost about one in thirty
// that were detached before they started, on two busy cores under Wine.)
TEST_F(HintServiceTest, EveryRequestOfAManyInARowIsAnswered) {
    solver.Answer(TourThrough({2, 1}));
    constexpr int requests = 300;
    for (int i = 0; i < requests; ++i) {
        hints.Request(Position(i % 5));
        ASSERT_TRUE(answered.count() == i + 1 || answered.wait(10000))
            << "request " << i << " was never answered";
        ASSERT_EQ(answered.count(), i + 1);
    }
    EXPECT_EQ(solver.Calls(), requests);
    EXPECT_EQ(solver.MostRunning(), 1);
}

// A second request cancels the first; only the second is answered.
TEST_F(HintServiceTest, ANewRequestDropsTheAnswerToTheOldOne) {
    hints.Request(Position(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return solver.Calls() == 1; }));
    hints.Request(Position(4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return solver.Calls() == 2; }));
    EXPECT_EQ(solver.LastBoard().CurX, 4);
    solver.Answer(TourThrough({3, 2}));
    ASSERT_TRUE(answered.wait());
    ASSERT_TRUE(WaitForHintWorkers());
    ASSERT_EQ(answered.count(), 1);
    EXPECT_EQ(AnswerOf(answered, 0).rest, (std::vector<Cell>{{3, 2}}));
}

// The search is told to stop and let go: Cancel returns while it still
// runs (a Cancel that waited for it would never return here). A request
// made meanwhile starts no second search until the first has ended.
TEST_F(HintServiceTest, CancelNeverWaitsAndOneSearchRunsAtATime) {
    solver.HoldCancelled();
    hints.Request(Position(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return solver.Calls() == 1; }));
    hints.Cancel();
    EXPECT_FALSE(hints.Pending());
    EXPECT_EQ(solver.Running(), 1);

    hints.Request(Position(4));
    EXPECT_TRUE(hints.Pending());
    EXPECT_EQ(HintService::Workers(), 1);
    solver.Answer(TourThrough({3, 2}));
    EXPECT_EQ(solver.Calls(), 1);

    solver.WindDown();
    ASSERT_TRUE(answered.wait());
    ASSERT_TRUE(WaitForHintWorkers());
    EXPECT_EQ(solver.Calls(), 2);
    EXPECT_EQ(solver.MostRunning(), 1);
    EXPECT_EQ(solver.LastBoard().CurX, 4);
    ASSERT_EQ(answered.count(), 1);
    EXPECT_EQ(AnswerOf(answered, 0).rest, (std::vector<Cell>{{3, 2}}));
}

TEST_F(HintServiceTest, ACancelledRequestIsNeverAnswered) {
    hints.Request(Position(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return solver.Calls() == 1; }));
    hints.Cancel();
    solver.Answer(TourThrough({2, 1}));
    ASSERT_TRUE(WaitForHintWorkers());
    EXPECT_EQ(answered.count(), 0);
    EXPECT_FALSE(hints.Pending());
}

// The worker outlives the service (the window closed mid-search): it must
// reach nothing of it. The sanitizer build sees any touch.
TEST(HintServiceLifetimeTest, TheServiceMayGoWhileItsSearchRuns) {
    ScriptedSolver solver;
    solver.HoldCancelled();
    auto hints = std::make_unique<HintService>();
    hints->SetSolver(solver.Function());
    hints->Request(Position(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return solver.Calls() == 1; }));
    hints.reset(); // does not wait for the held search
    EXPECT_EQ(solver.Running(), 1);
    solver.WindDown();
    EXPECT_TRUE(WaitForHintWorkers());
}

// A request that takes longer than a moment says so, and says when it is
// over, answered or cancelled.
TEST_F(HintServiceTest, ASlowRequestSaysSoUntilItIsOver) {
    QSignalSpy slow(&hints, &HintService::SlowChanged);
    hints.Request(Position(0));
    ASSERT_TRUE(slow.wait());
    EXPECT_TRUE(slow.at(0).at(0).toBool());
    EXPECT_TRUE(hints.Slow());
    solver.Answer(TourThrough({2, 1}));
    ASSERT_TRUE(answered.wait());
    ASSERT_EQ(slow.count(), 2);
    EXPECT_FALSE(slow.at(1).at(0).toBool());
    EXPECT_FALSE(hints.Slow());

    ASSERT_TRUE(WaitForHintWorkers());
    ScriptedSolver held;
    hints.SetSolver(held.Function());
    hints.Request(Position(4));
    ASSERT_TRUE(slow.wait());
    EXPECT_TRUE(hints.Slow());
    hints.Cancel();
    ASSERT_EQ(slow.count(), 4);
    EXPECT_FALSE(slow.at(3).at(0).toBool());
}

} // namespace
