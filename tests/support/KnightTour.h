#pragma once

#include "Board.h"

#include <optional>
#include <vector>

// A full knight's tour of a w x h board, found by Warnsdorff's rule with
// backtracking, trying start cells in turn; none where no tour exists
// (3 x 3, 3 x 5, 3 x 6, 4 x 4 and their mirrors).
std::optional<std::vector<Cell>> FindKnightTour(int w, int h);
