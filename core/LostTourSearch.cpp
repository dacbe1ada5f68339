#include "LostTourSearch.h"

#include <algorithm>

LostTourSearch::LostTourSearch(const GameState& game)
    : m_width(game.Width()), m_height(game.Height()),
      m_path(game.Placements().begin(), game.Placements().begin() + game.Steps()),
      m_hi(game.Steps()) {
    // A board with a side under 3 has no tour (the game was stuck, so it has
    // more than one cell): with a side of 1 there is no jump at all, and
    // with a side of 2 every jump moves two cells along the other side, so
    // the cells an odd number along it are never reached from the others.
    // The solver takes no such board.
    if (m_width < 3 || m_height < 3)
        m_hi = 0;
}

Board LostTourSearch::PositionAfter(int k) const {
    Board board;
    board.SetUp(m_width, m_height);
    board.CurX = -1;
    for (int i = 0; i < k; ++i)
        board.MarkVisited(m_path[std::size_t(i)].x, m_path[std::size_t(i)].y);
    if (k > 0) {
        board.CurX = m_path[std::size_t(k - 1)].x;
        board.CurY = m_path[std::size_t(k - 1)].y;
    }
    board.BuildMoves();
    return board;
}

std::optional<int> LostTourSearch::NextProbe() const {
    if (m_hi - m_lo <= 1 || int(m_unsettled.size()) >= MaxUnsettled)
        return std::nullopt;
    // The middle of what is left open, or the nearest open position to it
    // that was not already left unsettled.
    const int mid = m_lo + (m_hi - m_lo) / 2;
    for (int d = 0; d < m_hi - m_lo; ++d) {
        for (int k : {mid - d, mid + d})
            if (m_lo < k && k < m_hi && !m_unsettled.count(k))
                return k;
    }
    return std::nullopt;
}

void LostTourSearch::Tell(int k, const TourSolver::Result& result) {
    ++m_probes;
    switch (result.answer) {
    case TourSolver::Answer::Tour: {
        if (k <= m_lo || k >= m_hi) // nothing new, or at odds with a proof
            return;
        // The tour may go on as the game did: then it proves the longer
        // prefixes too. It cannot follow the game to its end, where the
        // knight was stuck.
        std::size_t same = 0;
        while (same < result.rest.size() && k + int(same) < m_hi - 1 &&
               result.rest[same] == m_path[std::size_t(k) + same])
            ++same;
        m_lo = k + int(same);
        m_next.reset();
        if (same < result.rest.size())
            m_next = result.rest[same];
        break;
    }
    case TourSolver::Answer::NoTour:
        m_hi = std::min(m_hi, k);
        break;
    case TourSolver::Answer::Undecided:
        m_unsettled.insert(k);
        break;
    }
}

LostTourSearch::Outcome LostTourSearch::GetOutcome() const {
    if (m_hi == 0)
        return Outcome::NoTourOnBoard;
    if (m_hi - m_lo == 1)
        return Outcome::Found;
    return NextProbe() ? Outcome::Searching : Outcome::Unsettled;
}

LostTourSearch LostTourSearch::Run(const GameState& game, const Solver& solver,
                                   const TourSolver::Limits& limits) {
    LostTourSearch search(game);
    while (const std::optional<int> k = search.NextProbe()) {
        if (limits.cancel && limits.cancel->load())
            break;
        search.Tell(*k, solver(search.PositionAfter(*k), limits));
    }
    return search;
}
