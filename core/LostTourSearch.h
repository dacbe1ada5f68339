#pragma once

#include "Board.h"
#include "GameState.h"
#include "TourSolver.h"

#include <functional>
#include <optional>
#include <set>
#include <vector>

// Where a stuck game lost its tour: the last placement after which the
// knight could still have visited every cell of the board.
//
// Call T(k) "a full tour begins with the game's first k placements" (k = 0:
// the empty board, a tour starting anywhere). T is monotone: a tour that
// begins with the first k + 1 placements begins with the first k as well,
// so once T(k) is false every later T is false too. The k with T(k) true
// are 0..L for one L (none when the board has no tour at all), and L is
// found by bisection. T(n) is false for a game stuck after n placements.
//
// The solver may not settle a position within its budget. Such a position
// is left out and the bisection goes on among the others; after
// MaxUnsettled of them the search gives up and reports only what it proved:
// a tour after LastWithTour(), none after FirstWithout().
//
// The search is a value that says which position to ask about next and is
// told the answer; it runs no solver and keeps no clock itself, so that the
// caller decides where and how long each question is thought about (Run
// does it here and now).
class LostTourSearch {
public:
    using Solver = std::function<TourSolver::Result(const Board&, const TourSolver::Limits&)>;

    // Positions the solver may leave unsettled before the search gives up.
    static constexpr int MaxUnsettled = 3;

    enum class Outcome {
        Searching,
        Found,         // LastWithTour() is exact: FirstWithout() is the next placement
        NoTourOnBoard, // no tour even on the empty board
        Unsettled,     // given up between LastWithTour() and FirstWithout()
    };

    // game is stuck: over short of a full tour. Its placements in effect are
    // the ones searched.
    explicit LostTourSearch(const GameState& game);

    // The number of placements whose position is to be asked about next;
    // none once the search is over.
    std::optional<int> NextProbe() const;
    // The board after the first k placements, 0 <= k <= Placements().
    Board PositionAfter(int k) const;
    // The solver's answer about PositionAfter(k).
    void Tell(int k, const TourSolver::Result& result);

    Outcome GetOutcome() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Placements() const { return int(m_path.size()); }
    // Placement k of the game, 1 <= k <= Placements().
    Cell Placement(int k) const { return m_path[std::size_t(k - 1)]; }
    // The last k proved to have a tour; -1 while none is known.
    int LastWithTour() const { return m_lo; }
    // The first k proved to have none; Placements() to begin with.
    int FirstWithout() const { return m_hi; }
    // Where the tour found after LastWithTour() went on: its next cell.
    std::optional<Cell> TourGoesOn() const { return m_next; }
    // Questions answered so far.
    int Probes() const { return m_probes; }

    // The whole search on this thread, each question asked of solver with
    // limits; it stops early once limits.cancel is set.
    static LostTourSearch Run(const GameState& game, const Solver& solver,
                              const TourSolver::Limits& limits);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Cell> m_path;
    int m_lo = -1;
    int m_hi = 0;
    std::optional<Cell> m_next;
    std::set<int> m_unsettled;
    int m_probes = 0;
};
