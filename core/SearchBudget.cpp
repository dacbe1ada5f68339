#include "SearchBudget.h"

SearchBudget::SearchBudget(const TourSolver::Limits& limits)
    : m_nodeLimit(limits.nodes), m_cancel(limits.cancel) {
    const Clock::time_point now = Clock::now();
    // now + time would overflow for long durations.
    if (limits.time <= Clock::duration::zero())
        m_deadline = now;
    else if (limits.time >= Clock::time_point::max() - now)
        m_deadline = Clock::time_point::max();
    else
        m_deadline = now + limits.time;
}
