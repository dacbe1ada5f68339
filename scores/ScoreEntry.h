#pragma once

#include <cstdint>
#include <string>

// One row of the high-score table.
struct ScoreEntry {
    std::string Name; // UTF-8; at most 10 characters, each one Windows-1251 can hold
    std::int16_t Score = 0;
    friend bool operator==(const ScoreEntry&, const ScoreEntry&) = default;
};
