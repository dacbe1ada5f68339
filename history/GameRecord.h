#pragma once

#include "GameResult.h"
#include "GameState.h"
#include "RecordTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One game of the history: when it was recorded, the game itself (board
// size, placements in order, how many in effect, aids) and how it went.
// Everything else (steps, score, tour or not) follows from these and is
// written too, so that a line reads on its own and is checked against them.
struct GameRecord {
    enum class Outcome {
        Tour,  // the knight covered the board
        Stuck, // the knight had nowhere to go short of a tour
        Left,  // the player started another game, or it was replaced
    };

    RecordTime when;
    GameState game;
    int seconds = 0; // from the first placement to the end or the leaving
    Outcome outcome = Outcome::Left;

    // A record of the game as it stands: over (tour or stuck) or left, when
    // at least one placement was made; none otherwise.
    static std::optional<GameRecord> Of(const GameState& game, int seconds, RecordTime when);

    int Width() const { return game.Width(); }
    int Height() const { return game.Height(); }
    int Steps() const { return game.Steps(); }
    Aids GetAids() const { return game.GetAids(); }
    bool Ended() const { return outcome != Outcome::Left; }
    // Ended games only.
    std::optional<GameResult> Result() const { return game.Result(seconds); }
    std::optional<std::int16_t> Score() const;

    // The line without its end: "1 WHEN OUTCOME SECONDS SCORE GAME CRC", the
    // outcome "tour", "stuck" or "left", the score "-" for a game left, GAME
    // as GameState::Encode writes it, CRC the CRC-32 of everything before its
    // space as eight lower-case hex digits.
    std::string Line() const;

    enum class ReadError {
        None,
        Checksum, // no check at the end, or one that does not match
        Format,   // not the fields a line has
        Version,  // written by a newer program
        Time,     // no valid date and time
        Game,     // the game does not decode
        Outcome,  // the outcome does not follow from the game
        Score,    // the score does not follow from the game and the seconds
    };
    struct Read;
    // Reads what Line wrote (a trailing '\r' aside), checked whole.
    static Read FromLine(std::string_view line);
    static const char* Describe(ReadError e);

    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

struct GameRecord::Read {
    std::optional<GameRecord> record;
    ReadError error = ReadError::None;
};
