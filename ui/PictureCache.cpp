#include "PictureCache.h"

PictureCache::PictureCache(int count, Draw draw)
    : m_draw(std::move(draw)), m_images(std::size_t(count)) {}

PictureCache::PictureCache(std::function<QImage(qreal dpr)> draw)
    : PictureCache(1, [draw = std::move(draw)](int, qreal dpr) { return draw(dpr); }) {}

const QImage& PictureCache::At(int index, qreal dpr) {
    if (dpr != m_dpr) {
        for (QImage& image : m_images)
            image = QImage();
        m_dpr = dpr;
    }
    QImage& image = m_images[std::size_t(index)];
    if (image.isNull())
        image = m_draw(index, dpr);
    return image;
}
