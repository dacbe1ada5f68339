#include "KnightTour.h"

#include "KnightJumps.h"

#include <algorithm>

namespace {

struct Search {
    int w, h;
    std::vector<char> seen;
    std::vector<Cell> path;
    long budget = 200000; // nodes per start cell

    bool Free(int x, int y) const {
        return x >= 0 && x < w && y >= 0 && y < h && !seen[static_cast<std::size_t>(x + y * w)];
    }
    int Degree(int x, int y) const {
        int n = 0;
        for (const knight::Jump& j : knight::Jumps)
            n += Free(x + j.dx, y + j.dy);
        return n;
    }
    bool Walk(int x, int y) {
        seen[static_cast<std::size_t>(x + y * w)] = 1;
        path.push_back({x, y});
        if (static_cast<int>(path.size()) == w * h)
            return true;
        if (--budget > 0) {
            std::vector<std::pair<int, Cell>> next;
            for (const knight::Jump& j : knight::Jumps)
                if (Free(x + j.dx, y + j.dy))
                    next.push_back({Degree(x + j.dx, y + j.dy), {x + j.dx, y + j.dy}});
            std::stable_sort(next.begin(), next.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& n : next)
                if (Walk(n.second.x, n.second.y))
                    return true;
        }
        seen[static_cast<std::size_t>(x + y * w)] = 0;
        path.pop_back();
        return false;
    }
};

} // namespace

std::optional<std::vector<Cell>> FindKnightTour(int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Search s{w, h, std::vector<char>(static_cast<std::size_t>(w * h), 0), {}};
            if (s.Walk(x, y))
                return s.path;
        }
    }
    return std::nullopt;
}
