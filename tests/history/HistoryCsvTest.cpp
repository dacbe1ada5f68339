#include "HistoryCsv.h"

#include "HistoryGames.h"

#include <gtest/gtest.h>

using namespace HistoryGames;

namespace {

TEST(HistoryCsvTest, AHeaderRowThenOneRowPerGame) {
    GameState undone = Decoded("5x5 2 -- 0,0 1,2");
    undone.Place({2, 4});
    undone.Undo();
    const std::vector<GameRecord> games = {
        Record(Decoded("3x3 1 -- 1,1"), 2, 1),
        Record(Hinted(Decoded("5x5 2 -- 0,0 1,2")), 7, 2),
        Record(undone, 12, 3),
    };
    EXPECT_EQ(HistoryCsv::Text(games),
              "\xEF\xBB\xBF"
              "Дата и время,Ширина,Высота,Итог,Ходов,Секунд,Очки,Подсказка,Отмена ходов,Ходы\r\n"
              "2026-12-26T09:01:14+01:00,3,3,тупик,1,2,11,нет,нет,B2\r\n"
              "2026-12-26T09:02:14+01:00,5,5,не доиграна,2,7,,да,нет,A5 B3\r\n"
              "2026-12-26T09:03:14+01:00,5,5,не доиграна,2,12,,нет,да,A5 B3\r\n");
}

TEST(HistoryCsvTest, AToursRowHasItsScoreAndEveryPlacement) {
    const GameRecord tour = Record(Tour(5, 5), 25);
    const std::string text = HistoryCsv::Text({tour});
    const std::string row = text.substr(text.find("\r\n") + 2);
    // The score: 1000 / 25 s x 25 cells + 100.
    std::string moves;
    for (const Cell& c : tour.game.Placements())
        moves += (moves.empty() ? "" : " ") + HistoryCsv::CellName(c, 5);
    EXPECT_EQ(row, "2026-12-26T09:00:14+01:00,5,5,обход,25,25,1100,нет,нет," + moves + "\r\n");
}

TEST(HistoryCsvTest, CellNamesAreAsOnAChessBoard) {
    EXPECT_EQ(HistoryCsv::CellName({0, 7}, 8), "A1");
    EXPECT_EQ(HistoryCsv::CellName({4, 4}, 8), "E4");
    EXPECT_EQ(HistoryCsv::CellName({15, 0}, 16), "P16");
}

} // namespace
