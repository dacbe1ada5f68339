#include "HistoryGames.h"

#include "Crc32.h"
#include "KnightTour.h"

#include <cstdio>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace HistoryGames {

GameState Decoded(std::string_view text) {
    auto d = GameState::Decode(text);
    EXPECT_TRUE(d.state) << text << ": " << GameState::Describe(d.error);
    return d.state.value_or(GameState());
}

GameState Tour(int w, int h) {
    const auto tour = FindKnightTour(w, h);
    EXPECT_TRUE(tour) << w << "x" << h;
    GameState g(w, h);
    for (const Cell& c : tour.value_or(std::vector<Cell>{}))
        g.Place(c);
    return g;
}

GameState Stuck(int w, int h, int steps) {
    // Depth first from each cell in turn, until a path ends with nowhere to
    // go at the wanted length.
    std::function<bool(GameState&)> search = [&](GameState& g) -> bool {
        if (g.IsOver())
            return g.Steps() == steps;
        if (g.Steps() >= steps)
            return false;
        const std::vector<Cell> moves(g.GetBoard().begin(), g.GetBoard().end());
        for (const Cell& c : moves) {
            GameState next = g;
            next.Place(c);
            if (search(next)) {
                g = next;
                return true;
            }
        }
        return false;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            GameState g(w, h);
            g.Place({x, y});
            if (search(g))
                return g;
        }
    ADD_FAILURE() << "no " << w << "x" << h << " game stuck after " << steps;
    return GameState(w, h);
}

GameState Left(int w, int h, int steps) {
    const auto tour = FindKnightTour(w, h);
    EXPECT_TRUE(tour && int(tour->size()) > steps);
    GameState g(w, h);
    for (int i = 0; i < steps; ++i)
        g.Place((*tour)[std::size_t(i)]);
    return g;
}

GameState Hinted(GameState game) {
    game.MarkHinted();
    return game;
}

GameState Undone(GameState game) {
    // Taken back before the end, made again: the same game, with the aid.
    std::vector<Cell> path = game.Placements();
    GameState g(game.Width(), game.Height());
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        g.Place(path[i]);
    g.Undo();
    g.Redo();
    g.Place(path.back());
    if (game.GetAids().hint)
        g.MarkHinted();
    return g;
}

GameRecord Record(const GameState& game, int seconds, int minute) {
    const auto r = GameRecord::Of(game, seconds, RecordTime{2026, 12, 26, 9, minute, 14, 60});
    EXPECT_TRUE(r) << game.Encode();
    return r.value_or(GameRecord{});
}

std::string Signed(const std::string& body) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", unsigned(Crc32(body)));
    return body + ' ' + crc;
}

} // namespace HistoryGames
