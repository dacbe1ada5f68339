// Games left running for hours, and full tours of every size that has one,
// finished at once and after a whole day.
#include "GameController.h"

#include "KnightTour.h"
#include "RecordingView.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The score of a full tour by the formula, clamped to 16 bits.
int Expected(int seconds, int cells) {
    const double v = 1000.0 / std::max(seconds, 1) * cells + 100.0;
    const double r = std::nearbyint(v); // the default rounding: halves to even
    return int(std::clamp(r, -32768.0, 32767.0));
}

TEST(LongGame, FullToursOfEverySizeScoreByTheFormula) {
    TempDir dir;
    int toured = 0;
    for (int w = 3; w <= 16; ++w) {
        for (int h = 3; h <= 16; ++h) {
            const auto tour = FindKnightTour(w, h);
            const bool none =
                (w == 3 && h == 3) ||
                (std::min(w, h) == 3 && (std::max(w, h) == 5 || std::max(w, h) == 6)) ||
                (w == 4 && h == 4);
            ASSERT_EQ(!tour, none) << w << "x" << h;
            if (!tour)
                continue;
            ++toured;
            for (int seconds : {0, 1, 59, 3600, 86400}) {
                RecordingView view;
                view.logCalls = false;
                GameController ctl(view, dir / "hs.dat");
                ctl.FieldWidth = w;
                ctl.FieldHeight = h;
                ctl.NewGame();
                for (std::size_t i = 0; i < tour->size(); ++i) {
                    if (i == 1)
                        for (int s = 0; s < seconds; ++s)
                            ctl.Tick();
                    ctl.SurfaceMouseUp(1, 32.0 * (*tour)[i].x + 16, 32.0 * (*tour)[i].y + 16);
                }
                ASSERT_EQ(ctl.Steps(), w * h);
                ASSERT_EQ(view.recordedScores.size(), 1u) << w << "x" << h << " at " << seconds;
                EXPECT_EQ(view.recordedScores[0], Expected(seconds, w * h))
                    << w << "x" << h << " at " << seconds << " s";
                EXPECT_EQ(view.infos.back(), GameController::TourQualifiesText);
            }
        }
    }
    EXPECT_EQ(toured, 196 - 6); // 3x3, 3x5, 5x3, 3x6, 6x3 and 4x4 have none
}

} // namespace
