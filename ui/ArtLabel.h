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
    // A left button released over the picture, or Space or Enter while it
    // has the keyboard (a picture that takes the focus is a button).
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PictureCache m_art;
};
