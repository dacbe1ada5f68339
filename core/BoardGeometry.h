#pragma once

// The board surface in pixels: W x H square cells inside a border on every
// side. The controller maps a release to its cell with these; the view
// draws with them.
namespace BoardGeometry {

inline constexpr int CellPixels = 32;
inline constexpr int BorderPixels = 2;

// The surface's outer size for n cells along one side.
inline constexpr int SurfacePixels(int n) {
    return n * CellPixels + 2 * BorderPixels;
}

// The centre of cell column (or row) i, from the drawing area's start (the
// border excluded): where a click in the middle of the cell lands.
inline constexpr double CellCentre(int i) {
    return CellPixels * double(i) + CellPixels / 2;
}

} // namespace BoardGeometry
