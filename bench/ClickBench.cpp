// Click to painted on a 16 x 16 board, offscreen: the mouse release, the
// controller, drawing the changed cells and painting the dirty region; the
// same for an arrow key moving the keyboard cursor, and for Ctrl+Z and
// Ctrl+Y taking a placement back and putting it back.
#include "BoardSurface.h"
#include "KnightTour.h"
#include "TempDir.h"
#include "frmMain.h"

#include <QPaintEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Adds up the area the surface repaints.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* target) { target->installEventFilter(this); }
    long long pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += static_cast<long long>(r.width()) * r.height();
        return false;
    }
};

void BM_ClickToPainted16x16(benchmark::State& state) {
    TempDir dir;
    frmMain w(dir / "hs.dat");
    w.SetFieldWidth(16);
    w.SetFieldHeight(16);
    w.show();
    const std::vector<Cell> tour = FindKnightTour(16, 16).value();
    std::size_t i = tour.size();
    PaintedArea painted(w.picScr);
    long long clicks = 0;
    for (auto _ : state) {
        if (i + 1 >= tour.size()) { // never the last placement: no end-of-game box
            state.PauseTiming();
            const long long before = painted.pixels; // the new board is not a click's
            w.mnuGameNew_Click();
            QCoreApplication::processEvents();
            painted.pixels = before;
            i = 0;
            state.ResumeTiming();
        }
        const Cell cell = tour[i++];
        QTest::mouseClick(w.picScr, Qt::LeftButton, {},
                          QPointF(BoardGeometry::BorderPixels + BoardGeometry::CellCentre(cell.x),
                                  BoardGeometry::BorderPixels + BoardGeometry::CellCentre(cell.y))
                              .toPoint());
        QCoreApplication::sendPostedEvents(); // paint the dirty cells now
        ++clicks;
    }
    // A placement changes at most 17 cells: old hints, old cell, new cell,
    // new hints; a whole-board repaint would be 256 cells.
    state.counters["cells_painted_per_click"] =
        benchmark::Counter(double(painted.pixels) / (32.0 * 32.0) / double(std::max(clicks, 1LL)));
}
BENCHMARK(BM_ClickToPainted16x16);

// An arrow key to the cursor painted in its new cell, on 16 x 16.
void BM_KeyToPaintedCursor16x16(benchmark::State& state) {
    TempDir dir;
    frmMain w(dir / "hs.dat");
    w.SetFieldWidth(16);
    w.SetFieldHeight(16);
    w.show();
    w.mnuGameNew_Click();
    QCoreApplication::processEvents();
    QTest::keyClick(w.picScr, Qt::Key_Right); // shows the cursor
    QCoreApplication::processEvents();
    bool right = true;
    for (auto _ : state) {
        QTest::keyClick(w.picScr, right ? Qt::Key_Right : Qt::Key_Left);
        QCoreApplication::sendPostedEvents(); // paint the two cells now
        right = !right;
    }
}
BENCHMARK(BM_KeyToPaintedCursor16x16);

// Ctrl+Z then Ctrl+Y to painted, half-way through a 16 x 16 tour: each
// repaints what a placement does, so the pair should cost no more than two
// clicks.
void BM_UndoRedoToPainted16x16(benchmark::State& state) {
    TempDir dir;
    frmMain w(dir / "hs.dat");
    w.SetFieldWidth(16);
    w.SetFieldHeight(16);
    w.show();
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w); // the shortcuts are the window's
    w.mnuGameNew_Click();
    const std::vector<Cell> tour = FindKnightTour(16, 16).value();
    for (std::size_t i = 0; i < tour.size() / 2; ++i)
        QTest::mouseClick(
            w.picScr, Qt::LeftButton, {},
            QPointF(BoardGeometry::BorderPixels + BoardGeometry::CellCentre(tour[i].x),
                    BoardGeometry::BorderPixels + BoardGeometry::CellCentre(tour[i].y))
                .toPoint());
    QCoreApplication::processEvents();
    const int steps = w.Controller().Steps();
    PaintedArea painted(w.picScr);
    for (auto _ : state) {
        QTest::keyClick(w.picScr, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents();
        QTest::keyClick(w.picScr, Qt::Key_Y, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents();
    }
    if (w.Controller().Steps() != steps || !w.Controller().MovesTakenBack())
        state.SkipWithError("the keys did not reach undo and redo");
    state.SetItemsProcessed(2 * state.iterations()); // undos and redos, one each
    state.counters["cells_painted_per_pair"] =
        benchmark::Counter(double(painted.pixels) / (32.0 * 32.0) / double(state.iterations()));
}
BENCHMARK(BM_UndoRedoToPainted16x16);

} // namespace
