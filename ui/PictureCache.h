#pragma once

#include <QImage>

#include <functional>
#include <vector>

// Pictures from one Artwork function, drawn for the device pixel ratio they
// are asked at and kept until they are asked at another (the window moved
// to a screen of another density), then drawn afresh.
class PictureCache {
public:
    // Draws picture 0 <= index < count at a device pixel ratio.
    using Draw = std::function<QImage(int index, qreal dpr)>;

    PictureCache(int count, Draw draw);
    // One picture that takes no index.
    explicit PictureCache(std::function<QImage(qreal dpr)> draw);

    // 0 <= index < count
    const QImage& At(int index, qreal dpr);

private:
    Draw m_draw;
    qreal m_dpr = 0;
    std::vector<QImage> m_images; // null until first asked at m_dpr
};
