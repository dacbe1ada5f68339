#include "frmMain.h"

#include "Artwork.h"
#include "BoardSurface.h"
#include "MainWindowTest.h"
#include "UiHelpers.h"
#include "ctl3Digits.h"
#include "frmScores.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class frmMainTest : public MainWindowTest {
protected:
    // By its shortcut, Ctrl+N.
    void NewGame(int width, int height) {
        w.SetFieldWidth(width);
        w.SetFieldHeight(height);
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    }
};

TEST_F(frmMainTest, StartsWithNoGame) {
    EXPECT_FALSE(w.picScr->isEnabled());
    EXPECT_TRUE(w.picScr->ShowsStartup());
    EXPECT_EQ(w.digTime->Value(), 888);
    EXPECT_EQ(w.digSteps->Value(), 888);
    EXPECT_FALSE(w.tmrTimer->isActive());
    EXPECT_EQ(w.tmrTimer->interval(), 1000);
    EXPECT_TRUE(w.mnuGameOptions->isEnabled());
    EXPECT_EQ(w.FieldWidth(), 8);
    EXPECT_EQ(w.FieldHeight(), 8);
    EXPECT_FALSE(std::filesystem::exists(dir / "hs.dat")); // nothing read at start-up
    // The start-up picture fills the drawing area.
    const QImage shot = w.picScr->grab(w.picScr->DrawingArea()).toImage();
    const QImage art = Artwork::Startup(shot.devicePixelRatio());
    EXPECT_EQ(shot.convertToFormat(QImage::Format_RGB32),
              art.convertToFormat(QImage::Format_RGB32));
    // A click on the start-up picture does nothing.
    ClickCell(w, 3, 3);
    EXPECT_EQ(w.digSteps->Value(), 888);
}

TEST_F(frmMainTest, MenuHasTheCaptionsAndShortcuts) {
    const QList<QAction*> top = w.menuBar->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), "&Игра"); // shown "Игра" (MenuKeysTest)
    EXPECT_EQ(top[1]->text(), "&Справка");
    struct Item {
        QAction* action;
        const char* caption;
        QKeySequence key;
    };
    for (const Item& i : {Item{w.mnuGameNew, "&Новая", QKeySequence("Ctrl+N")},
                          Item{w.mnuGameHint, "&Подсказка", QKeySequence("F2")},
                          Item{w.mnuGameOptions, "Нас&тройки...", QKeySequence("Ctrl+O")},
                          Item{w.mnuGameScores, "&Чемпионы...", QKeySequence("Ctrl+C")},
                          Item{w.mnuGameStatistics, "&Статистика...", QKeySequence("Ctrl+S")},
                          Item{w.mnuGameExit, "Вы&ход", QKeySequence("Ctrl+X")},
                          Item{w.mnuHelpAbout, "&О программе...", QKeySequence("F1")}}) {
        EXPECT_EQ(i.action->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(i.action->shortcut(), i.key) << i.caption;
    }
    const QList<QAction*> game = top[0]->menu()->actions();
    ASSERT_EQ(game.size(), 12);
    EXPECT_EQ(game[1], w.mnuGameHint); // beside "Новая", beyond the first design
    // "Отменить ход" and "Вернуть ход" come next (UndoTest), then "Пауза"
    // (PauseTest).
    EXPECT_TRUE(game[5]->isSeparator());
    // The replay beside the champions, beyond the first design (frmReplayTest).
    EXPECT_EQ(game[8], w.mnuGameReplay);
    EXPECT_EQ(game[9], w.mnuGameStatistics); // under it, beyond the first design
    EXPECT_TRUE(game[10]->isSeparator());
}

TEST_F(frmMainTest, CtrlNDrawsThePlainBoard) {
    NewGame(8, 8);
    EXPECT_TRUE(w.picScr->isEnabled());
    EXPECT_FALSE(w.picScr->ShowsStartup());
    EXPECT_EQ(w.digTime->Value(), 0);
    EXPECT_EQ(w.digSteps->Value(), 0);
    EXPECT_FALSE(w.tmrTimer->isActive());
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {7, 7}, {3, 4}})
        EXPECT_TRUE(ShowsPicture(w, x, y, (x + y) % 2)) << x << "," << y;
}

TEST_F(frmMainTest, ClicksShowPieceHintsAndVisitedCells) {
    NewGame(5, 5);
    ClickCell(w, 0, 0);
    EXPECT_TRUE(ShowsPicture(w, 0, 0, 4));
    EXPECT_TRUE(ShowsPicture(w, 1, 2, 7));
    EXPECT_TRUE(ShowsPicture(w, 2, 1, 7));
    EXPECT_TRUE(ShowsPicture(w, 1, 1, 0));
    EXPECT_TRUE(w.tmrTimer->isActive());
    EXPECT_FALSE(w.mnuGameOptions->isEnabled());
    EXPECT_EQ(w.digSteps->Value(), 1);

    ClickCell(w, 2, 1);
    EXPECT_TRUE(ShowsPicture(w, 0, 0, 2));
    EXPECT_TRUE(ShowsPicture(w, 2, 1, 5));
    EXPECT_TRUE(ShowsPicture(w, 1, 2, 1)); // the old hint is plain again
    EXPECT_TRUE(ShowsPicture(w, 4, 2, 6));
    EXPECT_EQ(w.digSteps->Value(), 2);

    for (int button : {2, 4}) {
        ClickCell(w, 4, 2, button);
        EXPECT_TRUE(ShowsPicture(w, 4, 2, 6)) << button;
        EXPECT_EQ(w.digSteps->Value(), 2) << button;
    }
}

struct LayoutCase {
    const char* name;
    int w, h;
    int surfaceW, surfaceH, surfaceLeft; // twips
    int clientW, clientH;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutTest : public frmMainTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, SizesTheSurfaceAndKeepsTheWindowCentred) {
    const LayoutCase& c = GetParam();
    NewGame(6, 6); // start from another size
    const QPoint centre = w.frameGeometry().center();
    NewGame(c.w, c.h);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.picScr->width() * 15, c.surfaceW);
    EXPECT_EQ(w.picScr->height() * 15, c.surfaceH);
    EXPECT_EQ(w.picScr->x() * 15, c.surfaceLeft);
    EXPECT_EQ(w.picScr->y() * 15, 600);
    EXPECT_EQ(w.client->width() * 15, c.clientW);
    EXPECT_EQ(w.client->height() * 15, c.clientH);
    // The counters' bar is centred, the window's centre stays.
    const int barSlack = w.client->width() - w.fraTop->width();
    EXPECT_LE(std::abs(2 * w.fraTop->x() - barSlack), 1);
    EXPECT_LE((w.frameGeometry().center() - centre).manhattanLength(), 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutTest,
                         testing::Values(LayoutCase{"Small", 3, 3, 1500, 1500, 1170, 3840, 2220},
                                         LayoutCase{"Standard", 8, 8, 3900, 3900, 120, 4140, 4620},
                                         LayoutCase{"Largest", 16, 16, 7740, 7740, 120, 7980, 8460},
                                         LayoutCase{"Wide", 16, 3, 7740, 1500, 120, 7980, 2220},
                                         LayoutCase{"Seven", 7, 4, 3420, 1980, 210, 3840, 2700}),
                         [](const testing::TestParamInfo<LayoutCase>& i) { return i.param.name; });

// The window stays inside the screen's available area, where it keeps its
// centre as far as the area lets it; a window larger than the area keeps
// its top (the menu) and its left on the area's. The test program's
// screens: a large one, and a small one where a large board's window does
// not fit at 150 % and 200 % (see WidgetTestMain).
struct ScreenFitCase {
    const char* name;
    int screen;  // index in QGuiApplication::screens()
    bool corner; // from the area's lower right corner, else its centre
    int w, h;    // the new board
};

void PrintTo(const ScreenFitCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenFitTest : public frmMainTest, public testing::WithParamInterface<ScreenFitCase> {};

TEST_P(ScreenFitTest, TheWindowStaysInsideTheScreen) {
    const ScreenFitCase& c = GetParam();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() <= c.screen) // a real platform: the machine's screens
        GTEST_SKIP() << "the platform has " << screens.size() << " screen(s)";
    const QRect area = screens[c.screen]->availableGeometry();
    NewGame(3, 3);
    QCoreApplication::processEvents();
    const QSize small = w.frameGeometry().size();
    ASSERT_TRUE(area.width() >= small.width() && area.height() >= small.height());
    w.move(c.corner ? area.bottomRight() - QPoint(small.width(), small.height()) + QPoint(1, 1)
                    : area.center() - QPoint(small.width() / 2, small.height() / 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(area.contains(w.frameGeometry()));
    const QPoint centre = w.frameGeometry().center();

    NewGame(c.w, c.h);
    QCoreApplication::processEvents();
    const QRect outer = w.frameGeometry();
    ASSERT_NE(outer.size(), small);
    // Along each axis: the centre kept, moved inside, or the area's edge.
    const auto expected = [](int centre, int size, int first, int room) {
        if (size > room)
            return first;
        return std::clamp(centre - size / 2, first, first + room - size);
    };
    EXPECT_NEAR(outer.left(), expected(centre.x(), outer.width(), area.left(), area.width()), 1);
    EXPECT_NEAR(outer.top(), expected(centre.y(), outer.height(), area.top(), area.height()), 1);
    EXPECT_GE(outer.top(), area.top()) << "the menu is out of reach";
    EXPECT_GE(outer.left(), area.left());
    if (outer.height() <= area.height() && outer.width() <= area.width()) {
        EXPECT_TRUE(area.contains(outer));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFitTest,
    testing::Values(ScreenFitCase{"LargestFromTheCentre", 0, false, 16, 16},
                    ScreenFitCase{"LargestFromTheCorner", 0, true, 16, 16},
                    ScreenFitCase{"WideFromTheCorner", 0, true, 16, 3},
                    ScreenFitCase{"LargestOnTheSmallScreen", 1, false, 16, 16},
                    ScreenFitCase{"LargestFromTheSmallScreensCorner", 1, true, 16, 16},
                    ScreenFitCase{"TallFromTheSmallScreensCorner", 1, true, 3, 16}),
    [](const testing::TestParamInfo<ScreenFitCase>& i) { return i.param.name; });

// Started, the window lies centred inside the screen's available area.
TEST_F(frmMainTest, StartsInsideTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(w.frameGeometry()));
}

TEST_F(frmMainTest, EndOfGameShowsTheOutcomeAndOpensTheScores) {
    NewGame(3, 3);
    ClickCell(w, 1, 1);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Vorlen Tisk");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes.seen[0].text,
              "Некуда больше ходить :(\nНо Вы все-таки попали... на доску почёта.");
    EXPECT_FALSE(w.tmrTimer->isActive());
    EXPECT_FALSE(w.picScr->isEnabled());
    EXPECT_TRUE(w.mnuGameOptions->isEnabled());
    ASSERT_NE(w.ScoresWindow(), nullptr);
    EXPECT_FALSE(w.isEnabled());
    w.ScoresWindow()->cmdOK_Click(); // store "Аноним"
    w.ScoresWindow()->cmdOK_Click(); // close
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(frmMainTest, RefusesInputWhileDisabled) {
    NewGame(5, 5);
    w.SetMainWindowEnabled(false);
    ClickCell(w, 2, 2);
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.digSteps->Value(), 0);
    EXPECT_TRUE(ShowsPicture(w, 2, 2, 0));
    w.close();
    EXPECT_TRUE(w.isVisible()); // the frame's close button is refused too
    w.SetMainWindowEnabled(true);
    ClickCell(w, 2, 2);
    EXPECT_EQ(w.digSteps->Value(), 1);
}

// The timer's expiries are driven by hand, one at a time, through the
// timer's own event: the test waits on no clock.
TEST_F(frmMainTest, TimerTicksTheSecondsCounter) {
    NewGame(5, 5);
    EXPECT_FALSE(w.tmrTimer->isActive()) << "ticking before the first placement";
    ClickCell(w, 2, 2);
    ASSERT_TRUE(w.tmrTimer->isActive());
    EXPECT_EQ(w.tmrTimer->interval(), 1000);
    EXPECT_EQ(w.tmrTimer->timerType(), Qt::PreciseTimer) << "the score counts these seconds";
    EXPECT_FALSE(w.tmrTimer->isSingleShot());
    EXPECT_EQ(w.digTime->Value(), 0) << "a tick before its second was up";
    for (int second = 1; second <= 2; ++second) {
        QTimerEvent expiry(w.tmrTimer->timerId());
        QCoreApplication::sendEvent(w.tmrTimer, &expiry);
        EXPECT_EQ(w.digTime->Value(), second);
        EXPECT_EQ(w.Controller().Seconds(), second);
    }
}

TEST_F(frmMainTest, ExitClosesTheWindow) {
    w.mnuGameExit->trigger();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(frmMainTest, PlainCellsAreSharpAtThisScale) {
    NewGame(4, 4);
    QCoreApplication::processEvents();
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = shot.devicePixelRatio();
    const int edge = std::max(1, int(std::lround(dpr)));
    const QPoint surface =
        w.picScr->mapTo(&w, QPoint(BoardGeometry::BorderPixels, BoardGeometry::BorderPixels));
    for (int parity : {0, 1}) {
        const int base = parity == 0 ? 206 : 168; // the grey of the cell's texture
        const QPoint at = QPointF(QPointF(surface + QPoint(32 * parity, 0)) * dpr).toPoint();
        const int n = int(std::lround(32 * dpr));
        bool blockTexture = true;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int g = qGray(shot.pixel(at + QPoint(x, y)));
                const bool bevel = x < edge || y < edge || x >= n - edge || y >= n - edge;
                if (bevel) {
                    // Hard edges: exactly the bevel's two greys, nothing in between.
                    ASSERT_TRUE(g == base + 28 || g == base - 40)
                        << "blurred edge at " << x << "," << y << ": " << g << " at " << dpr;
                } else {
                    ASSERT_LE(std::abs(g - base), 4) << x << "," << y;
                    if (dpr >= 2 && x % 2 == 0 && y % 2 == 0 &&
                        shot.pixel(at + QPoint(x, y)) != shot.pixel(at + QPoint(x + 1, y)))
                        blockTexture = false;
                }
            }
        }
        if (dpr >= 2) {
            EXPECT_FALSE(blockTexture) << "the texture is a 100 % picture scaled up";
        }
    }
}

TEST(QtTexts, StandardButtonsSpeakRussian) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Отмена");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Close"), "Закрыть");
}

TEST_F(frmMainTest, ScreenReadersCanFollowTheGame) {
    EXPECT_EQ(w.digTime->accessibleName(), "Секунды: 888");
    EXPECT_EQ(w.digSteps->accessibleName(), "Ходы: 888");
    EXPECT_EQ(w.picScr->accessibleName(), "Доска");
    NewGame(5, 5);
    ClickCell(w, 2, 3);
    EXPECT_EQ(w.digSteps->accessibleName(), "Ходы: 1");
    EXPECT_EQ(w.picScr->accessibleDescription(), "конь на C2, ход 1, возможных ходов: 6");
    w.digTime->SetValue(42);
    EXPECT_EQ(w.digTime->accessibleName(), "Секунды: 42");
}

} // namespace
