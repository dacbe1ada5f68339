#include "TourSolver.h"

#include "KnightJumps.h"
#include "SearchBudget.h"
#include "SolverPosition.h"
#include "TourProofs.h"
#include "TourSearch.h"

#include <memory>
#include <new>

namespace {

// A found path, checked move by move against the position it started from.
bool IsTour(int w, int h, const std::vector<bool>& visited, int kx, int ky,
            const std::vector<Cell>& rest) {
    std::vector<bool> seen = visited;
    std::size_t free = 0;
    for (bool v : visited)
        free += !v;
    if (rest.size() != free)
        return false;
    Cell at{kx, ky};
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const Cell c = rest[i];
        if (c.x < 0 || c.x >= w || c.y < 0 || c.y >= h || seen[std::size_t(c.x + c.y * w)])
            return false;
        if ((kx >= 0 || i > 0) && !knight::IsJump(c.x - at.x, c.y - at.y))
            return false;
        seen[std::size_t(c.x + c.y * w)] = true;
        at = c;
    }
    return true;
}

std::vector<Cell> PathOf(const SolverPosition& p) {
    std::vector<Cell> rest;
    rest.reserve(std::size_t(p.PathLength()));
    for (int i = 0; i < p.PathLength(); ++i)
        rest.push_back({p.PathCell(i) % p.Width(), p.PathCell(i) / p.Width()});
    return rest;
}

TourSolver::Result Search(int w, int h, const std::vector<bool>& visited, int kx, int ky,
                          const TourSolver::Limits& limits) {
    using Answer = TourSolver::Answer;
    TourSolver::Result result;
    SearchBudget budget(limits);
    // About 20 kB: kept off the worker's stack, beside the proofs' arrays.
    auto position = std::make_unique<SolverPosition>(w, h, visited);
    const int cur = kx >= 0 ? kx + ky * w : -1;
    position->Place(cur);
    auto search = std::make_unique<TourSearch>(*position, budget);
    {
        ProofScratch scratch;
        if (cur >= 0 ? tourproof::Hopeless(*position, -1, scratch)
                     : tourproof::HopelessWithoutKnight(*position, scratch)) {
            result.answer = Answer::NoTour;
            return result;
        }
    }
    const bool found = search->Run();
    result.nodes = budget.Nodes();
    if (found) {
        result.rest = PathOf(*position);
        // Never a wrong answer: a path that is not a tour is no answer.
        result.answer =
            IsTour(w, h, visited, kx, ky, result.rest) ? Answer::Tour : Answer::Undecided;
        if (result.answer != Answer::Tour)
            result.rest.clear();
    } else {
        result.answer = budget.Stopped() ? Answer::Undecided : Answer::NoTour;
    }
    return result;
}

} // namespace

TourSolver::Result TourSolver::Solve(int w, int h, const std::vector<bool>& visited, int kx, int ky,
                                     const Limits& limits) {
    try {
        return Search(w, h, visited, kx, ky, limits);
    } catch (const std::bad_alloc&) {
        return Result{}; // short of memory: undecided, which costs the player nothing
    }
}

TourSolver::Result TourSolver::Solve(const Board& board, const Limits& limits) {
    std::vector<bool> visited(std::size_t(board.Width() * board.Height()));
    for (int x = 0; x < board.Width(); ++x)
        for (int y = 0; y < board.Height(); ++y)
            visited[std::size_t(x + y * board.Width())] = board.IsVisited(x, y);
    return Solve(board.Width(), board.Height(), visited, board.CurX, board.CurY, limits);
}

std::vector<Cell> TourSolver::Warnsdorff(int w, int h, const std::vector<bool>& visited, int kx,
                                         int ky) {
    SolverPosition position(w, h, visited);
    position.Place(kx >= 0 ? kx + ky * w : -1);
    const TourSolver::Limits none{};
    SearchBudget budget(none);
    TourSearch search(position, budget);
    return search.Warnsdorff() ? PathOf(position) : std::vector<Cell>{};
}
