#include "GameController.h"

#include "Files.h"
#include "KnightTour.h"
#include "RecordingView.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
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
    MoveResult result;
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
    EXPECT_EQ(ctl.SurfaceMouseUp(r.button, r.x, r.y), r.result);
    EXPECT_EQ(view.TakeCalls(), Calls{});
    EXPECT_EQ(view.Screen(), before);
    EXPECT_EQ(ctl.Steps(), 1);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// (2, 2) holds the piece; (0, 1) is a jump from it, (3, 3) is not.
INSTANTIATE_TEST_SUITE_P(
    Clicks, RefusalTest,
    testing::Values(Refusal{"RightButtonOnAJump", 2, 16, 48, MoveResult::Ignored},
                    Refusal{"MiddleButtonOnAJump", 4, 16, 48, MoveResult::Ignored},
                    Refusal{"TwoButtonsAtOnce", 3, 16, 48, MoveResult::Ignored},
                    Refusal{"VisitedCell", 1, 80, 80, MoveResult::Refused},
                    Refusal{"NotAJump", 1, 112, 112, MoveResult::Refused},
                    Refusal{"LeftOfTheBoard", 1, -0.6, 48, MoveResult::Ignored},
                    Refusal{"AboveTheBoard", 1, 16, -3, MoveResult::Ignored},
                    Refusal{"RightOfTheBoard", 1, 160, 48, MoveResult::Ignored},
                    // 159.5 rounds to the even 160, one past the last pixel.
                    Refusal{"HalfPixelPastTheBottom", 1, 48, 159.5, MoveResult::Ignored},
                    Refusal{"FarAway", 1, 1e300, -1e300, MoveResult::Ignored},
                    Refusal{"NotANumber", 1, NaN, 48, MoveResult::Ignored}),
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

// A game in which a hint was shown enters no table: its end says so, and
// the score file is not even read. The next game is judged as usual.
TEST_F(GameControllerTest, HintedGameEntersNoTableAndTheNextOneDoes) {
    Start(3, 3);
    Click(0, 0);
    ctl.HintShown();
    for (auto [x, y] : {std::pair{1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}})
        Click(x, y);
    ASSERT_EQ(view.infos.size(), 1u);
    EXPECT_EQ(view.infos[0], "Некуда больше ходить :(\r\n(с подсказкой)");
    EXPECT_TRUE(view.recordedScores.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "hs.dat"));

    ctl.NewGame();
    EXPECT_FALSE(ctl.HintWasShown());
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
            ctl.HintShown();
        Click(tour[i].x, tour[i].y);
    }
    ASSERT_EQ(view.infos.size(), 1u);
    EXPECT_EQ(view.infos[0], "Вы сделали это!\r\n(с подсказкой)");
    EXPECT_TRUE(view.recordedScores.empty());
}

} // namespace

namespace {

// What a release did, as the view hears it, beyond the refusals above: a
// placement, the one that ends the game, and releases before any game and
// after the end.
TEST_F(GameControllerTest, ReleaseSaysWhatItDid) {
    EXPECT_EQ(ctl.SurfaceMouseUp(1, 16, 16), MoveResult::Ignored); // no game yet
    Start(3, 3);
    EXPECT_EQ(ctl.SurfaceMouseUp(1, 16, 16), MoveResult::Placed);
    EXPECT_EQ(ctl.SurfaceMouseUp(1, 48, 48), MoveResult::Refused); // the centre, no jump
    ctl.NewGame();
    EXPECT_EQ(ctl.SurfaceMouseUp(1, 48, 48), MoveResult::Ended); // stuck at once
    view.TakeCalls();
    EXPECT_EQ(ctl.SurfaceMouseUp(1, 16, 16), MoveResult::Ignored); // the game is over
    EXPECT_EQ(view.TakeCalls(), Calls{});
}

// A game as a compact string: "xy" a left click on the centre of column x,
// row y; 'u' undo; 'r' redo. "00 21 u r" clicks (0, 0), then (2, 1), takes
// the second back and puts it back.
void PlaySequence(GameController& ctl, const std::string& moves) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const char c = moves[i];
        if (c == 'u') {
            ctl.Undo();
        } else if (c == 'r') {
            ctl.Redo();
        } else if (c >= '0' && c <= '9') {
            const int x = c - '0', y = moves.at(++i) - '0';
            ctl.SurfaceMouseUp(1, BoardGeometry::CellCentre(x), BoardGeometry::CellCentre(y));
        }
    }
}

struct UndoCase {
    const char* name;
    const char* moves;      // with undo and redo
    const char* placements; // the same position by placements alone
    bool canUndo, canRedo;  // afterwards
};

void PrintTo(const UndoCase& c, std::ostream* os) {
    *os << c.name;
}

class UndoSequenceTest : public GameControllerTest, public testing::WithParamInterface<UndoCase> {};

// Undo and redo lead to exactly the screen, counters and board of the same
// position reached by placements alone; only the clock, once started, runs
// on.
TEST_P(UndoSequenceTest, EndsWhereThePlacementsAloneEnd) {
    const UndoCase& c = GetParam();
    Start(5, 5);
    PlaySequence(ctl, c.moves);

    TempDir otherDir;
    RecordingView alone;
    GameController reference(alone, otherDir / "hs.dat");
    reference.FieldWidth = reference.FieldHeight = 5;
    reference.NewGame();
    PlaySequence(reference, c.placements);

    EXPECT_EQ(view.Screen(), alone.Screen());
    EXPECT_EQ(view.steps, alone.steps);
    EXPECT_EQ(ctl.Steps(), reference.Steps());
    const Board& b = ctl.GetBoard();
    const Board& r = reference.GetBoard();
    EXPECT_EQ(b.CurX, r.CurX);
    if (r.CurX >= 0) {
        EXPECT_EQ(b.CurY, r.CurY);
    }
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(b.IsVisited(x, y), r.IsVisited(x, y)) << x << "," << y;
    EXPECT_EQ(std::vector<Cell>(b.begin(), b.end()), std::vector<Cell>(r.begin(), r.end()));
    EXPECT_EQ(ctl.CanUndo(), c.canUndo);
    EXPECT_EQ(ctl.CanRedo(), c.canRedo);
    EXPECT_TRUE(view.surfaceEnabled);
    // Begun is begun: the clock runs and the settings stay locked.
    EXPECT_TRUE(view.tickRunning);
    EXPECT_FALSE(view.settingsEnabled);
}

// On 5 x 5 from (0, 0): (2, 1) and (1, 2) are jumps, then (4, 0) from (2, 1),
// (3, 3) from (1, 2); (3, 3) is no jump from (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoSequenceTest,
    testing::Values(
        UndoCase{"UndoOne", "00 21 u", "00", true, true},
        UndoCase{"UndoTwo", "00 21 40 u u", "00", true, true},
        // The board as after a new game: any cell may start again.
        UndoCase{"UndoTheFirst", "00 u", "", false, true},
        UndoCase{"UndoAllThenStartElsewhere", "00 21 u u 44", "44", true, false},
        UndoCase{"UndoRedo", "00 21 40 u r", "00 21 40", true, false},
        UndoCase{"UndoTwoRedoTwo", "00 21 40 u u r r", "00 21 40", true, false},
        UndoCase{"UndoTwoRedoOne", "00 21 40 u u r", "00 21", true, true},
        UndoCase{"RedoTheFirst", "00 u r", "00", true, false},
        UndoCase{"RedoTheFirstThenTheRest", "00 21 u u r r", "00 21", true, false},
        UndoCase{"ANewPlacementClearsTheRedo", "00 21 40 u 02 r", "00 21 02", true, false},
        UndoCase{"AnotherFirstCellClearsTheRedo", "00 21 u u 44 r", "44", true, false},
        UndoCase{"ARefusedClickKeepsTheRedo", "00 21 u 33 r", "00 21", true, false},
        UndoCase{"RedoBeyondTheLastDoesNothing", "00 21 u r r r", "00 21", true, false},
        UndoCase{"UndoBeyondTheFirstDoesNothing", "00 21 u u u u", "", false, true},
        // The cell taken back is free for another road.
        UndoCase{"TheFreedCellTakesAnotherRoad", "00 12 33 u 21 u 12 33", "00 12 33", true, false}),
    [](const testing::TestParamInfo<UndoCase>& i) { return i.param.name; });

// Undo repaints in the order of a placement: old hints plain, the cell
// left, the piece, the steps, the new hints in list order. Redo is exactly
// the placement it puts back.
TEST_F(GameControllerTest, UndoAndRedoRepaintInThePlacementsOrder) {
    Start(5, 5);
    Click(0, 0);
    Click(2, 1);
    view.TakeCalls();
    ctl.Undo();
    EXPECT_EQ(view.TakeCalls(),
              (Calls{"PaintCell 0 2 0", "PaintCell 1 3 0", "PaintCell 3 3 0", "PaintCell 4 0 0",
                     "PaintCell 4 2 0", "PaintCell 2 1 1", "PaintCell 0 0 4", "ShowSteps 1",
                     "PaintCell 1 2 7", "PaintCell 2 1 7"}));
    EXPECT_EQ(view.TakeCalls(), Calls{});
    ctl.Redo();
    EXPECT_EQ(view.TakeCalls(),
              (Calls{"PaintCell 1 2 1", "PaintCell 2 1 1", "PaintCell 0 0 2", "PaintCell 2 1 5",
                     "ShowSteps 2", "PaintCell 0 2 6", "PaintCell 1 3 6", "PaintCell 3 3 6",
                     "PaintCell 4 0 6", "PaintCell 4 2 6"}));
}

// Taking back the first placement leaves the clock running, with its
// seconds; putting it back does not start the clock again.
TEST_F(GameControllerTest, UndoOfTheFirstPlacementKeepsTheClock) {
    Start(5, 5);
    Click(0, 0);
    Ticks(3);
    view.TakeCalls();
    ctl.Undo();
    EXPECT_EQ(view.TakeCalls(),
              (Calls{"PaintCell 1 2 1", "PaintCell 2 1 1", "PaintCell 0 0 0", "ShowSteps 0"}));
    EXPECT_EQ(view.Screen(), "...../...../...../...../.....");
    EXPECT_EQ(ctl.GetBoard().CurX, -1);
    ctl.Tick();
    EXPECT_EQ(view.seconds, 4);
    view.TakeCalls();
    ctl.Redo();
    EXPECT_EQ(view.TakeCalls(),
              (Calls{"PaintCell 0 0 4", "ShowSteps 1", "PaintCell 1 2 7", "PaintCell 2 1 7"}));
    ctl.Undo();
    view.TakeCalls();
    Click(3, 3); // a new first placement: still no tick call
    EXPECT_EQ(view.TakeCalls(), (Calls{"PaintCell 3 3 4", "ShowSteps 1", "PaintCell 1 2 7",
                                       "PaintCell 1 4 7", "PaintCell 2 1 7", "PaintCell 4 1 7"}));
    EXPECT_EQ(ctl.Seconds(), 4);
}

TEST_F(GameControllerTest, NothingToTakeBackBeforeTheFirstPlacementOrAfterTheEnd) {
    ctl.Undo(); // no game at all
    ctl.Redo();
    EXPECT_EQ(view.TakeCalls(), Calls{});
    Start(3, 3);
    EXPECT_FALSE(ctl.CanUndo());
    ctl.Undo();
    ctl.Redo();
    EXPECT_EQ(view.TakeCalls(), Calls{});
    EXPECT_FALSE(view.tickRunning);
    // Stuck after taking a move back and putting it back: the end stays.
    PlaySequence(ctl, "00 12 u r 20 01 22 10 02 21");
    ASSERT_EQ(view.infos.size(), 1u);
    EXPECT_FALSE(ctl.CanUndo());
    EXPECT_FALSE(ctl.CanRedo());
    view.TakeCalls();
    ctl.Undo();
    ctl.Redo();
    EXPECT_EQ(view.TakeCalls(), Calls{});
}

// A new game starts with nothing to take back or bring back, and plays for
// the table again.
TEST_F(GameControllerTest, ANewGameForgetsTheHistory) {
    Start(5, 5);
    PlaySequence(ctl, "00 21 40 u u");
    EXPECT_TRUE(ctl.MovesTakenBack());
    ctl.NewGame();
    EXPECT_FALSE(ctl.CanUndo());
    EXPECT_FALSE(ctl.CanRedo());
    EXPECT_FALSE(ctl.MovesTakenBack());
    view.TakeCalls();
    ctl.Redo();
    EXPECT_EQ(view.TakeCalls(), Calls{});
}

struct AidCase {
    const char* name;
    bool tour; // a full tour of 3 x 4, else stuck on 3 x 3
    bool hinted;
    bool undone;
    const char* text;
};

void PrintTo(const AidCase& c, std::ostream* os) {
    *os << c.name;
}

class AidTest : public GameControllerTest, public testing::WithParamInterface<AidCase> {};

// A helped game's end box shows its case's first line and why it enters no
// table; the score file is neither read nor written.
TEST_P(AidTest, EndSaysHowTheGameWasHelped) {
    const AidCase& c = GetParam();
    std::vector<Cell> road =
        c.tour ? FindKnightTour(3, 4).value()
               : std::vector<Cell>{{0, 0}, {1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}};
    Start(3, c.tour ? 4 : 3);
    for (std::size_t i = 0; i < road.size(); ++i) {
        Click(road[i].x, road[i].y);
        if (i == 2 && c.hinted)
            ctl.HintShown();
        if (i == 3 && c.undone) {
            ctl.Undo();
            ctl.Redo();
        }
    }
    ASSERT_EQ(view.infos.size(), 1u);
    EXPECT_EQ(view.infos[0], c.text);
    EXPECT_TRUE(view.recordedScores.empty());
    EXPECT_TRUE(view.mainWindowEnabled);
    EXPECT_FALSE(std::filesystem::exists(dir / "hs.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, AidTest,
    testing::Values(
        AidCase{"StuckWithUndo", false, false, true,
                "Некуда больше ходить :(\r\n(с отменой ходов)"},
        AidCase{"StuckWithHintAndUndo", false, true, true,
                "Некуда больше ходить :(\r\n(с подсказкой и отменой ходов)"},
        AidCase{"StuckWithHint", false, true, false, "Некуда больше ходить :(\r\n(с подсказкой)"},
        AidCase{"TourWithUndo", true, false, true, "Вы сделали это!\r\n(с отменой ходов)"},
        AidCase{"TourWithHintAndUndo", true, true, true,
                "Вы сделали это!\r\n(с подсказкой и отменой ходов)"}),
    [](const testing::TestParamInfo<AidCase>& i) { return i.param.name; });

// A 5 x 5 tour in 60 seconds scores 517, which beats the default table; with
// a move taken back and put back it stores nothing, and the next game plays
// for the table again.
TEST_F(TourTest, QualifyingTourWithAnUndoStoresNothing) {
    const auto tour = FindKnightTour(5, 5).value();
    Start(5, 5);
    Click(tour[0].x, tour[0].y);
    Ticks(60);
    for (std::size_t i = 1; i < tour.size(); ++i) {
        Click(tour[i].x, tour[i].y);
        if (i == 10) {
            ctl.Undo();
            ctl.Redo();
        }
    }
    ASSERT_EQ(view.steps, 25);
    EXPECT_EQ(view.infos, std::vector<std::string>{"Вы сделали это!\r\n(с отменой ходов)"});
    EXPECT_TRUE(view.recordedScores.empty());
    for (const std::string& call : view.calls)
        EXPECT_EQ(call.rfind("SetMainWindowEnabled", 0), std::string::npos) << call;
    EXPECT_FALSE(std::filesystem::exists(dir / "hs.dat"));

    view.infos.clear();
    Start(5, 5);
    Play(tour, 60);
    EXPECT_EQ(view.recordedScores, std::vector<int>{517});
}

// Random games of clicks, undos and redos on every size: after each action
// the screen, the counters and the board are those of the same road played
// by placements alone, and the seconds never go back.
TEST(UndoRandomPlay, AlwaysThePositionOfThePlacementsAlone) {
    std::mt19937 rng(20261224u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TempDir dir;
    RecordingView view;
    view.logCalls = false;
    GameController ctl(view, dir / "hs.dat");
    for (int game = 0; game < 300; ++game) {
        ctl.FieldWidth = pick(3, 10);
        ctl.FieldHeight = pick(3, 10);
        ctl.NewGame();
        std::vector<Cell> road, undone; // the model: in effect, and to redo (last first)
        int seconds = 0;
        for (int action = 0; action < 200 && view.infos.empty(); ++action) {
            const Board& b = ctl.GetBoard();
            const int r = pick(0, 99);
            if (r < 20) {
                ctl.Undo();
                if (!road.empty()) {
                    undone.push_back(road.back());
                    road.pop_back();
                }
            } else if (r < 35) {
                ctl.Redo();
                if (!undone.empty()) {
                    road.push_back(undone.back());
                    undone.pop_back();
                }
            } else if (r < 40) {
                ctl.Tick();
                ++seconds;
            } else {
                Cell c{pick(0, b.Width() - 1), pick(0, b.Height() - 1)};
                if (b.CurX >= 0 && b.HasMoves() && r < 85)
                    c = *(b.begin() + pick(0, b.MoveCount() - 1));
                const MoveResult result = ctl.SurfaceMouseUp(1, BoardGeometry::CellCentre(c.x),
                                                             BoardGeometry::CellCentre(c.y));
                if (result == MoveResult::Placed || result == MoveResult::Ended) {
                    road.push_back(c);
                    undone.clear();
                }
            }
            RecordingView alone;
            alone.logCalls = false;
            GameController reference(alone, dir / "unused.dat");
            reference.FieldWidth = ctl.FieldWidth;
            reference.FieldHeight = ctl.FieldHeight;
            reference.NewGame();
            for (const Cell& c : road)
                reference.SurfaceMouseUp(1, BoardGeometry::CellCentre(c.x),
                                         BoardGeometry::CellCentre(c.y));
            ASSERT_EQ(view.Screen(), alone.Screen()) << "game " << game << ", action " << action;
            ASSERT_EQ(view.steps, alone.steps);
            ASSERT_EQ(ctl.Steps(), int(road.size()));
            ASSERT_EQ(ctl.CanRedo(), !undone.empty() && view.infos.empty());
            ASSERT_EQ(view.seconds, seconds);
        }
        view.infos.clear();
    }
}

} // namespace

namespace {

// A game kept from an earlier run: 4 x 3, the knight on (2, 1) after
// (0, 0), and a placement on (0, 2) taken back.
GameState KeptGameState() {
    GameState g(4, 3);
    g.Place({0, 0});
    g.Place({2, 1});
    g.Place({0, 2});
    g.Undo();
    return g;
}

TEST_F(GameControllerTest, RestoreShowsTheKeptGameAtItsOwnSize) {
    Start(5, 5);
    ctl.Restore(KeptGameState(), 1234);
    EXPECT_EQ(view.TakeCalls(),
              (Calls{"LayOut 4 3", "PaintCell 0 0 2", "PaintCell 0 1 1", "PaintCell 0 2 6",
                     "PaintCell 1 0 1", "PaintCell 1 1 0", "PaintCell 1 2 1", "PaintCell 2 0 0",
                     "PaintCell 2 1 5", "PaintCell 2 2 0", "PaintCell 3 0 1", "PaintCell 3 1 0",
                     "PaintCell 3 2 1", "SetSurfaceEnabled 1", "SetTickRunning 1",
                     "SetSettingsItemEnabled 0", "ShowSeconds 999", "ShowSteps 2"}));
    EXPECT_EQ(view.Screen(), "x.../..K./*...");
    EXPECT_EQ(ctl.Seconds(), 1234);
    EXPECT_TRUE(ctl.CanRedo());
    EXPECT_TRUE(ctl.MovesTakenBack());
    // The settings' size stays for the next new game.
    EXPECT_EQ(ctl.FieldWidth, 5);
    EXPECT_EQ(ctl.FieldHeight, 5);
}

TEST_F(GameControllerTest, ARestoredGameGoesOnAsBefore) {
    ctl.Restore(KeptGameState(), 7);
    view.TakeCalls();
    const unsigned revision = ctl.Revision();
    ctl.Tick();
    EXPECT_EQ(view.seconds, 8);
    ctl.Redo();
    EXPECT_EQ(view.Screen(), "x*../..x./K...");
    EXPECT_NE(ctl.Revision(), revision);
    ctl.Undo();
    ctl.Undo();
    EXPECT_EQ(view.Screen(), "K.../..*./.*..");
    // The first placement's calls are not made again: the clock runs.
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "SetTickRunning 1"), 0);
}

// A hinted game kept and brought back still ends as a hinted game, without
// reading the score file.
TEST_F(GameControllerTest, ARestoredHintedGameEndsAsHinted) {
    GameState g(3, 3);
    g.Place({0, 0});
    g.MarkHinted();
    WriteBytes(dir / "hs.dat", "not a table, never read");
    ctl.Restore(g, 3);
    for (const Cell& c : std::vector<Cell>{{1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}})
        Click(c.x, c.y);
    ASSERT_EQ(view.infos.size(), 1u);
    EXPECT_EQ(view.infos[0], "Некуда больше ходить :(\r\n(с подсказкой)");
    EXPECT_TRUE(view.recordedScores.empty());
}

} // namespace
