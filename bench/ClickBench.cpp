// Click to painted on a 16 x 16 board, offscreen: the mouse release, the
// controller, drawing the changed cells and painting the dirty region.
#include "BoardSurface.h"
#include "TempDir.h"
#include "frmMain.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// A 16 x 16 tour by Warnsdorff's rule from the corner.
std::vector<QPoint> Tour16() {
    constexpr int N = 16;
    static const int dx[] = {-2, -2, -1, -1, 1, 1, 2, 2};
    static const int dy[] = {-1, 1, -2, 2, -2, 2, -1, 1};
    std::array<bool, N * N> seen{};
    auto free = [&](int x, int y) { return x >= 0 && x < N && y >= 0 && y < N && !seen[y * N + x]; };
    std::vector<QPoint> path{{0, 0}};
    seen[0] = true;
    while (path.size() < N * N) {
        const QPoint c = path.back();
        int best = -1, bestDeg = 9;
        for (int k = 0; k < 8; ++k) {
            const int x = c.x() + dx[k], y = c.y() + dy[k];
            if (!free(x, y))
                continue;
            int deg = 0;
            for (int j = 0; j < 8; ++j)
                deg += free(x + dx[j], y + dy[j]);
            if (deg < bestDeg)
                bestDeg = deg, best = k;
        }
        if (best < 0)
            break;
        path.push_back(c + QPoint(dx[best], dy[best]));
        seen[path.back().y() * N + path.back().x()] = true;
    }
    return path;
}

void BM_ClickToPainted16x16(benchmark::State& state) {
    TempDir dir;
    frmMain w(dir / "hs.dat");
    w.SetFieldWidth(16);
    w.SetFieldHeight(16);
    w.show();
    const std::vector<QPoint> tour = Tour16();
    std::size_t i = tour.size();
    for (auto _ : state) {
        if (i + 1 >= tour.size()) { // never the last placement: no end-of-game box
            state.PauseTiming();
            w.mnuGameNew_Click();
            QCoreApplication::processEvents();
            i = 0;
            state.ResumeTiming();
        }
        const QPoint cell = tour[i++];
        QTest::mouseClick(w.picScr, Qt::LeftButton, {},
                          QPoint(BoardSurface::Border + 32 * cell.x() + 16,
                                 BoardSurface::Border + 32 * cell.y() + 16));
        QCoreApplication::sendPostedEvents(); // paint the dirty cells now
    }
}
BENCHMARK(BM_ClickToPainted16x16);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
