#include "Board.h"

#include <cstdlib>

namespace {
bool IsKnightOffset(int dx, int dy) {
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    return (ax == 1 && ay == 2) || (ax == 2 && ay == 1);
}
} // namespace

void Board::SetUp(int w, int h) {
    m_width = w;
    m_height = h;
    m_visited.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    m_moveCount = 0;
}

bool Board::IsJump(int x, int y) const {
    return IsKnightOffset(CurX - x, CurY - y);
}

void Board::BuildMoves() {
    m_moveCount = 0;
    if (CurX < 0)
        return;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            if (!IsKnightOffset(dx, dy))
                continue;
            const int x = CurX + dx;
            const int y = CurY + dy;
            if (!Contains(x, y) || IsVisited(x, y))
                continue;
            m_moves[static_cast<std::size_t>(m_moveCount++)] = Cell{x, y};
        }
    }
}
