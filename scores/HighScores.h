#pragma once

#include "ScoreEntry.h"
#include "ScoreFile.h"
#include "ScoreFileStatus.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The five best scores and their file: five 12-byte records, row 0 first,
// no header. A record is the name in Windows-1251, filled with spaces to
// 10 bytes, then the score as a little-endian int16. Every query reloads
// the table from the file, so the file is always the reference.
class HighScores {
public:
    static constexpr int Rows = 5;
    static constexpr std::size_t NameBytes = 10;
    static constexpr std::size_t RecordBytes = 12;
    static constexpr std::size_t FileBytes = Rows * RecordBytes;
    static const char* const DefaultName; // what a new row carries until named

    using Table = std::array<ScoreEntry, Rows>;
    static Table DefaultTable();

    explicit HighScores(std::filesystem::path file = "hs.dat");

    // Reads the table. An absent or empty file gets the default table
    // written to it. A file shorter than 60 bytes fills each missing row
    // from the default table, its score no higher than the row above. On a
    // read failure the table in memory is left as it was.
    ScoreFileStatus LoadScores();
    // Writes the table over the first 60 bytes; the file is never shortened.
    ScoreFileStatus SaveScores();
    // Replaces the table with the default one and saves it.
    ScoreFileStatus NewScores();

    // Reloads, then: does score reach at least one row? An unreadable file
    // is judged as the default table.
    bool IsHighScore(int score, ScoreFileStatus* status = nullptr);
    // The first row whose score is <= score, in the table as it stands.
    std::optional<int> FindRow(int score) const { return FindRow(m_scores, score); }
    static std::optional<int> FindRow(const Table& table, int score);
    // Rows row..3 move down one, the old row 4 is lost, and row takes
    // (DefaultName, score). 0 <= row < Rows.
    void InsertAt(int row, std::int16_t score);
    // Reloads, then FindRow and InsertAt. Nothing changes when the score
    // enters no row or the file cannot be read. The caller saves.
    std::optional<int> Insert(std::int16_t score, ScoreFileStatus* status = nullptr);

    // Stores the name as the file will hold it: characters Windows-1251
    // lacks become '?', cut to 10 characters, spaces kept. The caller saves.
    void SetName(int row, std::string_view utf8);

    // The two changes a game makes, each a read, a change and a write of
    // the file as it is now, under the file's lock, so that another game
    // storing its own score in between loses nothing. Afterwards the table
    // in memory is what the file holds (on a failed write: what it held).
    //
    // Inserts score under DefaultName: the row it went to, or none when it
    // enters no row (then nothing is written). The row's name bytes tell it
    // from the other anonymous rows of that score (see Anonymous).
    std::optional<int> RecordScore(std::int16_t score, ScoreFileStatus* status);
    // Names this game's own row: the row RecordScore wrote, which other
    // games' scores can only push down, found by its score and its name
    // bytes from `row` down. None when it is no longer in the table (then
    // nothing is written).
    std::optional<int> StoreName(int row, std::int16_t score, std::string_view utf8,
                                 ScoreFileStatus* status);

    // The 10 name bytes of an anonymous row: DefaultName behind `mark`
    // spaces (0..4), filled with spaces. Every mark reads as DefaultName.
    static std::string Anonymous(int mark);

    // How long each file operation waits for another game's lock.
    void SetLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }

    std::int32_t Total() const;
    const Table& Scores() const { return m_scores; }
    const std::filesystem::path& File() const { return m_file; }

    // The 60 bytes SaveScores writes for a table.
    static std::array<unsigned char, FileBytes> Encode(const Table& table);

private:
    // Under the exclusive lock: reads the table (the default one for an
    // empty file), lets change alter it, and writes it when change answers
    // true or the file was empty.
    ScoreFileStatus Update(const std::function<bool(Table&)>& change);

    std::filesystem::path m_file;
    Table m_scores;
    std::chrono::milliseconds m_lockWait = ScoreFile::DefaultLockWait;
    std::string m_recorded = Anonymous(0); // the name bytes RecordScore wrote
};
