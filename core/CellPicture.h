#pragma once

// The eight cell pictures. A picture is a kind and the parity of its cell,
// (x + y) mod 2: 0 picks the lighter variant, 1 the darker one. Its number
// 0..7 is kind + parity.
enum class CellKind { Plain = 0, Visited = 2, Piece = 4, Hint = 6 };

struct CellPicture {
    CellKind kind = CellKind::Plain;
    int parity = 0; // 0 or 1

    // 0 <= Index() < CellPictureCount
    constexpr int Index() const { return static_cast<int>(kind) + parity; }
    friend constexpr bool operator==(CellPicture, CellPicture) = default;
};

inline constexpr int CellPictureCount = 8;

inline constexpr CellPicture PictureOf(CellKind kind, int parity) {
    return CellPicture{kind, parity};
}

// 0 <= index < CellPictureCount
inline constexpr CellPicture PictureNumbered(int index) {
    return CellPicture{static_cast<CellKind>(index & ~1), index & 1};
}
