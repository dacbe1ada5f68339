#pragma once

// The knight's jump, written once: one step along one axis and two along
// the other. Listed in the order the game lists a cell's moves.
namespace knight {

struct Jump {
    int dx = 0;
    int dy = 0;
};

inline constexpr Jump Jumps[8] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                  {1, -2},  {1, 2},  {2, -1},  {2, 1}};

constexpr bool IsJump(int dx, int dy) {
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    return (ax == 1 && ay == 2) || (ax == 2 && ay == 1);
}

} // namespace knight
