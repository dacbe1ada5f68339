#pragma once

#include "GameRecord.h"

#include <string>
#include <vector>

// The history as a spreadsheet reads it: UTF-8 (with the byte-order mark
// that tells spreadsheet programs so), comma-separated, lines ended by
// CR LF, a header row, then one row per game in the history's order. The
// placements in effect are chess names ("A8 B6 …": files from the left,
// ranks from the bottom), as a screen reader says them on the board.
namespace HistoryCsv {

std::string Text(const std::vector<GameRecord>& history);
// The chess name of cell (x, y) on a board of the given height.
std::string CellName(Cell c, int height);

} // namespace HistoryCsv
