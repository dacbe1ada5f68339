#include "Board.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct MovesCase {
    const char* name;
    int w, h;
    Cell from;
    std::vector<Cell> visited;
    std::vector<Cell> expected; // in list order
};

void PrintTo(const MovesCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildMovesTest : public testing::TestWithParam<MovesCase> {};

TEST_P(BuildMovesTest, ListsUnvisitedJumpsInOffsetOrder) {
    const MovesCase& c = GetParam();
    Board b;
    b.SetUp(c.w, c.h);
    for (const Cell& v : c.visited)
        b.MarkVisited(v.x, v.y);
    b.CurX = c.from.x;
    b.CurY = c.from.y;
    b.BuildMoves();
    EXPECT_EQ(std::vector<Cell>(b.begin(), b.end()), c.expected);
    EXPECT_EQ(b.HasMoves(), !c.expected.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BuildMovesTest,
    testing::Values(MovesCase{"CentreOf3x3ReachesNothing", 3, 3, {1, 1}, {}, {}},
                    MovesCase{"CornerOf3x3", 3, 3, {0, 0}, {}, {{1, 2}, {2, 1}}},
                    MovesCase{"AllEightFrom3_3On8x8",
                              8,
                              8,
                              {3, 3},
                              {},
                              {{1, 2}, {1, 4}, {2, 1}, {2, 5}, {4, 1}, {4, 5}, {5, 2}, {5, 4}}},
                    MovesCase{"VisitedCellsLeftOut",
                              8,
                              8,
                              {3, 3},
                              {{1, 2}, {5, 4}, {3, 3}},
                              {{1, 4}, {2, 1}, {2, 5}, {4, 1}, {4, 5}, {5, 2}}},
                    MovesCase{"FarCornerOfWideBoard", 16, 3, {15, 2}, {}, {{13, 1}, {14, 0}}},
                    MovesCase{"EdgesOfTallBoard", 3, 16, {2, 15}, {}, {{0, 14}, {1, 13}}},
                    MovesCase{"EverythingVisited", 3, 4, {1, 1}, {{0, 3}, {2, 3}}, {}}),
    [](const testing::TestParamInfo<MovesCase>& i) { return i.param.name; });

// Every size and every cell against the eight jumps written out: the list
// holds exactly the unvisited cells on the board, in the offset order.
TEST(BoardTest, MovesAreExactlyTheUnvisitedJumpsOnTheBoard) {
    constexpr Cell Jumps[] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                              {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    for (int w = 3; w <= 16; ++w) {
        for (int h = 3; h <= 16; ++h) {
            Board b;
            b.SetUp(w, h);
            std::vector<bool> visited(std::size_t(w * h));
            // Every third cell visited, so lists come out both full and gapped.
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < h; ++y)
                    if ((x * 7 + y * 3) % 3 == 0) {
                        b.MarkVisited(x, y);
                        visited[std::size_t(y * w + x)] = true;
                    }
            for (int x = 0; x < w; ++x) {
                for (int y = 0; y < h; ++y) {
                    b.CurX = x;
                    b.CurY = y;
                    b.BuildMoves();
                    std::vector<Cell> expected;
                    for (const Cell& d : Jumps) {
                        const int nx = x + d.x, ny = y + d.y;
                        if (nx >= 0 && nx < w && ny >= 0 && ny < h &&
                            !visited[std::size_t(ny * w + nx)])
                            expected.push_back({nx, ny});
                    }
                    ASSERT_EQ(std::vector<Cell>(b.begin(), b.end()), expected)
                        << w << "x" << h << " from " << x << "," << y;
                }
            }
        }
    }
}

TEST(BoardTest, IsJumpInEveryDirectionAndNothingElse) {
    Board b;
    b.SetUp(8, 8);
    b.CurX = 4;
    b.CurY = 4;
    for (Cell c : {Cell{2, 3}, Cell{6, 5}, Cell{3, 6}, Cell{5, 2}, Cell{2, 5}, Cell{6, 3},
                   Cell{3, 2}, Cell{5, 6}})
        EXPECT_TRUE(b.IsJump(c.x, c.y)) << c.x << "," << c.y;
    for (Cell c : {Cell{4, 4}, Cell{4, 6}, Cell{6, 6}, Cell{2, 2}, Cell{5, 5}, Cell{4, 5},
                   Cell{7, 4}, Cell{1, 3}})
        EXPECT_FALSE(b.IsJump(c.x, c.y)) << c.x << "," << c.y;
}

TEST(BoardTest, SetUpClearsEveryFlagAndParityDependsOnTheCellOnly) {
    Board b;
    b.SetUp(4, 3);
    // A row's end and the next row's start: cells that a grid indexed by
    // the height instead of the width would mix up.
    b.MarkVisited(3, 0);
    b.MarkVisited(0, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(b.IsVisited(x, y), (x == 3 && y == 0) || (x == 0 && y == 2)) << x << "," << y;
    b.SetUp(5, 5);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_FALSE(b.IsVisited(x, y));
    EXPECT_EQ(Board::Parity(0, 0), 0);
    EXPECT_EQ(Board::Parity(1, 0), 1);
    EXPECT_EQ(Board::Parity(7, 8), 1);
    EXPECT_EQ(Board::Parity(15, 15), 0);
}

} // namespace
