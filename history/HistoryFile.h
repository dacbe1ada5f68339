#pragma once

#include "GameRecord.h"
#include "ScoreFile.h"
#include "ScoreFileStatus.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

// The history of games: a text file that only grows, one GameRecord line
// per game in the order the games were recorded. Each line carries its own
// check, so a line torn by a crash or damaged later is skipped on reading
// and costs no other line. Nothing ever rewrites a line once written: an
// append writes one line at the end under the file's exclusive lock, so two
// copies of the game recording at once both land whole.
class HistoryFile {
public:
    struct Contents {
        std::vector<GameRecord> records; // in file order, oldest first
        std::size_t skipped = 0;         // torn or damaged lines passed over
    };

    explicit HistoryFile(std::filesystem::path file) : m_file(std::move(file)) {}
    const std::filesystem::path& Path() const { return m_file; }

    // Adds the record's line at the end, creating the file when absent. A
    // last line left without its end by a crash is ended first, so that the
    // new line stands on its own. Waits at most `wait` for another writer.
    ScoreFileStatus Append(const GameRecord& record,
                           std::chrono::milliseconds wait = ScoreFile::DefaultLockWait) const;
    // Every good line of the file; an absent file is an empty history. The
    // file is read whole under a shared lock and never written.
    ScoreFileStatus Load(Contents* out,
                         std::chrono::milliseconds wait = ScoreFile::DefaultLockWait) const;
    // What a file of these bytes holds.
    static Contents Parse(std::string_view bytes);

    // Starts an empty history: the file is renamed, whole, to a backup
    // beside it named by `now` ("history-20261226-094114.txt", with "-2"…
    // when taken), never over an earlier one; *backup names it. No file: no
    // backup, and *backup is empty.
    ScoreFileStatus MoveAside(const RecordTime& now, std::filesystem::path* backup) const;

private:
    std::filesystem::path m_file;
};
