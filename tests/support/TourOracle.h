#pragma once

#include "Board.h"

#include <optional>
#include <vector>

// Exhaustive search with no ordering, no proofs and no memory, for boards of
// up to 64 cells: a path from the knight's cell (from any free cell when none
// stands) over every free cell, or none when there is no such path. Cells
// are tried in the order x + y * w, the cell prefer first when it is one of
// them.
std::optional<std::vector<Cell>> OracleTour(const Board& board,
                                            std::optional<Cell> prefer = std::nullopt);
