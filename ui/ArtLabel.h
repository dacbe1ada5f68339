#pragma once

#include "PictureCache.h"

#include <QWidget>

#include <functional>

// A picture control that draws its artwork at the screen's own pixel
// ratio, redrawing it when the window moves to a screen of another density.
class ArtLabel : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<QImage(qreal dpr)>;
    ArtLabel(Painter art, QWidget* parent = nullptr);

signals:
    void Clicked(); // a left button released over the picture

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PictureCache m_art;
};
