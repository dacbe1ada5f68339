// Random games against a model of the screen: after every action the
// pictures the controller has painted must be exactly what its state says.
#include "GameController.h"

#include "RecordingView.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// What every cell must show for the board's state.
::testing::AssertionResult ScreenMatches(const RecordingView& view, const GameController& ctl,
                                         bool over) {
    const Board& b = ctl.GetBoard();
    int visited = 0;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const int shown = view.pictures[std::size_t(x + y * b.Width())];
            CellKind kind = CellKind::Plain;
            if (b.CurX >= 0 && x == b.CurX && y == b.CurY)
                kind = CellKind::Piece;
            else if (b.IsVisited(x, y))
                kind = CellKind::Visited;
            else if (b.CurX >= 0 && !over && b.IsJump(x, y))
                kind = CellKind::Hint;
            visited += b.IsVisited(x, y);
            if (shown != PictureOf(kind, Board::Parity(x, y)).Index())
                return ::testing::AssertionFailure()
                       << "cell " << x << "," << y << " shows " << shown << ", expected "
                       << PictureOf(kind, Board::Parity(x, y)).Index() << "\n"
                       << view.Screen();
        }
    }
    if (visited != ctl.Steps())
        return ::testing::AssertionFailure()
               << "Steps " << ctl.Steps() << " but " << visited << " visited";
    if (view.steps != ctl.Steps() || view.seconds != std::min(ctl.Seconds(), 999))
        return ::testing::AssertionFailure() << "counters " << view.seconds << "/" << view.steps;
    return ::testing::AssertionSuccess();
}

TEST(RandomPlay, ScreenAlwaysShowsTheState) {
    // Fixed, so that a failure reproduces; VT_RANDOM_SEED picks another.
    const char* env = std::getenv("VT_RANDOM_SEED");
    const unsigned seed = env ? unsigned(std::strtoul(env, nullptr, 10)) : 20261224u;
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 " (rerun with VT_RANDOM_SEED=" + std::to_string(seed) + ")");
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    TempDir dir;
    RecordingView view;
    view.logCalls = false;
    GameController ctl(view, dir / "hs.dat");
    long clicks = 0;
    int games = 0;
    while (games < 3000) {
        ctl.FieldWidth = pick(3, 16);
        ctl.FieldHeight = pick(3, 16);
        ctl.NewGame();
        ++games;
        ASSERT_TRUE(ScreenMatches(view, ctl, false)) << "after NewGame";
        bool over = false;
        for (int action = 0; action < 400 && !over; ++action) {
            const Board& b = ctl.GetBoard();
            const int prevX = b.CurX, prevY = b.CurY, prevSteps = ctl.Steps();
            const int r = pick(0, 99);
            if (r < 3) {
                ctl.Tick();
            } else if (r < 4) {
                break; // a new game in the middle of this one
            } else {
                double x, y;
                if (r < 60 && b.CurX >= 0 && b.HasMoves()) { // a hint, mostly
                    const Cell c = *(b.begin() + pick(0, b.MoveCount() - 1));
                    x = 32.0 * c.x + pick(0, 31);
                    y = 32.0 * c.y + pick(0, 31);
                } else if (r < 95) { // anywhere, sometimes just off the board
                    x = pick(-40, 32 * b.Width() + 40) + pick(0, 99) / 100.0;
                    y = pick(-40, 32 * b.Height() + 40) + pick(0, 99) / 100.0;
                } else {
                    x = 32.0 * pick(0, b.Width() - 1) + 16;
                    y = 32.0 * pick(0, b.Height() - 1) + 16;
                }
                const int button = pick(0, 9) == 0 ? (pick(0, 1) ? 2 : 4) : 1;
                ctl.SurfaceMouseUp(button, x, y);
                ++clicks;
                over = !view.surfaceEnabled;
                if (ctl.Steps() != prevSteps) {
                    ASSERT_EQ(ctl.Steps(), prevSteps + 1);
                    ASSERT_EQ(button, 1);
                    if (prevX >= 0) {
                        const int dx = std::abs(b.CurX - prevX), dy = std::abs(b.CurY - prevY);
                        ASSERT_TRUE((dx == 1 && dy == 2) || (dx == 2 && dy == 1))
                            << "placement that is not a jump";
                    }
                }
            }
            ASSERT_TRUE(ScreenMatches(view, ctl, over)) << "game " << games << ", click " << clicks;
        }
    }
    std::printf("[ random play ] %d games, %ld clicks, seed %u\n", games, clicks, seed);
}

} // namespace
