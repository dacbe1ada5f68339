#pragma once

#include "GameRecord.h"
#include "GameState.h"

#include <string>
#include <string_view>

// Games for the history's tests, each a real game played through GameState.
namespace HistoryGames {

// The game Encode wrote as text ("5x5 2 -- 0,0 1,2"); the test fails on
// a bad one.
GameState Decoded(std::string_view text);
// A full tour of a w x h board.
GameState Tour(int w, int h);
// A w x h game stuck after exactly `steps` placements.
GameState Stuck(int w, int h, int steps);
// The first `steps` placements of Tour(w, h), left running.
GameState Left(int w, int h, int steps);
// The same game with the aid: a hint marked after the first placement, or
// the last placement taken back and made again.
GameState Hinted(GameState game);
GameState Undone(GameState game);
// A record of the game at a fixed moment.
GameRecord Record(const GameState& game, int seconds, int minute = 0);
// body with its check: a line as the history writes it.
std::string Signed(const std::string& body);

} // namespace HistoryGames
