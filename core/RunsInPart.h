#pragma once

#include "HopelessTable.h"
#include "SearchBudget.h"
#include "TourProofs.h"

#include <cstdint>
#include <vector>

// NeckRunsShort's question (tourproof::PartRuns) answered by a search of
// its own: the part alone on the board, every other cell visited but the
// cell the run jumps to, which is then the fixed end, and the knight on
// the cell the run starts from. That search has the proofs of every node
// but the neck's, a small allowance (a question it cannot settle soon is
// answered "not known"), the caller's budget (its nodes count there, and
// the flag and the clock are read at each of them) and the caller's
// hopeless table, whose keys mean the same for any position. Answers are
// kept by the part's cells and the run's ends (2,048 slots, 80 kB, made
// on the first question): the parts asked about lie away from the knight,
// so one answer serves the many nodes below.
class RunsInPart final : public tourproof::PartRuns {
public:
    // The board's size is the searched position's; table may be empty and
    // may be filled by the questions' searches.
    RunsInPart(int w, int h, SearchBudget& budget, HopelessTable::Lease& table);

    bool NoRun(const std::int16_t* cells, int n, int from, int to, int end) override;

    // Nodes the questions' searches have spent in all.
    std::uint64_t Nodes() const { return m_nodes; }

private:
    struct Asked {
        std::uint64_t cells[TourSolver::MaxCells / 64];
        std::int16_t from, to, end;
        bool none, kept;
    };

    int m_w, m_h;
    SearchBudget& m_budget;
    HopelessTable::Lease& m_table;
    std::vector<Asked> m_asked;
    std::uint64_t m_nodes = 0;
};
