#pragma once

#include "Board.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

// Can the knight still visit every free cell of the board? An exact search:
// when it answers, the answer is right (a tour is checked move by move as
// it is found; "none" only when the search proved it), and when its budget
// runs out it says it does not know.
//
// Depth-first search, moves tried in Warnsdorff's order (fewest onward
// moves first), with proofs of failure pruning each node (TourProofs.h,
// each with its reason): counts of the ways into each cell, the cells'
// colours, the blocks the free cells fall into at cut cells, and counts
// of the jumps sets of cells need from the cells around them. Search goes
// in rounds of growing size, each breaking ties in a new order, then by
// the cell the path ends on, and remembers the positions it has proved
// hopeless; between rounds a cheap probe with restarts looks for a tour
// only, proving nothing (TourSearch.h). The budget reads the steady
// clock; every node, the probe's too, counts against Limits::nodes.
class TourSolver {
public:
    enum class Answer { Tour, NoTour, Undecided };

    struct Result {
        Answer answer = Answer::Undecided;
        std::vector<Cell> rest; // Tour: the cells still to visit, in order
        std::uint64_t nodes = 0;
    };

    struct Limits {
        // Any duration, up to duration::max() for no limit at all.
        std::chrono::steady_clock::duration time = std::chrono::seconds(2);
        std::uint64_t nodes = UINT64_MAX;
        // Set from any thread to stop the search; it then returns within a
        // millisecond, answering Undecided.
        const std::atomic<bool>* cancel = nullptr;
    };

    // w x h with 3 <= w, h <= 16; visited is indexed x + y * w; the knight
    // stands on (kx, ky), which is visited, or kx < 0 when it has not been
    // placed: then the tour may start on any free cell, whatever cells are
    // visited already.
    static Result Solve(int w, int h, const std::vector<bool>& visited, int kx, int ky,
                        const Limits& limits);
    // The position of a board as the game holds it.
    static Result Solve(const Board& board, const Limits& limits);

    // Plain Warnsdorff without going back, for comparison: a tour, or
    // nothing when it runs into a dead end.
    static std::vector<Cell> Warnsdorff(int w, int h, const std::vector<bool>& visited, int kx,
                                        int ky);

    static constexpr int MaxCells = 16 * 16;
};
