#include "SolverPosition.h"

SolverPosition::SolverPosition(int w, int h, const std::vector<bool>& visited)
    : m_w(w), m_h(h), m_n(w * h) {
    for (int c = 0; c < m_n; ++c) {
        const int x = c % w, y = c / w;
        m_x[c] = std::int8_t(x);
        m_y[c] = std::int8_t(y);
        m_count[c] = 0;
        for (const knight::Jump& j : knight::Jumps) {
            const int nx = x + j.dx, ny = y + j.dy;
            if (nx >= 0 && nx < w && ny >= 0 && ny < h)
                m_nbr[c][m_count[c]++] = static_cast<std::int16_t>(nx + ny * w);
        }
        const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
        m_far[c] = dx * dx + dy * dy;
        m_colour[c] = std::uint8_t((x + y) & 1);
        m_visited[c] = 0;
        m_line[c] = std::uint8_t((w == 4 && (x == 0 || x == 3) ? 1 : 0) |
                                 (h == 4 && (y == 0 || y == 3) ? 2 : 0));
        m_linesUsed |= m_line[c];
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

void SolverPosition::Place(int cur) {
    m_cur = m_start = cur;
    m_zero = m_one = 0;
    for (int c = 0; c < m_n; ++c)
        if (!m_visited[c])
            Count(c, +1);
}

int SolverPosition::FreeCells(int* cells) const {
    int n = 0;
    for (int c = 0; c < m_n; ++c)
        if (!m_visited[c])
            cells[n++] = c;
    return n;
}

void SolverPosition::Count(int c, int sign) {
    const int r = Reach(c);
    if (r == 0)
        m_zero += sign;
    else if (r == 1)
        m_one += sign;
}

template <typename F> void SolverPosition::Touched(int p, int c, F&& f) {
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

void SolverPosition::Take(int c) {
    m_visited[c] = 1;
    m_bits[c >> 6] |= std::uint64_t(1) << (c & 63);
    --m_free;
    --m_colourFree[m_colour[c]];
    for (int k = 0; k < m_count[c]; ++k)
        --m_fdeg[m_nbr[c][k]];
}

void SolverPosition::Give(int c) {
    m_visited[c] = 0;
    m_bits[c >> 6] &= ~(std::uint64_t(1) << (c & 63));
    ++m_free;
    ++m_colourFree[m_colour[c]];
    for (int k = 0; k < m_count[c]; ++k)
        ++m_fdeg[m_nbr[c][k]];
}

void SolverPosition::Move(int p, int c) {
    Touched(p, c, [&](int u) { Count(u, -1); });
    Take(c);
    m_cur = c;
    m_path[m_pathLen++] = static_cast<std::int16_t>(c);
    Touched(p, c, [&](int u) { Count(u, +1); });
}

void SolverPosition::Undo(int c, int p) {
    Touched(p, c, [&](int u) { Count(u, -1); });
    Give(c);
    m_cur = p;
    --m_pathLen;
    Touched(p, c, [&](int u) { Count(u, +1); });
}
