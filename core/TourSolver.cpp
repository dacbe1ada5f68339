#include "TourSolver.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr int Offsets[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                               {1, -2},  {1, 2},  {2, -1},  {2, 1}};

// The search's whole state, made once per Solve: cells are numbered
// x + y * w; "free" means not visited.
class Search {
public:
    Search(int w, int h, const std::vector<bool>& visited) : m_w(w), m_n(w * h) {
        for (int c = 0; c < m_n; ++c) {
            const int x = c % w, y = c / w;
            m_count[c] = 0;
            for (const auto& o : Offsets) {
                const int nx = x + o[0], ny = y + o[1];
                if (nx >= 0 && nx < w && ny >= 0 && ny < h)
                    m_nbr[c][m_count[c]++] = static_cast<std::int16_t>(nx + ny * w);
            }
            // Twice the distance from the centre, squared: ties go outwards.
            const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
            m_far[c] = dx * dx + dy * dy;
            m_visited[c] = visited[std::size_t(c)] ? 1 : 0;
        }
        m_free = 0;
        for (int c = 0; c < m_n; ++c) {
            m_free += !m_visited[c];
            m_colourFree[Colour(c)] += !m_visited[c];
            m_fdeg[c] = 0;
            for (int k = 0; k < m_count[c]; ++k)
                m_fdeg[c] += !m_visited[m_nbr[c][k]];
        }
    }

    // Puts the knight on cur (visited, or -1) and counts the cells that
    // can no longer be passed through.
    void Place(int cur) {
        m_cur = cur;
        m_zero = m_one = 0;
        for (int c = 0; c < m_n; ++c)
            if (!m_visited[c])
                Count(c, +1);
    }

    // Proofs that no path from the knight runs through all free cells:
    // - a free cell with no free-or-current neighbour, or two with one each
    //   (every cell but the last is entered and left);
    // - the colours: a jump changes the cell's colour, so a path alternates
    //   them, starting on the colour the knight does not stand on, and a
    //   cell that can only be the last must have the last step's colour;
    // - the free cells fall apart into pieces no path joins.
    bool Hopeless() {
        if (m_free == 0)
            return false;
        if (m_zero > 0 || m_one > 1)
            return true;
        const int next = m_cur >= 0 ? 1 - Colour(m_cur) : -1;
        const int diff = next >= 0 ? m_colourFree[next] - m_colourFree[1 - next]
                                   : std::abs(m_colourFree[0] - m_colourFree[1]);
        if (diff < 0 || diff > 1)
            return true;
        // A cell with one way in is where the path ends, so it must have
        // the colour of the path's last step.
        if (m_one == 1 && (m_cur >= 0 || m_colourFree[0] != m_colourFree[1])) {
            const int last = m_cur >= 0 ? (m_free % 2 == 0 ? Colour(m_cur) : 1 - Colour(m_cur))
                                        : (m_colourFree[0] > m_colourFree[1] ? 0 : 1);
            for (int c = 0; c < m_n; ++c)
                if (!m_visited[c] && Reach(c) == 1)
                    if (Colour(c) != last)
                        return true;
        }
        return !Connected();
    }

    // Searches in rounds: each round may visit twice the nodes of the one
    // before and breaks ties between equal moves in a new order, so that
    // an unlucky first choice does not hold the whole search. A round that
    // ends within its allowance has searched everything: its "no" is a
    // proof, whatever the order.
    bool Run(const TourSolver::Limits& limits) {
        m_deadline = std::chrono::steady_clock::now() + limits.time;
        m_nodeLimit = limits.nodes;
        m_cancel = limits.cancel;
        for (m_round = 0;; ++m_round) {
            m_roundNodes = 0;
            m_roundLimit = m_round < 30 ? (std::uint64_t(4096) << m_round) : UINT64_MAX;
            m_roundOver = false;
            if (RunRound())
                return true;
            if (m_stopped || !m_roundOver)
                return false;
        }
    }

    bool RunRound() {
        if (m_cur >= 0)
            return Dfs();
        // No knight yet: every start, in Warnsdorff's order.
        int starts[TourSolver::MaxCells];
        int n = 0;
        for (int c = 0; c < m_n; ++c)
            if (!m_visited[c])
                starts[n++] = c;
        SortByOrder(starts, n);
        for (int i = 0; i < n && !Halted(); ++i) {
            Move(-1, starts[i]);
            if (!Hopeless() && Dfs())
                return true;
            Undo(starts[i], -1);
        }
        return false;
    }

    bool Stopped() const { return m_stopped; }
    std::uint64_t Nodes() const { return m_nodes; }
    int PathLength() const { return m_pathLen; }
    int PathCell(int i) const { return m_path[i]; }

    // Greedy: always the first move in order, never back.
    bool Greedy(int start) {
        if (start < 0) {
            int starts[TourSolver::MaxCells];
            int n = 0;
            for (int c = 0; c < m_n; ++c)
                if (!m_visited[c])
                    starts[n++] = c;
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
    int Colour(int c) const { return (c % m_w + c / m_w) & 1; }
    // Whether every free cell can be reached from the knight (or, with no
    // knight, from any free cell) over free cells.
    bool Connected() {
        ++m_stamp;
        int queue[TourSolver::MaxCells];
        int head = 0, tail = 0, seen = 0;
        const auto visit = [&](int c) {
            if (!m_visited[c] && m_mark[c] != m_stamp) {
                m_mark[c] = m_stamp;
                queue[tail++] = c;
                ++seen;
            }
        };
        if (m_cur >= 0) {
            for (int k = 0; k < m_count[m_cur]; ++k)
                visit(m_nbr[m_cur][k]);
        } else {
            for (int c = 0; c < m_n && tail == 0; ++c)
                visit(c);
        }
        while (head < tail) {
            const int c = queue[head++];
            for (int k = 0; k < m_count[c]; ++k)
                visit(m_nbr[c][k]);
        }
        return seen == m_free;
    }
    bool Adjacent(int a, int b) const {
        const int dx = std::abs(a % m_w - b % m_w), dy = std::abs(a / m_w - b / m_w);
        return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
    }
    int Reach(int c) const { return m_fdeg[c] + (m_cur >= 0 && Adjacent(c, m_cur)); }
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
    void Move(int p, int c) {
        Touched(p, c, [&](int u) { Count(u, -1); });
        m_visited[c] = 1;
        --m_free;
        --m_colourFree[Colour(c)];
        for (int k = 0; k < m_count[c]; ++k)
            --m_fdeg[m_nbr[c][k]];
        m_cur = c;
        m_path[m_pathLen++] = static_cast<std::int16_t>(c);
        Touched(p, c, [&](int u) { Count(u, +1); });
    }
    void Undo(int c, int p) {
        Touched(p, c, [&](int u) { Count(u, -1); });
        m_visited[c] = 0;
        ++m_free;
        ++m_colourFree[Colour(c)];
        for (int k = 0; k < m_count[c]; ++k)
            ++m_fdeg[m_nbr[c][k]];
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
    bool Dfs() {
        if (m_free == 0)
            return true;
        if ((++m_nodes & 1023) == 0 || m_nodes >= m_nodeLimit) {
            if (m_nodes >= m_nodeLimit || (m_cancel && m_cancel->load(std::memory_order_relaxed)) ||
                std::chrono::steady_clock::now() >= m_deadline)
                m_stopped = true;
        }
        if (++m_roundNodes >= m_roundLimit)
            m_roundOver = true;
        if (Halted())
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
        return false;
    }

    int m_w, m_n;
    std::int16_t m_nbr[TourSolver::MaxCells][8];
    std::uint8_t m_count[TourSolver::MaxCells];
    std::uint8_t m_visited[TourSolver::MaxCells];
    std::uint8_t m_fdeg[TourSolver::MaxCells]; // free neighbours
    int m_far[TourSolver::MaxCells];
    std::int16_t m_path[TourSolver::MaxCells];
    int m_pathLen = 0;
    int m_cur = -1;
    int m_free = 0;
    int m_zero = 0, m_one = 0; // free cells reachable from none, from one
    int m_colourFree[2] = {0, 0};
    unsigned m_mark[TourSolver::MaxCells] = {};
    unsigned m_stamp = 0;
    std::uint64_t m_nodes = 0, m_nodeLimit = UINT64_MAX;
    std::chrono::steady_clock::time_point m_deadline;
    const std::atomic<bool>* m_cancel = nullptr;
    bool m_stopped = false;
    int m_round = 0;
    std::uint64_t m_roundNodes = 0, m_roundLimit = UINT64_MAX;
    bool m_roundOver = false;
};

bool Jump(Cell a, Cell b) {
    const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
}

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
        if ((kx >= 0 || i > 0) && !Jump(at, c))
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
    search->Place(kx >= 0 ? kx + ky * w : -1);
    if (search->Hopeless()) {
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
