#pragma once

#include <array>
#include <cstddef>
#include <vector>

struct Cell {
    int x = 0; // column, 0 at the left
    int y = 0; // row, 0 at the top
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The board: which cells the piece has stood on, where it stands, and the
// cells it can jump to from there. Paints nothing.
class Board {
public:
    static constexpr int MaxMoves = 8;

    // Sizes Visited to w x h (1 <= w, h) and clears every flag. The piece
    // position is the caller's to reset.
    void SetUp(int w, int h);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return 0 <= x && x < m_width && 0 <= y && y < m_height; }

    // True when (x, y) is one knight's jump from (CurX, CurY).
    bool IsJump(int x, int y) const;

    // 0 <= x < W; 0 <= y < H
    bool IsVisited(int x, int y) const { return m_visited[Index(x, y)] != 0; }
    void MarkVisited(int x, int y) { m_visited[Index(x, y)] = 1; }
    // A placement taken back: the cell is free again.
    void ClearVisited(int x, int y) { m_visited[Index(x, y)] = 0; }

    // Rebuilds Moves for the cell (CurX, CurY), in the fixed offset order
    // (-2,-1) (-2,+1) (-1,-2) (-1,+2) (+1,-2) (+1,+2) (+2,-1) (+2,+1).
    // With no piece on the board (CurX -1) the list is empty.
    void BuildMoves();

    // The unvisited cells one jump away, as of the last BuildMoves.
    const Cell* begin() const { return m_moves.data(); }
    const Cell* end() const { return m_moves.data() + m_moveCount; }
    int MoveCount() const { return m_moveCount; }
    bool HasMoves() const { return m_moveCount > 0; }

    static int Parity(int x, int y) { return ((x + y) % 2 + 2) % 2; }

    // -1 while the piece has not been placed in this game; CurY is then
    // meaningless.
    int CurX = -1;
    int CurY = 0;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_visited; // x varies fastest
    std::array<Cell, MaxMoves> m_moves{};
    int m_moveCount = 0;
};
