#pragma once

#include "CellPicture.h"

#include <QImage>
#include <QPixmap>

class QPainter;

// Every picture of the game, drawn at a device pixel ratio so that it is
// sharp at any scale: at ratio 1 each picture is exactly its designed
// pixel art, and at higher ratios hard edges fall on device pixels.
class Artwork {
public:
    static constexpr int GlyphWidth = 11; // counter glyphs, 11 x 21
    static constexpr int GlyphHeight = 21;
    static constexpr int GlyphCount = 11; // 1..10 the digits 0..9, 11 the minus
    static constexpr int IconSize = 25;   // the clock and the footprints
    static constexpr int StartupSize = 256;
    static constexpr int AboutWidth = 394;
    static constexpr int AboutHeight = 235;
    static constexpr int AboutOkWidth = 94;
    static constexpr int AboutOkHeight = 26;

    // A cell picture, BoardGeometry::CellPixels square.
    static QImage Cell(CellPicture picture, qreal dpr);
    // The hint's mark, to be drawn over a hint cell as its picture is: a
    // bracket in each corner, HintMarkColour edged in black, from inset
    // device pixels off the cell's edges to where the arrows begin;
    // transparent elsewhere.
    static QImage HintMark(qreal dpr, int inset);
    // number 1..11.
    static QImage DigitGlyph(int number, qreal dpr);
    static QImage Clock(qreal dpr);
    static QImage Footprints(qreal dpr);
    static QImage Startup(qreal dpr);
    static QImage AboutBackground(qreal dpr);
    static QImage AboutOk(qreal dpr);
    // The program's icon, size x size device pixels.
    static QImage AppIcon(int size);
    // Paints the icon on a 32 x 32 canvas, in shapes only (no text), so that
    // it can be written as a vector picture too.
    static void PaintAppIcon(QPainter& p);

    static QPixmap Pixmap(const QImage& image) { return QPixmap::fromImage(image); }

    // The knight's blue (the piece's ring, the start-up picture, the icon),
    // and the hint mark's colour: one no picture or frame has, far lighter
    // than the knight's blue in grey.
    static constexpr QRgb KnightBlue = 0xFF143CDC;
    static constexpr QRgb HintMarkColour = 0xFF00DCFF;

    // Colours of the counter glyphs.
    static constexpr QRgb GlyphLit = 0xFFFF0000;
    static constexpr QRgb GlyphUnlit = 0xFF800000;
    static constexpr QRgb GlyphBackground = 0xFF000000;
};
