#include "TourSearch.h"

#include "TourProofs.h"

#include <algorithm>

namespace {

// The first round's allowance of nodes; each later round has twice the
// one before. Most positions are settled within it, by a tour or a proof,
// in about a millisecond.
constexpr std::uint64_t FirstRoundNodes = 4096;
// Doublings past which a round has no allowance of its own: 4096 << 40
// nodes is far beyond any budget, and the shift stays in range.
constexpr int MaxDoublings = 40;
// A hopeless-position table is borrowed only once a search has grown past
// this many nodes: a smaller one ends before the table pays for its pages.
constexpr std::uint64_t TableAfterNodes = 4096;
// With this many free cells or fewer the search is split by end at once:
// there are at most half as many ends, each settled within its first
// round, and the rounds from the knight would only search the same again.
constexpr int SplitAtOnceUpTo = 30;
// Rounds from the knight before the split by end: two tie orders find most
// tours that rounds find at all; a search still going after them is
// mostly one where fixing the end proves what the rounds cannot.
constexpr int SplitAfter = 2;

// The tour probe (ProbeOwed) is given as many nodes in all as the search
// with proofs has spent; one of its nodes costs a fifth of theirs or
// less, so a position with no tour pays about a fifth more time (18 % on
// the slowest hard shapes with none), while half the hard shapes the
// search left undecided at 2 s have a tour the probe finds in 10 ms to
// 1.3 s. It is started once it is owed at least ProbeAtLeast nodes, so
// that the many small rounds of the split by end do not each start one.
constexpr std::uint64_t ProbeShare = 1;
constexpr std::uint64_t ProbeAtLeast = 4096;
// Each of its restarts may visit this many nodes: a wrong turn near the
// root is not searched under for long, and the next restart breaks ties
// in a new order. Measured against 200 to 10,000 on the hard shapes.
constexpr std::uint64_t ProbeRestartNodes = 500;
// The probe's restarts are instead the search with proofs, one end fixed
// each time, ends taken in turn (until every end is settled): a tour
// that a round to some end misses for its tie order is often found by the
// next order in a hundred nodes, while the split by end gives every other
// end its whole allowance first. A restart may visit this many nodes
// (150 and 600 found fewer tours in more nodes on the hard shapes), each
// counted this many times against the probe's share, since it runs all
// the proofs: the probe's time stays what it was.
constexpr std::uint64_t EndProbeRestartNodes = 300;
constexpr std::uint64_t EndProbeNodeCost = 5;
// The probe's restarts are numbered from here in the tie order (Mixed),
// apart from the rounds'.
constexpr int FirstProbeRound = 1 << 16;

std::uint64_t Allowance(int doublings) {
    return doublings < MaxDoublings ? FirstRoundNodes << doublings : UINT64_MAX;
}

} // namespace

TourSearch::TourSearch(SolverPosition& position, SearchBudget& budget)
    : m_pos(position), m_budget(budget),
      m_runs(position.Width(), position.Height(), budget, m_table) {}

bool TourSearch::Run() {
    if (m_pos.Knight() >= 0 && GreedyTry())
        return true;
    const int splitAfter = m_pos.FreeCount() <= SplitAtOnceUpTo ? 0 : SplitAfter;
    for (int round = 0;; ++round) {
        if (round == splitAfter && m_pos.Knight() >= 0 && m_pos.OneWayIn() == 0)
            return RunByEnd();
        // After the first round: finding a neck costs about a hundred
        // microseconds on 16 x 16, more than most whole answers.
        if (round == 1 && m_pos.Knight() >= 0)
            SeekNeck();
        if (round >= 1 && m_pos.Knight() >= 0) {
            if (ProbeOwed())
                return true;
            if (m_budget.Stopped())
                return false;
        }
        StartRound(round);
        m_roundLimit = Allowance(round);
        const bool found = Round();
        m_proofNodes += m_roundNodes;
        if (found)
            return true;
        if (m_budget.Stopped() || !m_roundOver)
            return false;
    }
}

void TourSearch::SeekNeck() {
    if (!m_neckSought)
        tourproof::FindNeck(m_pos, m_neck, m_scratch);
    m_neckSought = true;
}

void TourSearch::StartRound(int round) {
    m_round = round;
    m_roundNodes = 0;
    m_roundOver = false;
}

bool TourSearch::RunByEnd() {
    SeekNeck();
    const int last = m_pos.LastColour();
    int ends[TourSolver::MaxCells];
    int open = 0;
    for (int c = 0; c < m_pos.Cells(); ++c)
        if (!m_pos.Visited(c) && m_pos.Colour(c) == last)
            ends[open++] = c;
    for (int round = SplitAfter;; ++round) {
        int kept = 0;
        for (int i = 0; i < open; ++i) {
            if (m_budget.Spent())
                return false;
            // With few cells free every end is settled within its first
            // rounds; the probe is for the large open boards.
            if (m_pos.FreeCount() > SplitAtOnceUpTo) {
                if (ProbeOwed())
                    return true;
                if (m_budget.Stopped())
                    return false;
            }
            StartRound(round);
            m_roundLimit = Allowance(round - SplitAfter);
            m_end = ends[i];
            const bool found =
                !tourproof::Hopeless(m_pos, m_end, m_scratch, &m_neck, &m_runs) && Dfs();
            m_proofNodes += m_roundNodes;
            m_end = -1;
            if (found)
                return true;
            if (m_budget.Stopped())
                return false;
            if (m_roundOver)
                ends[kept++] = ends[i];
        }
        open = kept;
        if (open == 0)
            return false;
    }
}

TourSearch::Settled TourSearch::SearchToEnd(int end, std::uint64_t firstRound,
                                            std::uint64_t mostNodes, HopelessTable::Lease& table,
                                            std::uint64_t& spent) {
    if (tourproof::Hopeless(m_pos, end, m_scratch))
        return Settled::NoPath;
    m_table = std::move(table);
    m_end = end;
    Settled settled = Settled::NotKnown;
    std::uint64_t used = 0;
    for (int round = 0; used < mostNodes && !m_budget.Stopped(); ++round) {
        StartRound(round);
        m_roundLimit = std::min(firstRound << std::min(round, MaxDoublings), mostNodes - used);
        const bool found = Dfs();
        used += m_roundNodes;
        if (found || (!m_budget.Stopped() && !m_roundOver)) {
            settled = found ? Settled::Path : Settled::NoPath;
            break;
        }
    }
    spent += used;
    m_end = -1;
    table = std::move(m_table);
    return settled;
}

bool TourSearch::GreedyTry() {
    const int start = m_pos.PathLength();
    while (m_pos.FreeCount() > 0) {
        int moves[8];
        if (Candidates(moves) == 0)
            break;
        m_pos.Move(m_pos.Knight(), moves[0]);
    }
    if (m_pos.FreeCount() == 0)
        return true;
    while (m_pos.PathLength() > start) {
        const int n = m_pos.PathLength();
        m_pos.Undo(m_pos.PathCell(n - 1), n >= 2 ? m_pos.PathCell(n - 2) : m_pos.Start());
    }
    return false;
}

bool TourSearch::Warnsdorff() {
    if (m_pos.Knight() < 0) {
        int starts[TourSolver::MaxCells];
        const int n = m_pos.FreeCells(starts);
        if (n == 0)
            return true;
        SortByOrder(starts, n);
        m_pos.Move(-1, starts[0]);
    }
    while (m_pos.FreeCount() > 0) {
        int moves[8];
        if (Candidates(moves) == 0)
            return false;
        m_pos.Move(m_pos.Knight(), moves[0]);
    }
    return true;
}

bool TourSearch::Round() {
    if (m_pos.Knight() >= 0)
        return Dfs();
    // No knight yet: every start, in Warnsdorff's order; each is then a
    // search with the knight on it.
    int starts[TourSolver::MaxCells];
    const int n = m_pos.FreeCells(starts);
    SortByOrder(starts, n);
    for (int i = 0; i < n && !Halted() && !m_budget.Spent(); ++i) {
        m_pos.Move(-1, starts[i]);
        if (!tourproof::Hopeless(m_pos, m_end, m_scratch, &m_neck, &m_runs) && Dfs())
            return true;
        m_pos.Undo(starts[i], -1);
    }
    return false;
}

HopelessTable::Key TourSearch::KeyAt(int end) const {
    HopelessTable::Key k{};
    std::copy(m_pos.VisitedBits(), m_pos.VisitedBits() + TourSolver::MaxCells / 64, k.bits);
    k.cur = std::int16_t(m_pos.Knight());
    k.end = std::int16_t(end);
    return k;
}

bool TourSearch::KnownHopeless() {
    HopelessTable::Key k = KeyAt(m_end);
    if (m_table->Contains(k))
        return true;
    k.end = -1;
    return m_end >= 0 && m_table->Contains(k);
}

void TourSearch::RememberHopeless() {
    if (!m_table && m_budget.Nodes() > TableAfterNodes)
        m_table = HopelessTable::Borrow();
    if (m_table)
        m_table->Insert(KeyAt(m_end));
}

bool TourSearch::Dfs() {
    if (m_pos.FreeCount() == 0)
        return true;
    CountNode();
    if (Halted())
        return false;
    if (m_table && KnownHopeless())
        return false;
    int moves[8];
    const int k = Candidates(moves);
    const int from = m_pos.Knight();
    for (int i = 0; i < k; ++i) {
        m_pos.Move(from, moves[i]);
        if (!tourproof::Hopeless(m_pos, m_end, m_scratch, &m_neck, &m_runs) && Dfs())
            return true;
        m_pos.Undo(moves[i], from);
        // The proofs for one move can take a hundred microseconds on
        // 16 x 16: the flag and the clock are read after each, not only at
        // the next node.
        if (Halted() || m_budget.Spent())
            return false;
    }
    // Every move from here was searched to the end: a proof.
    RememberHopeless();
    return false;
}

bool TourSearch::ProbeDfs() {
    if (m_pos.FreeCount() == 0)
        return true;
    CountNode();
    if (Halted())
        return false;
    int moves[8];
    const int k = Candidates(moves);
    const int from = m_pos.Knight();
    for (int i = 0; i < k; ++i) {
        m_pos.Move(from, moves[i]);
        // The running counts alone: a cell cut off, or two that could
        // each only be last.
        if (!tourproof::StrandedCell(m_pos) && ProbeDfs())
            return true;
        m_pos.Undo(moves[i], from);
        if (Halted())
            return false;
    }
    return false;
}

bool TourSearch::ProbeOwed() {
    const std::uint64_t owed = ProbeShare * m_proofNodes;
    if (m_probeNodes + ProbeAtLeast > owed)
        return false;
    if (m_probeEndCount < 0)
        ListProbeEnds();
    const std::uint64_t allowance = owed - m_probeNodes;
    for (std::uint64_t spent = 0; spent < allowance;) {
        StartRound(FirstProbeRound + m_probes++);
        bool found;
        std::uint64_t cost;
        if (m_probeEndCount > 0) {
            m_roundLimit = EndProbeRestartNodes;
            found = ProbeToEnd();
            // At least one: an end settled at its root costs no node, and
            // the loop must still come to an end.
            cost = std::max<std::uint64_t>(1, m_roundNodes) * EndProbeNodeCost;
        } else {
            m_roundLimit = std::min(ProbeRestartNodes, allowance - spent);
            found = ProbeDfs();
            cost = m_roundNodes;
        }
        spent += cost;
        m_probeNodes += cost;
        if (found)
            return true;
        if (m_budget.Stopped())
            return false;
    }
    return false;
}

void TourSearch::ListProbeEnds() {
    m_probeEndCount = 0;
    // A cell with one way in is the end: the only one (two would have
    // been proved hopeless before any search).
    if (m_pos.OneWayIn() > 0) {
        for (int c = 0; c < m_pos.Cells(); ++c)
            if (!m_pos.Visited(c) && m_pos.Reach(c) == 1)
                m_probeEnds[m_probeEndCount++] = std::int16_t(c);
        return;
    }
    int ends[TourSolver::MaxCells];
    const int last = m_pos.LastColour();
    for (int c = 0; c < m_pos.Cells(); ++c)
        if (!m_pos.Visited(c) && m_pos.Colour(c) == last)
            ends[m_probeEndCount++] = c;
    // Jumps from the knight over free cells, breadth first.
    int dist[TourSolver::MaxCells], queue[TourSolver::MaxCells];
    std::fill(dist, dist + m_pos.Cells(), -1);
    int n = 0;
    queue[n++] = m_pos.Knight();
    dist[m_pos.Knight()] = 0;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < m_pos.Degree(queue[i]); ++k) {
            const int d = m_pos.Neighbour(queue[i], k);
            if (!m_pos.Visited(d) && dist[d] < 0) {
                dist[d] = dist[queue[i]] + 1;
                queue[n++] = d;
            }
        }
    // Cells hard to pass through first, as Warnsdorff's rule would leave
    // them for last; among those, the farthest from the knight.
    std::stable_sort(ends, ends + m_probeEndCount, [&](int a, int b) {
        if (m_pos.FreeNeighbours(a) != m_pos.FreeNeighbours(b))
            return m_pos.FreeNeighbours(a) < m_pos.FreeNeighbours(b);
        return dist[a] > dist[b];
    });
    std::copy(ends, ends + m_probeEndCount, m_probeEnds);
}

bool TourSearch::ProbeToEnd() {
    const int at = m_probeEndNext % m_probeEndCount;
    m_end = m_probeEnds[at];
    const bool found = !tourproof::Hopeless(m_pos, m_end, m_scratch, &m_neck) && Dfs();
    m_end = -1;
    if (!found && !m_roundOver && !m_budget.Stopped()) {
        // Searched to the end within the restart's allowance: no tour ends
        // there, and the next end takes its place in the turn.
        m_probeEnds[at] = m_probeEnds[--m_probeEndCount];
        m_probeEndNext = at;
    } else {
        m_probeEndNext = (at + 1) % m_probeEndCount;
    }
    return found;
}

bool TourSearch::Before(int a, int b) const {
    const int fa = m_pos.FreeNeighbours(a), fb = m_pos.FreeNeighbours(b);
    if (fa != fb)
        return fa < fb;
    if (m_round == 0) {
        if (m_pos.Far(a) != m_pos.Far(b))
            return m_pos.Far(a) > m_pos.Far(b);
        return a < b;
    }
    return Mixed(a) < Mixed(b);
}

unsigned TourSearch::Mixed(int c) const {
    // Knuth's multiplicative hash of the cell, the round mixed in, then
    // murmur3's finaliser steps: a different order of ties each round.
    unsigned h = unsigned(c) * 2654435761u ^ unsigned(m_round) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

void TourSearch::SortByOrder(int* cells, int n) const {
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && Before(cells[j], cells[j - 1]); --j)
            std::swap(cells[j], cells[j - 1]);
}

int TourSearch::Candidates(int* moves) const {
    const int cur = m_pos.Knight();
    int k = 0;
    for (int i = 0; i < m_pos.Degree(cur); ++i)
        if (!m_pos.Visited(m_pos.Neighbour(cur, i)))
            moves[k++] = m_pos.Neighbour(cur, i);
    SortByOrder(moves, k);
    return k;
}
