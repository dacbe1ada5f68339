#pragma once

// The eight cell pictures: index = kind + parity, parity 0 the lighter
// variant and 1 the darker one.
enum class CellKind { Plain = 0, Visited = 2, Piece = 4, Hint = 6 };

using CellPicture = int; // 0..7

inline constexpr int CellPictureCount = 8;

inline constexpr CellPicture PictureOf(CellKind kind, int parity) {
    return static_cast<int>(kind) + parity;
}
