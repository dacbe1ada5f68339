// "Подсказка" in the main window: what it shows, what it costs, what drops
// it, and how its mark looks.
#include "Artwork.h"
#include "BoardSurface.h"
#include "KnightTour.h"
#include "MainWindowTest.h"
#include "ScriptedSolver.h"
#include "TempDir.h"
#include "UiHelpers.h"
#include "frmAbout.h"
#include "frmMain.h"
#include "frmScores.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace {

TourSolver::Result Answer(TourSolver::Answer answer, std::vector<Cell> rest = {}) {
    TourSolver::Result r;
    r.answer = answer;
    r.rest = std::move(rest);
    return r;
}

class HintTest : public MainWindowTest {
protected:
    ~HintTest() override {
        w.Hints().Cancel();
        solver.WindDown();
        EXPECT_TRUE(WaitForHintWorkers());
    }
    // From now on the hints come from the scripted solver.
    void Script() { w.Hints().SetSolver(solver.Function()); }
    // Asks (F2) and waits until the scripted solver works on it.
    void AskScripted() {
        const int before = solver.Calls();
        w.mnuGameHint->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return solver.Calls() == before + 1; }));
    }
    bool Busy() const {
        return w.picScr->testAttribute(Qt::WA_SetCursor) &&
               w.picScr->cursor().shape() == Qt::BusyCursor;
    }

    ScriptedSolver solver;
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

// Once every placement is taken back no knight stands, and there is nothing
// to ask about: the item is greyed, and F2 says why instead of doing nothing
// in silence. The next placement offers it again.
TEST_F(HintTest, GreyedWhileNoKnightStands) {
    Script();
    NewGame(5, 5);
    Key(Qt::Key_Up); // shows the frame on the centre
    Key(Qt::Key_Space);
    ASSERT_TRUE(w.mnuGameHint->isEnabled());
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(w.tmrTimer->isActive()); // the game runs on
    EXPECT_FALSE(w.mnuGameHint->isEnabled());

    HeardRecorder recorder;
    Key(Qt::Key_F2);
    EXPECT_EQ(solver.Calls(), 0);
    EXPECT_FALSE(w.Hints().Pending());
    if (recorder.Active()) {
        EXPECT_EQ(recorder.Focused(), std::vector<QString>{frmMain::NoKnightText});
    }

    Key(Qt::Key_Space);
    EXPECT_TRUE(w.mnuGameHint->isEnabled());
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
    EXPECT_TRUE(w.Controller().HintWasShown());
}

// The last cell marked and taken: the end box must not show a mark that
// belonged to the position before.
TEST_F(HintTest, TheEndTakesTheMarkAway) {
    const auto tour = FindKnightTour(3, 4).value();
    NewGame(3, 4);
    for (std::size_t i = 0; i + 1 < tour.size(); ++i)
        ClickCell(w, tour[i].x, tour[i].y);
    w.mnuGameHint->trigger();
    WaitForHint();
    ASSERT_EQ(w.picScr->HintMark(), QPoint(tour.back().x, tour.back().y));
    bool markInTheEndBox = true;
    boxes.whileOpen = [&] { markInTheEndBox = w.picScr->HintMark().x() >= 0; };
    ClickCell(w, tour.back().x, tour.back().y);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Вы сделали это!\n(с подсказкой)");
    EXPECT_FALSE(markInTheEndBox);
}

// What each answer shows, and whether the game then counts as hinted: only
// an answer that told the player something costs the table.
struct Cost {
    const char* name;
    TourSolver::Result answer;
    QPoint mark;     // (-1, -1): none
    const char* box; // nullptr: none
    bool hinted;
};

void PrintTo(const Cost& c, std::ostream* os) {
    *os << c.name;
}

class HintCostTest : public HintTest, public testing::WithParamInterface<Cost> {};

TEST_P(HintCostTest, OnlyAnAnswerThatToldSomethingCosts) {
    const Cost& c = GetParam();
    Script();
    solver.Answer(c.answer);
    NewGame(5, 5);
    ClickCell(w, 0, 0);
    w.mnuGameHint->trigger();
    WaitForHint();
    EXPECT_EQ(w.picScr->HintMark(), c.mark);
    if (c.box) {
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, c.box);
    } else {
        EXPECT_TRUE(boxes.seen.empty());
    }
    EXPECT_EQ(w.Controller().HintWasShown(), c.hinted);
    EXPECT_TRUE(w.mnuGameHint->isEnabled()); // the game goes on
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HintCostTest,
    testing::Values(Cost{"ACellToGoTo", Answer(TourSolver::Answer::Tour, {{1, 2}, {2, 4}}),
                         QPoint(1, 2), nullptr, true},
                    Cost{"NoTourLeft", Answer(TourSolver::Answer::NoTour), QPoint(-1, -1),
                         "Полного обхода отсюда уже нет.", true},
                    Cost{"Undecided", Answer(TourSolver::Answer::Undecided), QPoint(-1, -1),
                         "Не удалось решить за отведённое время.", false}),
    [](const testing::TestParamInfo<Cost>& i) { return i.param.name; });

// An undecided hint leaves the game its place: it ends as an unhelped one,
// and its score goes to the table.
TEST_F(HintTest, AnUndecidedHintLeavesTheGameItsPlaceInTheTable) {
    Script();
    solver.Answer(Answer(TourSolver::Answer::Undecided));
    NewGame(3, 3);
    ClickCell(w, 0, 0);
    w.mnuGameHint->trigger();
    WaitForHint();
    for (auto [x, y] : {std::pair{1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}})
        ClickCell(w, x, y);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text,
              "Некуда больше ходить :(\nНо Вы все-таки попали... на доску почёта.");
    ASSERT_NE(w.ScoresWindow(), nullptr);
    w.ScoresWindow()->close();
}

// Whatever takes the position away or keeps the player from the board
// while a search runs drops the hint: its answer never shows, costs
// nothing, and the pointer is the board's own again. Each case lets the
// search answer at the moment the answer would do harm.
struct Drop {
    const char* name;
    std::function<void(HintTest&, frmMain&, const std::function<void()>& answer)> act;
};

void PrintTo(const Drop& d, std::ostream* os) {
    *os << d.name;
}

class HintDropTest : public HintTest, public testing::WithParamInterface<Drop> {
protected:
    void AnswerNow() {
        solver.Answer(Answer(TourSolver::Answer::NoTour));
        EXPECT_TRUE(WaitForHintWorkers());
        answeredWhile = {w.picScr->HintMark(), boxes.seen.size(), w.Controller().HintWasShown()};
    }
    struct State {
        QPoint mark{-2, -2};
        std::size_t boxes = 99;
        bool hinted = true;
    } answeredWhile;
};

// Runs f once a modal window of type T is open over the main window.
template <class T> class WhenModal {
public:
    explicit WhenModal(std::function<void(T*)> f) : m_f(std::move(f)) {
        m_timer.callOnTimeout([this] {
            if (auto* m = qobject_cast<T*>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_f(m);
            }
        });
        m_timer.start(5);
    }

private:
    std::function<void(T*)> m_f;
    QTimer m_timer;
};

TEST_P(HintDropTest, TheAnswerNeverShows) {
    Script();
    NewGame(5, 5);
    ClickCell(w, 0, 0);
    AskScripted();
    ASSERT_TRUE(w.Hints().Pending());
    GetParam().act(*this, w, [this] { AnswerNow(); });
    EXPECT_EQ(answeredWhile.mark, QPoint(-1, -1));
    EXPECT_EQ(answeredWhile.boxes, 0u);
    EXPECT_FALSE(answeredWhile.hinted);
    EXPECT_FALSE(w.Hints().Pending());
    EXPECT_FALSE(Busy());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HintDropTest,
    testing::Values(Drop{"APlacement",
                         [](HintTest&, frmMain& w, const std::function<void()>& answer) {
                             ClickCell(w, 1, 2);
                             ASSERT_EQ(w.Controller().Steps(), 2);
                             answer();
                         }},
                    Drop{"AnUndo",
                         [](HintTest&, frmMain& w, const std::function<void()>& answer) {
                             w.mnuGameUndo->trigger();
                             ASSERT_EQ(w.Controller().Steps(), 0);
                             answer();
                         }},
                    Drop{"ANewGame",
                         [](HintTest&, frmMain& w, const std::function<void()>& answer) {
                             w.mnuGameNew->trigger();
                             answer();
                         }},
                    Drop{"TheAboutWindow",
                         [](HintTest&, frmMain& w, const std::function<void()>& answer) {
                             WhenModal<frmAbout> open([&](frmAbout* a) {
                                 answer();
                                 a->reject();
                             });
                             w.mnuHelpAbout->trigger();
                         }},
                    // It disables the main window rather than being modal.
                    Drop{"TheScoresWindow",
                         [](HintTest&, frmMain& w, const std::function<void()>& answer) {
                             w.mnuGameScores->trigger();
                             ASSERT_NE(w.ScoresWindow(), nullptr);
                             answer();
                             w.ScoresWindow()->close();
                             EXPECT_TRUE(w.isEnabled());
                         }}),
    [](const testing::TestParamInfo<Drop>& i) { return i.param.name; });

// A search that takes long shows a busy pointer over the board, and the
// player may play on meanwhile.
TEST_F(HintTest, ALongSearchShowsABusyPointerAndTheGameGoesOn) {
    Script();
    NewGame(5, 5);
    ClickCell(w, 0, 0);
    EXPECT_FALSE(Busy());
    QSignalSpy slow(&w.Hints(), &HintService::SlowChanged);
    AskScripted();
    ASSERT_TRUE(slow.wait());
    EXPECT_TRUE(Busy());
    EXPECT_TRUE(w.picScr->isEnabled());
    ClickCell(w, 1, 2);
    EXPECT_EQ(w.Controller().Steps(), 2);
    EXPECT_FALSE(Busy());
}

double Distance(QRgb a, QRgb b) {
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

// The mark in a colour of its own: far from every colour of the cell
// pictures (the piece among them) and of the keyboard's frame, far from the
// piece's ring in grey too, and off the arrows of the possible move. Before,
// it was a blue ring nearly the ring's own colour, over most of the arrows.
TEST_F(HintTest, TheMarkHasAColourOfItsOwnAndLeavesTheArrowsReadable) {
    for (const QPoint knight : {QPoint(2, 2), QPoint(2, 1)}) { // hints of either parity
        SCOPED_TRACE(testing::Message() << "knight on " << knight.x() << "," << knight.y());
        NewGame(5, 5);
        ClickCell(w, knight.x(), knight.y());
        const QPoint h = knight + QPoint(-1, 2);
        const int parity = (h.x() + h.y()) % 2;
        ASSERT_EQ(w.picScr->PictureAt(h.x(), h.y()), PictureOf(CellKind::Hint, parity).Index());

        const QImage hint = CellShot(w, h.x(), h.y());
        const qreal dpr = hint.devicePixelRatio();
        const QImage plain = Artwork::Cell(PictureOf(CellKind::Plain, parity), dpr)
                                 .convertToFormat(QImage::Format_RGB32);
        w.picScr->SetHintMark(h);
        const QImage marked = CellShot(w, h.x(), h.y());
        ASSERT_EQ(marked.size(), hint.size());

        std::map<QRgb, int> markColours;
        int arrowsCovered = 0, standsOutInGrey = 0;
        for (int y = 0; y < hint.height(); ++y)
            for (int x = 0; x < hint.width(); ++x) {
                const QRgb was = hint.pixel(x, y), now = marked.pixel(x, y);
                if (was != plain.pixel(x, y) && now != was)
                    ++arrowsCovered;
                if (now != was) {
                    if (now != qRgb(0, 0, 0))
                        ++markColours[now];
                    if (std::abs(qGray(now) - qGray(was)) >= 96)
                        ++standsOutInGrey;
                }
            }
        EXPECT_EQ(arrowsCovered, 0);
        ASSERT_FALSE(markColours.empty());
        const auto [colour, count] =
            *std::max_element(markColours.begin(), markColours.end(),
                              [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_GE(count, 24 * dpr * dpr);
        EXPECT_GE(standsOutInGrey, 24 * dpr * dpr);

        double nearest = 1e9;
        for (int k = 0; k < CellPictureCount; ++k) {
            const QImage art = Artwork::Cell(PictureNumbered(k), dpr);
            for (int y = 0; y < art.height(); ++y)
                for (int x = 0; x < art.width(); ++x)
                    nearest = std::min(nearest, Distance(colour, art.pixel(x, y)));
        }
        // The keyboard's frame, on the cell beside it.
        w.picScr->SetHintMark(QPoint(-1, -1));
        QTest::keyClick(w.picScr, Qt::Key_Left); // shows the frame on the knight
        QTest::keyClick(w.picScr, Qt::Key_Left);
        QTest::keyClick(w.picScr, Qt::Key_Down);
        QTest::keyClick(w.picScr, Qt::Key_Down);
        ASSERT_EQ(w.picScr->Cursor(), h);
        const QImage framed = CellShot(w, h.x(), h.y());
        for (int y = 0; y < framed.height(); ++y)
            for (int x = 0; x < framed.width(); ++x)
                nearest = std::min(nearest, Distance(colour, framed.pixel(x, y)));
        EXPECT_GE(nearest, 100) << "mark colour " << std::hex << colour;

        const QImage piece = Artwork::Cell(PictureOf(CellKind::Piece, 0), dpr);
        const QRgb ring = piece.pixel(int(16.5 * dpr), int(8.5 * dpr));
        EXPECT_GE(std::abs(qGray(colour) - qGray(ring)), 64);

        // Frame and mark on one cell: each shows whole.
        w.picScr->SetHintMark(h);
        const QImage both = CellShot(w, h.x(), h.y());
        int clashes = 0, wrong = 0;
        for (int y = 0; y < both.height(); ++y)
            for (int x = 0; x < both.width(); ++x) {
                const bool byFrame = framed.pixel(x, y) != hint.pixel(x, y);
                const bool byMark = marked.pixel(x, y) != hint.pixel(x, y);
                clashes += byFrame && byMark;
                const QRgb want = byFrame  ? framed.pixel(x, y)
                                  : byMark ? marked.pixel(x, y)
                                           : hint.pixel(x, y);
                wrong += both.pixel(x, y) != want;
            }
        EXPECT_EQ(clashes, 0);
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
