#pragma once

#include "KeptGame.h"
#include "KeptGames.h"
#include "ScoreFileStatus.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Writes a folder's kept game on a thread of its own, so that the disk's
// flush never holds up the player's placement. Only the newest request
// counts: each write is the whole game, so one that was not begun yet is
// dropped for the one after it. After the start (KeptGames::Take), the
// games object is the writer's alone.
class KeptGameWriter {
public:
    // After each write or removal, on the writer's thread.
    using Done = std::function<void(const ScoreFileStatus&)>;

    // games must outlive the writer.
    KeptGameWriter(KeptGames& games, Done done);
    // Finishes what was asked, then ends the thread.
    ~KeptGameWriter();
    KeptGameWriter(const KeptGameWriter&) = delete;
    KeptGameWriter& operator=(const KeptGameWriter&) = delete;

    void Keep(const KeptGame& game);
    // Removes the kept game, after any write asked before.
    void Forget();
    // Returns once everything asked so far is done.
    void Flush();

private:
    enum class Job { None, Keep, Forget };
    void Run();

    KeptGames& m_games;
    Done m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake; // a job, or the end
    std::condition_variable m_idle; // nothing left to do
    Job m_job = Job::None;
    KeptGame m_next;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread; // last: it starts once everything else is there
};
