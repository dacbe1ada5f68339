#pragma once

#include "TourSolver.h"

#include <atomic>
#include <chrono>
#include <cstdint>

// What a search may spend: a deadline on the steady clock (the one clock
// core/ reads), a count of nodes, and a flag another thread may raise.
// Once any of them runs out the search is stopped for good.
class SearchBudget {
public:
    using Clock = std::chrono::steady_clock;

    // The deadline is now + limits.time, saturated: any duration, up to
    // duration::max() for none.
    explicit SearchBudget(const TourSolver::Limits& limits);

    // One node more; the flag and the clock are read at every one. A node
    // costs from a few microseconds to a few hundred on 16 x 16 (its
    // proofs run once per move), and reading the steady clock some tens
    // of nanoseconds: reading it only every few nodes let an answer come
    // milliseconds after its budget.
    void CountNode() {
        ++m_nodes;
        if (m_nodes >= m_nodeLimit || Cancelled() || Clock::now() >= m_deadline)
            m_stopped = true;
    }
    // Reads the flag and the clock now: for work between nodes, such as
    // the proofs for one fixed end, which can take tens of microseconds.
    bool Spent() {
        if (Cancelled() || Clock::now() >= m_deadline)
            m_stopped = true;
        return m_stopped;
    }
    bool Stopped() const { return m_stopped; }
    std::uint64_t Nodes() const { return m_nodes; }

private:
    bool Cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    Clock::time_point m_deadline;
    std::uint64_t m_nodes = 0, m_nodeLimit;
    const std::atomic<bool>* m_cancel;
    bool m_stopped = false;
};
