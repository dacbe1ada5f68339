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

namespace {

// Breadth-first over free cells from first, writing s.dist for the cells
// reached (-1 elsewhere among free cells); returns the last one reached,
// which is one of the farthest, and how many were reached in count.
int Farthest(const SolverPosition& p, int first, ProofScratch& s, int& count) {
    int queue[TourSolver::MaxCells];
    for (int c = 0; c < p.Cells(); ++c)
        s.dist[c] = -1;
    int head = 0, tail = 0;
    s.dist[first] = 0;
    queue[tail++] = first;
    while (head < tail) {
        const int c = queue[head++];
        for (int k = 0; k < p.Degree(c); ++k) {
            const int u = p.Neighbour(c, k);
            if (!p.Visited(u) && s.dist[u] < 0) {
                s.dist[u] = static_cast<std::int16_t>(s.dist[c] + 1);
                queue[tail++] = u;
            }
        }
    }
    count = tail;
    return queue[tail - 1];
}

// Free cells closer to the far end than this are the flow's sink: a neck
// must be more than a ring around one cell.
constexpr int EndsApart = 4;
// Free cells each side of a neck must have: a pocket off a corner is
// settled by the other proofs soon enough, while the neck's proof would
// cost at every node.
constexpr int MinSide = 16;
// Boards narrower than this are narrow all along: two rows across one
// are eight cells, so a cut is found almost anywhere, and the neck's proof,
// run at every node, cost 4 x 16 searches about a tenth of their time for
// no position settled (OuterLinesShortOfJumps does the work there).
constexpr int NarrowestBoard = 5;
// Flows tried, each past the pocket the one before found.
constexpr int Attempts = 3;

} // namespace

namespace {

// A flow of one unit per free cell from the source cells (their jumps out
// unlimited) to the sink cells, given as predicates. True when it stops
// at Neck::MaxCells units or fewer: neck then holds the cut (cells whose
// way in was reached and whose way out was not) and s.from what the last
// search reached, 2c into cell c, 2c + 1 out of it.
template <typename Source, typename Sink>
bool CutBetween(const SolverPosition& p, Neck& neck, ProofScratch& s, Source source, Sink sink) {
    neck.size = 0;
    for (int c = 0; c < p.Cells(); ++c) {
        s.through[c] = 0;
        for (int k = 0; k < p.Degree(c); ++k)
            s.flow[c][k] = 0;
    }
    int queue[2 * TourSolver::MaxCells];
    for (int units = 0;; ++units) {
        for (int n = 0; n < 2 * p.Cells(); ++n)
            s.from[n] = -1;
        int head = 0, tail = 0, found = -1;
        for (int c = 0; c < p.Cells(); ++c)
            if (!p.Visited(c) && source(c)) {
                s.from[2 * c + 1] = static_cast<std::int16_t>(2 * c + 1);
                queue[tail++] = 2 * c + 1;
            }
        const auto reach = [&](int from, int to) {
            if (s.from[to] < 0) {
                s.from[to] = static_cast<std::int16_t>(from);
                queue[tail++] = to;
            }
        };
        while (head < tail && found < 0) {
            const int n = queue[head++];
            const int c = n / 2;
            if (n % 2 == 1) { // out of c: on along any jump, or back into c
                for (int k = 0; k < p.Degree(c); ++k) {
                    const int u = p.Neighbour(c, k);
                    if (p.Visited(u) || source(u))
                        continue;
                    if (sink(u) && s.from[2 * u] < 0) {
                        s.from[2 * u] = static_cast<std::int16_t>(n);
                        found = 2 * u;
                        break;
                    }
                    reach(n, 2 * u);
                }
                if (s.through[c])
                    reach(n, 2 * c);
            } else { // into c: through it if it is free to carry, or back
                if (!s.through[c])
                    reach(n, 2 * c + 1);
                for (int k = 0; k < p.Degree(c); ++k)
                    if (s.flow[c][k] < 0)
                        reach(n, 2 * p.Neighbour(c, k) + 1);
            }
        }
        if (found < 0) {
            // No way left: the cells entered and not left make the cut.
            for (int c = 0; c < p.Cells(); ++c)
                if (!p.Visited(c) && s.from[2 * c] >= 0 && s.from[2 * c + 1] < 0)
                    neck.cells[neck.size++] = static_cast<std::int16_t>(c);
            return neck.size > 0;
        }
        if (units == Neck::MaxCells)
            return false;
        // One more unit along the way found, from the sink back.
        for (int n = found; s.from[n] != n;) {
            const int m = s.from[n];
            const int c = m / 2, u = n / 2;
            if (c == u) {
                s.through[c] = n % 2 == 1 ? 1 : 0;
            } else {
                for (int k = 0; k < p.Degree(c); ++k)
                    if (p.Neighbour(c, k) == u) {
                        ++s.flow[c][k];
                        --s.flow[u][p.Back(c, k)];
                    }
            }
            n = m;
        }
    }
}

} // namespace

// The cut nearest the sink, found by the same flow from the sink's side,
// joined to the neck (the cut nearest the source) when it is another, has
// no pocket on its side and the two fit in Neck::MaxCells. Where two cuts
// of the same width lie one after another, the flow from one side finds
// only its own, and the proof may need the other: a 5 x 16 strip with the
// knight beside a gap of a band took 48 s to prove with the one and 26 ms
// with both. NeckRunsShort holds for any cells, so the two together are
// as sound as either.
template <typename Source, typename Sink>
void AddFarCut(const SolverPosition& p, Neck& neck, ProofScratch& s, Source source, Sink sink) {
    Neck far;
    if (!CutBetween(p, far, s, sink, source))
        return;
    int near = 0;
    for (int c = 0; c < p.Cells(); ++c)
        near += !p.Visited(c) && s.from[2 * c + 1] >= 0;
    if (std::min(near, p.FreeCount() - near - far.size) < MinSide)
        return;
    Neck joined = neck;
    for (int i = 0; i < far.size; ++i) {
        if (std::find(neck.cells, neck.cells + neck.size, far.cells[i]) != neck.cells + neck.size)
            continue;
        if (joined.size == Neck::MaxCells)
            return;
        joined.cells[joined.size++] = far.cells[i];
    }
    neck = joined;
}

bool FindNeck(const SolverPosition& p, Neck& neck, ProofScratch& s) {
    neck.size = 0;
    if (p.FreeCount() < 4 * Neck::MaxCells || std::min(p.Width(), p.Height()) < NarrowestBoard)
        return false;
    int first = 0;
    while (p.Visited(first))
        ++first;
    int reached = 0;
    const int a = Farthest(p, first, s, reached);
    if (reached != p.FreeCount())
        return false;
    const int b = Farthest(p, a, s, reached);
    if (s.dist[b] < EndsApart)
        return false;
    // Source: a and the cells a jump from it (dist <= 1 from a); sink: b
    // and the cells a jump from it. Nodes: 2c into cell c, 2c + 1 out of it.
    const auto source = [&](int c) { return s.dist[c] <= 1; };
    for (int c = 0; c < p.Cells(); ++c)
        s.part[c] = c == b;
    for (int k = 0; k < p.Degree(b); ++k)
        s.part[p.Neighbour(b, k)] = 1;
    const auto sink = [&](int c) { return s.part[c] == 1; };
    // A cut with a side too small is a pocket: that side joins the source
    // or the sink and the flow is tried again, for the next cut beyond it.
    for (int attempt = 0; attempt < Attempts; ++attempt)
        if (CutBetween(p, neck, s, source, sink)) {
            int near = 0;
            for (int c = 0; c < p.Cells(); ++c)
                near += !p.Visited(c) && s.from[2 * c + 1] >= 0;
            const int far = p.FreeCount() - near - neck.size;
            if (std::min(near, far) >= MinSide) {
                AddFarCut(p, neck, s, source, sink);
                return true;
            }
            for (int c = 0; c < p.Cells(); ++c) {
                if (p.Visited(c))
                    continue;
                const bool nearSide = s.from[2 * c + 1] >= 0 || s.from[2 * c] >= 0;
                if (near < MinSide && nearSide)
                    s.dist[c] = 0;
                if (near >= MinSide && (!nearSide || (s.from[2 * c] >= 0 && s.from[2 * c + 1] < 0)))
                    s.part[c] = 1;
            }
            neck.size = 0;
        } else {
            return false;
        }
    return false;
}

namespace {

// The search NeckRunsShort makes, over small arrays: vertex 0 is the
// knight, the others the neck's free cells; parts are numbered from 0.
struct RunsCheck {
    static constexpr int MaxVertices = 1 + Neck::MaxCells;
    static constexpr int MaxParts = 8;
    // Steps tried before giving up: a call then stays under about 150 µs
    // on 16 x 16 (20 µs on average), and it runs once per move of a node.
    static constexpr int MaxSteps = 4000;

    int vertices = 0, parts = 0;
    int colour[MaxVertices];
    int cap[MaxVertices][MaxParts]; // runs that may end at the vertex, per part
    bool joined[MaxVertices][MaxVertices];
    int want[MaxParts];     // 2 (c1 - c0)
    int slots[MaxVertices]; // path neighbours left to give out
    int ends[MaxParts][2];  // run ends given so far, per colour
    int free[MaxParts][2];  // the path's end, per colour
    // The ways given out: run ends per vertex and part, jumps between
    // vertices.
    int given[MaxVertices][MaxParts];
    bool taken[MaxVertices][MaxVertices];
    // What vertices from i on can still give each part, per colour.
    int rest[MaxVertices + 1][MaxParts][2];
    int steps = 0;
    // Asked about parts that get a single run: the vertices' cells, each
    // part's cells (from start[c], size[c] of them), the fixed end, and
    // per part and pair of vertices (the second vertices for the path's
    // end in the part) 0 not asked yet, 1 no run, 2 maybe.
    PartRuns* runs = nullptr;
    int cell[MaxVertices];
    std::int16_t partCells[TourSolver::MaxCells];
    int start[MaxParts], size[MaxParts];
    bool askable[MaxParts];
    int fixedEnd = -1;
    std::int8_t asked[MaxParts][MaxVertices][MaxVertices + 1] = {};

    bool PartsOk() {
        for (int c = 0; c < parts; ++c) {
            const int one = ends[c][1] + free[c][1], zero = ends[c][0] + free[c][0];
            if (one - zero != want[c] || one + zero < 2)
                return false;
        }
        return HangsTogether() && PiecesExist();
    }
    // A part away from the knight whose run ends are two (at two vertices,
    // or one and the path's end) but for those at vertices that take both
    // their path neighbours from the part: its runs and those vertices
    // are one piece of the path between the two, since any other way
    // would close a loop. So that piece must exist.
    bool PiecesExist() {
        if (!runs)
            return true;
        for (int c = 0; c < parts; ++c) {
            if (!askable[c])
                continue;
            int singles = free[c][0] + free[c][1], a = -1, b = -1, doubled = 0;
            for (int i = 0; i < vertices && singles <= 2; ++i) {
                if (given[i][c] == 1) {
                    ++singles;
                    (a < 0 ? a : b) = i;
                }
                doubled += given[i][c] == 2;
            }
            if (singles != 2 || a < 0)
                continue;
            const int to = b >= 0 ? cell[b] : -1, end = b >= 0 ? -1 : fixedEnd;
            if (doubled == 0) {
                std::int8_t& m = asked[c][a][b >= 0 ? b : vertices];
                if (m == 0)
                    m = runs->NoRun(partCells + start[c], size[c], cell[a], to, end) ? 1 : 2;
                if (m == 1)
                    return false;
                continue;
            }
            std::int16_t piece[TourSolver::MaxCells];
            int n = 0;
            for (int k = 0; k < size[c]; ++k)
                piece[n++] = partCells[start[c] + k];
            for (int i = 0; i < vertices; ++i)
                if (given[i][c] == 2)
                    piece[n++] = static_cast<std::int16_t>(cell[i]);
            if (runs->NoRun(piece, n, cell[a], to, end))
                return false;
        }
        return true;
    }
    // The path is one piece, so its vertices and parts, joined where a
    // run of the part ends at the vertex or the path jumps between two
    // vertices, are one piece too: a cell of T whose two runs are the only
    // ones of a part would close a loop apart from the knight.
    bool HangsTogether() const {
        int root[MaxVertices + MaxParts];
        for (int i = 0; i < vertices + parts; ++i)
            root[i] = i;
        const auto find = [&](int i) {
            while (root[i] != i)
                i = root[i] = root[root[i]];
            return i;
        };
        int pieces = vertices + parts;
        const auto join = [&](int a, int b) {
            a = find(a);
            b = find(b);
            if (a != b) {
                root[a] = b;
                --pieces;
            }
        };
        for (int i = 0; i < vertices; ++i) {
            for (int c = 0; c < parts; ++c)
                if (given[i][c] > 0)
                    join(i, vertices + c);
            for (int j = i + 1; j < vertices; ++j)
                if (taken[i][j])
                    join(i, j);
        }
        return pieces == 1;
    }
    bool Reachable(int i) const {
        for (int c = 0; c < parts; ++c) {
            const int diff = ends[c][1] + free[c][1] - ends[c][0] - free[c][0];
            if (want[c] < diff - rest[i][c][0] || want[c] > diff + rest[i][c][1])
                return false;
        }
        return true;
    }
    // Gives out vertex i's slots, then the next vertex's.
    bool Spread(int i) {
        if (++steps > MaxSteps)
            return true; // too many to try: no proof
        if (i == vertices)
            return PartsOk();
        if (!Reachable(i))
            return false;
        const int x = 1 - colour[i]; // the colour of the run ends it takes
        const int need = slots[i];
        if (need == 0)
            return Spread(i + 1);
        for (int c = 0; c < parts; ++c) {
            if (cap[i][c] == 0)
                continue;
            if (need == 1 || cap[i][c] >= 2) {
                ends[c][x] += need;
                given[i][c] = need;
                const bool ok = Spread(i + 1);
                given[i][c] = 0;
                ends[c][x] -= need;
                if (ok)
                    return true;
            }
            if (need == 2)
                for (int d = c + 1; d < parts; ++d) {
                    if (cap[i][d] == 0)
                        continue;
                    ++ends[c][x];
                    ++ends[d][x];
                    given[i][c] = given[i][d] = 1;
                    const bool ok = Spread(i + 1);
                    given[i][c] = given[i][d] = 0;
                    --ends[c][x];
                    --ends[d][x];
                    if (ok)
                        return true;
                }
        }
        return false;
    }
    // Chooses the path's jumps between vertices, pair by pair from (i, j).
    bool Join(int i, int j) {
        if (++steps > MaxSteps)
            return true;
        if (j >= vertices) {
            ++i;
            j = i + 1;
        }
        if (i >= vertices - 1)
            return Spread(0);
        if (Join(i, j + 1))
            return true;
        if (!joined[i][j] || slots[i] == 0 || slots[j] == 0)
            return false;
        --slots[i];
        --slots[j];
        taken[i][j] = true;
        const bool ok = Join(i, j + 1);
        taken[i][j] = false;
        ++slots[i];
        ++slots[j];
        return ok;
    }
    // The end on vertex endVertex (> 0), or in part endPart with colour
    // endColour; -1 for neither.
    bool Fits(int endVertex, int endPart, int endColour) {
        for (int i = 0; i < vertices; ++i)
            slots[i] = (i == 0 ? 1 : 2) - (i == endVertex);
        for (int c = 0; c < parts; ++c)
            ends[c][0] = ends[c][1] = free[c][0] = free[c][1] = 0;
        for (int i = 0; i < vertices; ++i) {
            for (int c = 0; c < parts; ++c)
                given[i][c] = 0;
            for (int j = 0; j < vertices; ++j)
                taken[i][j] = false;
        }
        if (endPart >= 0)
            free[endPart][endColour] = 1;
        return Join(0, 1);
    }
};

} // namespace

bool NeckRunsShort(const SolverPosition& p, const Neck& neck, int end, ProofScratch& s,
                   PartRuns* runs) {
    RunsCheck r;
    r.runs = runs;
    int* const cell = r.cell;
    cell[r.vertices++] = p.Knight();
    for (int c = 0; c < p.Cells(); ++c)
        s.part[c] = -1;
    for (int i = 0; i < neck.size; ++i) {
        const int c = neck.cells[i];
        if (!p.Visited(c) && s.part[c] != -2) {
            s.part[c] = -2;
            cell[r.vertices++] = c;
        }
    }
    if (r.vertices == 1)
        return false;
    int counts[RunsCheck::MaxParts][2] = {};
    // Each part's cells in turn: the breadth-first queue of one part after
    // the other's.
    std::int16_t* const queue = r.partCells;
    int tail = 0;
    for (int c = 0; c < p.Cells(); ++c) {
        if (p.Visited(c) || s.part[c] != -1)
            continue;
        if (r.parts == RunsCheck::MaxParts)
            return false;
        const int id = r.parts++;
        int head = tail;
        r.start[id] = tail;
        s.part[c] = static_cast<std::int16_t>(id);
        queue[tail++] = static_cast<std::int16_t>(c);
        while (head < tail) {
            const int v = queue[head++];
            ++counts[id][p.Colour(v)];
            for (int k = 0; k < p.Degree(v); ++k) {
                const int u = p.Neighbour(v, k);
                if (!p.Visited(u) && s.part[u] == -1) {
                    s.part[u] = static_cast<std::int16_t>(id);
                    queue[tail++] = static_cast<std::int16_t>(u);
                }
            }
        }
        r.size[id] = tail - r.start[id];
    }
    for (int c = 0; c < r.parts; ++c)
        r.want[c] = 2 * (counts[c][1] - counts[c][0]);
    for (int i = 0; i < r.vertices; ++i) {
        const int v = cell[i];
        r.colour[i] = p.Colour(v);
        int around[RunsCheck::MaxParts] = {};
        for (int k = 0; k < p.Degree(v); ++k) {
            const int u = p.Neighbour(v, k);
            if (!p.Visited(u) && s.part[u] >= 0)
                ++around[s.part[u]];
        }
        for (int c = 0; c < r.parts; ++c)
            r.cap[i][c] = std::min(i == 0 ? 1 : 2, around[c]);
        for (int j = 0; j < r.vertices; ++j)
            r.joined[i][j] = i != j && knight::IsJump(cell[i] % p.Width() - cell[j] % p.Width(),
                                                      cell[i] / p.Width() - cell[j] / p.Width());
    }
    for (int c = 0; c < r.parts; ++c)
        r.rest[r.vertices][c][0] = r.rest[r.vertices][c][1] = 0;
    for (int i = r.vertices - 1; i >= 0; --i)
        for (int c = 0; c < r.parts; ++c) {
            r.rest[i][c][0] = r.rest[i + 1][c][0];
            r.rest[i][c][1] = r.rest[i + 1][c][1];
            r.rest[i][c][1 - r.colour[i]] += r.cap[i][c];
        }
    for (int c = 0; c < r.parts; ++c)
        r.askable[c] = r.cap[0][c] == 0;
    r.fixedEnd = end;
    const int last = p.LastColour();
    if (end >= 0) {
        for (int i = 1; i < r.vertices; ++i)
            if (cell[i] == end)
                return !r.Fits(i, -1, 0);
        return s.part[end] >= 0 && !r.Fits(-1, s.part[end], p.Colour(end));
    }
    for (int i = 1; i < r.vertices; ++i)
        if (r.colour[i] == last && r.Fits(i, -1, 0))
            return false;
    for (int c = 0; c < r.parts; ++c)
        if (counts[c][last] > 0 && r.Fits(-1, c, last))
            return false;
    return true;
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

bool Hopeless(const SolverPosition& p, int fixedEnd, ProofScratch& s, const Neck* neck,
              PartRuns* runs) {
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
    return neck && neck->size > 0 && NeckRunsShort(p, *neck, end, s, runs);
}

} // namespace tourproof
