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
// moves first; ties to the cell farther from the centre), with proofs of
// failure pruning each node: in a path through all free cells every free
// cell but the last has two free-or-current neighbours (so a cell with
// none, or two cells with one, end the branch); the path alternates the
// cells' colours (so the free cells of each colour must match); and the
// free cells must hang together. Everything the search needs is allocated
// once per Solve.
class TourSolver {
public:
    enum class Answer { Tour, NoTour, Undecided };

    struct Result {
        Answer answer = Answer::Undecided;
        std::vector<Cell> rest; // Tour: the cells still to visit, in order
        std::uint64_t nodes = 0;
    };

    struct Limits {
        std::chrono::steady_clock::duration time = std::chrono::seconds(2);
        std::uint64_t nodes = UINT64_MAX;
        // Set from any thread to stop the search within a millisecond; it
        // then answers Undecided.
        const std::atomic<bool>* cancel = nullptr;
    };

    // w x h with 3 <= w, h <= 16; visited is indexed x + y * w; the knight
    // stands on (kx, ky), which is visited, or kx < 0 when it has not been
    // placed (then any free cell may start).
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
