#include "RunsInPart.h"

#include "SolverPosition.h"
#include "TourSearch.h"

#include <algorithm>
#include <memory>

namespace {

// Answers kept: slots (made on the first question), and how many are
// tried from the hashed one on; when all of those are taken the first is
// forgotten, which costs only the time to ask again.
constexpr std::size_t Slots = std::size_t(1) << 11, SlotMask = Slots - 1;
constexpr std::size_t Probes = 8;
// A question's search: its first round's allowance (each next one twice
// the one before) and the most nodes it may spend. The parts asked about
// are a strip's side of 20 to 60 cells: with both ends fixed most are
// settled in a few hundred nodes, and those that are not would cost as
// much as the search they are to save.
constexpr std::uint64_t FirstRound = 256;
constexpr std::uint64_t MostNodes = 16384;
// All questions together may spend this many nodes, and one in four of
// the budget's beyond it: a search whose neck's parts keep changing asks
// many questions that each serve few nodes.
constexpr std::uint64_t FreeNodes = 32768;
constexpr std::uint64_t ShareOfBudget = 4;

} // namespace

RunsInPart::RunsInPart(int w, int h, SearchBudget& budget, HopelessTable::Lease& table)
    : m_w(w), m_h(h), m_budget(budget), m_table(table) {}

bool RunsInPart::NoRun(const std::int16_t* cells, int n, int from, int to, int end) {
    Asked q{};
    for (int i = 0; i < n; ++i)
        q.cells[cells[i] / 64] |= std::uint64_t(1) << (cells[i] % 64);
    // A run and the same run backwards are one question.
    q.from = std::int16_t(to >= 0 ? std::min(from, to) : from);
    q.to = std::int16_t(to >= 0 ? std::max(from, to) : to);
    q.end = std::int16_t(to >= 0 ? -1 : end);
    std::uint64_t h = std::uint64_t(q.from) * 0x9E3779B97F4A7C15u ^
                      std::uint64_t(q.to + 1) * 0xC2B2AE3D27D4EB4Fu ^ std::uint64_t(q.end + 1);
    for (std::uint64_t word : q.cells)
        h = (h ^ word) * 0x100000001B3u;
    h ^= h >> 29;
    if (m_asked.empty())
        m_asked.resize(Slots);
    for (std::size_t i = 0; i < Probes; ++i) {
        const Asked& a = m_asked[(h + i) & SlotMask];
        if (a.kept && a.from == q.from && a.to == q.to && a.end == q.end &&
            std::equal(a.cells, a.cells + TourSolver::MaxCells / 64, q.cells))
            return a.none;
    }
    if (m_nodes > FreeNodes + m_budget.Nodes() / ShareOfBudget)
        return false;
    std::vector<bool> visited(std::size_t(m_w * m_h), true);
    for (int i = 0; i < n; ++i)
        visited[std::size_t(cells[i])] = false;
    if (to >= 0)
        visited[std::size_t(to)] = false;
    auto part = std::make_unique<SolverPosition>(m_w, m_h, visited);
    part->Place(from);
    auto search = std::make_unique<TourSearch>(*part, m_budget);
    std::uint64_t spent = 0;
    const TourSearch::Settled settled =
        search->SearchToEnd(to >= 0 ? to : end, FirstRound, MostNodes, m_table, spent);
    m_nodes += spent;
    if (m_budget.Stopped())
        return false; // cut short: not known, and not kept
    q.none = settled == TourSearch::Settled::NoPath;
    q.kept = true;
    std::size_t slot = h & SlotMask;
    for (std::size_t i = 0; i < Probes; ++i)
        if (!m_asked[(h + i) & SlotMask].kept) {
            slot = (h + i) & SlotMask;
            break;
        }
    m_asked[slot] = q;
    return q.none;
}
