#include "HintService.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// The workers that have not ended. At the program's end it lets the last
// ones (cancelled when their service went) finish, for at most a budget,
// so that none runs on while the program is taken down.
class WorkerCount {
public:
    ~WorkerCount() {
        std::unique_lock lock(m_lock);
        m_ended.wait_for(lock, HintService::Budget, [this] { return m_count == 0; });
    }
    void Started() {
        const std::lock_guard lock(m_lock);
        ++m_count;
    }
    void Ended() {
        const std::lock_guard lock(m_lock);
        --m_count;
        m_ended.notify_all();
    }
    int Now() {
        const std::lock_guard lock(m_lock);
        return m_count;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    int m_count = 0;
};

WorkerCount& Workers() {
    static WorkerCount count;
    return count;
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
    return ::Workers().Now();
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
    auto work = std::make_unique<Work>(Work{m_link, m_running, board, m_solver});
    WorkerCount& count = ::Workers();
    count.Started();
    std::thread([work = std::move(work), &count]() mutable {
        work->Run();
        work.reset(); // the last hold on the link may go with it
        count.Ended();
    }).detach();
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
