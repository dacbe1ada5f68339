#include "KeptGameWriter.h"

#include <utility>

KeptGameWriter::KeptGameWriter(KeptGames& games, Done done)
    : m_games(games), m_done(std::move(done)), m_thread([this] { Run(); }) {}

KeptGameWriter::~KeptGameWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void KeptGameWriter::Keep(const KeptGame& game) {
    {
        std::lock_guard lock(m_mutex);
        m_next = game;
        m_job = Job::Keep;
    }
    m_wake.notify_one();
}

void KeptGameWriter::Forget() {
    {
        std::lock_guard lock(m_mutex);
        m_job = Job::Forget;
    }
    m_wake.notify_one();
}

void KeptGameWriter::Flush() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_job == Job::None && !m_busy; });
}

void KeptGameWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_job != Job::None || m_stop; });
        if (m_job == Job::None) // stopping, with nothing left to do
            return;
        const Job job = std::exchange(m_job, Job::None);
        const KeptGame game = job == Job::Keep ? m_next : KeptGame{};
        m_busy = true;
        lock.unlock();
        const ScoreFileStatus st = job == Job::Keep ? m_games.Keep(game) : m_games.Forget();
        if (m_done)
            m_done(st);
        lock.lock();
        m_busy = false;
        if (m_job == Job::None)
            m_idle.notify_all();
    }
}
