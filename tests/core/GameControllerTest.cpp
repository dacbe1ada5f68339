#include "GameController.h"

#include "Files.h"
#include "KnightTour.h"
#include "RecordingView.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class GameControllerTest : public testing::Test {
protected:
    GameControllerTest() : ctl(view, dir / "hs.dat") {}

    void Start(int w, int h) {
        ctl.FieldWidth = w;
        ctl.FieldHeight = h;
        ctl.NewGame();
        view.TakeCalls();
    }
    // A left-button release at the centre of the cell.
    void Click(int x, int y) {
        ctl.SurfaceMouseUp(1, BoardGeometry::CellCentre(x), BoardGeometry::CellCentre(y));
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            ctl.Tick();
    }
    // Five rows all holding the same score, so that what qualifies is known.
    void TableOf(int score) {
        std::string bytes;
        for (int i = 0; i < 5; ++i)
            bytes += Record("Tester", score);
        WriteBytes(dir / "hs.dat", bytes);
    }

    TempDir dir;
    RecordingView view;
    GameController ctl;
};

TEST_F(GameControllerTest, NewGameLaysOutThenPaintsColumnsOuterRowsInner) {
    ctl.FieldWidth = 3;
    ctl.FieldHeight = 2;
    ctl.NewGame();
    EXPECT_EQ(
        view.TakeCalls(),
        (Calls{"LayOut 3 2", "PaintCell 0 0 0", "PaintCell 0 1 1", "PaintCell 1 0 1",
               "PaintCell 1 1 0", "PaintCell 2 0 0", "PaintCell 2 1 1", "SetSurfaceEnabled 1",
               "SetTickRunning 0", "SetSettingsItemEnabled 1", "ShowSeconds 0", "ShowSteps 0"}));
    EXPECT_EQ(view.Screen(), ".../...");
    EXPECT_EQ(ctl.GetBoard().CurX, -1);
}

TEST_F(GameControllerTest, FirstClickStartsTheClockAndMayGoAnywhere) {
    Start(5, 5);
    Click(0, 0);
    EXPECT_EQ(view.TakeCalls(),
              (Calls{"SetTickRunning 1", "SetSettingsItemEnabled 0", "PaintCell 0 0 4",
                     "ShowSteps 1", "PaintCell 1 2 7", "PaintCell 2 1 7"}));
    EXPECT_EQ(view.Screen(), "K..../..*../.*.../...../.....");

    Start(5, 5);
    Click(4, 3);
    EXPECT_EQ(view.Screen(), "...../...*./..*../....K/..*..");
    EXPECT_EQ(ctl.Steps(), 1);
}

TEST_F(GameControllerTest, PlacementErasesHintsMarksOldCellPaintsPieceCountsThenHints) {
    Start(5, 5);
    Click(0, 0);
    view.TakeCalls();
    Click(2, 1);
    EXPECT_EQ(view.TakeCalls(),
              (Calls{"PaintCell 1 2 1", "PaintCell 2 1 1", "PaintCell 0 0 2", "PaintCell 2 1 5",
                     "ShowSteps 2", "PaintCell 0 2 6", "PaintCell 1 3 6", "PaintCell 3 3 6",
                     "PaintCell 4 0 6", "PaintCell 4 2 6"}));
    EXPECT_EQ(view.Screen(), "x...*/..K../*...*/.*.*./.....");
}

struct Refusal {
    const char* name;
    int button;
    double x, y; // pixels
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class RefusalTest : public GameControllerTest, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, ChangesNothing) {
    Start(5, 5);
    Click(2, 2);
    view.TakeCalls();
    const std::string before = view.Screen();
    const Refusal& r = GetParam();
    ctl.SurfaceMouseUp(r.button, r.x, r.y);
    EXPECT_EQ(view.TakeCalls(), Calls{});
    EXPECT_EQ(view.Screen(), before);
    EXPECT_EQ(ctl.Steps(), 1);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// (2, 2) holds the piece; (0, 1) is a jump from it, (3, 3) is not.
INSTANTIATE_TEST_SUITE_P(
    Clicks, RefusalTest,
    testing::Values(Refusal{"RightButtonOnAJump", 2, 16, 48},
                    Refusal{"MiddleButtonOnAJump", 4, 16, 48},
                    Refusal{"TwoButtonsAtOnce", 3, 16, 48}, Refusal{"VisitedCell", 1, 80, 80},
                    Refusal{"NotAJump", 1, 112, 112}, Refusal{"LeftOfTheBoard", 1, -0.6, 48},
                    Refusal{"AboveTheBoard", 1, 16, -3}, Refusal{"RightOfTheBoard", 1, 160, 48},
                    // 159.5 rounds to the even 160, one past the last pixel.
                    Refusal{"HalfPixelPastTheBottom", 1, 48, 159.5},
                    Refusal{"FarAway", 1, 1e300, -1e300}, Refusal{"NotANumber", 1, NaN, 48}),
    [](const testing::TestParamInfo<Refusal>& i) { return i.param.name; });

TEST_F(GameControllerTest, EdgePixelsRoundHalvesToEven) {
    Start(5, 5);
    ctl.SurfaceMouseUp(1, -0.5, 31.5); // rounds to (0, 32): cell (0, 1)
    EXPECT_EQ(view.Screen(), "..*../K..../..*../.*.../.....");
    ctl.SurfaceMouseUp(1, 64.5, 158.5); // rounds to (64, 158): cell (2, 4), not a jump
    ctl.SurfaceMouseUp(1, 63.5, 96.5);  // rounds to (64, 96): cell (2, 3), not a jump
    ctl.SurfaceMouseUp(1, 32.5, 95.5);  // rounds to (32, 96): cell (1, 3), a jump
    EXPECT_EQ(view.Screen(), "...../x.*../...*./.K.../...*.");
}

TEST_F(GameControllerTest, ClicksBeforeAnyGameAreIgnored) {
    Click(0, 0);
    ctl.Tick();
    EXPECT_EQ(view.TakeCalls(), Calls{"ShowSeconds 1"});
}

struct ScoreCase {
    const char* name;
    int steps, seconds, w, h;
    int expected;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoreTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, FollowsTheFormula) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(GameController::Score(c.steps, c.seconds, c.w, c.h), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreTest,
                         testing::Values(ScoreCase{"CentreOf3x3", 1, 0, 3, 3, 11},
                                         ScoreCase{"Stuck20On8x8", 20, 99, 8, 8, 31},
                                         ScoreCase{"HalfGoesDownToEven", 5, 7, 5, 8, 12},
                                         ScoreCase{"HalfGoesUpToEven", 15, 7, 5, 8, 38},
                                         ScoreCase{"Tour5x5In60s", 25, 60, 5, 5, 517},
                                         ScoreCase{"TourInNoTimeCountsAsOneSecond", 12, 0, 3, 4,
                                                   12100},
                                         ScoreCase{"HugeScoreIsClamped", 256, 1, 16, 16, 32767},
                                         ScoreCase{"DayLongTour", 256, 86400, 16, 16, 103}),
                         [](const testing::TestParamInfo<ScoreCase>& i) { return i.param.name; });

TEST_F(GameControllerTest, StuckWithAQualifyingScoreHandsItOver) {
    Start(3, 3);
    Click(1, 1);
    EXPECT_EQ(
        view.TakeCalls(),
        (Calls{"SetTickRunning 1", "SetSettingsItemEnabled 0", "PaintCell 1 1 4", "ShowSteps 1",
               "SetSurfaceEnabled 0", "SetTickRunning 0", "SetSettingsItemEnabled 1",
               "ShowInfo Некуда больше ходить :(\r\nНо Вы все-таки попали... на доску "
               "почёта.",
               "SetMainWindowEnabled 0", "RecordScore 11"}));
    EXPECT_FALSE(view.mainWindowEnabled); // the scores window enables it when it closes
}

TEST_F(GameControllerTest, StoreThatFailsEnablesTheMainWindowAgain) {
    view.recordResult = false;
    Start(3, 3);
    Click(1, 1);
    const Calls calls = view.TakeCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ((Calls(calls.end() - 3, calls.end())),
              (Calls{"SetMainWindowEnabled 0", "RecordScore 11", "SetMainWindowEnabled 1"}));
    EXPECT_TRUE(view.mainWindowEnabled);
}

TEST_F(GameControllerTest, StuckBelowTheTableSaysSoAndRecordsNothing) {
    TableOf(50);
    Start(3, 3);
    Click(1, 1);
    EXPECT_EQ(view.infos, std::vector<std::string>{
                              "Некуда больше ходить :(\r\nДа и на раздачу слонов опоздали..."});
    EXPECT_TRUE(view.recordedScores.empty());
    EXPECT_TRUE(view.mainWindowEnabled);
}

TEST_F(GameControllerTest, UnreadableFileIsJudgedAsTheDefaultTable) {
    std::filesystem::create_directory(dir / "hs.dat");
    Start(3, 3);
    Click(1, 1);
    EXPECT_EQ(view.recordedScores, std::vector<int>{11});
}

class TourTest : public GameControllerTest {
protected:
    void Play(const std::vector<Cell>& tour, int seconds) {
        Click(tour[0].x, tour[0].y);
        Ticks(seconds);
        for (std::size_t i = 1; i < tour.size(); ++i) {
            ASSERT_TRUE(view.infos.empty()) << "ended early at step " << i;
            Click(tour[i].x, tour[i].y);
            ASSERT_EQ(ctl.Steps(), static_cast<int>(i + 1));
        }
    }
};

TEST_F(TourTest, FullTourOf5x5In60SecondsScores517) {
    const auto tour = FindKnightTour(5, 5);
    ASSERT_TRUE(tour);
    Start(5, 5);
    Play(*tour, 60);
    EXPECT_EQ(view.infos, std::vector<std::string>{"Вы сделали это!"});
    EXPECT_EQ(view.recordedScores, std::vector<int>{517});
    std::string expected = "xxxxx/xxxxx/xxxxx/xxxxx/xxxxx";
    const Cell last = tour->back();
    expected[static_cast<std::size_t>(last.y * 6 + last.x)] = 'K';
    EXPECT_EQ(view.Screen(), expected);
    EXPECT_EQ(view.steps, 25);
    EXPECT_EQ(view.seconds, 60);
    EXPECT_FALSE(view.surfaceEnabled);
    EXPECT_FALSE(view.tickRunning);
    EXPECT_TRUE(view.settingsEnabled);
}

TEST_F(TourTest, FullTourTooSlowForTheTable) {
    TableOf(32767);
    const auto tour = FindKnightTour(3, 4);
    ASSERT_TRUE(tour);
    Start(3, 4);
    Play(*tour, 5);
    EXPECT_EQ(view.infos,
              std::vector<std::string>{"Вы сделали это!\r\n\r\n     ...но слишком медленно..."});
    EXPECT_TRUE(view.recordedScores.empty());
}

TEST_F(GameControllerTest, NewGameMidGameStartsAfresh) {
    Start(5, 5);
    Click(0, 0);
    Ticks(3);
    Click(2, 1);
    ctl.NewGame();
    EXPECT_EQ(view.Screen(), "...../...../...../...../.....");
    EXPECT_FALSE(view.tickRunning);
    EXPECT_TRUE(view.settingsEnabled);
    EXPECT_EQ(view.seconds, 0);
    EXPECT_EQ(view.steps, 0);
    // The counts themselves start again, not only what the counters show.
    EXPECT_EQ(ctl.Seconds(), 0);
    EXPECT_EQ(ctl.Steps(), 0);
    view.TakeCalls();
    Click(4, 4); // a first placement again, anywhere
    EXPECT_EQ(view.Screen(), "...../...../...*./..*../....K");
    EXPECT_TRUE(view.tickRunning);
    EXPECT_EQ(ctl.Steps(), 1);
    ctl.Tick();
    EXPECT_EQ(ctl.Seconds(), 1);
}

} // namespace

namespace {

// A game in which a hint was asked enters no table: its end says so, and
// the score file is not even read. The next game is judged as usual.
TEST_F(GameControllerTest, HintedGameEntersNoTableAndTheNextOneDoes) {
    Start(3, 3);
    Click(0, 0);
    ctl.HintAsked();
    for (auto [x, y] : {std::pair{1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}})
        Click(x, y);
    ASSERT_EQ(view.infos.size(), 1u);
    EXPECT_EQ(view.infos[0], "Некуда больше ходить :(\r\n(с подсказкой)");
    EXPECT_TRUE(view.recordedScores.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "hs.dat"));

    ctl.NewGame();
    EXPECT_FALSE(ctl.HintWasAsked());
    Click(1, 1); // stuck at once: 11, above the default table
    ASSERT_EQ(view.recordedScores.size(), 1u);
    EXPECT_EQ(view.recordedScores[0], 11);
    EXPECT_EQ(view.infos.back(), GameController::StuckQualifiesText);
}

TEST_F(GameControllerTest, HintedTourSaysSo) {
    const auto tour = FindKnightTour(3, 4).value();
    Start(3, 4);
    for (std::size_t i = 0; i < tour.size(); ++i) {
        if (i == 3)
            ctl.HintAsked();
        Click(tour[i].x, tour[i].y);
    }
    ASSERT_EQ(view.infos.size(), 1u);
    EXPECT_EQ(view.infos[0], "Вы сделали это!\r\n(с подсказкой)");
    EXPECT_TRUE(view.recordedScores.empty());
}

} // namespace
