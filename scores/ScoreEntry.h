#pragma once

#include <cstdint>
#include <string>

// One row of the high-score table.
struct ScoreEntry {
    std::string Name; // UTF-8; at most 10 characters, each one Windows-1251 can hold
    std::int16_t Score = 0;
    // The row's 10 name bytes as the file held them, written back as they
    // were while Name is what they read as; empty for a row made here.
    std::string Stored = {};

    friend bool operator==(const ScoreEntry& a, const ScoreEntry& b) {
        return a.Name == b.Name && a.Score == b.Score;
    }
};
