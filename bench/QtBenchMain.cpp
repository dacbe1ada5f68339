// main() of the benchmarks that need widgets: Qt's offscreen platform, and
// a data folder of their own, so that a main window neither brings back nor
// keeps the player's own game in progress.
#include "DataFolder.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    DataFolder::UseFolder(data.path().toStdWString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
