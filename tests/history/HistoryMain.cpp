// The history tests' main. Started as
//   history_tests --append FILE COUNT TAG
// it is the other copy of the game in the test of two appending at once:
// it appends COUNT records whose seconds are TAG * 100000 + their number,
// and says "ready" on its output before the first one, so that the test
// can start both before either writes.
#include "HistoryFile.h"
#include "HistoryGames.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

namespace {
int Append(const char* file, int count, int tag) {
    const HistoryFile history{std::filesystem::path(file)};
    const GameState game = HistoryGames::Left(5, 5, 3);
    std::cout << "ready" << std::endl;
    // Waits for the go: one line on its input.
    std::string go;
    std::getline(std::cin, go);
    for (int i = 0; i < count; ++i) {
        const auto r = GameRecord::Of(game, tag * 100000 + i, RecordTime{2026, 12, 26, 9, 0, 0, 0});
        const auto st = history.Append(*r);
        if (!st.Ok()) {
            std::cerr << "append " << i << ": " << st.reason << "\n";
            return 1;
        }
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--append") == 0)
        return Append(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv); // the other copy is started through QProcess
    return RUN_ALL_TESTS();
}
