#pragma once

#include <cstdint>

// What helped the player in a game. Either keeps the game out of the
// champions table.
struct Aids {
    bool hint = false; // a hint told something: a cell to go to, or that no tour is left
    bool undo = false; // a placement was taken back
    bool Any() const { return hint || undo; }
    friend bool operator==(const Aids&, const Aids&) = default;
};

// A game that is over: the knight stood with nowhere to go, after a full
// tour or stuck short of one.
struct GameResult {
    int width = 0;
    int height = 0;
    int steps = 0;   // placements in effect at the end, the cells covered
    int seconds = 0; // counted from the first placement
    Aids aids;

    bool Tour() const { return double(steps) >= double(width) * double(height); }
    // Stuck: the share of the board covered, in per cent. A tour: by speed,
    // 1000 / seconds x cells + 100, a tour within its first second counting
    // as one second. Both rounded half to even, clamped to 16 bits.
    std::int16_t Score() const;
    friend bool operator==(const GameResult&, const GameResult&) = default;
};
