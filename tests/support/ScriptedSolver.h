#pragma once

#include "Board.h"
#include "TourSolver.h"

#include <functional>
#include <memory>

// A stand-in for TourSolver::Solve that thinks until the test says what it
// found, as a hard position would, so that tests can act while a search
// runs. Its searches run on the hint service's worker threads.
class ScriptedSolver {
public:
    ScriptedSolver();

    // The function to hand to the hint service; it shares this object's
    // state, so it may outlive it.
    std::function<TourSolver::Result(const Board&, const TourSolver::Limits&)> Function() const;

    // Every search not cancelled, running or to come, returns result at once.
    void Answer(const TourSolver::Result& result);
    // A cancelled search goes on until WindDown(), as a slow solver's would.
    void HoldCancelled();
    void WindDown();

    int Calls() const;       // searches started
    int Running() const;     // searches that have not returned
    int MostRunning() const; // the most that ever ran at once
    Board LastBoard() const; // the position of the last search started

private:
    struct State;
    std::shared_ptr<State> m_state;
};
