#include "TourSolver.h"

#include "KnightJumps.h"

#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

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

// Positions already proved hopeless, keyed exactly (the visited cells and
// the knight's cell), so a hit is a proof and never a guess. Made only
// once a search has grown past a few thousand nodes.
class HopelessTable {
public:
    struct Key {
        std::uint64_t bits[4];
        std::int32_t cur;
        friend bool operator==(const Key&, const Key&) = default;
    };

    bool Contains(const Key& k) const {
        for (std::size_t i = Hash(k), probe = 0; probe < Probes; ++probe, i = (i + 1) & Mask)
            if (m_used[i] && m_keys[i] == k)
                return true;
        return false;
    }
    // When the probed slots are all taken, the first of them is forgotten:
    // the table holds proofs, and dropping one loses only time.
    void Insert(const Key& k) {
        const std::size_t first = Hash(k);
        for (std::size_t i = first, probe = 0; probe < Probes; ++probe, i = (i + 1) & Mask)
            if (!m_used[i]) {
                m_used[i] = 1;
                m_keys[i] = k;
                return;
            }
        m_keys[first] = k;
    }

private:
    static constexpr std::size_t Size = std::size_t(1) << 18, Mask = Size - 1, Probes = 8;
    static std::size_t Hash(const Key& k) {
        std::uint64_t h = std::uint64_t(k.cur) * 0x9E3779B97F4A7C15ull;
        for (std::uint64_t b : k.bits) {
            h ^= b + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
        }
        return std::size_t(h ^ (h >> 31)) & Mask;
    }
    // The keys are left as the system gives them (pages it maps only when
    // touched), so making the table costs microseconds, not the
    // milliseconds clearing it would take while a cancel waits; a key is
    // read only once its slot is marked used.
    std::unique_ptr<Key[]> m_keys{new Key[Size]};
    std::vector<std::uint8_t> m_used = std::vector<std::uint8_t>(Size);
};

// The search's whole state, made once per Solve: cells are numbered
// x + y * w; "free" means not visited. The path starts on the knight's
// cell s and runs through every free cell; G is the knight's graph on the
// free cells and s.
class Search {
public:
    Search(int w, int h, const std::vector<bool>& visited) : m_w(w), m_h(h), m_n(w * h) {
        for (int c = 0; c < m_n; ++c) {
            const int x = c % w, y = c / w;
            m_count[c] = 0;
            for (const knight::Jump& j : knight::Jumps) {
                const int nx = x + j.dx, ny = y + j.dy;
                if (nx >= 0 && nx < w && ny >= 0 && ny < h)
                    m_nbr[c][m_count[c]++] = static_cast<std::int16_t>(nx + ny * w);
            }
            // Twice the distance from the centre, squared: ties go outwards.
            const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
            m_far[c] = dx * dx + dy * dy;
            m_colour[c] = std::uint8_t((x + y) & 1);
            m_visited[c] = 0;
            // On a board four cells across, the outer two lines of the four.
            m_line[c] = std::uint8_t((w == 4 && (x == 0 || x == 3) ? 1 : 0) |
                                     (h == 4 && (y == 0 || y == 3) ? 2 : 0));
            m_lineUsed |= m_line[c];
        }
        for (int c = 0; c < m_n; ++c) {
            m_fdeg[c] = m_count[c];
            for (int k = 0; k < m_count[c]; ++k) {
                const int u = m_nbr[c][k];
                for (int j = 0; j < m_count[u]; ++j)
                    if (m_nbr[u][j] == c)
                        m_back[c][k] = std::uint8_t(j);
            }
        }
        m_free = m_n;
        m_colourFree[0] = (m_n + 1) / 2;
        m_colourFree[1] = m_n / 2;
        for (int c = 0; c < m_n; ++c)
            if (visited[std::size_t(c)])
                Take(c);
    }

    // Puts the knight on cur (visited, or -1) and counts the cells that
    // can no longer be passed through.
    void Place(int cur) {
        m_cur = m_start = cur;
        m_zero = m_one = 0;
        for (int c = 0; c < m_n; ++c)
            if (!m_visited[c])
                Count(c, +1);
    }

    // Before the knight is placed the path has two free ends: no free cell
    // may be cut off (unless it is the only one), at most two may have one
    // way in, the colours differ by at most one, and the free cells hang
    // together.
    bool HopelessWithoutKnight() {
        if (m_free <= 1)
            return false;
        if (m_zero > 0 || m_one > 2 || std::abs(m_colourFree[0] - m_colourFree[1]) > 1)
            return true;
        int first = 0;
        while (m_visited[first])
            ++first;
        return Reachable(first) != m_free;
    }

    // Proofs that no path from the knight runs through all free cells.
    bool Hopeless() {
        if (m_free == 0)
            return false;
        // Every free cell but the last is entered and left: a cell with no
        // free-or-knight neighbour, or two cells with one, end the branch.
        if (m_zero > 0 || m_one > 1)
            return true;
        // A jump changes the colour, so the path alternates colours
        // starting with the one the knight does not stand on.
        const int next = 1 - m_colour[m_cur];
        const int diff = m_colourFree[next] - m_colourFree[1 - next];
        if (diff < 0 || diff > 1)
            return true;
        // A cell with one way in is where the path ends, so it has the
        // colour of the last step.
        int end = -1;
        if (m_one == 1)
            for (int c = 0; c < m_n && end < 0; ++c)
                if (!m_visited[c] && Reach(c) == 1)
                    end = c;
        // The end the search has fixed is where the path ends: it is the
        // cell with one way in, if there is one, and not passed before.
        if (m_end >= 0) {
            if (m_visited[m_end] || (end >= 0 && end != m_end))
                return true;
            end = m_end;
        }
        if (end >= 0 && m_colour[end] != (m_free % 2 == 0 ? m_colour[m_cur] : next))
            return true;
        if (!BlocksChain(end))
            return true;
        if (end >= 0 && !ForcedPathsFit(end))
            return true;
        for (std::uint8_t line : {std::uint8_t(1), std::uint8_t(2)})
            if ((m_lineUsed & line) && !JumpsSuffice(line))
                return true;
        return false;
    }

    // Searches in rounds: each round may visit twice the nodes of the one
    // before and breaks ties between equal moves in a new order, so that
    // an unlucky first choice does not hold the whole search. A round that
    // ends within its allowance has searched everything: its "no" is a
    // proof, whatever the order.
    bool Run(const TourSolver::Limits& limits) {
        const Clock::time_point now = Clock::now();
        // Saturated: now + time would overflow for long durations.
        if (limits.time <= Clock::duration::zero())
            m_deadline = now;
        else if (limits.time >= Clock::time_point::max() - now)
            m_deadline = Clock::time_point::max();
        else
            m_deadline = now + limits.time;
        m_nodeLimit = limits.nodes;
        m_cancel = limits.cancel;
        if (m_cur >= 0 && Greedy())
            return true;
        // With few cells free the ends are few and each is settled at once.
        const int splitAfter = m_free <= 30 ? 0 : SplitAfter;
        for (m_round = 0;; ++m_round) {
            if (m_round == splitAfter && m_cur >= 0 && m_one == 0)
                return RunByEnd();
            m_roundNodes = 0;
            m_roundLimit = m_round < 40 ? (std::uint64_t(4096) << m_round) : UINT64_MAX;
            m_roundOver = false;
            if (RunRound())
                return true;
            if (m_stopped || !m_roundOver)
                return false;
        }
    }

    // Where rounds do not settle it soon, the search is split by the cell
    // the path ends on (of the colour the last step has): with both ends
    // fixed, ForcedPathsFit proves far more. The ends take rounds in turn;
    // an end whose round ends within its allowance is done with.
    bool RunByEnd() {
        const int last = m_free % 2 == 0 ? m_colour[m_cur] : 1 - m_colour[m_cur];
        int ends[TourSolver::MaxCells];
        int open = 0;
        for (int c = 0; c < m_n; ++c)
            if (!m_visited[c] && m_colour[c] == last)
                ends[open++] = c;
        for (int round = SplitAfter;; ++round) {
            int kept = 0;
            for (int i = 0; i < open; ++i) {
                // The proofs for one end alone can take tens of microseconds.
                if (StopAsked())
                    return false;
                m_round = round;
                m_end = ends[i];
                m_roundNodes = 0;
                m_roundLimit = std::uint64_t(4096) << std::min(round - SplitAfter, 40);
                m_roundOver = false;
                const bool found = !Hopeless() && Dfs();
                m_end = -1;
                if (found)
                    return true;
                if (m_stopped)
                    return false;
                if (m_roundOver)
                    ends[kept++] = ends[i];
            }
            open = kept;
            if (open == 0)
                return false;
        }
    }

    bool Stopped() const { return m_stopped; }
    std::uint64_t Nodes() const { return m_nodes; }
    int PathLength() const { return m_pathLen; }
    int PathCell(int i) const { return m_path[i]; }

    // Warnsdorff's moves first, with no proofs: most positions with a tour
    // have this one, found for little. Taken back when it runs into a dead
    // end.
    bool Greedy() {
        const int start = m_pathLen;
        while (m_free > 0) {
            int moves[8];
            if (Candidates(moves) == 0)
                break;
            Move(m_cur, moves[0]);
        }
        if (m_free == 0)
            return true;
        while (m_pathLen > start) {
            const int c = m_path[m_pathLen - 1];
            Undo(c, m_pathLen >= 2 ? m_path[m_pathLen - 2] : m_start);
        }
        return false;
    }

    // Greedy: always the first move in order, never back.
    bool Greedy(int start) {
        if (start < 0) {
            int starts[TourSolver::MaxCells];
            const int n = FreeCells(starts);
            if (n == 0)
                return true;
            SortByOrder(starts, n);
            Move(-1, starts[0]);
        }
        while (m_free > 0) {
            int moves[8];
            const int k = Candidates(moves);
            if (k == 0)
                return false;
            Move(m_cur, moves[0]);
        }
        return true;
    }

private:
    bool RunRound() {
        if (m_cur >= 0)
            return Dfs();
        // No knight yet: every start, in Warnsdorff's order; each is then
        // a search with the knight on it.
        int starts[TourSolver::MaxCells];
        const int n = FreeCells(starts);
        SortByOrder(starts, n);
        for (int i = 0; i < n && !Halted() && !StopAsked(); ++i) {
            Move(-1, starts[i]);
            if (!Hopeless() && Dfs())
                return true;
            Undo(starts[i], -1);
        }
        return false;
    }

    int FreeCells(int* cells) const {
        int n = 0;
        for (int c = 0; c < m_n; ++c)
            if (!m_visited[c])
                cells[n++] = c;
        return n;
    }

    // The number of free cells reachable over free cells from the free
    // cell first.
    int Reachable(int first) {
        ++m_stamp;
        int queue[TourSolver::MaxCells];
        int head = 0, tail = 0;
        m_mark[first] = m_stamp;
        queue[tail++] = first;
        while (head < tail) {
            const int c = queue[head++];
            for (int k = 0; k < m_count[c]; ++k) {
                const int u = m_nbr[c][k];
                if (!m_visited[u] && m_mark[u] != m_stamp) {
                    m_mark[u] = m_stamp;
                    queue[tail++] = u;
                }
            }
        }
        return tail;
    }

    // The cut cells of G and the blocks (pieces joined by two separate ways
    // at least) they split it into, found by Tarjan's depth-first search
    // from the knight. A path through all of G passes each cut cell once,
    // so it runs through the blocks one after another: G must hang
    // together, the knight must not be a cut cell, the blocks must form a
    // chain (exactly one block at the far end), and each block is crossed
    // by a piece of the path from the cell it is entered by to the cell it
    // is left by (or, in the last block, to anywhere), which fixes its
    // colour counts. A known end lies in the last block, and is no cut cell.
    bool BlocksChain(int end) {
        ++m_stamp;
        struct Frame {
            int cell, next, blocksBefore;
        };
        Frame frames[TourSolver::MaxCells + 1];
        int cells[TourSolver::MaxCells + 1];
        int depth = 0, stacked = 0, time = 0, seen = 0;
        int blocks = 0, leaves = 0, rootChildren = 0, exitCell = -1;
        const int root = m_cur;
        m_mark[root] = m_stamp;
        m_disc[root] = m_low[root] = time++;
        m_parent[root] = -1;
        frames[depth++] = {root, 0, 0};
        while (depth > 0) {
            Frame& f = frames[depth - 1];
            const int v = f.cell;
            if (f.next < m_count[v]) {
                const int u = m_nbr[v][f.next++];
                if (m_visited[u] && u != root)
                    continue;
                if (m_mark[u] != m_stamp) {
                    m_mark[u] = m_stamp;
                    m_disc[u] = m_low[u] = time++;
                    m_parent[u] = static_cast<std::int16_t>(v);
                    cells[stacked++] = u;
                    ++seen;
                    frames[depth++] = {u, 0, blocks};
                } else if (u != m_parent[v] && m_disc[u] < m_low[v]) {
                    m_low[v] = m_disc[u];
                }
                continue;
            }
            const int blocksBefore = f.blocksBefore;
            --depth;
            if (depth == 0)
                break;
            const int p = frames[depth - 1].cell;
            if (m_low[v] < m_low[p])
                m_low[p] = m_low[v];
            if (m_low[v] < m_disc[p])
                continue;
            // v and what hangs below it, with p, are a block entered by p.
            if (p == root && ++rootChildren > 1)
                return false;
            int colours[2] = {0, 0};
            ++colours[m_colour[p]];
            bool holdsEnd = false;
            for (;;) {
                const int c = cells[--stacked];
                ++colours[m_colour[c]];
                holdsEnd |= c == end;
                if (c == v)
                    break;
            }
            if (end >= 0 && holdsEnd != (blocks == blocksBefore))
                return false;
            const int in = m_colour[p], out = 1 - in;
            if (blocks == blocksBefore) { // the last block
                if (++leaves > 1)
                    return false;
                if (colours[in] - colours[out] < 0 || colours[in] - colours[out] > 1)
                    return false;
            } else { // left by the cell the block found before it hangs on
                const int want = m_colour[exitCell] == in ? 1 : 0;
                if (colours[in] - colours[out] != want)
                    return false;
            }
            ++blocks;
            exitCell = p;
        }
        return seen == m_free;
    }

    // A count of jumps, on the outer lines of a board four cells across:
    // S is the set of free cells on those lines (no two a jump apart), T
    // the free-or-knight cells a jump from S. On the path every S cell has
    // two neighbours, both in T and of the other colour (one if it is the
    // last cell); every T cell has two (one for the knight and for the
    // last cell). So for each colour a, with E_a the path's jumps between
    // S_a and T_(1-a): E_a = 2|S_a| - [end in S_a] <= 2|T_(1-a)| -
    // [knight in T_(1-a)] - [end in T_(1-a)]. Where equality holds, T_(1-a)
    // has no jump left for anything but S_a, so S_a and T_(1-a) make the
    // whole path. The rule holds when some choice of the end's place
    // satisfies all of this.
    bool JumpsSuffice(std::uint8_t line) {
        ++m_stamp;
        int s[2] = {0, 0}, t[2] = {0, 0}, tFree[2] = {0, 0};
        int knightIn = -1; // the colour of T the knight is counted in
        for (int c = 0; c < m_n; ++c) {
            if (m_visited[c] || !(m_line[c] & line))
                continue;
            ++s[m_colour[c]];
            for (int k = 0; k < m_count[c]; ++k) {
                const int u = m_nbr[c][k];
                if ((m_visited[u] && u != m_cur) || m_mark[u] == m_stamp)
                    continue;
                m_mark[u] = m_stamp;
                ++t[m_colour[u]];
                if (u == m_cur)
                    knightIn = m_colour[u];
                else
                    ++tFree[m_colour[u]];
            }
        }
        // Free cells in neither set, and the knight when it is not in T.
        const int others = m_free - s[0] - s[1] - tFree[0] - tFree[1];
        const int all = m_free + 1;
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
                return true;
        return others > 0 && fits(-1, -1);
    }

    // With both ends of the path known (the knight, and a cell with one way
    // in), every other cell has exactly two neighbours on the path. So a
    // cell with only two jumps left uses both, a cell whose two are used
    // has no other, a jump that would close a loop (or join the two ends
    // before every cell is on) is not taken; repeated until nothing
    // changes, this may leave a cell short of jumps, or G in pieces.
    bool ForcedPathsFit(int end) {
        const int total = m_free + 1;
        int queue[4 * TourSolver::MaxCells * 8];
        int head = 0, tail = 0;
        int cells[TourSolver::MaxCells];
        int n = FreeCells(cells);
        cells[n++] = m_cur;
        for (int i = 0; i < n; ++i) {
            const int v = cells[i];
            m_avail[v] = m_forced[v] = 0;
            for (int k = 0; k < m_count[v]; ++k) {
                const int u = m_nbr[v][k];
                if (!m_visited[u] || u == m_cur)
                    m_avail[v] |= std::uint8_t(1u << k);
            }
            m_other[v] = static_cast<std::int16_t>(v);
            m_len[v] = 1;
            queue[tail++] = v;
        }
        const auto need = [&](int v) { return v == m_cur || v == end ? 1 : 2; };
        const auto edge = [&](int v, int u) {
            for (int k = 0; k < m_count[v]; ++k)
                if (m_nbr[v][k] == u)
                    return k;
            return -1;
        };
        const auto remove = [&](int v, int k) {
            const int u = m_nbr[v][k];
            m_avail[v] &= std::uint8_t(~(1u << k));
            m_avail[u] &= std::uint8_t(~(1u << m_back[v][k]));
            queue[tail++] = v;
            queue[tail++] = u;
        };
        // Drops the free jump between a and b, if any, that would close a loop
        // (or finish the path too soon).
        const auto forbid = [&](int a, int b) {
            const int k = edge(a, b);
            if (k >= 0 && (m_avail[a] >> k & 1) && !(m_forced[a] >> k & 1))
                remove(a, k);
        };
        const auto force = [&](int v, int k) {
            const int u = m_nbr[v][k];
            if (Bits(m_forced[u]) >= need(u) || m_other[v] == u)
                return false;
            const int x = m_other[v], y = m_other[u];
            const int len = m_len[x] + m_len[y];
            if (((x == m_cur && y == end) || (x == end && y == m_cur)) && len < total)
                return false;
            m_forced[v] |= std::uint8_t(1u << k);
            m_forced[u] |= std::uint8_t(1u << m_back[v][k]);
            m_other[x] = static_cast<std::int16_t>(y);
            m_other[y] = static_cast<std::int16_t>(x);
            m_len[x] = m_len[y] = static_cast<std::int16_t>(len);
            queue[tail++] = v;
            queue[tail++] = u;
            if (x != y)
                forbid(x, y);
            const int sOpen = m_other[m_cur], eOpen = m_other[end];
            if (sOpen != end && m_len[m_cur] + m_len[end] < total)
                forbid(sOpen, eOpen);
            return true;
        };
        while (head < tail) {
            if (tail > int(sizeof queue / sizeof queue[0]) - 64) { // compact the queue
                std::copy(queue + head, queue + tail, queue);
                tail -= head;
                head = 0;
            }
            const int v = queue[head++];
            const int a = Bits(m_avail[v]);
            const int f = Bits(m_forced[v]);
            const int r = need(v);
            if (a < r || f > r)
                return false;
            if (a == f)
                continue;
            if (a == r) {
                for (int k = 0; k < m_count[v]; ++k)
                    if ((m_avail[v] >> k & 1) && !(m_forced[v] >> k & 1) && !force(v, k))
                        return false;
            } else if (f == r) {
                for (int k = 0; k < m_count[v]; ++k)
                    if ((m_avail[v] >> k & 1) && !(m_forced[v] >> k & 1))
                        remove(v, k);
            }
        }
        // What is left must still hang together.
        ++m_stamp;
        int reached = 0;
        queue[reached++] = m_cur;
        m_mark[m_cur] = m_stamp;
        for (int i = 0; i < reached; ++i) {
            const int v = queue[i];
            for (int k = 0; k < m_count[v]; ++k) {
                const int u = m_nbr[v][k];
                if ((m_avail[v] >> k & 1) && m_mark[u] != m_stamp) {
                    m_mark[u] = m_stamp;
                    queue[reached++] = u;
                }
            }
        }
        return reached == total;
    }

    int Reach(int c) const {
        return m_fdeg[c] +
               (m_cur >= 0 && knight::IsJump(c % m_w - m_cur % m_w, c / m_w - m_cur / m_w));
    }
    void Count(int c, int sign) {
        const int r = Reach(c);
        if (r == 0)
            m_zero += sign;
        else if (r == 1)
            m_one += sign;
    }
    // The cells whose counts a move between p and c changes: the free
    // neighbours of both (the knight's graph is bipartite, so none is
    // counted twice) and c itself.
    template <typename F> void Touched(int p, int c, F&& f) {
        if (p >= 0)
            for (int k = 0; k < m_count[p]; ++k)
                if (!m_visited[m_nbr[p][k]])
                    f(m_nbr[p][k]);
        for (int k = 0; k < m_count[c]; ++k)
            if (!m_visited[m_nbr[c][k]])
                f(m_nbr[c][k]);
        if (p < 0 && !m_visited[c])
            f(c);
    }
    void Take(int c) {
        m_visited[c] = 1;
        m_key.bits[c >> 6] |= std::uint64_t(1) << (c & 63);
        --m_free;
        --m_colourFree[m_colour[c]];
        for (int k = 0; k < m_count[c]; ++k)
            --m_fdeg[m_nbr[c][k]];
    }
    void Give(int c) {
        m_visited[c] = 0;
        m_key.bits[c >> 6] &= ~(std::uint64_t(1) << (c & 63));
        ++m_free;
        ++m_colourFree[m_colour[c]];
        for (int k = 0; k < m_count[c]; ++k)
            ++m_fdeg[m_nbr[c][k]];
    }
    void Move(int p, int c) {
        Touched(p, c, [&](int u) { Count(u, -1); });
        Take(c);
        m_cur = c;
        m_path[m_pathLen++] = static_cast<std::int16_t>(c);
        Touched(p, c, [&](int u) { Count(u, +1); });
    }
    void Undo(int c, int p) {
        Touched(p, c, [&](int u) { Count(u, -1); });
        Give(c);
        m_cur = p;
        --m_pathLen;
        Touched(p, c, [&](int u) { Count(u, +1); });
    }
    bool Before(int a, int b) const {
        if (m_fdeg[a] != m_fdeg[b])
            return m_fdeg[a] < m_fdeg[b];
        if (m_round == 0) { // the first round: ties to the cell farther out
            if (m_far[a] != m_far[b])
                return m_far[a] > m_far[b];
            return a < b;
        }
        return Mixed(a) < Mixed(b);
    }
    // A fixed shuffle of the cells for each later round.
    unsigned Mixed(int c) const {
        unsigned h = unsigned(c) * 2654435761u ^ unsigned(m_round) * 40503u;
        h ^= h >> 15;
        h *= 2246822519u;
        return h ^ (h >> 13);
    }
    bool Halted() const { return m_stopped || m_roundOver; }
    void SortByOrder(int* cells, int n) const {
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && Before(cells[j], cells[j - 1]); --j)
                std::swap(cells[j], cells[j - 1]);
    }
    int Candidates(int* moves) const {
        int k = 0;
        for (int i = 0; i < m_count[m_cur]; ++i)
            if (!m_visited[m_nbr[m_cur][i]])
                moves[k++] = m_nbr[m_cur][i];
        SortByOrder(moves, k);
        return k;
    }
    // The flag is read at every node and the clock at every sixteenth; a
    // node costs a few microseconds, so a stop is seen well within a
    // millisecond.
    bool StopAsked() {
        if ((m_cancel && m_cancel->load(std::memory_order_relaxed)) || Clock::now() >= m_deadline)
            m_stopped = true;
        return m_stopped;
    }
    void CheckLimits() {
        ++m_nodes;
        if (m_nodes >= m_nodeLimit || (m_cancel && m_cancel->load(std::memory_order_relaxed)) ||
            ((m_nodes & 15) == 0 && Clock::now() >= m_deadline))
            m_stopped = true;
        if (++m_roundNodes >= m_roundLimit)
            m_roundOver = true;
    }
    // Hopeless for any end is hopeless for the fixed one too.
    bool Known(int cur) {
        m_key.cur = cur + (m_end + 1) * 512;
        if (m_table->Contains(m_key))
            return true;
        m_key.cur = cur;
        return m_end >= 0 && m_table->Contains(m_key);
    }
    bool Dfs() {
        if (m_free == 0)
            return true;
        CheckLimits();
        if (Halted())
            return false;
        if (m_table && Known(m_cur))
            return false;
        int moves[8];
        const int k = Candidates(moves);
        const int from = m_cur;
        for (int i = 0; i < k; ++i) {
            Move(from, moves[i]);
            if (!Hopeless() && Dfs())
                return true;
            Undo(moves[i], from);
            if (Halted())
                return false;
        }
        // Every move from here was searched to the end: a proof.
        if (!m_table && m_nodes > 4096)
            m_table = std::make_unique<HopelessTable>();
        if (m_table) {
            m_key.cur = from + (m_end + 1) * 512;
            m_table->Insert(m_key);
        }
        return false;
    }

    int m_w, m_h, m_n;
    std::int16_t m_nbr[TourSolver::MaxCells][8];
    std::uint8_t m_count[TourSolver::MaxCells];
    std::uint8_t m_visited[TourSolver::MaxCells];
    std::uint8_t m_fdeg[TourSolver::MaxCells]; // free neighbours
    std::uint8_t m_colour[TourSolver::MaxCells];
    std::uint8_t m_line[TourSolver::MaxCells];    // bits: outer column, outer row
    std::uint8_t m_back[TourSolver::MaxCells][8]; // where c is in its neighbour's list
    std::uint8_t m_avail[TourSolver::MaxCells], m_forced[TourSolver::MaxCells]; // jump bits
    std::int16_t m_other[TourSolver::MaxCells]; // the far end of a forced piece
    std::int16_t m_len[TourSolver::MaxCells];
    std::uint8_t m_lineUsed = 0;
    int m_far[TourSolver::MaxCells];
    std::int16_t m_path[TourSolver::MaxCells];
    int m_pathLen = 0;
    int m_cur = -1, m_start = -1;
    int m_end = -1; // the cell the path must end on, or -1 for any
    static constexpr int SplitAfter = 2;
    int m_free = 0;
    int m_zero = 0, m_one = 0; // free cells reachable from none, from one
    int m_colourFree[2] = {0, 0};
    unsigned m_mark[TourSolver::MaxCells] = {};
    unsigned m_stamp = 0;
    int m_disc[TourSolver::MaxCells], m_low[TourSolver::MaxCells];
    std::int16_t m_parent[TourSolver::MaxCells];
    HopelessTable::Key m_key{};
    std::unique_ptr<HopelessTable> m_table;
    std::uint64_t m_nodes = 0, m_nodeLimit = UINT64_MAX;
    Clock::time_point m_deadline;
    const std::atomic<bool>* m_cancel = nullptr;
    bool m_stopped = false;
    int m_round = 0;
    std::uint64_t m_roundNodes = 0, m_roundLimit = UINT64_MAX;
    bool m_roundOver = false;
};

// A found path, checked move by move against the position it started from.
bool IsTour(int w, int h, const std::vector<bool>& visited, int kx, int ky,
            const std::vector<Cell>& rest) {
    std::vector<bool> seen = visited;
    std::size_t free = 0;
    for (bool v : visited)
        free += !v;
    if (rest.size() != free)
        return false;
    Cell at{kx, ky};
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const Cell c = rest[i];
        if (c.x < 0 || c.x >= w || c.y < 0 || c.y >= h || seen[std::size_t(c.x + c.y * w)])
            return false;
        if ((kx >= 0 || i > 0) && !knight::IsJump(c.x - at.x, c.y - at.y))
            return false;
        seen[std::size_t(c.x + c.y * w)] = true;
        at = c;
    }
    return true;
}

} // namespace

TourSolver::Result TourSolver::Solve(int w, int h, const std::vector<bool>& visited, int kx, int ky,
                                     const Limits& limits) {
    Result result;
    auto search = std::make_unique<Search>(w, h, visited);
    const int cur = kx >= 0 ? kx + ky * w : -1;
    search->Place(cur);
    if (cur >= 0 ? search->Hopeless() : search->HopelessWithoutKnight()) {
        result.answer = Answer::NoTour;
        return result;
    }
    const bool found = search->Run(limits);
    result.nodes = search->Nodes();
    if (found) {
        for (int i = 0; i < search->PathLength(); ++i)
            result.rest.push_back({search->PathCell(i) % w, search->PathCell(i) / w});
        // Never a wrong answer: a path that is not a tour is no answer.
        result.answer =
            IsTour(w, h, visited, kx, ky, result.rest) ? Answer::Tour : Answer::Undecided;
        if (result.answer != Answer::Tour)
            result.rest.clear();
    } else {
        result.answer = search->Stopped() ? Answer::Undecided : Answer::NoTour;
    }
    return result;
}

TourSolver::Result TourSolver::Solve(const Board& board, const Limits& limits) {
    std::vector<bool> visited(std::size_t(board.Width() * board.Height()));
    for (int x = 0; x < board.Width(); ++x)
        for (int y = 0; y < board.Height(); ++y)
            visited[std::size_t(x + y * board.Width())] = board.IsVisited(x, y);
    return Solve(board.Width(), board.Height(), visited, board.CurX, board.CurY, limits);
}

std::vector<Cell> TourSolver::Warnsdorff(int w, int h, const std::vector<bool>& visited, int kx,
                                         int ky) {
    auto search = std::make_unique<Search>(w, h, visited);
    search->Place(kx >= 0 ? kx + ky * w : -1);
    std::vector<Cell> rest;
    if (!search->Greedy(kx >= 0 ? kx + ky * w : -1))
        return rest;
    for (int i = 0; i < search->PathLength(); ++i)
        rest.push_back({search->PathCell(i) % w, search->PathCell(i) / w});
    return rest;
}
