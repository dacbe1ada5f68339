// Every key of the main window that changes nothing a screen reader would
// hear of itself says its result: the keys of greyed items, the first
// placement taken back, a new game over a running one.
#include "BoardSurface.h"
#include "MainWindowTest.h"
#include "frmScores.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Before { NoGame, NewBoard, OnePlacement, TwoPlacements };

struct SpokenCase {
    const char* name;
    Before before;
    int key;
    Qt::KeyboardModifiers mods;
    const char* heard; // the one line the focus goes to
    int steps;         // the placements in effect after the key
};

void PrintTo(const SpokenCase& c, std::ostream* os) {
    *os << c.name;
}

class SpokenResultTest : public MainWindowTest, public testing::WithParamInterface<SpokenCase> {
protected:
    HeardRecorder recorder;
};

TEST_P(SpokenResultTest, SaysOneLine) {
    const SpokenCase& c = GetParam();
    ASSERT_TRUE(recorder.Active());
    if (c.before != Before::NoGame)
        NewGame(5, 4);
    if (c.before == Before::OnePlacement || c.before == Before::TwoPlacements) {
        Key(Qt::Key_Up); // shows the frame on C3
        Key(Qt::Key_Space);
    }
    if (c.before == Before::TwoPlacements) {
        WalkTo(0, 0);
        Key(Qt::Key_Space);
    }
    recorder.Focused();
    Key(c.key, c.mods);
    EXPECT_EQ(recorder.Focused(), std::vector<QString>{QString::fromUtf8(c.heard)});
    EXPECT_EQ(w.Controller().Steps(), c.steps);
}

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr auto None = Qt::NoModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, SpokenResultTest,
    testing::Values(
        SpokenCase{"UndoBeforeAnyGame", Before::NoGame, Qt::Key_Z, Ctrl, "Отменять нечего", 0},
        SpokenCase{"RedoBeforeAnyGame", Before::NoGame, Qt::Key_Y, Ctrl, "Возвращать нечего", 0},
        SpokenCase{"HintBeforeAnyGame", Before::NoGame, Qt::Key_F2, None,
                   "Подсказки нет: игра не идёт", 0},
        SpokenCase{"UndoOnANewBoard", Before::NewBoard, Qt::Key_Z, Ctrl, "Отменять нечего", 0},
        SpokenCase{"HintOnANewBoard", Before::NewBoard, Qt::Key_F2, None,
                   "Подсказки нет: игра не идёт", 0},
        SpokenCase{"RedoWithNothingTakenBack", Before::OnePlacement, Qt::Key_Y, Ctrl,
                   "Возвращать нечего", 1},
        SpokenCase{"ShiftRedoWithNothingTakenBack", Before::TwoPlacements, Qt::Key_Z, CtrlShift,
                   "Возвращать нечего", 2},
        SpokenCase{"ReplayBeforeAnyGame", Before::NoGame, Qt::Key_R, Ctrl,
                   "Повтора нет: ни одна игра не окончена", 0},
        SpokenCase{"UndoOfTheFirstPlacement", Before::OnePlacement, Qt::Key_Z, Ctrl,
                   "Первый ход отменён, коня нет на доске", 0},
        SpokenCase{"NewGameDuringAGame", Before::TwoPlacements, Qt::Key_N, Ctrl,
                   "Новая игра, поле 5 на 4", 0},
        SpokenCase{"NewGameOverANewBoard", Before::NewBoard, Qt::Key_N, Ctrl,
                   "Новая игра, поле 5 на 4", 0}),
    [](const testing::TestParamInfo<SpokenCase>& info) { return std::string(info.param.name); });

// Every line is a new object: a reader says nothing of a focus event for
// the one it already stands on.
TEST_F(MainWindowTest, TheSameRefusalTwiceIsTwoLines) {
    HeardRecorder recorder;
    ASSERT_TRUE(recorder.Active());
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(recorder.heard.size(), 2u);
    EXPECT_EQ(recorder.heard[0].name, recorder.heard[1].name);
    EXPECT_NE(recorder.heard[0].id, recorder.heard[1].id);
    EXPECT_EQ(QAccessible::accessibleInterface(recorder.heard[0].id), nullptr); // gone
    QAccessibleInterface* line = QAccessible::accessibleInterface(recorder.heard[1].id);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parent(), QAccessible::queryAccessibleInterface(&w));
    EXPECT_TRUE(line->state().focused);
}

// At start nothing has the focus: the window's description says how to
// begin. Ctrl+T, in no menu, says the seconds and the placements.
TEST_F(MainWindowTest, TheWindowSaysHowToBeginAndTheTimeOnDemand) {
    HeardRecorder recorder;
    ASSERT_TRUE(recorder.Active());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&w)->text(QAccessible::Description),
              frmMain::StartText);
    EXPECT_TRUE(frmMain::StartText.contains("Ctrl+N"));
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(recorder.Focused(), std::vector<QString>{"Игра не начата"});
    NewGame(5, 5);
    Key(Qt::Key_Up);
    Key(Qt::Key_Space);
    // The first second of the game.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Controller().Seconds() >= 1; }, 5000));
    w.tmrTimer->stop();
    recorder.Focused();
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(recorder.Focused(),
              std::vector<QString>{
                  QStringLiteral("Секунды: %1, ходов: 1").arg(w.Controller().Seconds())});
    EXPECT_EQ(w.Controller().Steps(), 1); // nothing else happens
}

// After a game has ended its replay waits while the next one runs: Ctrl+R
// says so.
TEST_F(MainWindowTest, ReplayDuringAGameSaysItWaits) {
    HeardRecorder recorder;
    ASSERT_TRUE(recorder.Active());
    NewGame(3, 3);
    Key(Qt::Key_Up);                     // shows the frame on the centre
    Key(Qt::Key_Space);                  // the end at once
    if (frmScores* s = w.ScoresWindow()) // the score qualified
        s->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isEnabled(); }, 5000));
    NewGame(5, 5);
    Key(Qt::Key_Up);
    Key(Qt::Key_Space);
    ASSERT_TRUE(w.Controller().IsRunning());
    ASSERT_FALSE(w.mnuGameReplay->isEnabled());
    recorder.Focused();
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(recorder.Focused(), std::vector<QString>{frmMain::ReplayWaitsText});
}

// While paused the game's items are greyed; their keys say why.
TEST_F(MainWindowTest, GreyedKeysWhilePausedSaySo) {
    HeardRecorder recorder;
    ASSERT_TRUE(recorder.Active());
    NewGame(5, 5);
    Key(Qt::Key_Up);
    Key(Qt::Key_Space);
    Key(Qt::Key_Space); // refused: the knight's own cell
    w.mnuGamePause->trigger();
    ASSERT_TRUE(w.IsPaused());
    for (auto [key, mods] :
         {std::pair{Qt::Key_F2, Qt::NoModifier}, std::pair{Qt::Key_Z, Qt::ControlModifier},
          std::pair{Qt::Key_Y, Qt::ControlModifier}}) {
        recorder.Focused();
        QTest::keyClick(&w, key, mods);
        EXPECT_EQ(recorder.Focused(), std::vector<QString>{frmMain::PausedText});
    }
    EXPECT_EQ(w.Controller().Steps(), 1);
}

// The arrows stop on greyed menu items too, so that a screen reader says
// them; they still do nothing.
TEST_F(MainWindowTest, TheArrowsStopOnGreyedMenuItems) {
    QMenu* game = w.menuBar->actions()[0]->menu();
    ASSERT_FALSE(w.mnuGameHint->isEnabled());
    w.menuBar->setActiveAction(w.menuBar->actions()[0]);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game));
    std::vector<QAction*> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(game, Qt::Key_Down);
        visited.push_back(game->activeAction());
    }
    EXPECT_EQ(visited,
              (std::vector<QAction*>{w.mnuGameNew, w.mnuGameHint, w.mnuGameUndo, w.mnuGameRedo}));
    QTest::keyClick(game, Qt::Key_Return); // on the greyed "Вернуть ход"
    EXPECT_TRUE(w.picScr->ShowsStartup());
    game->close();
}

// The board's description says the size of a new game, where its focus
// is the first thing a reader hears of it.
TEST_F(MainWindowTest, ANewBoardSaysItsSize) {
    NewGame(7, 3);
    EXPECT_EQ(w.picScr->accessibleDescription(), "Новая игра, поле 7 на 3");
}

} // namespace
