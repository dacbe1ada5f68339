#pragma once

#include "GameRecord.h"
#include "HistoryFile.h"
#include "RecordTime.h"
#include "ScoreFileStatus.h"

#include <filesystem>

// The player's history of games: "history.txt" in the per-user data folder
// (DataFolder). Every game is added once, when it is done with: at its end
// (a tour or stuck), or when it is left with a placement made ("Новая", a
// new board size). A game kept for a later start is added when it finally
// ends there, never when the window closes.
namespace GameHistory {

std::filesystem::path File();
HistoryFile Open();
// The local date and time now, with the clock's offset from UTC.
RecordTime Now();

// Adds the record at the end of the history, making the data folder when
// it is missing. Never shows anything: the statistics window tells of a
// failure (LastFailure).
ScoreFileStatus Append(const GameRecord& record);
// The game as it stands, `seconds` from its first placement, recorded now;
// nothing (and success) for a game with no placement.
ScoreFileStatus Append(const GameState& game, int seconds);
// The last failure to add a game in this run of the program; Ok if none.
const ScoreFileStatus& LastFailure();
// Forgets it: for tests that share one process.
void ClearFailure();

} // namespace GameHistory
