// The game as a value: its rules, undo and redo, its result, and its text.
#include "GameState.h"

#include "KnightTour.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The state as a board string, as RecordingView writes the screen: '.'
// free, 'x' left, 'K' the knight, '*' a cell it can go to.
std::string Draw(const GameState& g) {
    std::string s;
    for (int y = 0; y < g.Height(); ++y) {
        if (y)
            s += '/';
        for (int x = 0; x < g.Width(); ++x)
            s += ".xK*"[int(g.KindAt({x, y})) / 2];
    }
    return s;
}

GameState Played(int w, int h, std::initializer_list<Cell> cells) {
    GameState g(w, h);
    for (const Cell& c : cells) {
        EXPECT_TRUE(g.CanPlace(c)) << c.x << "," << c.y;
        g.Place(c);
    }
    return g;
}

TEST(GameState, PlacementsUndoAndRedo) {
    GameState g(4, 3);
    EXPECT_FALSE(g.Begun());
    EXPECT_EQ(Draw(g), "..../..../....");
    EXPECT_TRUE(g.CanPlace({3, 2})); // the first cell may be any cell
    g.Place({0, 0});
    EXPECT_EQ(Draw(g), "K.../..*./.*..");
    EXPECT_FALSE(g.CanPlace({1, 1}));
    EXPECT_FALSE(g.CanPlace({0, 0}));
    g.Place({2, 1});
    EXPECT_EQ(Draw(g), "x.../..K./*..."); // (0, 0) left, no way back to it
    EXPECT_TRUE(g.IsRunning());

    g.Undo();
    EXPECT_EQ(Draw(g), "K.../..*./.*..");
    EXPECT_TRUE(g.GetAids().undo);
    EXPECT_TRUE(g.CanRedo());
    g.Undo(); // the first placement: the knight leaves the board
    EXPECT_EQ(Draw(g), "..../..../....");
    EXPECT_TRUE(g.Begun());
    EXPECT_TRUE(g.IsRunning());
    EXPECT_FALSE(g.CanUndo());
    EXPECT_TRUE(g.CanPlace({1, 1})); // any cell starts again
    g.Redo();
    g.Redo();
    EXPECT_EQ(Draw(g), "x.../..K./*...");
    EXPECT_FALSE(g.CanRedo());

    g.Undo();
    g.Place({1, 2}); // a new road drops what could be redone
    EXPECT_FALSE(g.CanRedo());
    EXPECT_EQ(g.Placements(), (std::vector<Cell>{{0, 0}, {1, 2}}));
}

TEST(GameState, TheEndHasAResultAndNothingMoreCanBeDone) {
    GameState g = Played(3, 3, {{1, 1}}); // the centre reaches nothing
    EXPECT_TRUE(g.IsOver());
    EXPECT_FALSE(g.IsRunning());
    EXPECT_FALSE(g.CanUndo());
    EXPECT_FALSE(g.CanPlace({0, 0}));
    EXPECT_EQ(g.Result(7), (GameResult{3, 3, 1, 7, {}}));
    EXPECT_EQ(g.Result(7)->Score(), 11);
    EXPECT_FALSE(g.Result(7)->Tour());
    EXPECT_FALSE(Played(3, 3, {{0, 0}}).Result(0));

    const auto tour = FindKnightTour(5, 5).value();
    GameState t(5, 5);
    for (const Cell& c : tour)
        t.Place(c);
    t.MarkHinted();
    const GameResult r = t.Result(60).value();
    EXPECT_TRUE(r.Tour());
    EXPECT_EQ(r.aids, (Aids{true, false}));
    EXPECT_EQ(r.Score(), 517); // round(1000 / 60 x 25 + 100)
}

TEST(GameState, AHintBeforeTheFirstPlacementCountsForNothing) {
    GameState g(5, 5);
    g.MarkHinted();
    EXPECT_FALSE(g.GetAids().hint);
}

// Random games with undo and redo: the text read back is the same game,
// and so is every fact read from it.
TEST(GameStateText, EveryGameReadsBackAsItself) {
    std::mt19937 rng(20261226);
    for (int game = 0; game < 300; ++game) {
        const int w = 1 + int(rng() % 16), h = 1 + int(rng() % 16);
        GameState g(w, h);
        for (int action = int(rng() % 80); action > 0 && !g.IsOver(); --action) {
            const unsigned pick = rng() % 10;
            if (pick == 0 && g.CanUndo())
                g.Undo();
            else if (pick == 1 && g.CanRedo())
                g.Redo();
            else if (pick == 2)
                g.MarkHinted();
            else {
                std::vector<Cell> legal;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (g.CanPlace({x, y}))
                            legal.push_back({x, y});
                if (!legal.empty())
                    g.Place(legal[rng() % legal.size()]);
            }
        }
        const std::string text = g.Encode();
        const GameState::Decoded d = GameState::Decode(text);
        ASSERT_TRUE(d.state) << text << ": " << GameState::Describe(d.error);
        EXPECT_EQ(*d.state, g) << text;
        EXPECT_EQ(Draw(*d.state), Draw(g)) << text;
        EXPECT_EQ(d.state->CanRedo(), g.CanRedo()) << text;
        EXPECT_EQ(d.state->IsOver(), g.IsOver()) << text;
        EXPECT_EQ(d.state->Encode(), text);
    }
}

TEST(GameStateText, ReadsTheDocumentedLine) {
    const GameState::Decoded d = GameState::Decode("5x5 1 -u 0,0 1,2");
    ASSERT_TRUE(d.state);
    EXPECT_EQ(Draw(*d.state), "K..../..*../.*.../...../.....");
    EXPECT_TRUE(d.state->CanRedo());
    EXPECT_EQ(GameState(8, 6).Encode(), "8x6 0 --");
}

struct BadText {
    const char* name;
    const char* text;
    GameState::DecodeError error;
    std::size_t at = 0;
};

void PrintTo(const BadText& c, std::ostream* os) {
    *os << c.name;
}

class GameStateBadText : public testing::TestWithParam<BadText> {};

TEST_P(GameStateBadText, IsRefusedWithItsReason) {
    const BadText& c = GetParam();
    const GameState::Decoded d = GameState::Decode(c.text);
    EXPECT_FALSE(d.state);
    EXPECT_EQ(d.error, c.error) << GameState::Describe(d.error);
    EXPECT_EQ(d.at, c.at);
}

using E = GameState::DecodeError;
INSTANTIATE_TEST_SUITE_P(
    Cases, GameStateBadText,
    testing::Values(BadText{"Empty", "", E::Format}, BadText{"NoAids", "5x5 0", E::Format},
                    BadText{"BadAidLetter", "5x5 0 x- 0,0", E::Format},
                    BadText{"LeadingZero", "05x5 0 --", E::Format},
                    BadText{"Sign", "5x5 +1 -- 0,0", E::Format},
                    BadText{"TwoSpaces", "5x5 1 --  0,0", E::Format},
                    BadText{"TrailingSpace", "5x5 1 -- 0,0 ", E::Format},
                    BadText{"CutInACell", "5x5 1 -- 0,", E::Format},
                    BadText{"HugeNumber", "5x5 1 -- 99999,0", E::Format},
                    BadText{"NewLine", "5x5 1 -- 0,0\n", E::Format},
                    BadText{"ZeroWide", "0x5 0 --", E::Size},
                    BadText{"TooHigh", "8x17 0 --", E::Size},
                    BadText{"OffTheBoard", "5x5 2 -- 0,0 1,5", E::OffBoard, 2},
                    BadText{"ACellTwice", "5x5 3 -- 0,0 1,2 0,0", E::CellTwice, 3},
                    BadText{"NotAJump", "5x5 2 -- 0,0 1,1", E::NotAJump, 2},
                    BadText{"AfterTheEnd", "3x3 2 -- 1,1 0,0", E::AfterTheEnd, 2},
                    BadText{"MoreInEffectThanMade", "5x5 3 -- 0,0 1,2", E::Counts},
                    BadText{"TheEndTakenBack", "3x3 0 -u 1,1", E::Counts},
                    BadText{"TakenBackWithoutUndo", "5x5 1 -- 0,0 1,2", E::Aids},
                    BadText{"AHintWithNothingPlaced", "5x5 0 h- ", E::Format},
                    BadText{"AidsWithNothingPlaced", "5x5 0 h-", E::Aids}),
    [](const testing::TestParamInfo<BadText>& i) { return i.param.name; });

} // namespace
