#include "HintService.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
// The worker threads, started and joined here, never detached. MinGW-w64's
// threads library loses a detached thread now and then when it is detached
// before it has started to run (a busy machine): its function never runs,
// so its request would wait for ever; and detaching one that has already
// ended throws. So every thread stays joinable: a new worker joins the
// ones whose work had returned when it was started, after its own work, and
// the program's end joins the rest.
//
// At the program's end it lets the last ones (cancelled when their service
// went) finish, for at most a budget, so that none runs on while the
// program is taken down; one that is still running then is let go. The
// shared state outlives this object for such a one.
class WorkerThreads {
public:
    ~WorkerThreads() {
        std::list<Worker> join;
        {
            std::unique_lock lock(m_state->lock);
            m_state->changed.wait_for(lock, HintService::Budget,
                                      [this] { return m_state->running == 0; });
            for (auto it = m_state->workers.begin(); it != m_state->workers.end();) {
                auto next = std::next(it);
                if (it->ended) {
                    join.splice(join.end(), m_state->workers, it);
                } else {
                    // Still running: it stays in the state, which it holds.
                    try {
                        it->thread.detach();
                    } catch (const std::system_error&) {
                        // Ended just now; the process ends too.
                    }
                }
                it = next;
            }
        }
        for (Worker& w : join)
            w.thread.join();
    }

    // Runs work on a thread of its own.
    void Start(std::function<void()> work) {
        const std::lock_guard lock(m_state->lock);
        std::list<Worker> done;
        for (auto it = m_state->workers.begin(); it != m_state->workers.end();) {
            auto next = std::next(it);
            if (it->ended)
                done.splice(done.end(), m_state->workers, it);
            it = next;
        }
        Worker& self = m_state->workers.emplace_back();
        try {
            // The thread waits for this lock before it marks itself ended,
            // so self.thread is set by then.
            self.thread = std::thread(
                [state = m_state, &self, done = std::move(done), work = std::move(work)]() mutable {
                    work();
                    for (Worker& w : done)
                        w.thread.join();
                    const std::lock_guard lock(state->lock);
                    self.ended = true;
                    --state->running;
                    state->changed.notify_all();
                });
        } catch (...) {
            m_state->workers.pop_back();
            throw;
        }
        ++m_state->running;
    }

    int Running() {
        const std::lock_guard lock(m_state->lock);
        return m_state->running;
    }

private:
    struct Worker {
        std::thread thread;
        bool ended = false; // its work has returned; joining it waits only for its exit
    };
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        std::list<Worker> workers; // not joined yet
        int running = 0;           // whose work has not returned
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

WorkerThreads& Workers() {
    static WorkerThreads threads;
    return threads;
}
} // namespace

// The workers' way back. A worker may outlive the service, so it holds this
// rather than the service itself; the service empties it as it goes, under
// the lock a worker holds while it posts its answer.
struct HintService::Link {
    std::mutex lock;
    HintService* owner = nullptr; // null once the service is gone
};

struct HintService::Job {
    explicit Job(unsigned s) : serial(s) {}
    const unsigned serial;
    std::atomic<bool> cancel{false}; // the solver reads it until it returns
};

HintService::HintService(QObject* parent)
    : QObject(parent),
      m_solver(static_cast<TourSolver::Result (*)(const Board&, const TourSolver::Limits&)>(
          &TourSolver::Solve)),
      m_link(std::make_shared<Link>()) {
    m_link->owner = this;
    m_moment.setSingleShot(true);
    m_moment.setInterval(Moment);
    connect(&m_moment, &QTimer::timeout, this, [this] { SetSlow(m_pending); });
}

HintService::~HintService() {
    if (m_running)
        m_running->cancel = true;
    // Answers already posted go with this object's pending events.
    const std::lock_guard lock(m_link->lock);
    m_link->owner = nullptr;
}

int HintService::Workers() {
    return ::Workers().Running();
}

void HintService::Request(const Board& board) {
    Cancel();
    ++m_serial;
    m_pending = true;
    m_moment.start();
    if (m_running)
        m_queued = board; // starts once the cancelled search has ended
    else
        Start(board);
}

void HintService::Cancel() {
    if (m_running)
        m_running->cancel = true;
    m_queued.reset();
    m_pending = false;
    m_moment.stop();
    SetSlow(false);
}

void HintService::Start(const Board& board) {
    m_running = std::make_shared<Job>(m_serial);
    // Everything the worker touches is its own or shared with it: the board,
    // the solver and the job by copy, the service only through the link.
    struct Work {
        std::shared_ptr<Link> link;
        std::shared_ptr<Job> job;
        Board board;
        Solver solver;
        void Run() const {
            TourSolver::Limits limits;
            limits.time = Budget;
            limits.cancel = &job->cancel;
            const TourSolver::Result result = solver(board, limits);
            const std::lock_guard lock(link->lock);
            if (HintService* owner = link->owner)
                QMetaObject::invokeMethod(
                    owner,
                    [owner, serial = job->serial, result] { owner->Finished(serial, result); },
                    Qt::QueuedConnection);
        }
    };
    ::Workers().Start([work = Work{m_link, m_running, board, m_solver}]() mutable {
        work.Run();
        work.link.reset(); // the last hold on the link may go with it
    });
}

void HintService::Finished(unsigned serial, const TourSolver::Result& result) {
    m_running.reset();
    if (m_queued) {
        const Board next = *m_queued;
        m_queued.reset();
        Start(next);
        return;
    }
    if (!m_pending || serial != m_serial)
        return; // cancelled: nobody wants it
    m_pending = false;
    m_moment.stop();
    SetSlow(false);
    emit Answered(result);
}

void HintService::SetSlow(bool slow) {
    if (slow == m_slow)
        return;
    m_slow = slow;
    emit SlowChanged(slow);
}
