#include "TourOracle.h"

#include <cstdint>
#include <cstdlib>

namespace {
bool Jump(int a, int b, int w) {
    const int dx = std::abs(a % w - b % w), dy = std::abs(a / w - b / w);
    return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
}

struct Walker {
    int w;
    int cells;
    int prefer;
    std::vector<int> path;

    bool Walk(std::uint64_t taken, int at, int free) {
        if (free == 0)
            return true;
        for (int i = -1; i < cells; ++i) {
            const int c = i < 0 ? prefer : i;
            if (c < 0 || (i >= 0 && c == prefer) || (taken >> c & 1) ||
                (at >= 0 && !Jump(at, c, w)))
                continue;
            path.push_back(c);
            if (Walk(taken | std::uint64_t(1) << c, c, free - 1))
                return true;
            path.pop_back();
        }
        return false;
    }
};
} // namespace

std::optional<std::vector<Cell>> OracleTour(const Board& board, std::optional<Cell> prefer) {
    const int w = board.Width(), cells = board.Width() * board.Height();
    if (cells > 64)
        std::abort();
    std::uint64_t taken = 0;
    int free = 0;
    for (int c = 0; c < cells; ++c) {
        if (board.IsVisited(c % w, c / w))
            taken |= std::uint64_t(1) << c;
        else
            ++free;
    }
    Walker walker{w, cells, prefer ? prefer->x + prefer->y * w : -1, {}};
    if (!walker.Walk(taken, board.CurX >= 0 ? board.CurX + board.CurY * w : -1, free))
        return std::nullopt;
    std::vector<Cell> rest;
    for (int c : walker.path)
        rest.push_back({c % w, c / w});
    return rest;
}
