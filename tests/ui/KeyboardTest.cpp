// Playing without a mouse: the board's keyboard cursor, its focus, and
// what a screen reader is told.
#include "ArtLabel.h"
#include "BoardSurface.h"
#include "KnightTour.h"
#include "MainWindowTest.h"
#include "UiHelpers.h"
#include "ctl3Digits.h"
#include "frmMain.h"
#include "frmScores.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class KeyboardTest : public MainWindowTest {};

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

// Cells as a chess player names them: files from the left, ranks from the
// bottom row up.
struct NameCase {
    int height, x, y;
    const char* name;
};

TEST(CellNameTest, FilesFromTheLeftRanksFromTheBottom) {
    for (const NameCase& c :
         {NameCase{5, 0, 4, "A1"}, NameCase{5, 4, 4, "E1"}, NameCase{5, 0, 0, "A5"},
          NameCase{5, 4, 0, "E5"}, NameCase{5, 2, 1, "C4"}, NameCase{16, 0, 0, "A16"},
          NameCase{16, 15, 15, "P1"}, NameCase{3, 15, 0, "P3"}, NameCase{4, 2, 1, "C3"}})
        EXPECT_EQ(BoardReadOut::CellName(QPoint(c.x, c.y), c.height), c.name)
            << c.x << "," << c.y << " of " << c.height;
}

// Mid-game the champions window disables the main one for a while: the
// frame is still there when it closes.
TEST_F(KeyboardTest, FrameStaysThroughAWindowThatDisablesTheMainOne) {
    NewGame(5, 5);
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    w.mnuGameScores->trigger();
    ASSERT_NE(w.ScoresWindow(), nullptr);
    EXPECT_FALSE(w.isEnabled());
    w.ScoresWindow()->close();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.picScr->CursorShown());
    EXPECT_EQ(w.picScr->Cursor(), QPoint(2, 2));
    Key(Qt::Key_Right); // moves on from where it was
    EXPECT_EQ(w.picScr->Cursor(), QPoint(3, 2));
}

// What a screen reader is told while the keys play.
class ScreenReaderTest : public KeyboardTest {
protected:
    std::vector<QString> Focused() { return recorder.Focused(); }
    using Heard = HeardRecorder::Heard;
    HeardRecorder recorder;
    std::vector<Heard>& heard = recorder.heard;
};

TEST_F(ScreenReaderTest, TheWindowIsANamedTreeAndTheBoardAGridOfCells) {
    ASSERT_TRUE(recorder.Active());
    NewGame(5, 4);
    QAccessibleInterface* win = QAccessible::queryAccessibleInterface(&w);
    EXPECT_EQ(win->role(), QAccessible::Window);
    EXPECT_EQ(win->text(QAccessible::Name), w.windowTitle());
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.picScr);
    EXPECT_EQ(board->role(), QAccessible::Table);
    EXPECT_EQ(board->text(QAccessible::Name), "Доска");
    ASSERT_EQ(board->childCount(), 20);
    // Row 0 is the top one as drawn, the fourth rank.
    EXPECT_EQ(board->child(0)->text(QAccessible::Name), "A4, свободна");
    EXPECT_EQ(board->child(19)->text(QAccessible::Name), "E1, свободна");
    QAccessibleInterface* c = board->child(7); // x 2, y 1
    EXPECT_EQ(c->role(), QAccessible::Cell);
    EXPECT_EQ(c->parent(), board);
    EXPECT_EQ(board->indexOfChild(c), 7);
    EXPECT_EQ(c->text(QAccessible::Name), "C3, свободна");
    EXPECT_EQ(c->tableCellInterface()->columnIndex(), 2);
    EXPECT_EQ(c->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(board->childAt(c->rect().center().x(), c->rect().center().y()), c);
    ClickCell(w, 2, 1);
    EXPECT_EQ(board->child(7)->text(QAccessible::Name), "C3, конь");
    EXPECT_EQ(board->child(0)->text(QAccessible::Name), "A4, возможный ход");
    EXPECT_EQ(board->child(17)->text(QAccessible::Name), "C1, свободна");
    ClickCell(w, 0, 0);
    EXPECT_EQ(board->child(7)->text(QAccessible::Name), "C3, пройдена");
    // Counters are labels named with their value, renamed as it changes.
    for (ctl3Digits* d : {w.digTime, w.digSteps})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(d)->role(), QAccessible::StaticText);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.digSteps)->text(QAccessible::Name),
              "Ходы: 2");
    heard.clear();
    w.ShowSeconds(12);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, QAccessible::NameChanged);
    EXPECT_EQ(heard[0].name, "Секунды: 12");
    for (ArtLabel* picture : {w.imgTime, w.imgStep}) {
        QAccessibleInterface* p = QAccessible::queryAccessibleInterface(picture);
        EXPECT_EQ(p->role(), QAccessible::Graphic);
        EXPECT_FALSE(p->text(QAccessible::Name).isEmpty());
    }
    // A new size is a new grid.
    NewGame(3, 3);
    EXPECT_EQ(board->childCount(), 9);
    EXPECT_EQ(board->child(0)->text(QAccessible::Name), "A3, свободна");
}

TEST_F(ScreenReaderTest, EveryKeyIsSpokenAsTheFocusedCell) {
    ASSERT_TRUE(recorder.Active());
    NewGame(5, 5);
    Focused();
    Key(Qt::Key_Down); // the first key: the frame where it starts
    EXPECT_EQ(Focused(), std::vector<QString>{"C3, свободна"});
    Key(Qt::Key_Space);
    EXPECT_EQ(Focused(), std::vector<QString>{"конь на C3, ход 1, возможных ходов: 8"});
    Key(Qt::Key_Space); // the knight's own cell
    EXPECT_EQ(Focused(), std::vector<QString>{"C3: сюда ходить нельзя"});
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right); // at the edge: the same cell again, as another object
    const std::vector<Heard> edge = heard;
    EXPECT_EQ(Focused(), (std::vector<QString>{"D3, свободна", "E3, свободна", "E3, свободна"}));
    ASSERT_EQ(edge.size(), 3u);
    EXPECT_NE(edge[1].id, edge[2].id); // a reader says nothing of a focus it already has
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), std::vector<QString>{"E4, возможный ход"});
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.picScr);
    EXPECT_EQ(board->focusChild()->text(QAccessible::Name), "E4, возможный ход");
    EXPECT_TRUE(board->focusChild()->state().focused);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Focused(), std::vector<QString>{"конь на E4, ход 2, возможных ходов: 2"});
    Key(Qt::Key_Left); // the announcement lasts until the frame moves
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), (std::vector<QString>{"D4, свободна", "E4, конь"}));
    // The hint takes the frame and the focus to its cell.
    w.picScr->SetHintMark(QPoint(3, 3));
    EXPECT_EQ(Focused(), std::vector<QString>{"D2, возможный ход, подсказка"});
    EXPECT_EQ(w.picScr->Cursor(), QPoint(3, 3));
    Key(Qt::Key_Space);
    EXPECT_EQ(Focused(), std::vector<QString>{"конь на D2, ход 3, возможных ходов: 3"});
    // With the board's focus back, the reader is on the frame's cell again
    // after Qt has told it of the board itself.
    w.menuBar->setFocus();
    Focused();
    w.picScr->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() >= 2; }, 5000));
    EXPECT_EQ(Focused(), (std::vector<QString>{"Доска", "конь на D2, ход 3, возможных ходов: 3"}));
}

// A mouse player's game tells a reader nothing of a frame it never shows.
TEST_F(ScreenReaderTest, ClicksMoveNoFocus) {
    ASSERT_TRUE(recorder.Active());
    NewGame(5, 5);
    Focused();
    ClickCell(w, 2, 2);
    ClickCell(w, 2, 2);
    ClickCell(w, 0, 1);
    EXPECT_TRUE(Focused().empty());
}

// A refusal from the keys is told to a screen reader, as the name of the
// frame's cell the focus goes to; the placements, an undo and a redo, and
// the mouse's releases tell none.
TEST_F(ScreenReaderTest, OnlyARefusalFromTheKeysIsSpokenAsOne) {
    ASSERT_TRUE(recorder.Active());
    const auto alerts = [&] {
        return std::count_if(heard.begin(), heard.end(), [](const Heard& h) {
            return h.type == QAccessible::Focus && h.name == "C3: сюда ходить нельзя";
        });
    };

    NewGame(5, 5);
    Key(Qt::Key_Up);
    Key(Qt::Key_Space); // (2, 2)
    Key(Qt::Key_Space); // on the knight: refused
    EXPECT_EQ(alerts(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    ClickCell(w, 4, 4);    // refused, by the mouse
    ClickCell(w, 0, 1, 2); // the right button
    EXPECT_EQ(alerts(), 1);
    Key(Qt::Key_Space);
    EXPECT_EQ(alerts(), 2);
}

} // namespace
