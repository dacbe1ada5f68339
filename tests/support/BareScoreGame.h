#pragma once

#include "HighScores.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// A game that keeps to the bare score file format and nothing more: it
// takes no lock, trims every name it reads and writes every name
// left-aligned. Its end of a game reads the file, inserts the score above
// every equal row under "Аноним" and writes its table; naming the row sets
// the name in that table, kept since, and writes it whole.
class BareScoreGame {
public:
    explicit BareScoreGame(std::filesystem::path file) : m_file(std::move(file)) {}

    // The row the score went to, or none (then nothing is written).
    std::optional<int> Add(std::int16_t score);
    // Names the row Add answered, in the table Add read.
    void Name(const std::string& utf8);

    // Waits until a write now would give the file a stamp of its own:
    // some file systems keep a write's time only to a few milliseconds, and
    // a program whose write followed another's within one of them could not
    // be told apart by it. Between two games a player has always played.
    void WaitForTheClock() const;

private:
    void Write() const;

    std::filesystem::path m_file;
    HighScores::Table m_table{};
    int m_row = -1;
};
