#pragma once

#include "ProofScratch.h"
#include "SolverPosition.h"

#include <cstdint>

// The tour search's proofs of failure. Each one answers true only when it
// has proved that no path starts on the knight's cell and runs through
// every free cell once (ending on `end` when end >= 0); false proves
// nothing. They read the position and write only the scratch memory.
// Unless said otherwise, each needs the knight on the board and at least
// one free cell.
namespace tourproof {

// A free cell that no free cell and no knight reaches can never be
// visited; one that a single cell reaches can only be the path's last,
// so two such cells cannot both be covered.
bool StrandedCell(const SolverPosition& p);

// A jump changes the colour, so the free cells are visited alternately
// starting with the colour the knight does not stand on: that colour has
// as many free cells as the other, or one more.
bool ColoursOutOfTurn(const SolverPosition& p);

// The path's end is known when the search fixed it (fixedEnd >= 0) or
// when a free cell has one way in (it must be the last). Cuts when the
// fixed end is visited already, the one-way cell is another cell, or the
// end has not the colour of the last step (LastColour). Otherwise writes
// the known end, or -1, to end.
bool EndOutOfPlace(const SolverPosition& p, int fixedEnd, int& end);

// The cut cells of the free cells and the knight (G) and the blocks they
// split it into (pieces two separate ways hold together). A path through
// all of G passes each cut cell once, so it runs through the blocks one
// after another: G must hang together, the knight must not be a cut cell,
// the blocks must form a chain (exactly one at its far end), and each
// block is crossed from the cell it is entered by to the cell it is left
// by (in the last block, to anywhere), which fixes the block's colour
// counts. A known end (end >= 0) lies in the last block and is no cut cell.
bool BlocksOutOfChain(const SolverPosition& p, int end, ProofScratch& s);

// With both ends known (the knight and end >= 0), every other cell of the
// path has exactly two neighbours on it, the ends one. So a cell with only
// that many jumps left uses them all, a cell whose jumps are all taken
// has no other, and a jump that would close a loop (or join the two ends
// before every cell is on) is not taken. Repeated until nothing changes,
// this cuts when a cell is left short of jumps or the jumps left fall
// apart.
bool ForcedJumpsBreak(const SolverPosition& p, int end, ProofScratch& s);

// On a board four cells across (line: 1 for columns, 2 for rows, a bit of
// LinesUsed), S is the set of free cells on the outer two lines, no two a
// jump apart, and T the free-or-knight cells a jump from S. On the path
// each S cell has two neighbours, both in T and of the other colour (one
// if it is last), and each T cell has two (one for the knight and for the
// last cell). So with E_a the path's jumps between S_a and T_(1-a),
// E_a = 2|S_a| - [end in S_a] <= 2|T_(1-a)| - [knight in T_(1-a)] -
// [end in T_(1-a)], and where equality holds T_(1-a) has no jump for
// anything but S_a, so S_a and T_(1-a) make the whole path. Cuts when no
// place for the end satisfies both colours.
bool OuterLinesShortOfJumps(const SolverPosition& p, std::uint8_t line, ProofScratch& s);

// A few cells, free when found, whose removal splits the free cells: a
// narrow neck between two larger parts.
struct Neck {
    // Wide enough for a gap of four columns in a band of two visited rows;
    // past it the proof's ways to try grow too many to pay.
    static constexpr int MaxCells = 8;
    int size = 0;
    std::int16_t cells[MaxCells] = {};
};

// Looks for a neck of at most Neck::MaxCells free cells between the two
// free cells farthest apart (by jumps over free cells), each with the
// cells a jump from it: the fewest cells every way between them passes,
// by a flow of one unit per cell. A cut with fewer than 16 free cells on a
// side is a pocket: that side is added to its end and the flow tried
// again, three times at most. The neck is the cut nearest the first end,
// with the cut of the same width nearest the other end when that is
// another, no pocket, and both fit. False, with neck.size 0, when no cut is
// found that small with both sides large enough, the board is under five
// cells across, or the free cells are too few or fall apart. Proves nothing: it only finds where
// NeckRunsShort may cut.
bool FindNeck(const SolverPosition& p, Neck& neck, ProofScratch& s);

// Whether one piece of path can cover a set of free cells by itself: a
// path from the cell `from` (the knight, or a free cell outside the set)
// through every cell of the set, n of them, and none other, then a jump to
// `to` (a free cell outside the set), or, when to < 0, ending in the set
// (on end, when end >= 0). NeckRunsShort asks it about a part crossed
// once, with the cells of T that join its runs.
class PartRuns {
public:
    // True only when it has proved that no such run exists; false when
    // one exists or it does not know.
    virtual bool NoRun(const std::int16_t* cells, int n, int from, int to, int end) = 0;

protected:
    ~PartRuns() = default;
};

// For any set T of free cells (a neck's, any of them since visited being
// skipped), the free cells outside T fall into parts that no jump joins.
// The path is the knight, then runs inside one part each, between cells
// of T. So each cell of T has two path neighbours (one if it is the
// path's end) and the knight one, each a cell of T or the knight, or the
// end of a run in a part beside it of the other colour; at most two runs
// end at one cell, and only as many as it has neighbours in that part.
// Every part holds at least one run, and in a part with c1 and c0 free
// cells of each colour the runs' ends (a one-cell run counted twice, the
// path's end once) number 2 (c1 - c0) more of colour 1 than of colour 0.
// Cuts when no way of giving out the jumps of T and the knight, with the
// path's end in T or in some part (on the last step's colour; on end when
// end >= 0), meets all of that. With runs given, a way of giving them out
// where a part the knight has no jump into has two run ends (at two cells
// of T, or one and the path's end) besides those at cells of T that take
// both their path neighbours from it also needs one piece of path from
// the one end through the part and those cells to the other (any other
// way would close a loop), which runs is asked about (a part away from
// the knight stays as it is while the search works elsewhere, so an
// answer serves many nodes). Gives up, cutting nothing, where the parts
// or the ways to try are too many.
bool NeckRunsShort(const SolverPosition& p, const Neck& neck, int end, ProofScratch& s,
                   PartRuns* runs = nullptr);

// Before the knight is placed (Knight() < 0) the path has two free ends:
// no free cell may be cut off (unless it is the only one), at most two
// may have one way in, the colours differ by at most one, and the free
// cells hang together. Any number of free cells.
bool HopelessWithoutKnight(const SolverPosition& p, ProofScratch& s);

// All the proofs above, cheapest first (NeckRunsShort on neck, asking
// runs, when one is given); false when no cell is free (the path is
// complete). The search's test at every node.
bool Hopeless(const SolverPosition& p, int fixedEnd, ProofScratch& s, const Neck* neck = nullptr,
              PartRuns* runs = nullptr);

} // namespace tourproof
