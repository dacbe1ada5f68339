#pragma once

#include "KnightJumps.h"
#include "TourSolver.h"

#include <cstdint>
#include <vector>

// A position as the tour search holds it: the knight's graph on the board,
// which cells are visited, where the knight stands and the path it has
// jumped since the search began, with the running counts the proofs read
// (free cells per colour, free neighbours per cell, cells no one or only
// one free-or-knight cell reaches), kept up to date by Move and Undo.
// Cells are numbered x + y * w; "free" means not visited; the knight's
// cell is visited.
class SolverPosition {
public:
    // 3 <= w, h <= 16 (any w * h <= MaxCells works); visited is indexed
    // x + y * w. The knight is not placed yet: call Place.
    SolverPosition(int w, int h, const std::vector<bool>& visited);

    // Puts the knight on cur, which is visited, or -1 for none yet, and
    // counts the free cells that can no longer be passed through.
    void Place(int cur);
    // The knight jumps from p (-1: it is put on the board) to the free
    // cell c; Undo(c, p) takes exactly that move back.
    void Move(int p, int c);
    void Undo(int c, int p);

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    int Cells() const { return m_n; }
    int Knight() const { return m_cur; }
    // Where the knight stood when placed, before the search's moves.
    int Start() const { return m_start; }
    int FreeCount() const { return m_free; }
    int FreeOfColour(int colour) const { return m_colourFree[colour]; }
    bool Visited(int c) const { return m_visited[c] != 0; }
    // On the path still to come: free, or the knight's own cell.
    bool OnPath(int c) const { return !m_visited[c] || c == m_cur; }
    int Colour(int c) const { return m_colour[c]; }
    // The cells a jump from c on the board, k < Degree(c); Back(c, k) is
    // where c stands in its neighbour's list.
    int Degree(int c) const { return m_count[c]; }
    int Neighbour(int c, int k) const { return m_nbr[c][k]; }
    int Back(int c, int k) const { return m_back[c][k]; }
    int FreeNeighbours(int c) const { return m_fdeg[c]; }
    // The free cells and the knight a jump from c.
    int Reach(int c) const {
        return m_fdeg[c] + (m_cur >= 0 && knight::IsJump(m_x[c] - m_x[m_cur], m_y[c] - m_y[m_cur]));
    }
    // Free cells that no free cell or knight reaches, and those that only
    // one reaches.
    int Stranded() const { return m_zero; }
    int OneWayIn() const { return m_one; }
    // Squared twice the distance from the board's centre.
    int Far(int c) const { return m_far[c]; }
    // On a board four cells across: bit 1 for the outer two columns,
    // bit 2 for the outer two rows; LinesUsed is all bits any cell has.
    std::uint8_t Line(int c) const { return m_line[c]; }
    std::uint8_t LinesUsed() const { return m_linesUsed; }
    // The colour the path's last cell has: the next step's colour when an
    // odd number of free cells is left, the knight's when an even one.
    int LastColour() const { return m_free % 2 == 0 ? m_colour[m_cur] : 1 - m_colour[m_cur]; }

    int PathLength() const { return m_pathLen; }
    int PathCell(int i) const { return m_path[i]; }
    // The visited cells as bits, cell c in word c / 64.
    const std::uint64_t* VisitedBits() const { return m_bits; }

    // Writes the free cells in increasing order; returns how many.
    int FreeCells(int* cells) const;

private:
    void Take(int c);
    void Give(int c);
    void Count(int c, int sign);
    // The free neighbours of p and of c and, for a first placement, c
    // itself: the cells whose counts a move between p and c changes (the
    // knight's graph is bipartite, so none is counted twice).
    template <typename F> void Touched(int p, int c, F&& f);

    int m_w, m_h, m_n;
    std::int16_t m_nbr[TourSolver::MaxCells][8];
    std::uint8_t m_back[TourSolver::MaxCells][8];
    std::uint8_t m_count[TourSolver::MaxCells];
    std::uint8_t m_visited[TourSolver::MaxCells];
    std::uint8_t m_fdeg[TourSolver::MaxCells];
    std::uint8_t m_colour[TourSolver::MaxCells];
    std::uint8_t m_line[TourSolver::MaxCells];
    std::uint8_t m_linesUsed = 0;
    std::int8_t m_x[TourSolver::MaxCells], m_y[TourSolver::MaxCells];
    int m_far[TourSolver::MaxCells];
    std::int16_t m_path[TourSolver::MaxCells];
    std::uint64_t m_bits[TourSolver::MaxCells / 64] = {};
    int m_pathLen = 0;
    int m_cur = -1, m_start = -1;
    int m_free = 0;
    int m_zero = 0, m_one = 0;
    int m_colourFree[2] = {0, 0};
};
