// Playing without a mouse: the board's keyboard cursor, its focus, and
// what a screen reader is told.
#include "BoardSurface.h"
#include "KnightTour.h"
#include "MessageBoxCloser.h"
#include "TempDir.h"
#include "UiHelpers.h"
#include "ctl3Digits.h"
#include "frmMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class KeyboardTest : public testing::Test {
protected:
    KeyboardTest() : w(dir / "hs.dat") { ShowAndWait(w); }
    void NewGame(int width, int height) {
        w.SetFieldWidth(width);
        w.SetFieldHeight(height);
        w.mnuGameNew->trigger(); // Ctrl+N
    }
    // A key to what has the focus in the main window, as a keyboard sends
    // it (the window's own focus, so that it does not matter whether a
    // window system has made it the active one yet).
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* to = w.focusWidget();
        QTest::keyClick(to ? to : static_cast<QWidget*>(&w), Qt::Key(key), mods);
    }
    // Moves the shown cursor to a cell with the arrows.
    void WalkTo(int x, int y) {
        while (w.picScr->Cursor().x() < x)
            Key(Qt::Key_Right);
        while (w.picScr->Cursor().x() > x)
            Key(Qt::Key_Left);
        while (w.picScr->Cursor().y() < y)
            Key(Qt::Key_Down);
        while (w.picScr->Cursor().y() > y)
            Key(Qt::Key_Up);
    }
    TempDir dir;
    MessageBoxCloser boxes;
    frmMain w;
};

struct CursorCase {
    const char* name;
    int width, height;
    std::vector<int> keys;
    int x, y; // where the cursor ends
};

void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << c.name;
}

class CursorMoveTest : public KeyboardTest, public testing::WithParamInterface<CursorCase> {};

TEST_P(CursorMoveTest, StopsAtTheEdges) {
    const CursorCase& c = GetParam();
    NewGame(c.width, c.height);
    EXPECT_FALSE(w.picScr->CursorShown());
    for (int k : c.keys)
        Key(k);
    EXPECT_TRUE(w.picScr->CursorShown());
    EXPECT_EQ(w.picScr->Cursor(), QPoint(c.x, c.y));
    EXPECT_EQ(w.Controller().Steps(), 0); // moving places nothing
}

const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;

INSTANTIATE_TEST_SUITE_P(
    Moves, CursorMoveTest,
    testing::Values(CursorCase{"FirstKeyShowsTheCentre", 8, 8, {R}, 3, 3},
                    CursorCase{"CentreOfAnOddBoard", 5, 7, {U}, 2, 3},
                    CursorCase{"OneStep", 8, 8, {R, R}, 4, 3},
                    CursorCase{"TopLeftCorner", 3, 4, {U, U, U, U, L, L, L}, 0, 0},
                    CursorCase{"BottomRightCorner", 3, 4, {D, D, D, D, D, R, R, R}, 2, 3},
                    CursorCase{"LeftEdgeThenBack", 16, 3, {L, L, L, L, L, L, L, L, L, R}, 1, 1},
                    CursorCase{
                        "BottomEdgeOfATallBoard", 3, 16, {D, D, D, D, D, D, D, D, D, D}, 1, 15}),
    [](const testing::TestParamInfo<CursorCase>& i) { return i.param.name; });

TEST_F(KeyboardTest, KeypadArrowsMoveTheCursorToo) {
    NewGame(8, 8);
    Key(Qt::Key_Down, Qt::KeypadModifier);
    Key(Qt::Key_Down, Qt::KeypadModifier);
    Key(Qt::Key_Left, Qt::KeypadModifier);
    EXPECT_EQ(w.picScr->Cursor(), QPoint(2, 4));
}

// Space and Enter are the left button over the cell's centre: the same
// placements, refusals, counters and pictures as a mouse game.
TEST_F(KeyboardTest, KeysPlayExactlyAsTheMouseDoes) {
    const std::vector<Cell> tour = FindKnightTour(5, 5).value();
    frmMain mouse(dir / "other.dat");
    ShowAndWait(mouse);
    mouse.SetFieldWidth(5);
    mouse.SetFieldHeight(5);
    mouse.mnuGameNew_Click();
    ShowAndWait(w);
    NewGame(5, 5);
    Key(Qt::Key_Right); // shows the cursor
    for (std::size_t i = 0; i + 1 < tour.size(); ++i) {
        // A refused cell first: the one the knight stands on.
        if (i > 0) {
            Key(Qt::Key_Space);
            ClickCell(mouse, tour[i - 1].x, tour[i - 1].y);
        }
        WalkTo(tour[i].x, tour[i].y);
        Key(i % 2 ? Qt::Key_Return : Qt::Key_Space);
        ClickCell(mouse, tour[i].x, tour[i].y);
        ASSERT_EQ(w.picScr->Cursor(), QPoint(tour[i].x, tour[i].y)); // on the knight
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                ASSERT_EQ(w.picScr->PictureAt(x, y), mouse.picScr->PictureAt(x, y))
                    << "after " << i << " at " << x << "," << y;
        ASSERT_EQ(w.digSteps->Value(), mouse.digSteps->Value());
        ASSERT_EQ(w.Controller().Steps(), int(i) + 1);
    }
    EXPECT_TRUE(w.mnuGameOptions->isEnabled() == mouse.mnuGameOptions->isEnabled());
    EXPECT_TRUE(boxes.seen.empty());
}

// A mouse player never sees the cursor: every cell is its exact picture.
TEST_F(KeyboardTest, CursorIsDrawnOnlyAfterACursorKeyAndGoesAtTheEnd) {
    NewGame(3, 3);
    ClickCell(w, 0, 0);
    ClickCell(w, 1, 2);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_TRUE(ShowsPicture(w, x, y, w.picScr->PictureAt(x, y))) << x << "," << y;
    Key(Qt::Key_Left); // shows it on the knight's cell
    EXPECT_EQ(w.picScr->Cursor(), QPoint(1, 2));
    EXPECT_FALSE(ShowsPicture(w, 1, 2, w.picScr->PictureAt(1, 2)));
    // A sharp frame: whole device pixels of pure black, then pure yellow, no
    // blend between (checked where the cell starts on a device pixel).
    const QImage shot = CellShot(w, 1, 2);
    const qreal dpr = shot.devicePixelRatio();
    const int t = std::max(1, int(std::lround(dpr)));
    const bool aligned = std::fmod((BoardGeometry::BorderPixels + 32) * dpr, 1.0) == 0 &&
                         std::fmod((BoardGeometry::BorderPixels + 64) * dpr, 1.0) == 0;
    for (int i = 0; aligned && i < shot.width(); ++i) {
        EXPECT_EQ(shot.pixel(i, 0), qRgb(0, 0, 0)) << i;
        EXPECT_EQ(shot.pixel(i, shot.height() - 1), qRgb(0, 0, 0)) << i;
    }
    for (int i = 3 * t; aligned && i < shot.width() - 3 * t; ++i)
        for (int d = t; d < 3 * t; ++d)
            EXPECT_EQ(shot.pixel(i, d), qRgb(255, 230, 0)) << i << "," << d;
    EXPECT_TRUE(ShowsPicture(w, 0, 0, w.picScr->PictureAt(0, 0)));
    // Played out to its stuck end by keys: the cursor goes with the game.
    for (auto [x, y] : {std::pair{2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}}) {
        WalkTo(x, y);
        Key(Qt::Key_Space);
    }
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.startsWith("Некуда больше ходить :("));
    EXPECT_FALSE(w.picScr->CursorShown());
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_TRUE(ShowsPicture(w, x, y, w.picScr->PictureAt(x, y))) << x << "," << y;
    // No key starts anything now.
    Key(Qt::Key_Space);
    EXPECT_EQ(w.Controller().Steps(), 8);
}

TEST_F(KeyboardTest, NoKeyPlaysBeforeAGameIsSetUp) {
    w.picScr->setFocus();
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    EXPECT_FALSE(w.picScr->CursorShown());
    EXPECT_TRUE(w.picScr->ShowsStartup());
    EXPECT_EQ(w.digSteps->Value(), 888);
}

TEST_F(KeyboardTest, BoardTakesTheFocusAndTheMenuKeysStillWork) {
    NewGame(4, 4);
    EXPECT_EQ(QApplication::focusWidget(), w.picScr);
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    EXPECT_EQ(w.Controller().Steps(), 1);
    // Ctrl+N from the board starts afresh, and the board keeps the keys.
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.Controller().Steps(), 0);
    EXPECT_FALSE(w.picScr->CursorShown());
    EXPECT_EQ(QApplication::focusWidget(), w.picScr);
    // Closes the modal window as soon as it shows; the timer ends with this
    // test, so it can never close a window of a later one.
    bool about = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            about = m->inherits("frmAbout");
            m->close();
        }
    });
    closer.start(5);
    Key(Qt::Key_F1); // the About window, from the board
    closer.stop();
    EXPECT_TRUE(about);
}

// What a screen reader hears: the description names the cursor's cell and
// what it holds; a move changes it, a refusal raises an alert.
std::vector<QAccessible::Event>* g_events = nullptr;
void RecordEvent(QAccessibleEvent* e) {
    if (g_events && e->object() && e->object()->inherits("BoardSurface"))
        g_events->push_back(e->type());
}

// Events reach a screen reader only while the platform's accessibility is
// active, as it is when a reader runs.
TEST_F(KeyboardTest, ScreenReaderHearsMovesAndRefusals) {
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    std::vector<QAccessible::Event> events;
    g_events = &events;
    QAccessible::installUpdateHandler(RecordEvent);
    platform->setActive(true);
    NewGame(8, 8);
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.picScr);
    ASSERT_NE(board, nullptr);
    const auto description = [&] { return board->text(QAccessible::Description); };

    Key(Qt::Key_Down); // shows the cursor on D4
    EXPECT_EQ(description(), "Ходов: 0; курсор на клетке D4: свободна");
    Key(Qt::Key_Space);
    EXPECT_EQ(description(), "Ходов: 1, конь на клетке D4; курсор на клетке D4: конь");
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(description(), "Ходов: 1, конь на клетке D4; курсор на клетке F4: свободна");
    Key(Qt::Key_Down);
    EXPECT_EQ(description(), "Ходов: 1, конь на клетке D4; курсор на клетке F5: возможный ход");

    events.clear();
    Key(Qt::Key_Up);
    Key(Qt::Key_Space); // F4 is no jump from D4
    EXPECT_EQ(std::count(events.begin(), events.end(), QAccessible::Alert), 1);
    Key(Qt::Key_Down);
    events.clear();
    Key(Qt::Key_Return); // F5 is
    EXPECT_EQ(std::count(events.begin(), events.end(), QAccessible::Alert), 0);
    EXPECT_GE(std::count(events.begin(), events.end(), QAccessible::DescriptionChanged), 1);
    EXPECT_EQ(description(), "Ходов: 2, конь на клетке F5; курсор на клетке F5: конь");
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    EXPECT_EQ(description(), "Ходов: 2, конь на клетке F5; курсор на клетке D4: пройдена");

    QAccessible::installUpdateHandler(nullptr);
    platform->setActive(false);
    g_events = nullptr;
}

} // namespace
