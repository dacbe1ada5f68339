#pragma once

#include "TourSolver.h"

#include <cstdint>

// Working memory the proofs share, so that none of them clears a board's
// worth of arrays per call: a cell is marked in the current pass when its
// mark equals the stamp, and NewPass makes every mark stale at once. Each
// proof starts its own pass and leaves nothing another proof reads.
struct ProofScratch {
    unsigned NewPass() {
        if (++stamp == 0) { // wrapped: old marks could match again
            for (unsigned& m : mark)
                m = 0;
            stamp = 1;
        }
        return stamp;
    }
    bool Marked(int c) const { return mark[c] == stamp; }
    void MarkCell(int c) { mark[c] = stamp; }

    unsigned mark[TourSolver::MaxCells] = {};
    unsigned stamp = 0;
    // Depth-first numbering, lowest reachable number, parent in the tree.
    int disc[TourSolver::MaxCells], low[TourSolver::MaxCells];
    std::int16_t parent[TourSolver::MaxCells];
    // Per cell, bits over its jump list: jumps still possible, jumps the
    // path must take; the far end of the forced piece the cell ends, and
    // that piece's length in cells.
    std::uint8_t avail[TourSolver::MaxCells], forced[TourSolver::MaxCells];
    std::int16_t other[TourSolver::MaxCells];
    std::int16_t len[TourSolver::MaxCells];
    // Breadth-first distance, and the part of the free cells a cell is in.
    std::int16_t dist[TourSolver::MaxCells], part[TourSolver::MaxCells];
    // A flow through the cells, one unit through each at most: the net flow
    // on each jump, whether the cell carries a unit, and per node (2c: into
    // c, 2c + 1: out of it) the node a search came from.
    std::int8_t flow[TourSolver::MaxCells][8];
    std::uint8_t through[TourSolver::MaxCells];
    std::int16_t from[2 * TourSolver::MaxCells];
};
