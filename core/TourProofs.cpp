#include "TourProofs.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tourproof {

namespace {

// Bits set in a byte of jumps, from a table: without a popcount
// instruction std::popcount is a library call.
constexpr auto BitCounts = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = std::uint8_t((i & 1) + t[std::size_t(i >> 1)]);
    return t;
}();
int Bits(std::uint8_t b) {
    return BitCounts[b];
}

// The number of free cells reachable over free cells from the free cell
// first, itself included.
int Reachable(const SolverPosition& p, int first, ProofScratch& s) {
    s.NewPass();
    int queue[TourSolver::MaxCells];
    int head = 0, tail = 0;
    s.MarkCell(first);
    queue[tail++] = first;
    while (head < tail) {
        const int c = queue[head++];
        for (int k = 0; k < p.Degree(c); ++k) {
            const int u = p.Neighbour(c, k);
            if (!p.Visited(u) && !s.Marked(u)) {
                s.MarkCell(u);
                queue[tail++] = u;
            }
        }
    }
    return tail;
}

} // namespace

bool StrandedCell(const SolverPosition& p) {
    return p.Stranded() > 0 || p.OneWayIn() > 1;
}

bool ColoursOutOfTurn(const SolverPosition& p) {
    const int next = 1 - p.Colour(p.Knight());
    const int diff = p.FreeOfColour(next) - p.FreeOfColour(1 - next);
    return diff < 0 || diff > 1;
}

bool EndOutOfPlace(const SolverPosition& p, int fixedEnd, int& end) {
    end = -1;
    if (p.OneWayIn() == 1)
        for (int c = 0; c < p.Cells() && end < 0; ++c)
            if (!p.Visited(c) && p.Reach(c) == 1)
                end = c;
    if (fixedEnd >= 0) {
        if (p.Visited(fixedEnd) || (end >= 0 && end != fixedEnd))
            return true;
        end = fixedEnd;
    }
    return end >= 0 && p.Colour(end) != p.LastColour();
}

bool BlocksOutOfChain(const SolverPosition& p, int end, ProofScratch& s) {
    s.NewPass();
    struct Frame {
        int cell, next, blocksBefore;
    };
    Frame frames[TourSolver::MaxCells + 1];
    int cells[TourSolver::MaxCells + 1];
    int depth = 0, stacked = 0, time = 0, seen = 0;
    int blocks = 0, leaves = 0, rootChildren = 0, exitCell = -1;
    const int root = p.Knight();
    s.MarkCell(root);
    s.disc[root] = s.low[root] = time++;
    s.parent[root] = -1;
    frames[depth++] = {root, 0, 0};
    while (depth > 0) {
        Frame& f = frames[depth - 1];
        const int v = f.cell;
        if (f.next < p.Degree(v)) {
            const int u = p.Neighbour(v, f.next++);
            if (p.Visited(u) && u != root)
                continue;
            if (!s.Marked(u)) {
                s.MarkCell(u);
                s.disc[u] = s.low[u] = time++;
                s.parent[u] = static_cast<std::int16_t>(v);
                cells[stacked++] = u;
                ++seen;
                frames[depth++] = {u, 0, blocks};
            } else if (u != s.parent[v] && s.disc[u] < s.low[v]) {
                s.low[v] = s.disc[u];
            }
            continue;
        }
        const int blocksBefore = f.blocksBefore;
        --depth;
        if (depth == 0)
            break;
        const int q = frames[depth - 1].cell;
        if (s.low[v] < s.low[q])
            s.low[q] = s.low[v];
        if (s.low[v] < s.disc[q])
            continue;
        // v and what hangs below it, with q, are a block entered by q.
        if (q == root && ++rootChildren > 1)
            return true;
        int colours[2] = {0, 0};
        ++colours[p.Colour(q)];
        bool holdsEnd = false;
        for (;;) {
            const int c = cells[--stacked];
            ++colours[p.Colour(c)];
            holdsEnd |= c == end;
            if (c == v)
                break;
        }
        // Blocks are closed leaves first: a block closed with no block
        // closed below it is the chain's last.
        const bool last = blocks == blocksBefore;
        if (end >= 0 && holdsEnd != last)
            return true;
        const int in = p.Colour(q), out = 1 - in;
        if (last) {
            if (++leaves > 1)
                return true;
            if (colours[in] - colours[out] < 0 || colours[in] - colours[out] > 1)
                return true;
        } else { // left by the cell the block found before it hangs on
            const int want = p.Colour(exitCell) == in ? 1 : 0;
            if (colours[in] - colours[out] != want)
                return true;
        }
        ++blocks;
        exitCell = q;
    }
    return seen != p.FreeCount();
}

bool OuterLinesShortOfJumps(const SolverPosition& p, std::uint8_t line, ProofScratch& sc) {
    sc.NewPass();
    const int cur = p.Knight();
    int s[2] = {0, 0}, t[2] = {0, 0}, tFree[2] = {0, 0};
    int knightIn = -1; // the colour of T the knight is counted in
    for (int c = 0; c < p.Cells(); ++c) {
        if (p.Visited(c) || !(p.Line(c) & line))
            continue;
        ++s[p.Colour(c)];
        for (int k = 0; k < p.Degree(c); ++k) {
            const int u = p.Neighbour(c, k);
            if (!p.OnPath(u) || sc.Marked(u))
                continue;
            sc.MarkCell(u);
            ++t[p.Colour(u)];
            if (u == cur)
                knightIn = p.Colour(u);
            else
                ++tFree[p.Colour(u)];
        }
    }
    // Free cells in neither set, and the knight when it is not in T.
    const int others = p.FreeCount() - s[0] - s[1] - tFree[0] - tFree[1];
    const int all = p.FreeCount() + 1;
    int d[2];
    for (int a = 0; a < 2; ++a)
        d[a] = 2 * t[1 - a] - (knightIn == 1 - a) - 2 * s[a];
    // The end in S_a (endS = a), in T_b (endT = b), or elsewhere.
    const auto fits = [&](int endS, int endT) {
        for (int a = 0; a < 2; ++a) {
            const int room = d[a] + (endS == a) - (endT == 1 - a);
            if (room < 0)
                return false;
            if (room == 0 && s[a] > 0 && s[a] + t[1 - a] != all)
                return false;
        }
        return true;
    };
    for (int a = 0; a < 2; ++a)
        if ((s[a] > 0 && fits(a, -1)) || (tFree[a] > 0 && fits(-1, a)))
            return false;
    return !(others > 0 && fits(-1, -1));
}

bool ForcedJumpsBreak(const SolverPosition& p, int end, ProofScratch& s) {
    const int cur = p.Knight();
    const int total = p.FreeCount() + 1;
    // Each cell is queued once to start with and again each time one of
    // its jumps is forced or removed (at most 8 times, once per side).
    constexpr int QueueSize = 4 * TourSolver::MaxCells * 8;
    // Room kept free at the queue's end: one pass over a cell's jumps
    // queues at most two cells per jump.
    constexpr int QueueSlack = 64;
    int queue[QueueSize];
    int head = 0, tail = 0;
    int cells[TourSolver::MaxCells];
    int n = p.FreeCells(cells);
    cells[n++] = cur;
    for (int i = 0; i < n; ++i) {
        const int v = cells[i];
        s.avail[v] = s.forced[v] = 0;
        for (int k = 0; k < p.Degree(v); ++k)
            if (p.OnPath(p.Neighbour(v, k)))
                s.avail[v] |= std::uint8_t(1u << k);
        s.other[v] = static_cast<std::int16_t>(v);
        s.len[v] = 1;
        queue[tail++] = v;
    }
    const auto need = [&](int v) { return v == cur || v == end ? 1 : 2; };
    const auto edge = [&](int v, int u) {
        for (int k = 0; k < p.Degree(v); ++k)
            if (p.Neighbour(v, k) == u)
                return k;
        return -1;
    };
    const auto remove = [&](int v, int k) {
        const int u = p.Neighbour(v, k);
        s.avail[v] &= std::uint8_t(~(1u << k));
        s.avail[u] &= std::uint8_t(~(1u << p.Back(v, k)));
        queue[tail++] = v;
        queue[tail++] = u;
    };
    // Drops the free jump between a and b, if any, that would close a loop
    // (or finish the path too soon).
    const auto forbid = [&](int a, int b) {
        const int k = edge(a, b);
        if (k >= 0 && (s.avail[a] >> k & 1) && !(s.forced[a] >> k & 1))
            remove(a, k);
    };
    const auto force = [&](int v, int k) {
        const int u = p.Neighbour(v, k);
        if (Bits(s.forced[u]) >= need(u) || s.other[v] == u)
            return false;
        const int x = s.other[v], y = s.other[u];
        const int len = s.len[x] + s.len[y];
        if (((x == cur && y == end) || (x == end && y == cur)) && len < total)
            return false;
        s.forced[v] |= std::uint8_t(1u << k);
        s.forced[u] |= std::uint8_t(1u << p.Back(v, k));
        s.other[x] = static_cast<std::int16_t>(y);
        s.other[y] = static_cast<std::int16_t>(x);
        s.len[x] = s.len[y] = static_cast<std::int16_t>(len);
        queue[tail++] = v;
        queue[tail++] = u;
        if (x != y)
            forbid(x, y);
        const int sOpen = s.other[cur], eOpen = s.other[end];
        if (sOpen != end && s.len[cur] + s.len[end] < total)
            forbid(sOpen, eOpen);
        return true;
    };
    while (head < tail) {
        if (tail > QueueSize - QueueSlack) {
            std::copy(queue + head, queue + tail, queue);
            tail -= head;
            head = 0;
        }
        const int v = queue[head++];
        const int a = Bits(s.avail[v]);
        const int f = Bits(s.forced[v]);
        const int r = need(v);
        if (a < r || f > r)
            return true;
        if (a == f)
            continue;
        if (a == r) {
            for (int k = 0; k < p.Degree(v); ++k)
                if ((s.avail[v] >> k & 1) && !(s.forced[v] >> k & 1) && !force(v, k))
                    return true;
        } else if (f == r) {
            for (int k = 0; k < p.Degree(v); ++k)
                if ((s.avail[v] >> k & 1) && !(s.forced[v] >> k & 1))
                    remove(v, k);
        }
    }
    // What is left must still hang together.
    s.NewPass();
    int reached = 0;
    queue[reached++] = cur;
    s.MarkCell(cur);
    for (int i = 0; i < reached; ++i) {
        const int v = queue[i];
        for (int k = 0; k < p.Degree(v); ++k) {
            const int u = p.Neighbour(v, k);
            if ((s.avail[v] >> k & 1) && !s.Marked(u)) {
                s.MarkCell(u);
                queue[reached++] = u;
            }
        }
    }
    return reached != total;
}

bool HopelessWithoutKnight(const SolverPosition& p, ProofScratch& s) {
    if (p.FreeCount() <= 1)
        return false;
    if (p.Stranded() > 0 || p.OneWayIn() > 2 || std::abs(p.FreeOfColour(0) - p.FreeOfColour(1)) > 1)
        return true;
    int first = 0;
    while (p.Visited(first))
        ++first;
    return Reachable(p, first, s) != p.FreeCount();
}

bool Hopeless(const SolverPosition& p, int fixedEnd, ProofScratch& s) {
    if (p.FreeCount() == 0)
        return false;
    if (StrandedCell(p) || ColoursOutOfTurn(p))
        return true;
    int end = -1;
    if (EndOutOfPlace(p, fixedEnd, end))
        return true;
    if (BlocksOutOfChain(p, end, s))
        return true;
    if (end >= 0 && ForcedJumpsBreak(p, end, s))
        return true;
    for (std::uint8_t line : {std::uint8_t(1), std::uint8_t(2)})
        if ((p.LinesUsed() & line) && OuterLinesShortOfJumps(p, line, s))
            return true;
    return false;
}

} // namespace tourproof
