#pragma once

#include "GameState.h"

// A game in progress as it is kept between runs of the program: the state
// and its clock. The clock is whole seconds, as the counter shows them,
// and the milliseconds of the next second already gone, so that neither
// closing nor pausing hands the player the part of a second it had run.
struct KeptGame {
    GameState state;
    int seconds = 0;
    int millis = 0; // 0..999

    friend bool operator==(const KeptGame&, const KeptGame&) = default;
};
