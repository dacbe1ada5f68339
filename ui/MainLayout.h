#pragma once

#include "BoardGeometry.h"

// The main window's client area below the menu, laid out in twips (15 to a
// logical pixel) for a w x h board: the counters' bar centred on top, the
// board surface below it, centred in a client at least 3840 twips wide.
namespace MainLayout {

inline constexpr int TwipsPerPixel = 15;
inline constexpr int ClientMinWidth = 3840; // 256 pixels
inline constexpr int Margin = 120;
inline constexpr int SurfaceTop = 600;
inline constexpr int BarTop = 120;
inline constexpr int BarWidth = 3135;
inline constexpr int BarHeight = 375;

struct Client {
    int width, height; // the client area
    int surfaceLeft;   // the surface's top is SurfaceTop
    int surfaceWidth, surfaceHeight;
    int barLeft; // the bar's top is BarTop
};

constexpr Client For(int w, int h) {
    const int fw = BoardGeometry::SurfacePixels(w) * TwipsPerPixel;
    const int fh = BoardGeometry::SurfacePixels(h) * TwipsPerPixel;
    const int room = ClientMinWidth - fw;
    Client c{};
    c.width = room > 2 * Margin ? ClientMinWidth : fw + 2 * Margin;
    c.height = 4 * Margin + fh + 2 * Margin;
    c.surfaceLeft = room > 2 * Margin ? room / 2 : Margin;
    c.surfaceWidth = fw;
    c.surfaceHeight = fh;
    c.barLeft = (c.width - BarWidth) / 2;
    return c;
}

} // namespace MainLayout
