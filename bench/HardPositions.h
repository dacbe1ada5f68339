#pragma once

#include "BenchPosition.h"

#include <cstdint>
#include <random>

// Positions built to make the tour solver work hard, seeded: a shape is
// drawn, then climbed: one cell at a time is turned visited or free, or
// the knight moved to another visited cell beside free ones, and a change
// is kept when the solver needs at least as many nodes for it as before
// (capped at climbNodes). The climb stops after climbSteps changes, or at
// once when a position reaches the cap.
namespace hardpositions {

enum class Shape {
    // A band of visited cells two thick across the board's middle with one
    // gap of 1 to 5 cells: the free area nearly splits in two.
    Neck,
    // The same band with two to four holes of one or two cells.
    WallWithHoles,
    // A knight's walk of a few to a fifth of the cells: on 5 to 8 wide
    // strips of 16 long boards, and on open 16 x 16 (what play reaches).
    Walk,
    // Scattered visited cells, 3 to 12 in a hundred, on an open board,
    // none leaving a free cell with fewer than two free cells a jump away
    // (which the simplest proofs settle at once).
    Scattered,
};

const char* Name(Shape shape);

struct Climb {
    std::uint64_t climbNodes = 20000;
    int climbSteps = 48;
};

BenchPosition Make(Shape shape, int w, int h, std::mt19937& rng, const Climb& climb);

} // namespace hardpositions
