#pragma once

#include "GameRecord.h"

#include <optional>
#include <vector>

// The figures of one board size, worked out afresh from the history every
// time, never kept as running counts: so nothing counted can be counted
// twice, and a share can never pass 100 %.
//
// A game the player played alone (no hint told anything, no move taken
// back) and finished, tour or stuck, makes the main figures. Games with an
// aid and games left unfinished are counted apart and touch no other
// figure: they neither lengthen nor break a run of tours.
struct SizeStatistics {
    int width = 0;
    int height = 0;

    int games = 0; // finished alone
    int tours = 0; // of those, full tours
    std::optional<int> bestTourSeconds;
    std::optional<double> medianTourSeconds; // the middle one, or halfway between the two
    int bestCovered = 0;                     // the most cells covered in a game of `games`
    int currentRun = 0;                      // tours in a row, up to the latest game of `games`
    int longestRun = 0;

    int aidedGames = 0; // finished, with a hint or a move taken back
    int aidedTours = 0;
    int left = 0; // left unfinished, with or without aids

    int Cells() const { return width * height; }
    // Tours among `games`, per mille, rounded down: 100 % only when every
    // one was a tour. None without games.
    std::optional<int> TourShareTenths() const;
    // bestCovered of the board, per mille, rounded down likewise.
    std::optional<int> BestCoveredTenths() const;

    friend bool operator==(const SizeStatistics&, const SizeStatistics&) = default;
};

// One entry per board size in the history: the w x h one first (when it was
// played), then the others by width and height.
std::vector<SizeStatistics> ComputeStatistics(const std::vector<GameRecord>& history, int w, int h);
