// "Отменить ход" and "Вернуть ход": the menu items, their keys from the
// board, and what the main window does around the controller's undo.
#include "BoardSurface.h"
#include "MainWindowTest.h"
#include "UiHelpers.h"
#include "ctl3Digits.h"
#include "frmMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Runs a check the moment a message box is shown.
class OnBoxShown : public QObject {
public:
    explicit OnBoxShown(std::function<void()> check) : m_check(std::move(check)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && qobject_cast<QMessageBox*>(o))
            m_check();
        return false;
    }

private:
    std::function<void()> m_check;
};

class UndoTest : public MainWindowTest {
protected:
    // Which of the two items are enabled: "ur", "u-", "-r" or "--".
    std::string Offered() const {
        return std::string(w.mnuGameUndo->isEnabled() ? "u" : "-") +
               (w.mnuGameRedo->isEnabled() ? "r" : "-");
    }
};

TEST_F(UndoTest, ItemsFollowTheHintWithTheirShortcuts) {
    const QList<QAction*> game = w.menuBar->actions()[0]->menu()->actions();
    ASSERT_GE(game.size(), 4);
    EXPECT_EQ(game[1], w.mnuGameHint);
    EXPECT_EQ(game[2], w.mnuGameUndo);
    EXPECT_EQ(game[3], w.mnuGameRedo);
    EXPECT_EQ(w.mnuGameUndo->text(), "&Отменить ход");
    EXPECT_EQ(w.mnuGameRedo->text(), "&Вернуть ход");
    EXPECT_EQ(w.mnuGameUndo->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    EXPECT_EQ(w.mnuGameRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
}

// Offered exactly while a game runs and there is one to take back or to
// bring back.
TEST_F(UndoTest, ItemsAreEnabledWhileThereIsSomethingToDo) {
    EXPECT_EQ(Offered(), "--"); // no game
    NewGame(5, 5);
    EXPECT_EQ(Offered(), "--"); // nothing placed
    ClickCell(w, 0, 0);
    EXPECT_EQ(Offered(), "u-");
    ClickCell(w, 2, 1);
    w.mnuGameUndo->trigger();
    EXPECT_EQ(Offered(), "ur");
    w.mnuGameUndo->trigger();
    EXPECT_EQ(Offered(), "-r"); // back to the empty board
    w.mnuGameRedo->trigger();
    EXPECT_EQ(Offered(), "ur");
    ClickCell(w, 1, 2); // a new placement: nothing to bring back
    EXPECT_EQ(Offered(), "u-");
    ClickCell(w, 4, 4); // refused
    EXPECT_EQ(Offered(), "u-");
    w.mnuGameUndo->trigger();
    NewGame(5, 5); // a new game forgets the old one's
    EXPECT_EQ(Offered(), "--");

    // The end: nothing while the box says so, nor after it.
    NewGame(3, 3);
    std::string atTheEnd;
    OnBoxShown spy([&] { atTheEnd = Offered(); });
    ClickCell(w, 0, 0);
    ClickCell(w, 1, 2);
    w.mnuGameUndo->trigger();
    w.mnuGameRedo->trigger();
    for (auto [x, y] : {std::pair{2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}})
        ClickCell(w, x, y);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(atTheEnd, "--");
    EXPECT_EQ(Offered(), "--");
}

// Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) reach the game while the board has
// the keys; the keyboard frame follows the knight back, and a screen reader
// hears where it stands.
TEST_F(UndoTest, KeysFromTheBoardTakeBackAndBringBack) {
    NewGame(5, 5);
    ASSERT_EQ(QApplication::focusWidget(), w.picScr);
    Key(Qt::Key_Up); // shows the frame on the centre (2, 2)
    Key(Qt::Key_Space);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up); // (0, 1), a jump
    Key(Qt::Key_Space);
    ASSERT_EQ(w.Controller().Steps(), 2);
    ASSERT_EQ(w.picScr->Cursor(), QPoint(0, 1));

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Controller().Steps(), 1);
    EXPECT_EQ(w.digSteps->Value(), 1);
    EXPECT_EQ(w.picScr->Cursor(), QPoint(2, 2)); // on the knight again
    EXPECT_TRUE(w.picScr->CursorShown());
    EXPECT_EQ(w.picScr->PictureAt(2, 2), 4);
    EXPECT_EQ(w.picScr->PictureAt(0, 1), 7); // free again, one jump away
    // Spoken as after a placement.
    EXPECT_EQ(w.picScr->accessibleDescription(), "конь на C3, ход 1, возможных ходов: 8");
    EXPECT_EQ(w.picScr->ReadOut().Name(QPoint(2, 2)), "конь на C3, ход 1, возможных ходов: 8");
    EXPECT_EQ(QApplication::focusWidget(), w.picScr);

    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.Controller().Steps(), 2);
    EXPECT_EQ(w.picScr->Cursor(), QPoint(0, 1));
    EXPECT_EQ(w.picScr->PictureAt(0, 1), 5);
    EXPECT_EQ(w.picScr->PictureAt(2, 2), 2);

    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.Controller().Steps(), 2);
    EXPECT_EQ(w.picScr->Cursor(), QPoint(0, 1));
    EXPECT_TRUE(boxes.seen.empty());

    // Back to the empty board: the frame stays where the knight was, and
    // Space there starts the game again; the clock never stopped.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Controller().Steps(), 0);
    EXPECT_EQ(w.picScr->PictureAt(2, 2), 0);
    EXPECT_EQ(w.picScr->Cursor(), QPoint(2, 2));
    EXPECT_TRUE(w.tmrTimer->isActive());
    EXPECT_FALSE(w.mnuGameOptions->isEnabled());
    EXPECT_EQ(w.picScr->accessibleDescription(), "Ходов: 0");
    EXPECT_EQ(w.picScr->ReadOut().Name(QPoint(2, 2)), "C3, свободна");
    Key(Qt::Key_Space);
    EXPECT_EQ(w.Controller().Steps(), 1);
    EXPECT_EQ(w.picScr->PictureAt(2, 2), 4);
}

// A pending hint is about a position that undo and redo leave: cancelled,
// as by a placement. A mark already shown goes too, even when no piece is
// painted (the first placement taken back).
TEST_F(UndoTest, UndoAndRedoCancelTheHint) {
    NewGame(16, 16);
    ClickCell(w, 0, 0);
    ClickCell(w, 1, 2);
    w.mnuGameHint->trigger();
    w.mnuGameUndo->trigger();
    EXPECT_FALSE(w.Hints().Pending());
    w.mnuGameHint->trigger();
    w.mnuGameRedo->trigger();
    EXPECT_FALSE(w.Hints().Pending());
    EXPECT_TRUE(WaitForHintWorkers()); // whatever the cancelled searches posted is delivered
    EXPECT_EQ(w.picScr->HintMark(), QPoint(-1, -1));
    EXPECT_TRUE(boxes.seen.empty());

    NewGame(5, 5);
    ClickCell(w, 0, 0);
    w.mnuGameHint->trigger();
    WaitForHint();
    ASSERT_GE(w.picScr->HintMark().x(), 0);
    const QPoint marked = w.picScr->HintMark();
    w.mnuGameUndo->trigger();
    EXPECT_EQ(w.picScr->HintMark(), QPoint(-1, -1));
    EXPECT_TRUE(ShowsPicture(w, marked.x(), marked.y(), 0 + (marked.x() + marked.y()) % 2));
    // No knight to ask about now: F2 asks nothing.
    w.mnuGameHint->trigger();
    EXPECT_FALSE(w.Hints().Pending());
}

// A game with a move taken back ends with a box that says so, and the
// score file is neither read nor written: 89 % would beat the default
// table.
TEST_F(UndoTest, AGameWithAnUndoEntersNoTable) {
    NewGame(3, 3);
    ClickCell(w, 0, 0);
    ClickCell(w, 1, 2);
    w.mnuGameUndo->trigger();
    for (auto [x, y] : {std::pair{1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}})
        ClickCell(w, x, y);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Некуда больше ходить :(\n(с отменой ходов)");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(w.ScoresWindow(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(std::filesystem::exists(dir / "hs.dat"));
}

} // namespace
