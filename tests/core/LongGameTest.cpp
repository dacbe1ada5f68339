// Games left running for hours, and full tours scored by their speed.
#include "GameController.h"

#include "KnightTour.h"
#include "RecordingView.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(LongGame, SecondsCountOnWhileTheCounterStopsAt999) {
    TempDir dir;
    RecordingView view;
    view.logCalls = false;
    GameController ctl(view, dir / "hs.dat");
    ctl.FieldWidth = ctl.FieldHeight = 8;
    ctl.NewGame();
    ctl.SurfaceMouseUp(1, 16, 16);
    for (int target : {998, 999, 1000, 32767, 32768, 86400}) {
        while (ctl.Seconds() < target)
            ctl.Tick();
        EXPECT_EQ(view.seconds, std::min(target, 999));
        EXPECT_EQ(ctl.Seconds(), target);
    }
}

struct TourCase {
    const char* name;
    int w, h, seconds;
    int score; // round(1000 / seconds * W * H + 100), worked out by hand
};

void PrintTo(const TourCase& c, std::ostream* os) {
    *os << c.name;
}

class FullTourTest : public testing::TestWithParam<TourCase> {};

TEST_P(FullTourTest, ScoresBySpeed) {
    const TourCase& c = GetParam();
    const auto tour = FindKnightTour(c.w, c.h);
    ASSERT_TRUE(tour);
    TempDir dir;
    RecordingView view;
    view.logCalls = false;
    GameController ctl(view, dir / "hs.dat");
    ctl.FieldWidth = c.w;
    ctl.FieldHeight = c.h;
    ctl.NewGame();
    for (std::size_t i = 0; i < tour->size(); ++i) {
        if (i == 1)
            for (int s = 0; s < c.seconds; ++s)
                ctl.Tick();
        ctl.SurfaceMouseUp(1, BoardGeometry::CellCentre((*tour)[i].x),
                           BoardGeometry::CellCentre((*tour)[i].y));
    }
    ASSERT_EQ(ctl.Steps(), c.w * c.h);
    ASSERT_EQ(view.recordedScores.size(), 1u);
    EXPECT_EQ(view.recordedScores[0], c.score);
    EXPECT_EQ(view.infos.back(), GameController::TourQualifiesText);
}

INSTANTIATE_TEST_SUITE_P(
    Tours, FullTourTest,
    testing::Values(TourCase{"FiveByFiveInAMinute", 5, 5, 60, 517},         // 516.67
                    TourCase{"HalfGoesToTheEvenNeighbour", 5, 5, 16, 1662}, // 1662.5
                    TourCase{"NarrowThreeBySeven", 3, 7, 7, 3100},          // 3100
                    TourCase{"WideTwelveByFiveInAnHour", 12, 5, 3600, 117}, // 116.67
                    TourCase{"OneSecond", 3, 4, 1, 12100},                  // 12100
                    TourCase{"WithinTheFirstSecondCountsAsOne", 3, 4, 0, 12100},
                    TourCase{"ClampedToSixteenBits", 16, 16, 1, 32767}, // 256100
                    TourCase{"AWholeDay", 16, 3, 86400, 101}),          // 100.56
    [](const testing::TestParamInfo<TourCase>& i) { return i.param.name; });

} // namespace
