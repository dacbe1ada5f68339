// "Пауза": the item and its keys, the cover over the board, the clock that
// stands to the millisecond, and what a screen reader hears.
#include "Artwork.h"
#include "BoardSurface.h"
#include "MainWindowTest.h"
#include "PauseCover.h"
#include "UiHelpers.h"
#include "ctl3Digits.h"
#include "frmMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PauseTest : public MainWindowTest {
protected:
    // A 5 x 5 game with the knight on (0, 0), then (1, 2), (2, 4).
    void Play() {
        NewGame(5, 5);
        ClickCell(w, 0, 0);
        ClickCell(w, 1, 2);
        ClickCell(w, 2, 4);
        ASSERT_EQ(w.Controller().Steps(), 3);
    }
    // What the items offer: hint, undo, redo, pause, as "hurp" with '-'
    // for a greyed one.
    std::string Items() const {
        return std::string() + (w.mnuGameHint->isEnabled() ? "h" : "-") +
               (w.mnuGameUndo->isEnabled() ? "u" : "-") + (w.mnuGameRedo->isEnabled() ? "r" : "-") +
               (w.mnuGamePause->isEnabled() ? "p" : "-");
    }
    // How many pixels of the window show the knight's blue.
    int KnightPixels() {
        const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixel(x, y) == Artwork::KnightBlue;
        return n;
    }
    bool Covered() const {
        return w.IsPaused() && w.picPause->isVisible() && !w.picScr->isVisible() &&
               w.picPause->geometry() == w.picScr->geometry();
    }
};

TEST_F(PauseTest, ItemFollowsTheUndoItemsWithItsKeys) {
    const QList<QAction*> game = w.menuBar->actions()[0]->menu()->actions();
    ASSERT_GE(game.size(), 5);
    EXPECT_EQ(game[4], w.mnuGamePause);
    EXPECT_EQ(w.mnuGamePause->text(), "Па&уза");
    EXPECT_EQ(w.mnuGamePause->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::Key_Pause), QKeySequence(Qt::Key_P)}));
    EXPECT_TRUE(w.mnuGamePause->isCheckable());
}

TEST_F(PauseTest, OfferedOnlyWhileAGameRuns) {
    EXPECT_EQ(Items(), "----") << "no game";
    NewGame(3, 3);
    EXPECT_EQ(Items(), "----") << "not begun: no clock to stop";
    ClickCell(w, 0, 0);
    EXPECT_EQ(Items(), "hu-p");
    w.mnuGameUndo->trigger(); // every placement taken back: the clock runs on
    EXPECT_EQ(Items(), "--rp");
    w.mnuGameRedo->trigger();
    for (auto [x, y] : {std::pair{1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}})
        ClickCell(w, x, y);
    ASSERT_EQ(boxes.seen.size(), 1u) << "no end box";
    EXPECT_EQ(Items(), "----") << "over";
}

TEST_F(PauseTest, CoversTheBoardStopsTheClockAndRefusesEveryMove) {
    Play();
    ASSERT_TRUE(w.tmrTimer->isActive());
    ASSERT_GT(KnightPixels(), 0);
    Key(Qt::Key_P);
    EXPECT_TRUE(Covered());
    EXPECT_TRUE(w.mnuGamePause->isChecked());
    EXPECT_FALSE(w.tmrTimer->isActive());
    EXPECT_EQ(Items(), "---p");
    // No cell can be seen: the knight's blue, on the window a moment ago,
    // is nowhere in it now.
    EXPECT_EQ(KnightPixels(), 0);
    // Neither keys nor items move anything.
    for (int k : {Qt::Key_Left, Qt::Key_Right})
        Key(k);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_F2);
    w.mnuGameUndo->trigger();
    w.mnuGameHint->trigger();
    EXPECT_EQ(w.Controller().Steps(), 3);
    EXPECT_FALSE(w.Hints().Pending());
    EXPECT_TRUE(Covered());
    EXPECT_EQ(w.digSteps->Value(), 3) << "the counters stay";
}

TEST_F(PauseTest, TheSameKeyTheItemSpaceOrAClickContinue) {
    Play();
    struct Way {
        const char* name;
        std::function<void()> go;
    };
    for (const Way& way :
         {Way{"P", [&] { Key(Qt::Key_P); }}, Way{"Pause", [&] { Key(Qt::Key_Pause); }},
          Way{"item", [&] { w.mnuGamePause->trigger(); }},
          Way{"Space", [&] { Key(Qt::Key_Space); }},
          Way{"click", [&] { QTest::mouseClick(w.picPause, Qt::LeftButton, {}, QPoint(20, 20)); }},
          Way{"Enter", [&] { Key(Qt::Key_Return); }}}) {
        w.mnuGamePause->trigger();
        ASSERT_TRUE(Covered()) << way.name;
        way.go();
        EXPECT_FALSE(w.IsPaused()) << way.name;
        EXPECT_TRUE(w.picScr->isVisible()) << way.name;
        EXPECT_FALSE(w.picPause->isVisible()) << way.name;
        EXPECT_TRUE(w.tmrTimer->isActive()) << way.name;
        EXPECT_EQ(w.focusWidget(), w.picScr) << way.name;
        EXPECT_EQ(Items(), "hu-p") << way.name;
    }
    EXPECT_EQ(w.Controller().Steps(), 3) << "Space and Enter continued, and placed nothing";
    ClickCell(w, 4, 3);
    EXPECT_EQ(w.Controller().Steps(), 4);
}

// Pausing again and again must not stop the clock: the second that had
// begun runs on from where it stood.
TEST_F(PauseTest, ThePartOfASecondGoneIsNotGivenBack) {
    Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.tmrTimer->remainingTime() <= 600; }, 3000));
    w.mnuGamePause->trigger();
    w.mnuGamePause->trigger();
    ASSERT_TRUE(w.tmrTimer->isActive());
    EXPECT_LE(w.tmrTimer->interval(), 600) << "the clock began its second anew";
    const int seconds = w.Controller().Seconds();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Controller().Seconds() > seconds; }, 3000));
    EXPECT_EQ(w.tmrTimer->interval(), 1000) << "whole seconds again after the rest of one";
}

TEST_F(PauseTest, MinimisingPauses) {
    Play();
    w.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(w.IsPaused());
    EXPECT_FALSE(w.tmrTimer->isActive());
    w.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(w.IsPaused()) << "the player continues it";
}

TEST_F(PauseTest, MinimisingWithoutAGameRunningChangesNothing) {
    NewGame(5, 5);
    w.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(w.IsPaused());
    w.setWindowState(Qt::WindowNoState);
}

// A window over the main one is no pause: the clock runs on under it.
TEST_F(PauseTest, AWindowOverTheMainOneChangesNothing) {
    Play();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget* about = QApplication::activeModalWidget();
        EXPECT_NE(about, nullptr);
        EXPECT_FALSE(w.IsPaused());
        EXPECT_TRUE(w.tmrTimer->isActive());
        checked = true;
        if (about)
            about->close();
    });
    w.mnuHelpAbout->trigger();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(w.IsPaused());
    EXPECT_TRUE(w.tmrTimer->isActive());
}

TEST_F(PauseTest, NewGameReplacesThePausedOne) {
    Play();
    w.mnuGamePause->trigger();
    NewGame(4, 4);
    EXPECT_FALSE(w.IsPaused());
    EXPECT_TRUE(w.picScr->isVisible());
    EXPECT_FALSE(w.picPause->isVisible());
    EXPECT_FALSE(w.tmrTimer->isActive());
    EXPECT_EQ(w.focusWidget(), w.picScr);
    ClickCell(w, 0, 0);
    EXPECT_TRUE(w.tmrTimer->isActive());
    EXPECT_EQ(w.tmrTimer->interval(), 1000);
}

TEST_F(PauseTest, AScreenReaderHearsThePauseAndNoCell) {
    HeardRecorder recorder;
    if (!recorder.Active())
        GTEST_SKIP() << "no accessibility on this platform";
    Play();
    recorder.Focused();
    Key(Qt::Key_P);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.Focused(),
              std::vector<QString>{QStringLiteral("Пауза. Продолжить: пробел или щелчок")});
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.picScr);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->state().invisible) << "the cells are not read out";
    QAccessibleInterface* cover = QAccessible::queryAccessibleInterface(w.picPause);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->role(), QAccessible::Button);
    EXPECT_TRUE(cover->state().focused);
    // Arrow keys on the cover say no cell either.
    Key(Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.Focused().empty());
}

} // namespace
