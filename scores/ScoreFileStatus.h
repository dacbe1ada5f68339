#pragma once

#include <string>

// The outcome of an operation on the high-score file. On failure, reason
// holds the system's own words; the caller decides what the player sees.
struct ScoreFileStatus {
    enum class Kind { Ok, ReadFailed, WriteFailed };
    Kind kind = Kind::Ok;
    std::string reason; // the system's words for error
    int error = 0;      // the errno value

    bool Ok() const { return kind == Kind::Ok; }
    static ScoreFileStatus Success() { return {}; }
};
