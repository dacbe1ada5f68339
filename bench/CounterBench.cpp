// The cost of one counter Value write plus its repaint, on the offscreen
// platform. This happens every second while a game runs.
#include "ctl3Digits.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_CounterValueAndRepaint(benchmark::State& state) {
    QWidget parent;
    auto* counter = new ctl3Digits(&parent);
    parent.resize(100, 50);
    parent.show();
    int v = 0;
    for (auto _ : state) {
        counter->SetValue(v);
        counter->repaint(); // paint now instead of at the next event loop turn
        v = (v + 1) % 1000;
    }
}
BENCHMARK(BM_CounterValueAndRepaint);

} // namespace
