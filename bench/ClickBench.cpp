// Click to painted on a 16 x 16 board, offscreen: the mouse release, the
// controller, drawing the changed cells and painting the dirty region.
#include "BoardSurface.h"
#include "KnightTour.h"
#include "TempDir.h"
#include "frmMain.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_ClickToPainted16x16(benchmark::State& state) {
    TempDir dir;
    frmMain w(dir / "hs.dat");
    w.SetFieldWidth(16);
    w.SetFieldHeight(16);
    w.show();
    const std::vector<Cell> tour = FindKnightTour(16, 16).value();
    std::size_t i = tour.size();
    for (auto _ : state) {
        if (i + 1 >= tour.size()) { // never the last placement: no end-of-game box
            state.PauseTiming();
            w.mnuGameNew_Click();
            QCoreApplication::processEvents();
            i = 0;
            state.ResumeTiming();
        }
        const Cell cell = tour[i++];
        QTest::mouseClick(w.picScr, Qt::LeftButton, {},
                          QPoint(BoardSurface::Border + 32 * cell.x + 16,
                                 BoardSurface::Border + 32 * cell.y + 16));
        QCoreApplication::sendPostedEvents(); // paint the dirty cells now
    }
}
BENCHMARK(BM_ClickToPainted16x16);

} // namespace
