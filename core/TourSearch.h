#pragma once

#include "HopelessTable.h"
#include "ProofScratch.h"
#include "RunsInPart.h"
#include "SearchBudget.h"
#include "SolverPosition.h"
#include "TourProofs.h"

#include <cstdint>

// The depth-first search for a path from the knight through every free
// cell of a position, moves tried in Warnsdorff's order (fewest onward
// moves first), each node pruned by the proofs of TourProofs.h. On
// success the position's path (PathCell) is the tour; on failure the
// position is as it was given.
class TourSearch {
public:
    TourSearch(SolverPosition& position, SearchBudget& budget);

    // The whole search: a greedy try, then rounds, then the split by end,
    // the tour probe taking turns with the rounds.
    // True: the path is a tour. False with the budget not Stopped: no
    // tour exists, proved. The knight is placed or not (Knight() < 0).
    bool Run();

    // Warnsdorff's rule alone from the position as it is: always the first
    // move in order, never back, no proofs. With no knight it starts on
    // the first free cell in order. True when the path it leaves behind is
    // a tour; otherwise the path is where it got stuck.
    bool Warnsdorff();

    enum class Settled { Path, NoPath, NotKnown };
    // A path from the knight through every free cell ending on end (any
    // cell when end < 0), by rounds of the depth-first search with proofs
    // (no neck), the first of firstRound nodes and each next twice as
    // many, until one ends within its allowance or mostNodes are spent;
    // nodes spent are added to spent. NoPath only on a proof. The table
    // is lent to the search and given back; the position is left with
    // the path when there is one.
    Settled SearchToEnd(int end, std::uint64_t firstRound, std::uint64_t mostNodes,
                        HopelessTable::Lease& table, std::uint64_t& spent);

private:
    // Warnsdorff's moves from the knight with no proofs, taken back when
    // they run into a dead end: most positions with a tour have this one,
    // found for little.
    bool GreedyTry();
    // One round: depth-first from the knight, or from each free cell in
    // order when there is none yet.
    bool Round();
    // Where rounds do not settle it soon, the search is split by the cell
    // the path ends on (of the last step's colour): with both ends fixed,
    // ForcedJumpsBreak proves far more. The ends take rounds in turn; an
    // end whose round ends within its allowance is settled.
    bool RunByEnd();
    bool Dfs();
    // The tour probe, run between the rounds until it has spent as many
    // nodes in all as the search with proofs: restarts with a short
    // allowance each and ties broken in a new order each restart, which
    // find tours the rounds miss by a wrong turn near the root.
    //
    // A restart is the search with proofs (Dfs) with one end fixed, the
    // ends of ListProbeEnds taken in turn, each of its nodes counted as
    // several; an end whose restart ends within its allowance has no tour
    // ending on it (what Dfs proves is a proof, and it remembers it as
    // always) and leaves the turn. Once every end has left it, a restart
    // is ProbeDfs: Warnsdorff's order pruned only by the running counts
    // (StrandedCell), a fraction of a proof node's cost, proving nothing
    // and remembering nothing. The probe's failure is never an answer: it
    // says only that it found no tour. True: the path is a tour;
    // otherwise the position is as it was.
    bool ProbeOwed();
    bool ProbeDfs();
    // The ends the probe fixes, once, from the position the search started
    // from: the cell with one way in if there is one, which can only be
    // last; otherwise every free cell of the last step's colour, those
    // with fewer free neighbours first, then those farther from the
    // knight.
    void ListProbeEnds();
    // One restart to the next end in turn; true: the path is a tour.
    bool ProbeToEnd();
    // A node counted against the budget and the round's allowance.
    void CountNode() {
        m_budget.CountNode();
        if (++m_roundNodes >= m_roundLimit)
            m_roundOver = true;
    }
    bool Halted() const { return m_budget.Stopped() || m_roundOver; }
    void StartRound(int round);
    // Looks for a neck once, from the position the search started from.
    void SeekNeck();
    HopelessTable::Key KeyAt(int end) const;
    // A position proved hopeless for any end is hopeless for the fixed
    // one too.
    bool KnownHopeless();
    void RememberHopeless();

    // Warnsdorff's order: fewer free neighbours first; ties go to the cell
    // farther from the centre in the first round, then in a fixed shuffle
    // of the round.
    bool Before(int a, int b) const;
    unsigned Mixed(int c) const;
    void SortByOrder(int* cells, int n) const;
    // The free cells a jump from the knight, in order; returns how many.
    int Candidates(int* moves) const;

    SolverPosition& m_pos;
    SearchBudget& m_budget;
    ProofScratch m_scratch;
    // A neck of the free cells as the search found them: NeckRunsShort
    // holds for any cells, so it serves every node below (its visited
    // cells are skipped) until the path has taken every one.
    tourproof::Neck m_neck;
    bool m_neckSought = false;
    HopelessTable::Lease m_table;
    // Asked by the neck's proof about the parts away from the knight.
    RunsInPart m_runs;
    int m_end = -1; // the cell the path must end on, or -1 for any
    int m_round = 0;
    // Nodes spent by the search with proofs and by the probe, and the
    // probe's restarts so far.
    std::uint64_t m_proofNodes = 0, m_probeNodes = 0;
    int m_probes = 0;
    // The probe's ends still in turn (m_probeEndCount of them, -1 before
    // they are listed) and where the turn stands.
    std::int16_t m_probeEnds[TourSolver::MaxCells];
    int m_probeEndCount = -1, m_probeEndNext = 0;
    std::uint64_t m_roundNodes = 0, m_roundLimit = UINT64_MAX;
    bool m_roundOver = false;
};
