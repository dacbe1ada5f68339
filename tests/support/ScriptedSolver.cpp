#include "ScriptedSolver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

struct ScriptedSolver::State {
    mutable std::mutex lock;
    std::condition_variable changed;
    std::optional<TourSolver::Result> answer;
    bool holdCancelled = false;
    int calls = 0;
    int running = 0;
    int mostRunning = 0;
    Board lastBoard;
};

ScriptedSolver::ScriptedSolver() : m_state(std::make_shared<State>()) {}

std::function<TourSolver::Result(const Board&, const TourSolver::Limits&)>
ScriptedSolver::Function() const {
    return [s = m_state](const Board& board, const TourSolver::Limits& limits) {
        std::unique_lock lock(s->lock);
        ++s->calls;
        s->mostRunning = std::max(s->mostRunning, ++s->running);
        s->lastBoard = board;
        const auto cancelled = [&] { return limits.cancel && limits.cancel->load(); };
        // The flag is a plain atomic nobody signals, so it is looked at
        // every millisecond, as the real solver looks at it.
        // A cancelled search ends when let go, answered or not.
        while (cancelled() ? s->holdCancelled : !s->answer)
            s->changed.wait_for(lock, std::chrono::milliseconds(1));
        --s->running;
        return cancelled() ? TourSolver::Result{} : *s->answer;
    };
}

void ScriptedSolver::Answer(const TourSolver::Result& result) {
    const std::lock_guard lock(m_state->lock);
    m_state->answer = result;
    m_state->changed.notify_all();
}

void ScriptedSolver::HoldCancelled() {
    const std::lock_guard lock(m_state->lock);
    m_state->holdCancelled = true;
}

void ScriptedSolver::WindDown() {
    const std::lock_guard lock(m_state->lock);
    m_state->holdCancelled = false;
    m_state->changed.notify_all();
}

int ScriptedSolver::Calls() const {
    const std::lock_guard lock(m_state->lock);
    return m_state->calls;
}

int ScriptedSolver::Running() const {
    const std::lock_guard lock(m_state->lock);
    return m_state->running;
}

int ScriptedSolver::MostRunning() const {
    const std::lock_guard lock(m_state->lock);
    return m_state->mostRunning;
}

Board ScriptedSolver::LastBoard() const {
    const std::lock_guard lock(m_state->lock);
    return m_state->lastBoard;
}
