#include "Board.h"

#include "KnightJumps.h"

void Board::SetUp(int w, int h) {
    m_width = w;
    m_height = h;
    m_visited.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    m_moveCount = 0;
}

bool Board::IsJump(int x, int y) const {
    return knight::IsJump(CurX - x, CurY - y);
}

void Board::BuildMoves() {
    m_moveCount = 0;
    if (CurX < 0)
        return;
    for (const knight::Jump& j : knight::Jumps) {
        const int x = CurX + j.dx;
        const int y = CurY + j.dy;
        if (Contains(x, y) && !IsVisited(x, y))
            m_moves[static_cast<std::size_t>(m_moveCount++)] = Cell{x, y};
    }
}
