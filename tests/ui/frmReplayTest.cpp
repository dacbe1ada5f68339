// The replay window: opened from the menu for the game that ended last and
// for any game given to it; its steps by keys and buttons, drawn as the game
// drew them and heard by a screen reader; where a stuck game lost its tour;
// its cancelling; and that it writes nothing.
#include "frmReplay.h"
#include "BoardReadOut.h"
#include "BoardSurface.h"
#include "DataFolder.h"
#include "KnightTour.h"
#include "MainWindowTest.h"
#include "ScriptedSolver.h"
#include "TourOracle.h"
#include "UiHelpers.h"
#include "frmScores.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct NamedGame {
    const char* name;
    const char* game; // as GameState::Encode writes it
};

// Stuck games whose lost tour is known (LostTourSearchTest checks them
// against exhaustive search).
const NamedGame Lost3 = {"5x5 lost after 3", "5x5 6 -- 2,0 0,1 2,2 1,4 3,3 4,1"};
const NamedGame Lost13 = {"5x5 lost after 13",
                          "5x5 22 -- 4,4 3,2 2,0 0,1 1,3 3,4 2,2 4,1 3,3 1,4 0,2 1,0 3,1 1,2 "
                          "0,4 2,3 4,2 3,0 1,1 0,3 2,4 4,3"};

GameState Read(const char* text) {
    GameState::Decoded d = GameState::Decode(text);
    EXPECT_TRUE(d.state) << text;
    return d.state ? *d.state : GameState();
}

GameResult ResultOf(const GameState& game, int seconds = 42) {
    if (const std::optional<GameResult> r = game.Result(seconds))
        return *r;
    return GameResult{game.Width(), game.Height(), game.Steps(), seconds, game.GetAids()};
}

// The pictures of every cell of a surface, x + y * w.
std::vector<int> Pictures(const BoardSurface& s) {
    std::vector<int> p;
    for (int y = 0; y < s.BoardHeight(); ++y)
        for (int x = 0; x < s.BoardWidth(); ++x)
            p.push_back(s.PictureAt(x, y));
    return p;
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code e;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, e);
         it != std::filesystem::recursive_directory_iterator(); it.increment(e)) {
        if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[it->path().string()] = bytes.str();
        } else {
            files[it->path().string()] = "<folder>";
        }
    }
    return files;
}

// Answers as exhaustive search does, but leaves the positions after the
// placements in unsettled undecided, as a solver out of time would. A tour
// comes without its cells when bare (so that it proves no more than the
// position asked about).
HintService::Solver Oracle(std::set<int> unsettled = {}, bool bare = false) {
    return [unsettled, bare](const Board& board, const TourSolver::Limits&) {
        int k = 0;
        for (int x = 0; x < board.Width(); ++x)
            for (int y = 0; y < board.Height(); ++y)
                k += board.IsVisited(x, y);
        TourSolver::Result r;
        if (unsettled.count(k))
            return r;
        const auto tour = OracleTour(board);
        r.answer = tour ? TourSolver::Answer::Tour : TourSolver::Answer::NoTour;
        if (tour && !bare)
            r.rest = *tour;
        return r;
    };
}

class frmReplayTest : public MainWindowTest {
protected:
    ~frmReplayTest() override {
        delete replay.data();
        solver.WindDown();
        EXPECT_TRUE(WaitForHintWorkers());
    }
    // Plays the game in the main window by clicks, closing the champions
    // window a qualifying score opens.
    void Play(const GameState& game) {
        NewGame(game.Width(), game.Height());
        for (int i = 0; i < game.Steps(); ++i)
            ClickCell(w, game.Placements()[std::size_t(i)].x, game.Placements()[std::size_t(i)].y);
        if (frmScores* s = w.ScoresWindow())
            s->close();
        ASSERT_TRUE(w.isEnabled());
        // As a window manager gives the owner back its activation.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Opens a replay as the statistics window would, its search asking
    // solver.
    void Open(const GameState& game, const HintService::Solver& solve) {
        replay = frmReplay::Open(w, game, ResultOf(game));
        replay->Probes().SetSolver(solve);
        ASSERT_TRUE(QTest::qWaitForWindowActive(replay));
    }
    void WaitForTheSearch() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !replay->Searching(); }, 20000));
    }
    // A key to what has the focus in the replay.
    void ReplayKey(int key) {
        QWidget* to = replay->focusWidget();
        QTest::keyClick(to ? to : static_cast<QWidget*>(replay.data()), Qt::Key(key));
    }

    ScriptedSolver solver;
    QPointer<frmReplay> replay;
};

TEST_F(frmReplayTest, MenuOffersTheLastEndedGameWhileNoneRuns) {
    EXPECT_EQ(w.mnuGameReplay->text(), "Повто&р последней игры...");
    EXPECT_EQ(w.mnuGameReplay->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_FALSE(w.mnuGameReplay->isEnabled()); // no game has ended
    NewGame(5, 5);
    ClickCell(w, 0, 0);
    EXPECT_FALSE(w.mnuGameReplay->isEnabled());
    const GameState stuck = Read(Lost3.game);
    Play(stuck);
    EXPECT_TRUE(w.mnuGameReplay->isEnabled());

    Key(Qt::Key_R, Qt::ControlModifier);
    replay = w.findChild<frmReplay*>();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->Game(), stuck);
    EXPECT_EQ(replay->Step(), 0);
    replay->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return replay.isNull(); }));

    NewGame(3, 4); // not begun: the last game can still be watched
    EXPECT_TRUE(w.mnuGameReplay->isEnabled());
    ClickCell(w, 0, 0);
    EXPECT_FALSE(w.mnuGameReplay->isEnabled()); // the clock runs
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(w.findChild<frmReplay*>(), nullptr);
    w.mnuGameUndo->trigger(); // every placement taken back: the game still runs
    EXPECT_FALSE(w.mnuGameReplay->isEnabled());
}

TEST_F(frmReplayTest, OwnedByItsWindowModalAndCentredOnIt) {
    Open(Read(Lost3.game), solver.Function());
    EXPECT_EQ(replay->parentWidget(), &w);
    EXPECT_TRUE(replay->isWindow());
    EXPECT_EQ(replay->windowType(), Qt::Dialog); // no taskbar entry of its own
    EXPECT_EQ(replay->windowModality(), Qt::WindowModal);
    EXPECT_EQ(replay->windowTitle(), "Повтор игры");
    const QPoint d = replay->frameGeometry().center() - w.frameGeometry().center();
    EXPECT_LE(d.manhattanLength(), 2)
        << replay->frameGeometry().x() << "," << replay->frameGeometry().y() << " "
        << replay->frameGeometry().width() << "x" << replay->frameGeometry().height() << " over "
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width()
        << "x" << w.frameGeometry().height();
    EXPECT_EQ(replay->focusWidget(), replay->picScr);
    for (QPushButton* b : {replay->cmdFirst, replay->cmdBack, replay->cmdNext, replay->cmdLast,
                           replay->cmdLost, replay->cmdClose})
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->text().toStdString();
}

// Each step looks exactly as the game looked after as many placements.
TEST_F(frmReplayTest, EveryStepIsDrawnAsTheGameDrewIt) {
    const GameState game = Read(Lost13.game);
    std::vector<std::vector<int>> seen;
    NewGame(game.Width(), game.Height());
    seen.push_back(Pictures(*w.picScr));
    for (int i = 0; i < game.Steps(); ++i) {
        ClickCell(w, game.Placements()[std::size_t(i)].x, game.Placements()[std::size_t(i)].y);
        seen.push_back(Pictures(*w.picScr));
    }
    if (frmScores* s = w.ScoresWindow())
        s->close();

    Open(game, solver.Function()); // the search is held: no mark
    ASSERT_EQ(replay->Steps(), game.Steps());
    EXPECT_EQ(Pictures(*replay->picScr), seen[0]);
    for (int k = 1; k <= game.Steps(); ++k) {
        ReplayKey(Qt::Key_Right);
        ASSERT_EQ(replay->Step(), k);
        EXPECT_EQ(Pictures(*replay->picScr), seen[std::size_t(k)]) << "step " << k;
        EXPECT_EQ(replay->picScr->Cursor(), QPoint(game.Placements()[std::size_t(k - 1)].x,
                                                   game.Placements()[std::size_t(k - 1)].y));
    }
    ReplayKey(Qt::Key_Right); // no further than the end
    EXPECT_EQ(replay->Step(), game.Steps());
    EXPECT_FALSE(replay->cmdNext->isEnabled());
    for (int k = game.Steps() - 1; k >= 0; --k) {
        ReplayKey(Qt::Key_Left);
        ASSERT_EQ(replay->Step(), k);
        EXPECT_EQ(Pictures(*replay->picScr), seen[std::size_t(k)]) << "back to step " << k;
    }
    EXPECT_FALSE(replay->cmdBack->isEnabled());
    ReplayKey(Qt::Key_End);
    EXPECT_EQ(Pictures(*replay->picScr), seen.back());
    ReplayKey(Qt::Key_Home);
    EXPECT_EQ(Pictures(*replay->picScr), seen.front());
    // The cursor keys up and down leave the frame on the knight.
    ReplayKey(Qt::Key_Right);
    ReplayKey(Qt::Key_Down);
    ReplayKey(Qt::Key_Up);
    EXPECT_EQ(replay->picScr->Cursor(), QPoint(4, 4)); // the first placement
    EXPECT_EQ(replay->Step(), 1);
}

TEST_F(frmReplayTest, ButtonsStepAsTheKeysDo) {
    Open(Read(Lost3.game), solver.Function());
    struct Press {
        QPushButton* frmReplay::*button;
        int step;
    };
    for (const Press p : {Press{&frmReplay::cmdNext, 1},
                          {&frmReplay::cmdNext, 2},
                          {&frmReplay::cmdBack, 1},
                          {&frmReplay::cmdLast, 6},
                          {&frmReplay::cmdBack, 5},
                          {&frmReplay::cmdFirst, 0}}) {
        QTest::mouseClick(replay->*p.button, Qt::LeftButton);
        EXPECT_EQ(replay->Step(), p.step) << (replay->*p.button)->text().toStdString();
        EXPECT_EQ(replay->focusWidget(), replay->picScr); // the board speaks on
    }
}

// A screen reader hears every step as the knight's cell's name.
TEST_F(frmReplayTest, EveryStepIsHeard) {
    HeardRecorder reader;
    if (!reader.Active())
        GTEST_SKIP() << "no accessibility on this platform";
    Open(Read(Lost3.game), solver.Function()); // still searching: no finding in the words
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto f = reader.Focused();
        return !f.empty() && f.back() == "Ход 0 из 6: доска пуста";
    }));
    const std::pair<int, const char*> heard[] = {
        {Qt::Key_Right, "Ход 1 из 6: C5"},
        {Qt::Key_Right, "Ход 2 из 6: A4"},
        {Qt::Key_Left, "Ход 1 из 6: C5"},
        {Qt::Key_End, "Ход 6 из 6: E4. Некуда больше ходить"},
        {Qt::Key_Left, "Ход 5 из 6: D2"},
        {Qt::Key_Right, "Ход 6 из 6: E4. Некуда больше ходить"},
        {Qt::Key_Right, "Ход 6 из 6: E4. Некуда больше ходить"}, // at the end, said again
        {Qt::Key_Home, "Ход 0 из 6: доска пуста"},
    };
    for (const auto& [key, text] : heard) {
        ReplayKey(key);
        EXPECT_EQ(reader.Focused(), std::vector<QString>{QString::fromUtf8(text)}) << text;
        EXPECT_EQ(replay->lblStep->text(), QString::fromUtf8(text));
    }
}

struct LostCase {
    const char* name;
    const char* game;
    const char* text; // what the replay says it found
    int mark;         // the step it marks, -1 for none
};

class LostTourTest : public frmReplayTest, public testing::WithParamInterface<LostCase> {};

TEST_P(LostTourTest, TheFindingIsSaidAndMarked) {
    const LostCase& c = GetParam();
    const GameState game = Read(c.game);
    HeardRecorder reader;
    Open(game, [](const Board& b, const TourSolver::Limits& l) { return TourSolver::Solve(b, l); });
    EXPECT_EQ(replay->lblLost->text(), frmReplay::SearchingText);
    EXPECT_FALSE(replay->cmdLost->isEnabled());
    const QSize size = replay->size();
    WaitForTheSearch();
    QCoreApplication::processEvents();
    EXPECT_EQ(replay->size(), size) << "the window grew for its finding";
    EXPECT_EQ(replay->lblLost->text().toStdString(), c.text);
    if (reader.Active()) {
        const auto f = reader.Focused();
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f.back().toStdString(), c.text); // said when found
    }
    EXPECT_EQ(replay->cmdLost->isEnabled(), c.mark >= 0);
    if (c.mark < 0)
        return;
    EXPECT_EQ(replay->cmdLost->text(), QStringLiteral("К ходу %1").arg(c.mark));
    ReplayKey(Qt::Key_End);
    ReplayKey(Qt::Key_Return); // to the marked step
    EXPECT_EQ(replay->Step(), c.mark);
    // The cell the tour went on to carries the hint's mark, and a tour is
    // left after it.
    const QPoint mark = replay->picScr->HintMark();
    ASSERT_GE(mark.x(), 0);
    Board board = replay->Search()->PositionAfter(c.mark);
    EXPECT_FALSE(board.IsVisited(mark.x(), mark.y()));
    board.MarkVisited(mark.x(), mark.y());
    board.CurX = mark.x();
    board.CurY = mark.y();
    EXPECT_TRUE(OracleTour(board));
    const QString name = BoardReadOut::CellName(mark, game.Height());
    EXPECT_TRUE(replay->lblStep->text().endsWith(
        (c.mark == 0 ? QStringLiteral("Полный обход был возможен: с ")
                     : QStringLiteral("Полный обход ещё был возможен: ходом на ")) +
        name))
        << replay->lblStep->text().toStdString();
    if (c.mark > 0) { // the frame stays on the knight
        const Cell knight = game.Placements()[std::size_t(c.mark - 1)];
        EXPECT_EQ(replay->picScr->Cursor(), QPoint(knight.x, knight.y));
    }
    ReplayKey(Qt::Key_Right);
    EXPECT_EQ(replay->picScr->HintMark(), QPoint(-1, -1));
    if (c.mark + 1 < game.Steps()) {
        EXPECT_TRUE(replay->lblStep->text().endsWith(". Полного обхода уже нет"))
            << replay->lblStep->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, LostTourTest,
    testing::Values(LostCase{"LostAfter13", Lost13.game,
                             "Полный обход был ещё возможен после хода 13: с B5 на D4", 13},
                    LostCase{"LostAfter3", Lost3.game,
                             "Полный обход был ещё возможен после хода 3: с A4 на C3", 3},
                    LostCase{"LostAfterTheFirst", "3x4 8 -- 0,3 2,2 0,1 1,3 2,1 0,0 1,2 2,0",
                             "Полный обход был ещё возможен после хода 1: конь поставлен на A1", 1},
                    LostCase{"LostAtTheFirst",
                             "5x5 13 -- 1,4 2,2 3,0 1,1 2,3 3,1 4,3 2,4 1,2 3,3 2,1 0,2 1,0",
                             "Полный обход был возможен только до первого хода: с B1 его нет", 0},
                    LostCase{"NoTourOnTheBoard", "4x4 4 -- 2,2 3,0 1,1 0,3",
                             "На доске 4 × 4 полного обхода нет", -1}),
    [](const testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

struct UnsettledCase {
    const char* name;
    std::set<int> unsettled;
    const char* text;
};

class UnsettledTest : public frmReplayTest, public testing::WithParamInterface<UnsettledCase> {};

// What the search could not settle it says it could not, with what it
// proved.
TEST_P(UnsettledTest, SaysWhatItCouldNotSettle) {
    const UnsettledCase& c = GetParam();
    Open(Read(Lost13.game), Oracle(c.unsettled, /*bare=*/true));
    const QSize size = replay->size();
    WaitForTheSearch();
    EXPECT_EQ(replay->lblLost->text().toStdString(), c.text);
    QCoreApplication::processEvents();
    EXPECT_EQ(replay->size(), size) << "the window grew for its finding";
}

std::set<int> Every(int n) {
    std::set<int> all;
    for (int k = 0; k <= n; ++k)
        all.insert(k);
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Games, UnsettledTest,
    testing::Values(
        UnsettledCase{"ThePointItself",
                      {13},
                      "Не удалось за отведённое время найти ход, после которого полный обход стал "
                      "невозможен: он был ещё возможен после хода 12, а после хода 14 его уже не "
                      "было."},
        UnsettledCase{"Everything", Every(22),
                      "Не удалось за отведённое время найти ход, после которого полный обход стал "
                      "невозможен."},
        UnsettledCase{"AwayFromThePoint",
                      {2, 5, 20},
                      "Полный обход был ещё возможен после хода 13: с B5 на D4"}),
    [](const testing::TestParamInfo<UnsettledCase>& info) { return std::string(info.param.name); });

// The search never holds the replay up, and closing the window stops it.
TEST_F(frmReplayTest, ClosingCancelsTheSearch) {
    Open(Read(Lost13.game), solver.Function());
    ASSERT_TRUE(QTest::qWaitFor([&] { return solver.Running() == 1; }));
    EXPECT_TRUE(replay->Searching());
    ReplayKey(Qt::Key_Right);
    ReplayKey(Qt::Key_End);
    EXPECT_EQ(replay->Step(), 22);
    EXPECT_EQ(replay->lblLost->text(), frmReplay::SearchingText);
    QTest::keyClick(replay->focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replay.isNull(); }));
    // The scripted solver never answers: it ends only because it was
    // cancelled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return solver.Running() == 0; }));
    EXPECT_EQ(solver.Calls(), 1);
    EXPECT_TRUE(WaitForHintWorkers());
    EXPECT_TRUE(w.isEnabled());
}

// Watching a game changes nothing: no score file, no data folder, no
// settings, and the game on the main board stays as it is.
TEST_F(frmReplayTest, WritesNothingAndChangesNoGame) {
    Play(Read(Lost13.game));
    const auto files = [&] {
        auto all = Files(dir.Path());
        all.merge(Files(QDir::currentPath().toStdWString()));
        all.merge(Files(DataFolder::Path()));
        return all;
    };
    const auto before = files();
    ASSERT_FALSE(before.empty()); // the score that entered the table
    const GameState game = w.Controller().State();
    const unsigned revision = w.Controller().Revision();

    Key(Qt::Key_R, Qt::ControlModifier);
    replay = w.findChild<frmReplay*>();
    ASSERT_NE(replay, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(replay));
    WaitForTheSearch();
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return, Qt::Key_End, Qt::Key_Left})
        ReplayKey(key);
    replay->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return replay.isNull(); }));

    EXPECT_EQ(files(), before);
    EXPECT_EQ(w.Controller().State(), game);
    EXPECT_EQ(w.Controller().Revision(), revision);
    EXPECT_TRUE(w.mnuGameReplay->isEnabled());
}

// A tour and a game left unfinished are replayed with no search.
TEST_F(frmReplayTest, ATourAndAGameLeftHaveNoSearch) {
    GameState tour(3, 4);
    const std::optional<std::vector<Cell>> cells = FindKnightTour(3, 4);
    ASSERT_TRUE(cells);
    for (Cell c : *cells)
        tour.Place(c);
    struct Case {
        GameState game;
        const char* summary;
        const char* last;
    };
    const Case cases[] = {
        {tour, "Доска 3 × 4: полный обход, секунд: 42, счёт: 386", ". Полный обход"},
        {Read("5x5 3 -- 0,0 1,2 2,0"), "Доска 5 × 5: игра оставлена после хода 3, секунд: 42",
         "Ход 3 из 3: C5. Игра оставлена"},
        {Read("5x5 2 -u 0,0 1,2 2,0"),
         "Доска 5 × 5: игра оставлена после хода 2, секунд: 42 (с отменой ходов)",
         "Ход 2 из 2: B3. Игра оставлена"},
    };
    for (const Case& c : cases) {
        Open(c.game, solver.Function());
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(replay->Search(), nullptr);
        EXPECT_FALSE(replay->Searching());
        EXPECT_TRUE(replay->lblLost->isHidden());
        EXPECT_TRUE(replay->cmdLost->isHidden());
        EXPECT_EQ(replay->lblSummary->text(), QString::fromUtf8(c.summary));
        ReplayKey(Qt::Key_End);
        EXPECT_TRUE(replay->lblStep->text().endsWith(QString::fromUtf8(c.last)))
            << replay->lblStep->text().toStdString();
        ReplayKey(Qt::Key_Return); // nothing to go to
        EXPECT_EQ(replay->Step(), c.game.Steps());
        replay->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return replay.isNull(); }));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(solver.Calls(), 0);
}

} // namespace
