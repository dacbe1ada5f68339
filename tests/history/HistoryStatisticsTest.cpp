#include "HistoryStatistics.h"

#include "HistoryFile.h"
#include "HistoryGames.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace HistoryGames;

namespace {

// A game of a history, written short: 'T' a tour, 'S' stuck after `steps`,
// 'L' left after `steps`; aids "h", "u" or "".
struct G {
    char kind;
    int seconds;
    int steps = 0;
    const char* aids = "";
    int w = 5, h = 5;
};

std::vector<GameRecord> History(const std::vector<G>& games) {
    std::vector<GameRecord> out;
    int minute = 0;
    for (const G& g : games) {
        GameState s = g.kind == 'T'   ? Tour(g.w, g.h)
                      : g.kind == 'S' ? Stuck(g.w, g.h, g.steps)
                                      : Left(g.w, g.h, g.steps);
        if (std::string_view(g.aids).find('u') != std::string_view::npos)
            s = Undone(s);
        if (std::string_view(g.aids).find('h') != std::string_view::npos)
            s = Hinted(s);
        out.push_back(Record(s, g.seconds, minute++ % 60));
    }
    return out;
}

SizeStatistics Figures(int w, int h, int games, int tours, std::optional<int> best,
                       std::optional<double> median, int covered, int run, int longest,
                       int aided = 0, int aidedTours = 0, int left = 0) {
    return {w, h, games, tours, best, median, covered, run, longest, aided, aidedTours, left};
}

struct Case {
    const char* name;
    std::vector<G> games;
    std::vector<SizeStatistics> expected; // the 5 x 5 board is the current one
};

std::string Show(const SizeStatistics& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + " games " +
           std::to_string(s.games) + " tours " + std::to_string(s.tours) + " best " +
           (s.bestTourSeconds ? std::to_string(*s.bestTourSeconds) : "-") + " median " +
           (s.medianTourSeconds ? std::to_string(*s.medianTourSeconds) : "-") + " covered " +
           std::to_string(s.bestCovered) + " run " + std::to_string(s.currentRun) + "/" +
           std::to_string(s.longestRun) + " aided " + std::to_string(s.aidedGames) + "/" +
           std::to_string(s.aidedTours) + " left " + std::to_string(s.left);
}

} // namespace

void PrintTo(const SizeStatistics& s, std::ostream* os) {
    *os << Show(s);
}

namespace {

TEST(HistoryStatisticsTest, FiguresOfNamedHistories) {
    const Case cases[] = {
        {"no games", {}, {}},
        {"one tour", {{'T', 30}}, {Figures(5, 5, 1, 1, 30, 30, 25, 1, 1)}},
        {"one stuck game", {{'S', 30, 10}}, {Figures(5, 5, 1, 0, {}, {}, 10, 0, 0)}},
        {"tours and a stuck game",
         {{'T', 40}, {'S', 8, 10}, {'T', 20}, {'T', 30}},
         {Figures(5, 5, 4, 3, 20, 30, 25, 2, 2)}},
        {"the longest run is not the last",
         {{'T', 9}, {'T', 9}, {'T', 9}, {'S', 1, 7}, {'T', 9}},
         {Figures(5, 5, 5, 4, 9, 9, 25, 1, 3)}},
        {"a stuck game ends the current run",
         {{'T', 9}, {'T', 9}, {'S', 1, 7}},
         {Figures(5, 5, 3, 2, 9, 9, 25, 0, 2)}},
        {"median of an even count is halfway",
         {{'T', 10}, {'T', 21}, {'T', 50}, {'T', 11}},
         {Figures(5, 5, 4, 4, 10, 16, 25, 4, 4)}},
        {"median of two", {{'T', 10}, {'T', 21}}, {Figures(5, 5, 2, 2, 10, 15.5, 25, 2, 2)}},
        {"best covered of stuck games",
         {{'S', 3, 7}, {'S', 3, 12}, {'S', 3, 9}},
         {Figures(5, 5, 3, 0, {}, {}, 12, 0, 0)}},
        {"hinted and undone games kept apart",
         {{'T', 50}, {'T', 5, 0, "h"}, {'S', 2, 12, "u"}, {'T', 4, 0, "hu"}},
         {Figures(5, 5, 1, 1, 50, 50, 25, 1, 1, 3, 2)}},
        {"an aided stuck game breaks no run, an aided tour makes none",
         {{'T', 9}, {'S', 1, 7, "h"}, {'T', 9}, {'T', 9, 0, "u"}},
         {Figures(5, 5, 2, 2, 9, 9, 25, 2, 2, 2, 1)}},
        {"only aided tours: no share, never above 100 %",
         {{'T', 9, 0, "h"}, {'T', 8, 0, "u"}},
         {Figures(5, 5, 0, 0, {}, {}, 0, 0, 0, 2, 2)}},
        {"aided stuck game covers nothing of the best",
         {{'S', 9, 7}, {'S', 9, 12, "h"}},
         {Figures(5, 5, 1, 0, {}, {}, 7, 0, 0, 1, 0)}},
        {"games left are counted apart",
         {{'T', 9}, {'L', 1, 3}, {'S', 2, 7}, {'L', 4, 20}, {'L', 4, 2, "h"}},
         {Figures(5, 5, 2, 1, 9, 9, 25, 0, 1, 0, 0, 3)}},
        {"a game left breaks no run",
         {{'T', 9}, {'L', 1, 3}, {'T', 7}},
         {Figures(5, 5, 2, 2, 7, 8, 25, 2, 2, 0, 0, 1)}},
        {"the current size first, then by width and height",
         {{'T', 9, 0, "", 6, 5}, {'S', 1, 1, "", 3, 3}, {'T', 70, 0, "", 5, 6}, {'T', 30}},
         {Figures(5, 5, 1, 1, 30, 30, 25, 1, 1), Figures(3, 3, 1, 0, {}, {}, 1, 0, 0),
          Figures(5, 6, 1, 1, 70, 70, 30, 1, 1), Figures(6, 5, 1, 1, 9, 9, 30, 1, 1)}},
        {"sizes apart: one size's games touch no other's figures",
         {{'T', 9, 0, "", 6, 5}, {'S', 1, 7, "", 6, 5}, {'T', 30}, {'T', 40, 0, "", 6, 5}},
         {Figures(5, 5, 1, 1, 30, 30, 25, 1, 1), Figures(6, 5, 3, 2, 9, 24.5, 30, 1, 1)}},
        {"the current size not played: the others in order",
         {{'T', 9, 0, "", 6, 5}, {'S', 1, 1, "", 3, 3}},
         {Figures(3, 3, 1, 0, {}, {}, 1, 0, 0), Figures(6, 5, 1, 1, 9, 9, 30, 1, 1)}},
    };
    for (const Case& c : cases) {
        const auto got = ComputeStatistics(History(c.games), 5, 5);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.expected[i]) << c.name;
    }
}

TEST(HistoryStatisticsTest, SharesAreRoundedDownSoOnlyAllMakesAHundred) {
    SizeStatistics s = Figures(16, 16, 1000, 999, 1, 1, 255, 0, 0);
    EXPECT_EQ(s.TourShareTenths(), 999);
    EXPECT_EQ(s.BestCoveredTenths(), 996);
    s.tours = 1000;
    s.bestCovered = 256;
    EXPECT_EQ(s.TourShareTenths(), 1000);
    EXPECT_EQ(s.BestCoveredTenths(), 1000);
    s.games = s.tours = 3;
    s.tours = 1;
    EXPECT_EQ(s.TourShareTenths(), 333);
    s.games = s.tours = 0;
    EXPECT_EQ(s.TourShareTenths(), std::nullopt);
    EXPECT_EQ(s.BestCoveredTenths(), std::nullopt);
}

// The figures come from the file every time: reading it again counts
// nothing twice, and a game added counts once.
TEST(HistoryStatisticsTest, ReloadingTheHistoryCountsEachGameOnce) {
    TempDir dir;
    const HistoryFile file(dir / "history.txt");
    const auto games = History({{'T', 30}, {'S', 3, 10}, {'T', 20, 0, "h"}});
    for (const GameRecord& r : games)
        ASSERT_TRUE(file.Append(r).Ok());
    HistoryFile::Contents c;
    ASSERT_TRUE(file.Load(&c).Ok());
    const auto first = ComputeStatistics(c.records, 5, 5);
    ASSERT_TRUE(file.Load(&c).Ok());
    ASSERT_TRUE(file.Load(&c).Ok());
    EXPECT_EQ(ComputeStatistics(c.records, 5, 5), first);
    EXPECT_EQ(first, ComputeStatistics(games, 5, 5));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], Figures(5, 5, 2, 1, 30, 30, 25, 0, 1, 1, 1));
    EXPECT_EQ(first[0].TourShareTenths(), 500);

    ASSERT_TRUE(file.Append(History({{'T', 10}})[0]).Ok());
    ASSERT_TRUE(file.Load(&c).Ok());
    const auto after = ComputeStatistics(c.records, 5, 5);
    EXPECT_EQ(after[0], Figures(5, 5, 3, 2, 10, 20, 25, 1, 1, 1, 1));
    EXPECT_EQ(after[0].TourShareTenths(), 666);
}

} // namespace
