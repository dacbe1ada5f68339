// "Подсказка": the tour solver asked from the menu, in a worker thread.
#include "BoardSurface.h"
#include "KnightTour.h"
#include "MessageBoxCloser.h"
#include "TempDir.h"
#include "UiHelpers.h"
#include "frmMain.h"
#include "frmScores.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace {

class HintTest : public testing::Test {
protected:
    HintTest() : w(dir / "hs.dat") { ShowAndWait(w); }
    void NewGame(int width, int height) {
        w.SetFieldWidth(width);
        w.SetFieldHeight(height);
        w.mnuGameNew_Click();
    }
    // Waits for the worker's answer to arrive and be shown.
    void WaitForHint() {
        for (int i = 0; i < 1000 && w.Hints().Pending(); ++i)
            QTest::qWait(10);
        QCoreApplication::processEvents();
    }
    TempDir dir;
    MessageBoxCloser boxes;
    frmMain w;
};

TEST_F(HintTest, OnlyWhileAGameRuns) {
    EXPECT_FALSE(w.mnuGameHint->isEnabled());
    NewGame(5, 5);
    EXPECT_FALSE(w.mnuGameHint->isEnabled()); // no placement yet
    ClickCell(w, 0, 0);
    EXPECT_TRUE(w.mnuGameHint->isEnabled());
    NewGame(3, 3);
    ClickCell(w, 1, 1); // the end at once
    EXPECT_FALSE(w.mnuGameHint->isEnabled());
}

// The next cell of a tour is marked, and is a jump the game accepts; the
// mark goes with the next placement, and following the hints finishes the
// tour. The game's score then enters no table.
TEST_F(HintTest, FollowingTheHintsFinishesTheTour) {
    NewGame(5, 5);
    ClickCell(w, 0, 0);
    for (int step = 1; step < 25; ++step) {
        w.mnuGameHint->trigger(); // F2
        EXPECT_TRUE(w.Hints().Pending() || w.picScr->HintMark().x() >= 0);
        WaitForHint();
        const QPoint next = w.picScr->HintMark();
        ASSERT_GE(next.x(), 0) << "no hint at step " << step;
        // Marked: the cell shows more than its picture.
        EXPECT_FALSE(ShowsPicture(w, next.x(), next.y(), w.picScr->PictureAt(next.x(), next.y())));
        ClickCell(w, next.x(), next.y());
        ASSERT_EQ(w.Controller().Steps(), step + 1);
        if (step < 24) {
            EXPECT_EQ(w.picScr->HintMark(), QPoint(-1, -1));
            EXPECT_TRUE(
                ShowsPicture(w, next.x(), next.y(), w.picScr->PictureAt(next.x(), next.y())));
        }
    }
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_EQ(boxes.seen.back().text, "Вы сделали это!\n(с подсказкой)");
    EXPECT_EQ(w.ScoresWindow(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "hs.dat"));
}

TEST_F(HintTest, APositionWithNoTourSaysSo) {
    NewGame(3, 3); // 3 x 3 has no tour at all
    ClickCell(w, 0, 0);
    w.mnuGameHint->trigger(); // F2
    WaitForHint();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Полного обхода отсюда уже нет.");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes.seen[0].title, "Vorlen Tisk");
    EXPECT_EQ(w.picScr->HintMark(), QPoint(-1, -1));
    EXPECT_TRUE(w.mnuGameHint->isEnabled()); // the game goes on
}

// A new game while the solver thinks: the old answer never shows.
TEST_F(HintTest, ANewGameCancelsAnOutstandingHint) {
    NewGame(16, 16);
    ClickCell(w, 0, 0); // asked, and at once a new game

    w.mnuGameHint->trigger(); // F2
    NewGame(16, 16);
    EXPECT_FALSE(w.Hints().Pending());
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.picScr->HintMark(), QPoint(-1, -1));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(w.Controller().HintWasShown());
}

} // namespace
