// Which games the main window adds to the history, when, and with what.
#include "BoardSurface.h"
#include "DataFolder.h"
#include "GameHistory.h"
#include "KnightTour.h"
#include "MainWindowTest.h"
#include "UiHelpers.h"
#include "frmOptions.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fstream>

#include <gtest/gtest.h>

namespace {

// The eight placements of a 3 x 3 game, stuck on (2, 1).
const std::vector<Cell> Stuck3x3 = {{0, 0}, {1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}};

class HistoryRecordingTest : public MainWindowTest {
protected:
    std::vector<GameRecord> History() {
        HistoryFile::Contents c;
        const auto st = GameHistory::Open().Load(&c);
        EXPECT_TRUE(st.Ok()) << st.reason;
        EXPECT_EQ(c.skipped, 0u);
        return c.records;
    }
    void Play(const std::vector<Cell>& cells) {
        for (const Cell& c : cells)
            ClickCell(w, c.x, c.y);
    }
};

TEST_F(HistoryRecordingTest, TheFileIsInTheDataFolder) {
    EXPECT_EQ(GameHistory::File(), DataFolder::Path() / "history.txt");
}

TEST_F(HistoryRecordingTest, AStuckGameIsAddedAsItEndsBeforeItsBoxOpens) {
    NewGame(3, 3);
    std::vector<GameRecord> whileBoxOpen;
    boxes.whileOpen = [&] { whileBoxOpen = History(); };
    Play(Stuck3x3);
    ASSERT_EQ(boxes.seen.size(), 1u);
    ASSERT_EQ(whileBoxOpen.size(), 1u);
    const GameRecord& r = whileBoxOpen[0];
    EXPECT_EQ(r.outcome, GameRecord::Outcome::Stuck);
    EXPECT_EQ(r.Width(), 3);
    EXPECT_EQ(r.Height(), 3);
    EXPECT_EQ(r.Steps(), 8);
    EXPECT_EQ(r.game.Placements(), Stuck3x3);
    EXPECT_EQ(r.seconds, w.Controller().Seconds());
    EXPECT_EQ(r.Score(), 89); // 8 of 9 cells
    EXPECT_EQ(r.GetAids(), Aids{});
    // Recorded now, by the local clock.
    const RecordTime now = GameHistory::Now();
    EXPECT_EQ(r.when.year, now.year);
    EXPECT_EQ(r.when.offsetMinutes, now.offsetMinutes);
    // Once only: nothing more after the box, a new game, another new game.
    w.mnuGameNew->trigger();
    w.mnuGameNew->trigger();
    EXPECT_EQ(History(), whileBoxOpen);
}

TEST_F(HistoryRecordingTest, ATourIsAddedWithItsScore) {
    const auto tour = FindKnightTour(5, 5);
    ASSERT_TRUE(tour);
    NewGame(5, 5);
    Play(*tour);
    const auto h = History();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].outcome, GameRecord::Outcome::Tour);
    EXPECT_EQ(h[0].Steps(), 25);
    EXPECT_EQ(h[0].game.Placements(), *tour);
    EXPECT_EQ(h[0].Score(), GameController::Score(25, w.Controller().Seconds(), 5, 5));
}

TEST_F(HistoryRecordingTest, AnAidedGameIsAddedWithItsAids) {
    NewGame(3, 3); // no tour: the hint says so, which counts as told
    Play({Stuck3x3[0], Stuck3x3[1]});
    w.mnuGameHint->trigger();
    WaitForHint();
    ASSERT_TRUE(w.Controller().HintWasShown());
    w.mnuGameUndo->trigger();
    w.mnuGameRedo->trigger();
    Play({Stuck3x3.begin() + 2, Stuck3x3.end()});
    const auto h = History();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].outcome, GameRecord::Outcome::Stuck);
    EXPECT_EQ(h[0].GetAids(), (Aids{true, true}));
    EXPECT_EQ(h[0].Steps(), 8);
}

TEST_F(HistoryRecordingTest, AGameLeftByNewIsAddedAsLeftOnce) {
    NewGame(5, 5);
    w.mnuGameNew->trigger(); // nothing placed: nothing to keep
    EXPECT_TRUE(History().empty());
    Play({{0, 0}, {1, 2}, {2, 4}});
    w.mnuGameUndo->trigger(); // the undone placement is kept, as in the game
    w.mnuGameNew->trigger();
    auto h = History();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].outcome, GameRecord::Outcome::Left);
    EXPECT_EQ(h[0].Steps(), 2);
    EXPECT_EQ(h[0].game.Placements(), (std::vector<Cell>{{0, 0}, {1, 2}, {2, 4}}));
    EXPECT_TRUE(h[0].GetAids().undo);
    EXPECT_EQ(h[0].Score(), std::nullopt);
    EXPECT_TRUE(boxes.seen.empty()) << "leaving a game asks nothing";

    // Every placement taken back: a game still, begun and left.
    Play({{0, 0}});
    w.mnuGameUndo->trigger();
    w.mnuGameNew->trigger();
    h = History();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].Steps(), 0);
    EXPECT_EQ(h[1].game.Placements().size(), 1u);
}

TEST_F(HistoryRecordingTest, AGameReplacedByANewBoardSizeIsAddedAsLeft) {
    NewGame(5, 5);
    Play({{0, 0}});
    // The dialog starts its game through the owner's "Новая", which leaves
    // the game it replaces.
    frmOptions dialog(w);
    dialog.txtFieldWidth->setText("6");
    dialog.txtFieldHeight->setText("7");
    dialog.cmdOK_Click();
    const auto h = History();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].outcome, GameRecord::Outcome::Left);
    EXPECT_EQ(h[0].Width(), 5);
    EXPECT_EQ(w.Controller().State().Width(), 6);
}

TEST_F(HistoryRecordingTest, ClosingTheWindowAddsNothing) {
    NewGame(5, 5);
    Play({{0, 0}, {1, 2}});
    w.close();
    EXPECT_TRUE(History().empty());
}

TEST_F(HistoryRecordingTest, AHistoryThatCannotBeWrittenNeverStopsTheGame) {
    // A file where the data folder must go.
    { std::ofstream(dir / "not-a-folder") << "x"; }
    const auto saved = DataFolder::Path();
    DataFolder::UseFolder(dir / "not-a-folder" / "vorlen-tisk");
    NewGame(3, 3);
    Play(Stuck3x3);
    DataFolder::UseFolder(saved);
    ASSERT_EQ(boxes.seen.size(), 1u) << "the end box alone";
    EXPECT_FALSE(GameHistory::LastFailure().Ok());
    EXPECT_TRUE(w.mnuGameNew->isEnabled());
}

} // namespace
