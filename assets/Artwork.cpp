#include "Artwork.h"

#include "BoardGeometry.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace {

QImage Canvas(int w, int h, qreal dpr, QColor fill = Qt::transparent) {
    QImage img(int(std::ceil(w * dpr)), int(std::ceil(h * dpr)),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(fill);
    return img;
}

// A small deterministic hash for the grey texture.
int Noise(int x, int y) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h ^ (h >> 16)) % 9) - 4; // -4..4
}

// The plain cell: a fine grey texture with a one-pixel bevel, light or dark.
void PaintPlain(QImage& img, int parity) {
    const qreal dpr = img.devicePixelRatio();
    const int base = parity == 0 ? 206 : 168;
    const int n = img.width();
    const int edge = std::max(1, int(std::lround(dpr))); // the bevel is one logical pixel
    for (int y = 0; y < n; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < n; ++x) {
            int g = base + Noise(x, y);
            if (x < edge || y < edge)
                g = base + 28;
            else if (x >= n - edge || y >= n - edge)
                g = base - 40;
            line[x] = qRgb(g, g, g);
        }
    }
}

void PaintCross(QPainter& p) {
    QPen pen(QColor(0, 230, 0), 4.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(QPen(QColor(0, 90, 0), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
    p.setPen(pen);
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

void PaintTarget(QPainter& p) {
    const QPointF c(16, 16);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(Artwork::KnightBlue));
    p.drawEllipse(c, 10, 10);
    p.setBrush(QColor(0, 170, 40));
    p.drawEllipse(c, 7, 7);
    p.setBrush(QColor(230, 0, 0));
    p.drawEllipse(c, 4, 4);
}

// The arrow heads span this far from each edge of the cell to the opposite
// distance, with a one-pixel outline; the corners outside are free.
constexpr qreal ArrowHeadSide = 11;

void PaintArrows(QPainter& p) {
    // One arrow from the left edge to near the centre, turned four times.
    QPainterPath arrow;
    arrow.moveTo(2, 14.5);
    arrow.lineTo(7, 14.5);
    arrow.lineTo(7, ArrowHeadSide);
    arrow.lineTo(12.5, 16);
    arrow.lineTo(7, BoardGeometry::CellPixels - ArrowHeadSide);
    arrow.lineTo(7, 17.5);
    arrow.lineTo(2, 17.5);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(150, 20, 90), 1));
    p.setBrush(QColor(255, 105, 180));
    for (int k = 0; k < 4; ++k) {
        p.save();
        p.translate(16, 16);
        p.rotate(90.0 * k);
        p.translate(-16, -16);
        p.drawPath(arrow);
        p.restore();
    }
}

// The seven segments in the 11 x 21 glyph: a, b, c, d, e, f, g.
constexpr std::array<QRect, 7> Segments = {{
    {2, 0, 7, 2},  // a, top
    {9, 2, 2, 7},  // b, upper right
    {9, 12, 2, 7}, // c, lower right
    {2, 19, 7, 2}, // d, bottom
    {0, 12, 2, 7}, // e, lower left
    {0, 2, 2, 7},  // f, upper left
    {2, 9, 7, 3},  // g, middle
}};

// Lit segments per glyph number 1..11, as bits a..g.
constexpr std::array<unsigned, 11> LitSegments = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110, 0b1101101,
    0b1111101, 0b0000111, 0b1111111, 0b1101111, 0b1000000,
};

} // namespace

QImage Artwork::Cell(CellPicture picture, qreal dpr) {
    QImage img = Canvas(BoardGeometry::CellPixels, BoardGeometry::CellPixels, dpr);
    PaintPlain(img, picture.parity);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture.kind) {
    case CellKind::Visited:
        PaintCross(p);
        break;
    case CellKind::Piece:
        PaintTarget(p);
        break;
    case CellKind::Hint:
        PaintArrows(p);
        break;
    case CellKind::Plain:
        break;
    }
    return img;
}

QImage Artwork::HintMark(qreal dpr, int inset) {
    QImage img = Canvas(BoardGeometry::CellPixels, BoardGeometry::CellPixels, dpr);
    const int size = img.width();
    // In whole device pixels: a black edge of one logical pixel or more
    // around a body of about two.
    const int edge = std::max(1, int(dpr));
    const int body = int(std::lround(2 * dpr));
    const int reach = int(std::floor((ArrowHeadSide - 0.5) * dpr)); // short of the outline
    img.setDevicePixelRatio(1);
    QPainter p(&img);
    for (const auto& [in, colour] : {std::pair{0, QRgb(0xFF000000)}, {edge, HintMarkColour}}) {
        const int start = inset + in, length = reach - start - in;
        const int thickness = body + 2 * (edge - in);
        for (const QRect& arm :
             {QRect(start, start, length, thickness), QRect(start, start, thickness, length)}) {
            for (int corner = 0; corner < 4; ++corner) {
                QRect r = arm;
                if (corner & 1)
                    r.moveLeft(size - arm.left() - arm.width());
                if (corner & 2)
                    r.moveTop(size - arm.top() - arm.height());
                p.fillRect(r, QColor::fromRgb(colour));
            }
        }
    }
    p.end();
    img.setDevicePixelRatio(dpr);
    return img;
}

QImage Artwork::DigitGlyph(int number, qreal dpr) {
    QImage img = Canvas(GlyphWidth, GlyphHeight, dpr, QColor::fromRgb(GlyphBackground));
    const unsigned lit = LitSegments[std::size_t(number - 1)];
    // Each device pixel belongs to the segment its logical position falls in,
    // so segment edges land on device pixels at any ratio.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const int ly = int(std::floor((y + 0.5) / dpr));
        for (int x = 0; x < img.width(); ++x) {
            const int lx = int(std::floor((x + 0.5) / dpr));
            for (std::size_t s = 0; s < Segments.size(); ++s) {
                if (!Segments[s].contains(lx, ly))
                    continue;
                if (lit & (1u << s))
                    line[x] = GlyphLit;
                else
                    line[x] = ((x + y) % 2 == 0) ? GlyphUnlit : GlyphBackground;
            }
        }
    }
    return img;
}

QImage Artwork::Clock(qreal dpr) {
    QImage img = Canvas(IconSize, IconSize, dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QPointF(5.5, 5), 3.5, 3.5); // bells
    p.drawEllipse(QPointF(19.5, 5), 3.5, 3.5);
    p.drawLine(QPointF(7, 21), QPointF(4.5, 24)); // feet
    p.drawLine(QPointF(18, 21), QPointF(20.5, 24));
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QPointF(12.5, 13.5), 10, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12.5, 13.5), 7.5, 7.5);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 13.5), QPointF(12.5, 8));
    p.drawLine(QPointF(12.5, 13.5), QPointF(16.5, 15.5));
    return img;
}

QImage Artwork::Footprints(qreal dpr) {
    QImage img = Canvas(IconSize, IconSize, dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 30));
    auto foot = [&](qreal x, qreal y, qreal angle) {
        p.save();
        p.translate(x, y);
        p.rotate(angle);
        p.drawEllipse(QPointF(0, 0), 2.8, 4.6);   // sole
        p.drawEllipse(QPointF(0, 6.8), 2.1, 2.1); // heel
        p.restore();
    };
    foot(8, 5.5, -15);
    foot(16.5, 13, 15);
    return img;
}

QImage Artwork::Startup(qreal dpr) {
    QImage img = Canvas(StartupSize, StartupSize, dpr);
    QPainter p(&img);
    // An 8 x 8 board of the game's own cells.
    constexpr int c = BoardGeometry::CellPixels;
    static_assert(8 * c == StartupSize);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            p.fillRect(x * c, y * c, c, c,
                       (x + y) % 2 ? QColor(168, 168, 168) : QColor(206, 206, 206));
    p.setRenderHint(QPainter::Antialiasing);
    // The first jumps of a tour from the corner.
    static const QPoint path[] = {{0, 0}, {1, 2}, {0, 4}, {1, 6}, {3, 7}, {5, 6},
                                  {7, 7}, {6, 5}, {7, 3}, {6, 1}, {4, 0}, {2, 1}};
    QPolygonF line;
    for (const QPoint& cell : path)
        line << QPointF(BoardGeometry::CellCentre(cell.x()), BoardGeometry::CellCentre(cell.y()));
    p.setPen(QPen(QColor(255, 105, 180), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 170, 40));
    for (const QPointF& pt : line)
        p.drawEllipse(pt, 4, 4);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(120);
    p.setFont(f);
    p.setPen(QColor::fromRgb(KnightBlue));
    p.drawText(QRect(0, 40, 256, 170), Qt::AlignCenter, QString(QChar(0x265E)));
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(230, 0, 0));
    p.drawText(QRect(0, 200, 256, 40), Qt::AlignCenter, QStringLiteral("Ворлен Тиск"));
    return img;
}

QImage Artwork::AboutBackground(qreal dpr) {
    QImage img = Canvas(AboutWidth, AboutHeight, dpr, Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, AboutWidth, 40, QColor(16, 63, 159));
    p.fillRect(0, 38, AboutWidth, 2, QColor(8, 32, 96));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, AboutWidth, 40), Qt::AlignCenter,
               QStringLiteral("О программе \"Ворлен Тиск\""));
    // The close mark: an x on a small button, slanted like the window's
    // right edge so that all of it lies inside the close band, whose edges
    // run along x + y / 2 = 372 and 387 for 12 <= y <= 33, and clear of its
    // edges, where a press starts a drag (whose move loop, on Windows, takes
    // the release): a pointer on a device pixel of it lands, rounded or cut,
    // up to 1.5 short of where the paint is. The button runs along 375 and
    // 385 from y 14 to 32.
    const auto slanted = [](qreal along, qreal y) { return QPointF(along - y / 2, y); };
    const QPolygonF button(
        {slanted(375, 14), slanted(385, 14), slanted(385, 32), slanted(375, 32)});
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(200, 40, 40));
    p.drawPolygon(button);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(slanted(377, 18.5), slanted(383, 27.5));
    p.drawLine(slanted(383, 18.5), slanted(377, 27.5));
    p.setBrush(Qt::NoBrush);
    // A thin blue rim along the slanted edges.
    p.setPen(QPen(QColor(16, 63, 159), 3));
    p.drawLine(QPointF(0, 0), QPointF(111, 235));
    p.drawLine(QPointF(393, 0), QPointF(283, 235));
    p.drawLine(QPointF(111, 234), QPointF(283, 234));
    return img;
}

QImage Artwork::AboutOk(qreal dpr) {
    QImage img = Canvas(AboutOkWidth, AboutOkHeight, dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF shape;
    shape << QPointF(0, 0) << QPointF(94, 0) << QPointF(82, 26) << QPointF(12, 26);
    p.setPen(QPen(QColor(8, 32, 96), 1.5));
    p.setBrush(QColor(16, 63, 159));
    p.drawPolygon(shape);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 94, 26), Qt::AlignCenter, QStringLiteral("OK"));
    return img;
}

void Artwork::PaintAppIcon(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(206, 206, 206));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 4, 4);
    p.setBrush(QColor(168, 168, 168));
    p.drawRect(QRectF(16, 1, 15, 15));
    p.drawRect(QRectF(1, 16, 15, 15));
    // The knight, as the outline of its chess symbol.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(28);
    QPainterPath knight;
    knight.addText(0, 0, f, QString(QChar(0x265E)));
    const QRectF box = knight.boundingRect();
    knight.translate(16 - box.center().x(), 16 - box.center().y());
    p.setBrush(QColor::fromRgb(KnightBlue));
    p.drawPath(knight);
}

QImage Artwork::AppIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.scale(size / 32.0, size / 32.0);
    PaintAppIcon(p);
    return img;
}
