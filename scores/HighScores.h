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
#include <memory>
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
    // Every write of the file, this one and a game's two changes below
    // (Insert's and SetName's changes, made on the table as read under the
    // lock), goes through one path: Update.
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
    // From RecordScore to StoreName the game holds the naming lock beside
    // the file (NamingLockFile), so that no other game of this program
    // changes the table while its player types the name. A game that
    // finishes meanwhile stores nothing: RecordScore sets *waiting and the
    // game asks again later. The lock is the system's on an open file, so a
    // game that crashes or quits lets go of it.
    //
    // Inserts score under DefaultName: the row it went to, or none when it
    // enters no row or another game's player is naming a row (*waiting);
    // then nothing is written.
    std::optional<int> RecordScore(std::int16_t score, ScoreFileStatus* status,
                                   bool* waiting = nullptr);
    // Names the row RecordScore wrote and lets the naming lock go. The
    // row is where it went unless the file was written since (its stamp
    // moved on), which only a program that knows nothing of the naming lock
    // does (one that keeps to the bare file format). Then the row is looked
    // for among the changes such a program makes: rows inserted, each above
    // every row of its score with the last row lost, and those rows named.
    // Of the ways such programs can have made the table, those with the
    // fewest scores stored count. None when the row is no longer in the
    // table; then nothing is written.
    std::optional<int> StoreName(std::string_view utf8, ScoreFileStatus* status);
    // The file beside the score file whose lock a game holds while its
    // player names its row.
    std::filesystem::path NamingLockFile() const;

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
    // From RecordScore to StoreName: the naming lock, the table as this
    // game wrote it and the row its score took there.
    std::unique_ptr<ScoreFile> m_naming;
    Table m_written;
    int m_writtenRow = -1;
    std::int64_t m_writtenStamp = 0;
    std::int64_t m_stamp = 0; // the file's stamp as the last Update left it
};
