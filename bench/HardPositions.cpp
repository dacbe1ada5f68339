#include "HardPositions.h"

#include "KnightJumps.h"
#include "TourSolver.h"

#include <algorithm>
#include <vector>

namespace hardpositions {

namespace {

bool Free(const BenchPosition& p, int x, int y) {
    return x >= 0 && x < p.w && y >= 0 && y < p.h && !p.visited[std::size_t(x + y * p.w)];
}

int FreeAround(const BenchPosition& p, int c) {
    int n = 0;
    for (const knight::Jump& j : knight::Jumps)
        n += Free(p, c % p.w + j.dx, c / p.w + j.dy);
    return n;
}

// Puts the knight on a visited cell with a free cell a jump away, drawn
// evenly; false when there is none.
bool PlaceKnight(BenchPosition& p, std::mt19937& rng) {
    std::vector<int> spots;
    for (int c = 0; c < p.w * p.h; ++c)
        if (p.visited[std::size_t(c)] && FreeAround(p, c) > 0)
            spots.push_back(c);
    if (spots.empty())
        return false;
    const int c = spots[rng() % spots.size()];
    p.kx = c % p.w;
    p.ky = c / p.w;
    return true;
}

// The band two cells thick across the longer side's middle third, with
// holes: `holes` runs of holeMin to holeMax cells.
void Band(BenchPosition& p, std::mt19937& rng, int holes, int holeMin, int holeMax) {
    const bool acrossRows = p.h >= p.w; // the band is a pair of rows
    const int along = acrossRows ? p.h : p.w, across = acrossRows ? p.w : p.h;
    const int at = along / 3 + int(rng() % unsigned(std::max(1, along / 3)));
    std::vector<bool> hole(std::size_t(across), false);
    for (int i = 0; i < holes; ++i) {
        const int size = holeMin + int(rng() % unsigned(holeMax - holeMin + 1));
        const int from = int(rng() % unsigned(std::max(1, across - size + 1)));
        for (int k = from; k < std::min(across, from + size); ++k)
            hole[std::size_t(k)] = true;
    }
    for (int t = at; t < std::min(along, at + 2); ++t)
        for (int k = 0; k < across; ++k)
            if (!hole[std::size_t(k)])
                p.visited[std::size_t(acrossRows ? k + t * p.w : t + k * p.w)] = true;
}

void Walk(BenchPosition& p, std::mt19937& rng, int steps) {
    int c = int(rng() % unsigned(p.w * p.h));
    p.visited[std::size_t(c)] = true;
    for (int i = 1; i < steps; ++i) {
        std::vector<int> next;
        for (const knight::Jump& j : knight::Jumps)
            if (Free(p, c % p.w + j.dx, c / p.w + j.dy))
                next.push_back(c + j.dx + j.dy * p.w);
        if (next.empty())
            break;
        c = next[rng() % next.size()];
        p.visited[std::size_t(c)] = true;
    }
    p.kx = c % p.w;
    p.ky = c / p.w;
}

BenchPosition Seed(Shape shape, int w, int h, std::mt19937& rng) {
    for (;;) {
        BenchPosition p;
        p.w = w;
        p.h = h;
        p.visited.assign(std::size_t(w * h), false);
        switch (shape) {
        case Shape::Neck:
            Band(p, rng, 1, 1, 5);
            break;
        case Shape::WallWithHoles:
            Band(p, rng, 2 + int(rng() % 3), 1, 2);
            break;
        case Shape::Walk:
            Walk(p, rng, 4 + int(rng() % unsigned(w * h / 5)));
            if (FreeAround(p, p.kx + p.ky * w) > 0)
                return p;
            continue;
        case Shape::Scattered: {
            const unsigned share = 3 + rng() % 10;
            for (int c = 0; c < w * h; ++c) {
                if (rng() % 100 >= share)
                    continue;
                p.visited[std::size_t(c)] = true;
                bool leavesOneWay = false;
                for (const knight::Jump& j : knight::Jumps) {
                    const int x = c % w + j.dx, y = c / w + j.dy;
                    leavesOneWay |= Free(p, x, y) && FreeAround(p, x + y * w) < 2;
                }
                p.visited[std::size_t(c)] = !leavesOneWay;
            }
            break;
        }
        }
        if (PlaceKnight(p, rng))
            return p;
    }
}

std::uint64_t Work(const BenchPosition& p, const Climb& climb) {
    TourSolver::Limits limits;
    limits.time = std::chrono::hours(1);
    limits.nodes = climb.climbNodes;
    const TourSolver::Result r = TourSolver::Solve(p.w, p.h, p.visited, p.kx, p.ky, limits);
    return r.answer == TourSolver::Answer::Undecided ? climb.climbNodes : r.nodes;
}

} // namespace

const char* Name(Shape shape) {
    switch (shape) {
    case Shape::Neck:
        return "neck";
    case Shape::WallWithHoles:
        return "wall_with_holes";
    case Shape::Walk:
        return "walk";
    case Shape::Scattered:
        return "scattered";
    }
    return "?";
}

BenchPosition Make(Shape shape, int w, int h, std::mt19937& rng, const Climb& climb) {
    BenchPosition p = Seed(shape, w, h, rng);
    std::uint64_t work = Work(p, climb);
    for (int step = 0; step < climb.climbSteps && work < climb.climbNodes; ++step) {
        BenchPosition q = p;
        const int c = int(rng() % unsigned(w * h));
        if (rng() % 4 == 0) {
            if (!PlaceKnight(q, rng))
                continue;
        } else if (c != p.kx + p.ky * w) {
            q.visited[std::size_t(c)] = !q.visited[std::size_t(c)];
            if (FreeAround(q, q.kx + q.ky * w) == 0)
                continue;
        } else {
            continue;
        }
        const std::uint64_t changed = Work(q, climb);
        if (changed >= work) {
            p = q;
            work = changed;
        }
    }
    return p;
}

} // namespace hardpositions
