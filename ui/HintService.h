#pragma once

#include "Board.h"
#include "TourSolver.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The hint: the tour solver asked about one position at a time, in a worker
// thread, so that the board, the clock and the menu stay live meanwhile.
//
// A request is answered once, through Answered, unless it is cancelled
// first. Cancelling never waits: the search is told to stop and let go,
// and whatever it answers is dropped by its serial number. At most one
// search runs: a request made while a cancelled one still winds down waits
// until that one has ended, then starts. The service may go while a worker
// runs; the worker then ends on its own and reaches nothing of it.
class HintService : public QObject {
    Q_OBJECT
public:
    // What a request runs; called on a worker thread with a board of its own.
    // It must return soon after *limits.cancel turns true.
    using Solver = std::function<TourSolver::Result(const Board&, const TourSolver::Limits&)>;

    // How long one search may think.
    static constexpr std::chrono::milliseconds Budget{2000};
    // How long a request waits before it counts as slow (SlowChanged).
    static constexpr std::chrono::milliseconds Moment{200};

    explicit HintService(QObject* parent = nullptr);
    ~HintService() override;

    // Asks about board's position; cancels the request before it, if any.
    void Request(const Board& board);
    // Drops the outstanding request, if any: it is never answered. Any phase.
    void Cancel();
    // Whether a request waits for its answer.
    bool Pending() const { return m_pending; }
    // Whether it has been waiting longer than Moment.
    bool Slow() const { return m_slow; }

    // TourSolver::Solve unless a test puts another in its place; for the
    // requests made from now on.
    void SetSolver(Solver solver) { m_solver = std::move(solver); }

    // Worker threads of this process that have not ended yet, cancelled
    // ones included (for tests, which wait for quiet before they end).
    static int Workers();

signals:
    // The answer to the outstanding request; it is no longer pending.
    void Answered(const TourSolver::Result& result);
    // The outstanding request became slow (true), or it is over (false).
    void SlowChanged(bool slow);

private:
    struct Link;
    struct Job;

    void Start(const Board& board);
    // On the user-interface thread, once per worker, answered or not.
    void Finished(unsigned serial, const TourSolver::Result& result);
    void SetSlow(bool slow);

    Solver m_solver;
    std::shared_ptr<Link> m_link;   // how the workers reach the service
    std::shared_ptr<Job> m_running; // the worker that has not finished; null if none
    std::optional<Board> m_queued;  // the request that waits for it
    unsigned m_serial = 0;          // the newest request's
    bool m_pending = false;
    bool m_slow = false;
    QTimer m_moment;
};
